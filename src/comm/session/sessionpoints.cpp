// The internal-point ranges of loop 0 and the device lists of the addressable loops, which
// the configuration write and read and the diagnostics and mapping uploads walk.

#include <QBuffer>
#include <algorithm>

#include "comm/session/sessiontext.h"
#include "comm/session/vexosessionmanager.h"
#include "foundation/files/vexofiles.h"
#include "foundation/quenbyerror.h"
#include "model/panels/records/actualdevicerecord.h"
#include "model/panels/records/devicerecordcodec.h"
#include "model/panels/vexo/vexopanel.h"
#include "model/properties/vexo/defaultdevices.h"
#include "model/properties/vexo/propdevice.h"
#include "model/properties/vexo/propvexopanel.h"
#include "wire/vexo/vexobasecommunication.h"

// Walks the internal points of loop 0 category by category and unpacks device lists and device
// replies for the other loops. StartInternalPointRanges asks for the first range, and each reply
// is stored before NextInternalPointRange asks for the next; after the last, NextLoop0Point steps
// through the addresses. FCategoryID serves both phases, first as the range asked for and then as
// the category walked, so all ranges must be in before the walk begins.
void TVexoSessionManager::InitInternalPointRanges() {
  FNumberOfCategories = 0;
  if (FActualPanel && FActualPanel->PropPanel()) {
    bool ok = false;
    const int version = FActualPanel->PropPanel()->Database_Version().trimmed().toInt(&ok);
    // A version that is no number leaves the panel without categories.
    if (ok) FNumberOfCategories = InternalPointCategoryCount(FActualPanel->PropPanel()->Model(), version);
  }
  FInternalPointRange.assign(FNumberOfCategories, TInternalPointRangeRecord{});
}

bool TVexoSessionManager::StartInternalPointRanges() {
  InitInternalPointRanges();
  FCategoryID = 0;
  fLoop0Notice.clear();
  if (FNumberOfCategories == 0) {
    // With no range to ask for, no reply will come: false tells the caller to go on itself, with
    // the loop index already at 1.
    FLoopIndex = 1;
    return false;
  }
  if (fCurrentLink) fCurrentLink->InternalPointRange(static_cast<quint8>(FCategoryID));
  return true;
}

void TVexoSessionManager::StoreInternalPointRange(const QByteArray& aStream) {
  ShowInfo(sessionText("Internal Point Range %d received", FCategoryID));
  // An index outside the table, as with zero categories, drops the reply instead of writing past
  // the end.
  if (FCategoryID < 0 || FCategoryID >= static_cast<int>(FInternalPointRange.size())) return;
  FInternalPointRange[FCategoryID] =
      ReadInternalPointRange(aStream, FCategoryID, ActualDatabaseVersion());
}

bool TVexoSessionManager::NextInternalPointRange() {
  // True means another request is due and its reply must be awaited. With 3 categories, this asks
  // for 1 and 2, and the step to 3 ends the requests.
  ++FCategoryID;
  if (FCategoryID < FNumberOfCategories) {
    ShowInfo(sessionText("Retrieving Internal Point Range %d", FCategoryID));
    if (fCurrentLink) fCurrentLink->InternalPointRange(static_cast<quint8>(FCategoryID));
    return true;
  }
  if (FNumberOfCategories > 0) {
    try {
      RebuildInternalPoints(VexoFiles().InternalPointsFile(), FInternalPointRange);
    } catch (const QuenbyError& e) {
      // The walk needs only the ranges; the file's failure is shown and the chain goes on.
      ShowInfo(e.text(), true);
    }
  }
  FLoopIndex = 0;
  FDeviceIndex = 0;
  FCategoryID = 0;
  // Categories without points are passed over. If all are empty, FCategoryID ends at
  // FNumberOfCategories and FAddress stays as it was.
  while (FCategoryID < FNumberOfCategories &&
         FInternalPointRange[FCategoryID].StartAddress == kNoInternalPoints)
    ++FCategoryID;
  if (FCategoryID < FNumberOfCategories) FAddress = FInternalPointRange[FCategoryID].StartAddress;
  return false;
}

