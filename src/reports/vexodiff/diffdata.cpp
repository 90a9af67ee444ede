/*
 * Loads the actual and expected configuration of a panel as paired datasets and reduces them to
 * their differences. Prepare opens the panel documents, writes and opens the device documents, and
 * then runs ProcessData, which first evens out values that should not count as differences and
 * then drops equal rows set by set. Nested sets are not stored: set() finds them through the
 * current row of their master, so the cursor positions of the masters are shared state that
 * decides what a caller sees. The user key documents are built last, from the reduced sets.
 */
#include "reports/vexodiff/diffdata.h"

#include <QElapsedTimer>

#include "documents/builtin/builtinfiles.h"
#include "documents/reports/loopsdoc.h"
#include "documents/transforms/dataset.h"
#include "documents/transforms/xmltransform.h"
#include "foundation/files/vexofiles.h"
#include "foundation/quenbyerror.h"
#include "model/panels/vexo/vexopanel.h"
#include "model/properties/vexo/propvexocorrelation.h"
#include "model/properties/vexo/propvexopanel.h"
#include "reports/vexodiff/diffdevicedocuments.h"
#include "reports/vexodiff/difflog.h"
#include "reports/vexodiff/diffuserkeys.h"
#include "reports/vexodiff/diffwalk.h"

namespace {

// The device documents, written afresh (overwritten) on every run.
constexpr int kDeviceDocumentsRow = 73;

// Where a nested dataset hangs: its master and the master's nested field.
struct NestedSet {
  DiffSet which;
  DiffSet master;
  const char* field;
};
// Both MasterOf and set() work from this table. A master may itself be nested, as in DeviceEvents,
// Devices, Loops; Panel, Loops and KeyDocuments are missing because they are datasets of their
// own.
constexpr NestedSet kNestedSets[] = {
    {DiffSet::Accounts, DiffSet::Panel, "Account"},
    {DiffSet::NACZones, DiffSet::Panel, "NACZone"},
    {DiffSet::NACZoneEvents, DiffSet::NACZones, "Event"},
    {DiffSet::Zones, DiffSet::Panel, "Zone"},
    {DiffSet::ZoneEvents, DiffSet::Zones, "Event"},
    {DiffSet::SystemEvents, DiffSet::Panel, "SystemEvent"},
    {DiffSet::SystemEventEvents, DiffSet::SystemEvents, "Event"},
    {DiffSet::OffPremisesEvents, DiffSet::Panel, "OPDEvent"},
    {DiffSet::Annunciators, DiffSet::Panel, "Annunciator"},
    {DiffSet::Correlations, DiffSet::Panel, "Correlation"},
    {DiffSet::CorrelationEvents, DiffSet::Correlations, "Event"},
    {DiffSet::UserKeys, DiffSet::Panel, "UserKey"},
    {DiffSet::IPSettings, DiffSet::Panel, "IPSetting"},
    {DiffSet::Devices, DiffSet::Loops, "Device"},
    {DiffSet::DeviceEvents, DiffSet::Devices, "Event"},
    {DiffSet::KeyEntries, DiffSet::KeyDocuments, "correlation"},
};

// System events whose notifications an old database does not keep comparably.
const QStringList kOldDatabaseSystemEvents = {QStringLiteral("3028"), QStringLiteral("6009")};

// Index into panel_, loops_ and keys_; Prepare and openUserKeys write the same 0 for actual and 1
// for expected directly.
int side(DiffSide which) { return which == DiffSide::Actual ? 0 : 1; }

// Runs `each` with both sides of the set on each position that both have.
template <class Each>
void forEachPair(const VexoDiffData& data, DiffSet which, Each each) {
  Dataset* actual = data.actual(which);
  Dataset* expected = data.expected(which);
  if (!actual || !expected) return;
  // Rows pair by position, and the surplus of the longer side is not visited: with 5 actual and 3
  // expected rows, positions 0 to 2 are run.
  const int pairs = std::min(actual->recordCount(), expected->recordCount());
  for (int position = 0; position < pairs; ++position) {
    // Both cursors move before `each` runs, so nested sets looked up inside it belong to this pair
    // of rows.
    actual->setRecNo(position);
    expected->setRecNo(position);
    each();
  }
  FirstBoth(actual, expected);
}

}  // namespace

DiffSet MasterOf(DiffSet which) {
  // Gives the immediate master: ZoneEvents yields Zones, not Panel.
  for (const NestedSet& nested : kNestedSets)
    if (nested.which == which) return nested.master;
  return which;
}

VexoDiffData::VexoDiffData(TVexoPanel* owner) : owner_(owner) {}

// Defined here, where Dataset is a complete type; the header only declares it, and the unique_ptr
// members need the full type to delete it.
VexoDiffData::~VexoDiffData() = default;

