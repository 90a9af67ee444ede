// The command set of the addressable panel: request builders, display names, the reply
// handlers the link acts on itself and the pending command.

#include "wire/vexo/vexobasecommunication.h"
#include "wire/commtext.h"
#include "wire/vexo/vexolinkpanel.h"
#include "wire/vexo/vexomainwindow.h"
#include "foundation/common/textroutines.h"
#include "foundation/translation/resstrings.h"

namespace {

// Since hasHandler defaults to true, a table row spells it out only where the answer is no, as the
// 0xA1 row does.
struct CommandName {
  quint8 code;
  const char* name;
  bool hasHandler = true;
};

// Codes that have a display name (0x99 has none), and whether a reply handler serves them.
constexpr CommandName kCommandNames[] = {
    {0x81, "Status Request"},
    {0x82, "Event History Report"},
    {0x83, "Configuration Download"},
    {0x84, "Configuration Upload"},
    {0x85, "Terminate Communications"},
    {0x86, "Initiate Session"},
    {0x90, "Walk Test Report"},
    {0x91, "Device Status Report"},
    {0x92, "Device Sensitivity/Maintenance Report"},
    {0x93, "Analog System Status Report"},
    {0x94, "Firmware Header Download"},
    {0x95, "Firmware Download"},
    {0x96, "Firmware Download Complete"},
    {0x97, "Device Actual Configuration"},
    {0x98, "Loop Progress Report"},
    {0x9A, "Mapping Errors Report"},
    {0x9B, "Message Counters Report"},
    {0x9C, "Valid Device List Report"},
    {0x9D, "Start CLI"},
    {0x9E, "Loop Device Status Report"},
    {0x9F, "Internal Point Range"},
    {0xA0, "Get Panel DB Version"},
    {0xA1, "Device Diagnostics Report", false},
};


// The high byte goes first, so 0x0123 is appended as 01 23. Multi-byte numbers in the payloads
// built here go through this function, which keeps their byte order the same.
void appendWord(QByteArray& out, quint16 value) {
  out.append(static_cast<char>(value >> 8));
  out.append(static_cast<char>(value & 0xFF));
}

QByteArray bytes(std::initializer_list<quint8> values) {
  QByteArray out;
  for (const quint8 v : values) out.append(static_cast<char>(v));
  return out;
}

// Gives three bytes, the loop and then the device as a word: loop 1 with device 258 becomes 01 01
// 02. Requests that address a device share this layout.
QByteArray loopAndDevice(quint8 loop, quint16 device) {
  QByteArray out = bytes({loop});
  appendWord(out, device);
  return out;
}

// An event page request: the first event number and the three records a page holds.
QByteArray eventPage(quint16 firstEvent) {
  // For event 0 the result is 00 00 03.
  QByteArray out;
  appendWord(out, firstEvent);
  out.append(char(3));
  return out;
}

// A device report request: filter, loop, first device index and the four devices a page holds.
QByteArray devicePage(quint8 filter, quint8 loop, quint16 firstDevice) {
  // Five bytes in all: for loop 1 and device 1 the filter byte is followed by 01 00 01 04.
  QByteArray out = bytes({filter});
  out.append(loopAndDevice(loop, firstDevice));
  out.append(char(4));
  return out;
}

}  // namespace

// A code without a table row, 0x99 among them, gives false just as 0xA1 does, so a false result
// does not tell an unknown code from a known one without a handler. GetCommandFromByte can tell
// those two apart.
bool TVexoBaseCommunication::HasReplyHandler(quint8 code) {
  for (const CommandName& entry : kCommandNames)
    if (entry.code == code) return entry.hasHandler;
  return false;
}

// The name is looked up through sysText on each call, so the table itself holds only the
// untranslated keys. A code without a row gets the "Unknown Command" text rather than an empty
// string.
QString TVexoBaseCommunication::GetCommandFromByte(quint8 PCommand) {
  for (const CommandName& entry : kCommandNames)
    if (entry.code == PCommand) return sysText(entry.name);
  return sysText("Unknown Command");
}

