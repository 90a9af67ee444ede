// Reading a whole configuration from an addressable panel into the actual panel: the panel
// and dialer records, the internal-point ranges and the panel-internal points, per loop the
// configured device records and the devices found on the wire (those into the mapping panel),
// then the off-premises defaults, the IP reporting records and the user keys. Each request
// goes out from the reply of the one before. The read saves nothing; the caller keeps or
// drops what it read.

#include <algorithm>

#include "comm/session/panelrecordcodec.h"
#include "comm/session/sessiontext.h"
#include "comm/session/vexosessionmanager.h"
#include "foundation/files/savefile.h"
#include "foundation/bits/bitarrayhelper.h"
#include "foundation/common/globals.h"
#include "foundation/quenbyerror.h"
#include "model/panels/records/configureddevice.h"
#include "model/panels/vexo/vexopanel.h"
#include "model/properties/vexo/defaultdevices.h"
#include "model/properties/vexo/propdevice.h"
#include "model/properties/vexo/propuserkey.h"
#include "model/properties/vexo/propvexonaczone.h"
#include "model/properties/vexo/propvexopanel.h"
#include "wire/vexo/vexobasecommunication.h"
#include "wire/vexo/vexomainwindow.h"

namespace {

constexpr quint32 kIPAccounts = 8;

// Up to this database version a device's user-key membership travels in its own record and
// the two user keys are rebuilt from it after a read.
constexpr int kOldUserKeysUpTo = 13;

// A bit text with group `group` (from 1) set, over `bits` groups.
QString withGroup(const QString& hex, int group, int bits) {
  TBitArrayHelper set(hex, bits);
  set.SetBit(group - 1, true);
  return set.HexValue();
}

}  // namespace

void TVexoSessionManager::Configuration_Upload(const TExecuteEvent& ExecuteEvent) {
  OnConfiguration_UploadReady = ExecuteEvent;
  BeginOperation(TSessionOperation::Configuration_Upload,
                 [this] { OnStart_Configuration_Upload(); });
}

bool TVexoSessionManager::LoadRecord(const std::function<void()>& load) {
  try {
    if (!records_) throw QuenbyError(sessionText("Configuration records cannot be read"));
    load();
    return true;
  } catch (const QuenbyError& e) {
    AbortOperation(e.text());
    return false;
  }
}

void TVexoSessionManager::OnStart_Configuration_Upload() {
  if (!WaitToStart(TSessionOperation::Configuration_Upload) || !fCurrentLink) return;
  // A request of the read that is given up is not a failed write, whatever ran before.
  fCurrentLink->EndWriteToPanel();
  // The read panel is emptied only now that the read begins: a read that never starts (a
  // connect declined, a wait given up) leaves the last read whole for the difference report.
  FActualPanel->DeleteAllDevices();
  ShowInfo(sessionText("Connection Complete"));
  // The record codec reads at the panel's version and collects the user-key relations of
  // this read only.
  FActualPanel->ReadRecords().StartConfigurationRead(ActualDatabaseVersion());
  fLoop0PointsRead = false;
  SetReplyHandler([this](const QByteArray& s) { OnPanelConfigReceived(s); });
  ShowInfo(sessionText("Retrieving Panel Configuration"));
  fCurrentLink->ConfigurationUpload(kPanelDest, 0, 0);
}

void TVexoSessionManager::OnPanelConfigReceived(const QByteArray& aStream) {
  ShowInfo(sessionText("Panel Configuration Received"));
  FMappingPanel->DeleteAllDevices();
  if (!LoadRecord([&] {
        records_->LoadPanelRecord(*FActualPanel, aStream);
        records_->LoadPanelRecord(*FMappingPanel, aStream);
      }))
    return;
  SetReplyHandler([this](const QByteArray& s) { OnDACTReceived(s); });
  ShowInfo(sessionText("Retrieving DACT Configuration"));
  fCurrentLink->ConfigurationUpload(kDACTDest, 0, 0);
}

