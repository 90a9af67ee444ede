#include "model/properties/userhold.h"

#include <QSet>

namespace {

// One user is logged on in a program, and the objects holding values live on its one thread.
bool gMayChangeValues = true;
bool gMayCommunicate = true;
bool gMayUseLoopGroups = true;
// Program records going in now, and of those the ones a held user's saves keep.
int gRecords = 0;
int gKeptRecords = 0;
// Loop group changes granted now.
int gLoopGroupChanges = 0;
int gRefusals = 0;
// The panels (by their file's path without its extension) that records a held user's saves
// keep went into in this logon.
QSet<QString> gRecordedPanels;

bool panelFileExtension(const QString& path) {
  return path.endsWith(QLatin1String(".XML"), Qt::CaseInsensitive) ||
         path.endsWith(QLatin1String(".EXT"), Qt::CaseInsensitive);
}

// A panel's .XML and .EXT files are one panel: the key is the path without the extension.
QString panelKey(const QString& path) { return path.left(path.size() - 4).toCaseFolded(); }

void notePanel(const QString& panelFile) {
  if (!gMayChangeValues && panelFileExtension(panelFile)) gRecordedPanels.insert(panelKey(panelFile));
}

}  // namespace

void TUserHold::Set(bool mayChangeValues, bool mayCommunicate, bool mayUseLoopGroups) {
  // The records kept are the logged-on user's until another user's rights hold.
  if (mayChangeValues != gMayChangeValues || mayCommunicate != gMayCommunicate ||
      mayUseLoopGroups != gMayUseLoopGroups)
    gRecordedPanels.clear();
  gMayChangeValues = mayChangeValues;
  gMayCommunicate = mayCommunicate;
  gMayUseLoopGroups = mayUseLoopGroups || mayChangeValues;
}

bool TUserHold::ValuesMayChange() {
  return gMayChangeValues || gRecords > 0 || gLoopGroupChanges > 0;
}

bool TUserHold::MayCommunicate() { return gMayCommunicate; }

bool TUserHold::MayChangeValues() { return gMayChangeValues; }

bool TUserHold::MayUseLoopGroups() { return gMayUseLoopGroups; }

int TUserHold::Refusals() { return gRefusals; }

void TUserHold::NoteRefusal() { ++gRefusals; }

bool TUserHold::ProjectSaveMayWrite() { return gMayChangeValues || gKeptRecords > 0; }

bool TUserHold::PanelSaveMayWrite(const QString& path) {
  if (gMayChangeValues || !panelFileExtension(path)) return true;
  return gRecordedPanels.contains(panelKey(path));
}

TUserHold::ProgramRecord::ProgramRecord(TProgramRecord kind, const QString& panelFile)
    : kind_(kind) {
  ++gRecords;
  if (SavedForHeldUser(kind_)) {
    ++gKeptRecords;
    notePanel(panelFile);
  }
}

TUserHold::ProgramRecord::~ProgramRecord() {
  --gRecords;
  if (SavedForHeldUser(kind_)) --gKeptRecords;
}

TUserHold::LoopGroupChange::LoopGroupChange(const QString& panelFile)
    : granted_(gMayUseLoopGroups) {
  if (!granted_) return;
  ++gLoopGroupChanges;
  notePanel(panelFile);
}

TUserHold::LoopGroupChange::~LoopGroupChange() {
  if (granted_) --gLoopGroupChanges;
}