// The request builders in this file end here, so the state of the link is reset in one place. The
// payload must hold just the bytes after the command code, because the header and the code are
// written here.
void TVexoBaseCommunication::SendRequest(quint8 code, const QByteArray& payload) {
  // A new request is a step on: a wait for an earlier request's answer is over.
  fUnusableReplyTimer.stop();
  // The command and the cleared resend flag are set before anything is sent, so they already
  // describe this request when SendCommand runs.
  fCommand = code;
  fRequestResent = false;
  // The stream still holds the previous request until it is cleared; without this the new header
  // would land behind old bytes. The position is reset with it, so the two stay in step.
  fDataStream.clear();
  fDataStreamPos = 0;
  // The length is the payload size plus four: a three-byte loop and device payload gives 7, an
  // empty payload 4. It is cut to 16 bits, so a payload must not exceed 65531 bytes.
  WriteHeader(static_cast<quint16>(4 + payload.size()));
  WriteToDataStream(code);
  fDataStream.append(payload);
  Pack();
  SendCommand();
}

// Borrows fDataStream as scratch space, because the BCD writer puts its output there. The callers
// pass the result as an argument to SendRequest, so this has finished before SendRequest clears
// the stream and builds the real request.
QByteArray TVexoBaseCommunication::PasswordPayload() {
  QString password;
  if (FVexoPanel) password = FVexoPanel->Password();
  const QString padded = PadRight(password, 8, u'0');
  // Remembering the old size lets the code copy out only the bytes the BCD writer added and then
  // cut them off again, leaving earlier stream content as it was.
  const qsizetype before = fDataStream.size();
  WriteStrAsBCDToDataStream(padded.toLatin1());
  const QByteArray payload = fDataStream.mid(before);
  fDataStream.truncate(before);
  return payload;
}

// Carries no payload, so the command code alone tells the panel what is wanted. The blank line
// reported first sets this request apart from earlier messages.
void TVexoBaseCommunication::StatusRequest() {
  ReportInfo(QStringLiteral(" "));
  ReportInfo(sysText("Status Request"));
  SendRequest(VexoCmd::StatusRequest, {});
}

void TVexoBaseCommunication::Get_Status_Request() { StatusRequest(); }

void TVexoBaseCommunication::VexoEventHistory(quint16 Offset) {
  ReportInfo(QStringLiteral(" "));
  ReportInfo(sysText("Event History"));
  SendRequest(VexoCmd::EventHistory, eventPage(Offset));
}

// Four address bytes come before the data: destination, loop and the two-byte device.
// ConfigurationUpload sends the same four bytes with nothing after them, so a change to this
// layout has to be made in both.
void TVexoBaseCommunication::ConfigurationDownload(quint8 toDest, const QByteArray& ConfigData,
                                                   quint8 LoopNum, quint16 DeviceID) {
  // Set before the request goes out and not cleared in this method; ConfigurationUpload leaves the
  // flag untouched.
  fWriteToPanel = true;
  QByteArray payload = bytes({toDest});
  payload.append(loopAndDevice(LoopNum, DeviceID));
  payload.append(ConfigData);
  SendRequest(VexoCmd::ConfigurationDownload, payload);
}

void TVexoBaseCommunication::ConfigurationUpload(quint8 fromDest, quint8 LoopNum,
                                                 quint16 DeviceID) {
  QByteArray payload = bytes({fromDest});
  payload.append(loopAndDevice(LoopNum, DeviceID));
  SendRequest(VexoCmd::ConfigurationUpload, payload);
}

void TVexoBaseCommunication::PanelConfiguration_Upload(quint8 Dest, quint8 Loop,
                                                       quint16 Address) {
  ConfigurationUpload(Dest, Loop, Address);
}

// Without a connection nothing is sent and the current command, stream and timer stay as they are,
// because SendRequest is not reached.
void TVexoBaseCommunication::TerminateCommunications(quint8 RebootPanel) {
  if (!fConnected) return;
  SendRequest(VexoCmd::TerminateCommunications, bytes({RebootPanel}));
}

// SetCommand is called even when the link is not connected, since the connection check comes only
// afterwards, inside TerminateCommunications.
void TVexoBaseCommunication::Terminate_Communications() {
  SetCommand(VexoCmd::TerminateCommunications);
  TerminateCommunications(0);
}

// Also called again by ProcessInitiateSession after a refused password, so the payload is built
// afresh from the panel's password each time.
void TVexoBaseCommunication::InitiateSession() {
  SendRequest(VexoCmd::InitiateSession, PasswordPayload());
}

void TVexoBaseCommunication::Do_Initiate_Session() { InitiateSession(); }