void TVexoSessionManager::OnDACTReceived(const QByteArray& aStream) {
  ShowInfo(sessionText("DACT Configuration Received"));
  if (!LoadRecord([&] { records_->LoadDACTRecord(*FActualPanel, aStream); })) return;
  SetReplyHandler([this](const QByteArray& s) { OnReadInternalPointRange(s); });
  ShowInfo(sessionText("Retrieving Internal Point Range %d", 0));
  // A panel without categories has no internal points to read: on with loop 1.
  if (!StartInternalPointRanges()) {
    NoteLoop0NotTransferred("Loop 0 points were not read: the internal points of a %s panel at "
                            "database version %s are not known.");
    RequestValidDeviceList([this](const QByteArray& s) { OnReadValidDeviceList(s); },
                           "Retrieving Valid Device List for loop %d");
  }
}

void TVexoSessionManager::OnReadInternalPointRange(const QByteArray& aStream) {
  if (!InternalPointRangesDone(aStream,
                               [this](const QByteArray& s) { OnReadValidDeviceList(s); },
                               "Retrieving Valid Device List for loop %d"))
    return;
  SetReplyHandler([this](const QByteArray& s) { OnLoop0PointReceived(s); });
  ShowInfo(sessionText("Retrieving Loop %d, Device %d", {FLoopIndex, FAddress}));
  ReadLoop0Point();
}

void TVexoSessionManager::ReadLoop0Point() {
  fCurrentLink->ConfigurationUpload(kDeviceDest, 0, static_cast<quint16>(FAddress));
}

void TVexoSessionManager::OnLoop0PointReceived(const QByteArray& aStream) {
  ShowInfo(sessionText("Loop %d, Device %d received", {FLoopIndex, FAddress}));
  if (!LoadRecord([&] {
        records_->LoadLoop0PointRecord(*FActualPanel, aStream, FCategoryID, FAddress,
                                       FDeviceIndex);
      }))
    return;
  fLoop0PointsRead = true;
  if (NextLoop0Point()) {
    ShowInfo(sessionText("Retrieving Loop %d, Device %d", {FLoopIndex, FAddress}));
    ReadLoop0Point();
    return;
  }
  RequestValidDeviceList([this](const QByteArray& s) { OnReadValidDeviceList(s); },
                         "Retrieving Valid Device List for loop %d");
}

void TVexoSessionManager::OnReadValidDeviceList(const QByteArray& aStream) {
  ReadValidDeviceList(aStream);
  if (FDeviceIndex < FConfiguredDeviceList.size()) {
    fMultiAddressCounter = 0;
    SetReplyHandler([this](const QByteArray& s) { OnDeviceConfigReceived(s); });
    ReadDeviceConfig();
    return;
  }
  // A loop without configured devices is left without reading its found devices.
  ShowInfo(sessionText("No More Devices"));
  FDeviceIndex = 0;
  NextReadLoop("no more loops left");
}

void TVexoSessionManager::ReadDeviceConfig() {
  const int id = FConfiguredDeviceList[FDeviceIndex].toInt();
  ShowInfo(sessionText("Retrieving Device Configuration Loop %d Device Index %d",
                       {FLoopIndex, id + 1}));
  fCurrentLink->ConfigurationUpload(kDeviceDest, static_cast<quint8>(FLoopIndex),
                                    static_cast<quint16>(id));
}