Dataset* VexoDiffData::set(DiffSet which, DiffSide whichSide) const {
  switch (which) {
    case DiffSet::Panel: return panel_[side(whichSide)].get();
    case DiffSet::Loops: return loops_[side(whichSide)].get();
    case DiffSet::KeyDocuments: return keys_[side(whichSide)].get();
    default: break;
  }
  for (const NestedSet& nested : kNestedSets) {
    if (nested.which != which) continue;
    // Climbs to the top dataset by recursion: DeviceEvents asks for Devices, which asks for Loops.
    // The result follows the masters' current rows, so ask again after moving a master instead of
    // keeping the pointer.
    Dataset* master = set(nested.master, whichSide);
    // Without a current master row there is nothing to hang the nested set on; nullptr passes down
    // through the deeper levels too.
    if (!master || master->isEmpty()) return nullptr;
    return &master->nested(QLatin1String(nested.field));
  }
  return nullptr;
}

int VexoDiffData::DatabaseVersion() const {
  if (!owner_) throw QuenbyError(QStringLiteral("The difference report has no panel"));
  const QString text = owner_->PropPanel()->Database_Version();
  bool ok = false;
  const int version = text.trimmed().toInt(&ok);
  if (!ok) throw QuenbyError(QStringLiteral("'%1' is not a valid integer value").arg(text));
  return version;
}

void VexoDiffData::Prepare(const QString& panelName) {
  // The old datasets go first, so that a run failing early leaves set() returning nullptr and not
  // the data of the previous panel.
  for (int i = 0; i < 2; ++i) {
    panel_[i].reset();
    loops_[i].reset();
    keys_[i].reset();
  }
  panelName_ = panelName;
  // Both are QPointers and turn null when the panel object is destroyed, so this also catches a
  // panel that has gone since it was set.
  if (!actual_ || !owner_)
    throw QuenbyError(QStringLiteral("No panel read from the hardware to compare with \"%1\"")
                          .arg(panelName));
  const QString panelTransform = VexoFiles().VexoPanelTransformFile();
  panel_[0] = std::make_unique<Dataset>(
      OpenTransformedDataset(panelTransform, VexoFiles().ActualPanelFileName(panelName)));
  panel_[1] = std::make_unique<Dataset>(
      OpenTransformedDataset(panelTransform, VexoFiles().PanelFileName(panelName)));

  TBuiltinFileArgs args;
  args.panelName = panelName;
  WriteBuiltinFile(BuiltinFile(kDeviceDocumentsRow), args, 0);
  const QString actualDevices = VexoFiles().ActualDeviceFileName(panelName);
  const QString expectedDevices = VexoFiles().ExpectedDeviceFileName(panelName);
  {
    // The device documents written above are loaded, completed from the two panel objects and
    // saved back. Saving must come before the datasets are opened below, because those read the
    // files by name.
    const loopsdoc::TXMLLoopsType actual = loopsdoc::LoadLoops(actualDevices);
    const loopsdoc::TXMLLoopsType expected = loopsdoc::LoadLoops(expectedDevices);
    BuildDiffDeviceDocuments(*actual_, *owner_, actual, expected);
    actual.OwnerDocument().saveToFile(actualDevices);
    expected.OwnerDocument().saveToFile(expectedDevices);
  }
  const QString deviceTransform = VexoFiles().VexoDiffDeviceTransformFile();
  loops_[0] = std::make_unique<Dataset>(OpenTransformedDataset(deviceTransform, actualDevices));
  loops_[1] = std::make_unique<Dataset>(OpenTransformedDataset(deviceTransform, expectedDevices));

  // Needs the panel and loop datasets of both sides, so it runs after the last of them is open.
  ProcessData();
}

void VexoDiffData::dropEqual(DiffSet which, const char* name) {
  Dataset* actual = set(which, DiffSide::Actual);
  Dataset* expected = set(which, DiffSide::Expected);
  // A set missing on either side is left as it is, since there is nothing to compare it with.
  if (actual && expected) CompareAndDropEqual(*actual, *expected, QLatin1String(name));
}

// From version 14 on, a device's user key is compared through the user-key documents.
void VexoDiffData::neutraliseDeviceUserKeys() {
  // The outer pass places both sides on a loop, and the inner pass then finds the devices of that
  // loop. With the same "0" on both sides, a differing user key no longer makes two devices
  // differ.
  forEachPair(*this, DiffSet::Loops, [this] {
    forEachPair(*this, DiffSet::Devices, [this] {
      for (DiffSide each : {DiffSide::Actual, DiffSide::Expected}) {
        Dataset* device = set(DiffSet::Devices, each);
        device->setText(QStringLiteral("UserKey"), QStringLiteral("0"));
        device->setText(QStringLiteral("UserKeyFunction"), QStringLiteral("0"));
      }
    });
  });
}