void TVexoBaseCommunication::StartCLI() {
  ReportInfo(QStringLiteral(" "));
  ReportInfo(sysText("Initiating Session"));
  SendRequest(VexoCmd::StartCLI, PasswordPayload());
}

// Uses the same page layout as the event history, so the two requests differ only in their command
// code.
void TVexoBaseCommunication::WalkTestReport(quint16 EventID) {
  SendRequest(VexoCmd::WalkTestReport, eventPage(EventID));
}

// The filter enum is sent as a single byte, so its numeric values are part of the protocol and
// must not be renumbered freely. The same holds for the filter of DeviceSensitivityUpload.
void TVexoBaseCommunication::DeviceStatusUpload(TVexoDeviceStatus Filter, quint8 LoopNumber,
                                                quint16 DeviceID) {
  SendRequest(VexoCmd::DeviceStatusReport,
              devicePage(static_cast<quint8>(Filter), LoopNumber, DeviceID));
}

void TVexoBaseCommunication::DeviceSensitivityUpload(TVexoDeviceSensitivity Filter,
                                                     quint8 LoopNumber, quint16 DeviceID) {
  SendRequest(VexoCmd::DeviceSensitivityReport,
              devicePage(static_cast<quint8>(Filter), LoopNumber, DeviceID));
}

void TVexoBaseCommunication::AnalogStatusRequest() {
  SendRequest(VexoCmd::AnalogSystemStatusReport, {});
}

void TVexoBaseCommunication::DeviceActualConfiguration(quint8 LoopNumber, quint16 DeviceID) {
  SendRequest(VexoCmd::DeviceActualConfiguration, loopAndDevice(LoopNumber, DeviceID));
}

void TVexoBaseCommunication::Get_Device_Actual_Configuration(quint8 Loop, quint16 DeviceID) {
  DeviceActualConfiguration(Loop, DeviceID);
}

void TVexoBaseCommunication::LoopProgressRecord(quint8 LoopNumber) {
  SendRequest(VexoCmd::LoopProgressReport, bytes({LoopNumber}));
}

// Stores the loop before sending, so fLoopNum already names it when a reply arrives. Calling
// LoopProgressRecord directly, as ProcessCommand does, leaves fLoopNum unchanged.
void TVexoBaseCommunication::Get_Loop_Progress_Record(quint8 LoopNum) {
  fLoopNum = LoopNum;
  LoopProgressRecord(LoopNum);
}

void TVexoBaseCommunication::MappingErrorsRecord(quint8 LoopNumber) {
  SendRequest(VexoCmd::MappingErrorsReport, bytes({LoopNumber}));
}

void TVexoBaseCommunication::Get_Mapping_Errors_Record(quint8 LoopNum) {
  fLoopNum = LoopNum;
  MappingErrorsRecord(LoopNum);
}

void TVexoBaseCommunication::MessageCountersRecord(quint8 LoopNumber, quint8 MessageID) {
  SendRequest(VexoCmd::MessageCountersReport, bytes({LoopNumber, MessageID}));
}

// Only the loop is kept in fLoopNum; the message number goes out in the request and is not stored
// here.
void TVexoBaseCommunication::Get_Message_Counters_Record(quint8 LoopNum, quint8 MsgID) {
  fLoopNum = LoopNum;
  MessageCountersRecord(LoopNum, MsgID);
}

void TVexoBaseCommunication::GetValidDeviceList(quint8 LoopNumber) {
  SendRequest(VexoCmd::ValidDeviceListReport, bytes({LoopNumber}));
}

void TVexoBaseCommunication::Get_Valid_Device_List(quint8 Loop) {
  fLoopNum = Loop;
  GetValidDeviceList(Loop);
}

void TVexoBaseCommunication::LoopDeviceStatus(quint8 LoopNumber, quint16 DeviceID) {
  SendRequest(VexoCmd::LoopDeviceStatusReport, loopAndDevice(LoopNumber, DeviceID));
}

void TVexoBaseCommunication::InternalPointRange(quint8 CategoryID) {
  SendRequest(VexoCmd::InternalPointRange, bytes({CategoryID}));
}

void TVexoBaseCommunication::GetPanelDBVersion() { SendRequest(VexoCmd::GetPanelDBVersion, {}); }