void TVexoSessionManager::LoadConfiguredDevice(const QByteArray& aStream) {
  try {
    if (!records_) throw QuenbyError(sessionText("Configuration records cannot be read"));
    const DeviceRecordHeader header = records_->ReadDeviceRecord(*FActualPanel, aStream);
    const int address = header.address;
    const int model = header.model;
    ++fMultiAddressCounter;
    ShowInfo(sessionText("Device Address %d received", address));
    TPropDevice* device = FActualPanel->AddDevice(FLoopIndex, address,
                                                  static_cast<TDeviceModel>(model), true,
                                                  fMultiAddressCounter);
    ShowInfo(sessionText("Transforming data for Loop %d Address %d", {FLoopIndex, address}));
    if (device) records_->LoadDeviceRecord(*FActualPanel, *device, aStream);
    // The records of a device of several addresses come one after the other: positions 1,
    // 2, ... in the order read, then the next device starts again at 1.
    const int addresses = DefaultDevices ? DefaultDevices->GetModelNumAddress(model) : 1;
    if (fMultiAddressCounter >= addresses) fMultiAddressCounter = 0;
  } catch (const QuenbyError&) {
    ShowInfo(sessionText("Exception during device configuration tranform."));
  }
}

void TVexoSessionManager::OnDeviceConfigReceived(const QByteArray& aStream) {
  ShowInfo(sessionText("Loop %d, Index %d Received", {FLoopIndex, FDeviceIndex}));
  LoadConfiguredDevice(aStream);
  ++FDeviceIndex;
  if (FDeviceIndex < FConfiguredDeviceList.size()) {
    ReadDeviceConfig();
    return;
  }
  PanelStatusSource* status = services_.panelStatus;
  const bool mapping = status && status->MappingInProgress();
  if (FActualDeviceList.isEmpty() || mapping) {
    if (!FActualDeviceList.isEmpty()) {
      const bool discovery =
          CurrentChannel == TChannel::Vexo_Tarn || CurrentChannel == TChannel::Vexo_Fennic;
      ShowInfo(sessionText(discovery ? "New Device Discovery In Progress. Actual data not retrieved."
                                     : "Mapping In Progress. Mapping Data not retrieved."));
    }
    NextReadLoop("No more loops, Retrieving OP Notifier");
    return;
  }
  FDeviceIndex = 0;
  SetReplyHandler([this](const QByteArray& s) { OnReadActualDeviceReceived(s); });
  ReadActualDevice();
}

void TVexoSessionManager::ReadActualDevice() {
  const int id = FActualDeviceList[FDeviceIndex].toInt();
  fCurrentLink->Get_Device_Actual_Configuration(static_cast<quint8>(FLoopIndex),
                                                static_cast<quint16>(id));
  ShowInfo(sessionText("Getting Actual Device Loop %d Device Index %d of %d",
                       {FLoopIndex, FDeviceIndex + 1, static_cast<int>(FActualDeviceList.size())}));
}

void TVexoSessionManager::OnReadActualDeviceReceived(const QByteArray& aStream) {
  LoadActualDeviceRecord(aStream, FMappingPanel);
  ++FDeviceIndex;
  if (FDeviceIndex < FActualDeviceList.size()) {
    ReadActualDevice();
    return;
  }
  ShowInfo(sessionText("No More Devices"));
  NextReadLoop("No more loops, Retrieving OP Notifier");
}

void TVexoSessionManager::NextReadLoop(const char* lastLoopLine) {
  FDeviceIndex = 0;
  ++FLoopIndex;
  if (FLoopIndex > FActualPanel->GetNumOfLoop()) {
    ShowInfo(sessionText(lastLoopLine));
    ReadOP();
    return;
  }
  RequestValidDeviceList([this](const QByteArray& s) { OnReadValidDeviceList(s); },
                         "Getting Valid Device List for Loop %d");
}

void TVexoSessionManager::ReadOP() {
  SetReplyHandler([this](const QByteArray& s) { OnOPReceived(s); });
  fCurrentLink->ConfigurationUpload(kOPDest, 0, 0);
}

void TVexoSessionManager::OnOPReceived(const QByteArray& aStream) {
  ShowInfo(sessionText("Op Notifier received"));
  if (!LoadRecord([&] { records_->LoadOPRecord(*FActualPanel, aStream); })) return;
  FOHReceiverCurrentIndex = 1;
  fRunRestarts = 0;
  ShowInfo(sessionText("Retrieving OH Receiver for IP Account %d.", 1));
  ReadOH();
}

