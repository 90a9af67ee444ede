#include "model/properties/userhold.h"

namespace {

// One user is logged on in a program, and the objects holding values live on its one thread.
bool gMayChangeValues = true;
bool gMayCommunicate = true;
int gRecording = 0;
int gOpening = 0;
// What the panel reported was recorded for a user who may not change values.
bool gRecordedInLogon = false;

}  // namespace

void TUserHold::Set(bool mayChangeValues, bool mayCommunicate) {
  // The records kept are the logged-on user's until another user's rights hold.
  if (mayChangeValues != gMayChangeValues || mayCommunicate != gMayCommunicate)
    gRecordedInLogon = false;
  gMayChangeValues = mayChangeValues;
  gMayCommunicate = mayCommunicate;
}

bool TUserHold::ValuesMayChange() { return gMayChangeValues || gRecording > 0 || gOpening > 0; }

bool TUserHold::MayCommunicate() { return gMayCommunicate; }

bool TUserHold::ProjectSaveMayWrite() { return gMayChangeValues || gRecording > 0; }

TUserHold::RecordingPanelReport::RecordingPanelReport() { ++gRecording; }

TUserHold::OpeningPanel::OpeningPanel() { ++gOpening; }

TUserHold::OpeningPanel::~OpeningPanel() { --gOpening; }

bool TUserHold::PanelSaveMayWrite(const QString& path) {
  if (gMayChangeValues || gRecording > 0 || gRecordedInLogon) return true;
  return !(path.endsWith(QLatin1String(".XML"), Qt::CaseInsensitive) ||
           path.endsWith(QLatin1String(".EXT"), Qt::CaseInsensitive));
}

TUserHold::RecordingPanelReport::~RecordingPanelReport() {
  --gRecording;
  if (!gMayChangeValues) gRecordedInLogon = true;
}