// Sends the pending command held in fExtCommand with fixed starting arguments: event 0, loop 1 and
// device 1 where they apply. The modem link calls it from Dial, and from TapiConnect when it is
// auto-answering. Codes without a case, such as the configuration transfers and Initiate Session,
// fall to the default and send nothing.
void TVexoBaseCommunication::ProcessCommand() {
  switch (fExtCommand) {
    case VexoCmd::StatusRequest: StatusRequest(); break;
    case VexoCmd::EventHistory: VexoEventHistory(0); break;
    case VexoCmd::TerminateCommunications: TerminateCommunications(0); break;
    case VexoCmd::WalkTestReport: WalkTestReport(0); break;
    case VexoCmd::DeviceStatusReport: DeviceStatusUpload(DeviceStatus, 1, 1); break;
    case VexoCmd::DeviceSensitivityReport: DeviceSensitivityUpload(DeviceSensitivity, 1, 1); break;
    case VexoCmd::AnalogSystemStatusReport: AnalogStatusRequest(); break;
    case VexoCmd::DeviceActualConfiguration: DeviceActualConfiguration(1, 1); break;
    case VexoCmd::LoopProgressReport: LoopProgressRecord(1); break;
    case VexoCmd::MappingErrorsReport: MappingErrorsRecord(1); break;
    case VexoCmd::MessageCountersReport: MessageCountersRecord(1, 0); break;
    case VexoCmd::ValidDeviceListReport: GetValidDeviceList(1); break;
    case VexoCmd::StartCLI: StartCLI(); break;
    case VexoCmd::LoopDeviceStatusReport: LoopDeviceStatus(1, 1); break;
    case VexoCmd::InternalPointRange: InternalPointRange(0); break;
    case VexoCmd::GetPanelDBVersion: GetPanelDBVersion(); break;
    default: break;
  }
}

// ---- Reply handlers the link acts on ----

bool TVexoBaseCommunication::ProcessStatusRequest() {
  // The flag is set before RaiseDataReady, so whatever that triggers already sees the panel as the
  // right one.
  ReportInfo(sysText("Status Requested"));
  fConnectedToRightPanel = true;
  RaiseDataReady();
  return true;
}

bool TVexoBaseCommunication::ProcessTerminateCommunications() {
  // A missing byte counts as 0, so an empty reply is taken as agreement to end the session.
  const quint8 answer = fReceiveData.size() > 0 ? static_cast<quint8>(fReceiveData[0]) : 0;
  const quint8 reason = fReceiveData.size() > 1 ? static_cast<quint8>(fReceiveData[1]) : 0;
  if (answer == 0) {
    fConnected = false;
    PostMainWindowMessage(WM_SESSION_HANGUP);
    RaiseDataReady();
    return true;
  }
  // The second byte selects the error number: reason 4 is reported as 5004. Any other non-zero
  // answer returns false without a report.
  if (answer == 0xFF) ReportError(5000 + reason, sysText("NACK B"));
  return false;
}

bool TVexoBaseCommunication::ProcessInitiateSession() {
  // Missing bytes count as 0 here too, but an empty reply gives the pair 0 and 0, which matches no
  // branch and returns false.
  const quint8 a = fReceiveData.size() > 0 ? static_cast<quint8>(fReceiveData[0]) : 0;
  const quint8 c = fReceiveData.size() > 1 ? static_cast<quint8>(fReceiveData[1]) : 0;
  if (a == 0 && c == 1) {
    ReportInfo(sysText("Session initiated"));
    if (OnSessionInitialized) OnSessionInitialized(this);
    return true;
  }
  // The request counts as answered although no session is open yet. On the modem link
  // OnSessionInitialized is raised later, from TriggerAvail, once the panel has called back.
  if (a == 0 && c == 2) {
    ReportInfo(sysText("Waiting for callback"));
    fNumTry = 1;
    PostMainWindowMessage(WM_SESSION_AUTOANSWER);
    return true;
  }
  if (a == 0xFF && c == 3) {
    // Allows one more attempt. The flag is cleared before the request is repeated, so a second
    // refusal ends in the wrong password error instead of an endless exchange. The modem link sets
    // the flag again at each new connection.
    if (fOldAccessCode) {
      fOldAccessCode = false;
      InitiateSession();
    } else {
      ComErrorHandler(TComErrorType::etWrongPassword);
    }
    return true;
  }
  // Any other answer opens no session: the request stays unanswered.
  if (a == 0xFF) ReportError(5000 + c, sysText("NACK B"));
  return false;
}