void TVexoSessionManager::ReadOH() {
  SetReplyHandler([this](const QByteArray& s) { OnOHReceived(s); });
  fCurrentLink->ConfigurationUpload(kOHDest, 0, 0);
}

bool TVexoSessionManager::RestartUnnumberedRun(const std::function<void()>& firstItem) {
  // The requests of such a run carry no number: the panel takes each as its next record.
  // When a request had to be sent again, the panel may have taken the lost one already, and
  // this reply may belong to the next number. Nothing of the run is kept under a number it may
  // not have: the run starts again from its first record, after a status request that ends
  // the panel's run. A second resend in the same run ends the operation.
  if (fRunRestarts >= 1) {
    AbortOperation(sessionText(
        "A record of the IP accounts or user keys was lost twice. The operation was stopped."));
    return true;
  }
  ++fRunRestarts;
  ShowInfo(sessionText("A record was lost; the IP accounts or user keys start again from the first"));
  SetReplyHandler([this, firstItem](const QByteArray& s) {
    Dispatch(DiagnosticKind::PanelStatus, s);
    firstItem();
  });
  fCurrentLink->Get_Status_Request();
  return true;
}

void TVexoSessionManager::OnOHReceived(const QByteArray& aStream) {
  if (fCurrentLink->RequestResent()) {
    RestartUnnumberedRun([this] {
      FOHReceiverCurrentIndex = 1;
      ShowInfo(sessionText("Retrieving OH Receiver for IP Account %d.", 1));
      ReadOH();
    });
    return;
  }
  const int db = ActualDatabaseVersion();
  const int account = static_cast<int>(FOHReceiverCurrentIndex);
  if (db > 14) {
    FUserKeyIndex = 0;
    ShowInfo(sessionText("OH Receiver Acknowledged for IP Account %d.", account));
  } else {
    ShowInfo(sessionText("OH Receiver received"));
  }
  if (!LoadRecord([&] { records_->LoadOHRecord(*FActualPanel, aStream, account); })) return;
  if (db <= 13) {
    FinishConfigurationUpload();
    return;
  }
  if (db > 14 && FOHReceiverCurrentIndex < kIPAccounts) {
    ++FOHReceiverCurrentIndex;
    ReadOH();
    ShowInfo(sessionText("Retrieving OH Receiver for IP Account %d.",
                         static_cast<int>(FOHReceiverCurrentIndex)));
    return;
  }
  FUserKeyIndex = 0;
  fRunRestarts = 0;
  ShowInfo(sessionText("Retrieving User Key %d Configuration", 1));
  ReadUserKey();
}

void TVexoSessionManager::ReadUserKey() {
  SetReplyHandler([this](const QByteArray& s) { OnUserKeyReceived(s); });
  fCurrentLink->ConfigurationUpload(kUserKeyDest, 0, 0);
}

void TVexoSessionManager::OnUserKeyReceived(const QByteArray& aStream) {
  if (fCurrentLink->RequestResent()) {
    RestartUnnumberedRun([this] {
      FUserKeyIndex = 0;
      ShowInfo(sessionText("Retrieving User Key %d Configuration", 1));
      ReadUserKey();
    });
    return;
  }
  ShowInfo(sessionText("User Key Configuration %d received", FUserKeyIndex + 1));
  const int index = FUserKeyIndex;
  if (!LoadRecord([&] { records_->LoadUserKeyRecord(*FActualPanel, aStream, index); })) return;
  ++FUserKeyIndex;
  if (FUserKeyIndex >= FActualPanel->NumUserKey()) {
    FinishConfigurationUpload();
    return;
  }
  ShowInfo(sessionText("Retrieving User Key %d Configuration", FUserKeyIndex + 1));
  ReadUserKey();
}