// EndAddress belongs to the range. Ranges 1 to 3 and 10 to 11 give the addresses 1, 2, 3, 10, 11
// with FDeviceIndex 0, 1, 2, 0, 1; the next step sets loop 1 and returns false.
bool TVexoSessionManager::NextLoop0Point() {
  ++FDeviceIndex;
  ++FAddress;
  if (FCategoryID < FNumberOfCategories && FAddress <= FInternalPointRange[FCategoryID].EndAddress)
    return true;
  FDeviceIndex = 0;
  ++FCategoryID;
  while (FCategoryID < FNumberOfCategories &&
         FInternalPointRange[FCategoryID].StartAddress == kNoInternalPoints)
    ++FCategoryID;
  if (FCategoryID < FNumberOfCategories) {
    FAddress = FInternalPointRange[FCategoryID].StartAddress;
    return true;
  }
  FLoopIndex = 1;
  return false;
}

void TVexoSessionManager::ReadValidDeviceList(const QByteArray& aStream) {
  ShowInfo(sessionText("Loop %d Valid Device List Received", FLoopIndex));
  // The index restarts with the new lists; callers compare it with a list's size before the first
  // access, as a list may be empty.
  FDeviceIndex = 0;
  const TValidDeviceLists lists = ReadValidDeviceLists(aStream, ActualDatabaseVersion());
  FConfiguredDeviceList = lists.Configured;
  FActualDeviceList = lists.Actual;
  FActualOrConfiguredDeviceList = lists.ActualOrConfigured;
}

// Returns null without a panel, when AddDevice gives no device or when a QuenbyError is caught, so
// one bad record does not end the caller's walk.
TPropDevice* TVexoSessionManager::LoadActualDeviceRecord(const QByteArray& aStream,
                                                         TVexoPanel* aPanel) {
  if (services_.statusWindow) services_.statusWindow->StepProgress();
  const QByteArray reply = ZeroFilledReply(aStream, kActualDeviceReplySize);
  const TActualDeviceFields fields = ReadActualDeviceFields(reply);
  ShowInfo(sessionText("Device Address %d received", fields.Address));
  if (!aPanel) return nullptr;
  try {
    TPropDevice* device = aPanel->AddDevice(FLoopIndex, fields.Address,
                                            static_cast<TDeviceModel>(fields.Model), true,
                                            fields.ModelAddress);
    if (!device) return nullptr;
    LoadActualDevice(*device, TActualDeviceRecord(reply.mid(kActualDeviceRecordStart)));
    if (DefaultDevices) DefaultDevices->SetProperties(*device, false);
    // What the panel sends beyond the reply's fixed part is kept as it came.
    QByteArray rest = aStream;
    QBuffer pool(&rest);
    pool.open(QIODevice::ReadOnly);
    // A reply shorter than the fixed part puts the position at its end, leaving no bytes for the
    // pool.
    pool.seek(std::min<qint64>(kActualDeviceReplySize, rest.size()));
    device->setByte_Pool(TPropDevice::ReadBytePoolFromStream(pool));
    if (FDevice_List_Process_Type == TDeviceListProcessType::dtMapping)
      device->setReconciled(false);
    return device;
  } catch (const QuenbyError&) {
    ShowInfo(sessionText("Exception during actual device transform."));
    return nullptr;
  }
}

// Call this after StartInternalPointRanges, which clears the notice. The text takes the model
// first, then the database version.
void TVexoSessionManager::NoteLoop0NotTransferred(const char* english) {
  // Nothing tells which internal points such a panel holds: none were sent or read, and the
  // operation's end says so rather than report a plain success.
  TPropVexoPanel* panel = FActualPanel ? FActualPanel->PropPanel() : nullptr;
  if (!panel) return;
  fLoop0Notice = sessionText(english, {enumToStr(panel->Model()), panel->Database_Version().trimmed()});
}