// An old database compares the other system events with their notifications, but not these.
void VexoDiffData::dropOldSystemEventEvents() {
  // Each side is walked alone and not in pairs, so the listed events lose their notifications even
  // where they stand at different positions or exist on one side.
  for (DiffSide each : {DiffSide::Actual, DiffSide::Expected}) {
    Dataset* events = set(DiffSet::SystemEvents, each);
    if (!events) continue;
    for (int position = 0; position < events->recordCount(); ++position) {
      events->setRecNo(position);
      if (!kOldDatabaseSystemEvents.contains(events->text(QStringLiteral("ID")).trimmed()))
        continue;
      Dataset& notifications = events->nested(QStringLiteral("Event"));
      while (!notifications.isEmpty()) notifications.deleteCurrent();
    }
    events->first();
  }
}

// A panel limits a group's activation count to its number of inputs: an expected count above
// it compares as the input count. A group without inputs compares its count unchanged.
void VexoDiffData::limitActivationCounts() {
  if (!owner_) return;
  // Has to run before the pass below, which reads the input count of each group.
  owner_->CalcCorrelationInputCount();
  forEachPair(*this, DiffSet::Correlations, [this] {
    Dataset* expected = set(DiffSet::Correlations, DiffSide::Expected);
    const int number = expected->number(QStringLiteral("Number"));
    // Group numbers start at 1 and GetCorrelation takes an index from 0, so group 1 is index 0.
    const int inputs = owner_->GetCorrelation(number - 1)->InputCount();
    bool numeric = false;
    const int count = expected->text(QStringLiteral("ActivationCount")).trimmed().toInt(&numeric);
    // With 3 inputs an expected count of 5 becomes "3", while 2 stays. A group with 0 inputs or a
    // count that is not a number is left alone, and the actual side is not changed.
    if (inputs > 0 && numeric && count > inputs)
      expected->setText(QStringLiteral("ActivationCount"), QString::number(inputs));
  });
}

void VexoDiffData::ProcessData() {
  QElapsedTimer timer;
  timer.start();
  // Raises when the database version is not a number, before a row has been changed or dropped.
  const bool newDatabase = NewDatabase();

  // Must come before the loops are compared, or devices that differ in the user key alone would be
  // kept as differences.
  if (newDatabase) neutraliseDeviceUserKeys();
  dropEqual(DiffSet::Loops, "dsDiffActualLoops");
  dropEqual(DiffSet::Annunciators, "dsActualAnnunciators");
  // The notifications have to be gone before the system events are compared on the next line.
  if (!newDatabase) dropOldSystemEventEvents();
  dropEqual(DiffSet::SystemEvents, "dsActualSystemEvents");
  dropEqual(DiffSet::Zones, "dsActualZones");
  dropEqual(DiffSet::OffPremisesEvents, "dsActualOffPremisesEvents");
  dropEqual(DiffSet::Accounts, "dsActualPanelAccounts");
  dropEqual(DiffSet::NACZones, "dsActualNACZones");
  // Works on the full correlation sets, so it must run before the comparison below removes rows
  // and shifts the pairing by position.
  limitActivationCounts();
  dropEqual(DiffSet::Correlations, "dsActualCorrelations");
  dropEqual(DiffSet::UserKeys, "dsActualUserKeys");
  // The IDs are assigned on both sides before the comparison, so that rows at the same position
  // carry the same ID.
  for (DiffSide each : {DiffSide::Actual, DiffSide::Expected})
    if (Dataset* settings = set(DiffSet::IPSettings, each))
      NumberByPosition(*settings, QStringLiteral("ID"));
  dropEqual(DiffSet::IPSettings, "dsActualIPSettings");
  // The panel row last: every nested set once more, then the panel's own settings.
  dropEqual(DiffSet::Panel, "dsActualPanel");

  // Uses what the comparisons above left over. Either argument is nullptr when its side has no
  // panel row left, because the user keys hang on that row.
  BuildUserKeyDocuments(panelName_, actual(DiffSet::UserKeys), expected(DiffSet::UserKeys));
  openUserKeys(panelName_);
  qCDebug(lcVexoDiff, "ProcessData %lld ms", static_cast<long long>(timer.elapsed()));
}

void VexoDiffData::openUserKeys(const QString& panelName) {
  const QString transform = VexoFiles().UserKeyTransformFile();
  keys_[0] = std::make_unique<Dataset>(
      OpenTransformedDataset(transform, VexoFiles().ActPanelUserKeyFile(panelName)));
  keys_[1] = std::make_unique<Dataset>(
      OpenTransformedDataset(transform, VexoFiles().ExpPanelUserKeyFile(panelName)));
  // Entries pair by position: every key's entries in number order, on both sides.
  for (auto& keys : keys_) {
    // If one side lists the entries 2, 1 and the other 1, 2, both read 1, 2 after sorting, and
    // position 0 holds the same entry on either side.
    for (int position = 0; position < keys->recordCount(); ++position)
      keys->record(position).nested(QStringLiteral("correlation")).sortBy({QStringLiteral("number")});
    keys->first();
  }
}