void TVexoSessionManager::FinishConfigurationUpload() {
  SetReplyHandler(nullptr);
  // The record copies the read kept, written without a sync each.
  SyncRenamedFilesLater();
  // The keys are rebuilt before anyone hears of the read's end.
  if (ActualDatabaseVersion() <= kOldUserKeysUpTo) ConvertOldUserKeys();
  if (!fLoop0PointsRead && FActualPanel && FExpectedPanel)
    FActualPanel->TakeUnreadPointsFrom(*FExpectedPanel);
  SettleRecord(TOperationOutcome::Complete);
  FinishOperation(TSessionOperation::Configuration_Upload, [this] {
    SetReplyHandler(nullptr);
    ShowUploadComplete();
    if (OnConfiguration_UploadReady) OnConfiguration_UploadReady(this);
    ReportRecord();
  });
}

void TVexoSessionManager::ShowUploadComplete() {
  ShowInfo(sessionText("Configuration Upload Complete"));
  if (!fLoop0Notice.isEmpty()) ShowInfo(fLoop0Notice);
}

void TVexoSessionManager::OnCUDisconnectFromPanelReady(QObject*) {
  SetReplyHandler(nullptr);
  if (services_.mainWindow) services_.mainWindow->EnableCommunicationGUI(true);
  if (OnConfiguration_UploadReady && fRecord.Complete()) {
    ShowUploadComplete();
    const TExecuteEvent completion = std::exchange(OnConfiguration_UploadReady, nullptr);
    completion(this);
  }
  ReportRecord();
}

void TVexoSessionManager::ConvertOldUserKeys() {
  TConfiguredDevice& codec = FActualPanel->ReadRecords();
  const int groups = FActualPanel->NumCorrelation();
  const int outputBits = groups + 1;
  struct Key {
    int index;
    TPropRelationList& relations;
    int inputGroup;
    int shift;  // where the key's nibble lies in a relation's User_Key_Function byte
  };
  const Key keys[] = {{0, codec.UserKey1ObjectList, 33, 4}, {1, codec.UserKey2ObjectList, 35, 0}};
  for (const Key& k : keys) {
    TPropUserKey* key = FActualPanel->GetUserKey(k.index);
    key->setUser_Key_Function(TUserKeyFunction::ufNone);
    key->setCorrelation_Devices(QStringLiteral("0"));
    key->setCorrelation_Groups(QStringLiteral("0"));
    for (int i = 0; i < k.relations.Count(); ++i) {
      TPropRelation* relation = k.relations.GetItem(i);
      if (!relation) continue;
      auto* device = dynamic_cast<TPropDevice*>(relation);
      const bool output = dynamic_cast<TPropVexoNACZone*>(relation) ||
                          (device && !device->IsDetector() && device->GetIsOutput());
      const int group = output ? k.inputGroup + 1 : k.inputGroup;
      if (output)
        relation->setCorrelation_OUT(withGroup(relation->Correlation_OUT(), group, outputBits));
      else
        relation->setCorrelation_IN1(withGroup(relation->Correlation_IN1(), group, groups));
      key->setCorrelation_Devices(withGroup(key->Correlation_Devices(), group, outputBits));
      if (key->User_Key_Function() != TUserKeyFunction::ufNone) continue;
      if (k.index == 0)
        FActualPanel->PropPanel()->setUser_Key_1_Enabled(TNoYes::Yes);
      else
        FActualPanel->PropPanel()->setUser_Key_2_Enabled(TNoYes::Yes);
      const int nibble = static_cast<int>((relation->User_Key_Function() >> k.shift) & 0x0F);
      if (nibble == 2) key->setUser_Key_Function(TUserKeyFunction::ufActivate);
      if (nibble == 3) key->setUser_Key_Function(TUserKeyFunction::ufDisable);
    }
  }
}
