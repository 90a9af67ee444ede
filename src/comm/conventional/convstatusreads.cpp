// The status and event-history reads of the conventional link.
#include <array>
#include "wire/commtext.h"
#include <memory>

#include "comm/conventional/communication.h"
#include "foundation/files/vexofiles.h"
#include "foundation/quenbyerror.h"
#include "foundation/translation/resstrings.h"
#include "model/properties/conv/proppanel.h"
#include "model/properties/conv/propstatus.h"
#include "model/properties/history/prophistory.h"

namespace {

constexpr quint8 kRefusal = 0xFF;
constexpr int kStatusIDCBytes = 15;
constexpr int kStatusNACs = 4;
constexpr int kMaxStatusIDCs = 10;
constexpr int kFirstHistoryYear = 2001;

// The flags of one status byte, bit 0 first; an empty name is a bit that is not decoded.
using StatusBits = std::array<const char*, 8>;
constexpr StatusBits kIDCBits = {"Alarm", "Supervisory", "Monitor", "WaterFlow",
                                 "Trouble", "Disabled", "Service_Detector", ""};
constexpr StatusBits kNACBits = {"Trouble", "Shorted", "Over_Current", "Disabled", "", "", "", ""};
constexpr StatusBits kSystemABits = {"Annunciator_Supervision_Trouble",
                                     "Annunciator_Communication_Trouble",
                                     "Battery_Bad",
                                     "Battery_Missing",
                                     "AC_Failure",
                                     "Charger_Trouble",
                                     "Ground_Fault",
                                     "XFRMR2_Trouble"};
constexpr StatusBits kSystemBBits = {"Aux_Power_Trouble", "Internal_Comm_Failure",
                                     "Annunciator_Disabled", "", "", "", "", ""};
constexpr StatusBits kSystemCBits = {"Remote_Disconnect", "",       "Lamp_Test",
                                     "Panel_Silenced",    "Signal_Silenced", "Reset",
                                     "Drill",             "Walk_Test"};

void writeFlags(TPropBase* part, const StatusBits& bits, quint8 byte) {
  if (!part) return;
  for (int bit = 0; bit < 8; ++bit) {
    if (*bits[bit] == '\0') continue;
    part->SetPropValue(QString::fromLatin1(bits[bit]),
                       (byte >> bit) & 1 ? QStringLiteral("Yes") : QStringLiteral("No"));
  }
}

// The event names of history codes 1 to 30 by family.
constexpr const char* kBrellEvents[30] = {
    "Internal Comm Trouble", "CMS Test Abnormal",    "Annunciator Trouble",
    "Battery Bad",           "Battery Missing",      "AC Failure",
    "Charger Trouble",       "Ground Fault",         "XFMR 2 Trouble",
    "Aux Power Trouble",     "Walk Test",            "Drill",
    "Reset Mode",            "Signal Silenced",      "Trouble Silenced",
    "Phone Line 1 Trouble",  "Phone Line 2 Trouble", "Program Mode",
    "Dialer Delivery Failure", "Dialer Disabled",    "CMS Test Normal",
    "Alarm",                 "WaterFlow",            "Trouble",
    "Supervisory",           "Monitor",              "Trouble (NAC)",
    "Peripheral Disabled",   "Zone Disabled",        "NAC Disabled"};
// Where a Korr document names a code otherwise (code, name).
constexpr std::pair<int, const char*> kKorrEvents[] = {
    {12, "Alarm ON / Drill"}, {22, "RRM Disable"},  {23, "Alarm"},        {24, "WaterFlow"},
    {25, "Trouble"},          {26, "Supervisory"},  {27, "Monitor"},      {28, "Zone Disable"},
    {29, "NAC Trouble"},      {30, "NAC Disabled"}};

QString accountText(int nibble) {
  switch (nibble) {
    case 1:
      return QStringLiteral("Account 1");
    case 2:
      return QStringLiteral("Account 2");
    case 3:
      return QStringLiteral("Both");
    default:
      return QStringLiteral("None");
  }
}

QString versionText(const quint8 (&bytes)[3]) {
  return QStringLiteral("%1.%2.%3")
      .arg(bytes[0], 2, 16, QLatin1Char('0'))
      .arg(bytes[1], 2, 16, QLatin1Char('0'))
      .arg(bytes[2], 2, 16, QLatin1Char('0'))
      .toUpper();
}

}  // namespace

QString ConvHistoryEventText(ConvLinkPanel::Family family, int code) {
  if (code < 1 || code > 30 || family == ConvLinkPanel::Family::Other) return {};
  if (family == ConvLinkPanel::Family::Korr) {
    for (const auto& [korrCode, name] : kKorrEvents)
      if (korrCode == code) return QString::fromLatin1(name);
  }
  return QString::fromLatin1(kBrellEvents[code - 1]);
}

// ---- Requests ----

void TCommunication::StatusRequest() {
  ReportInfo(QStringLiteral(" "));
  ReportInfo(sysText("Status Request"));
  SendRequest(ConvStep::StatusRequest, ConvCmd::StatusRequest, {}, {kStatusReplyLen});
}

void TCommunication::EventHistory(quint8 Offset) {
  ReportInfo(QStringLiteral(" "));
  ReportInfo(sysText("Event History"));
  QByteArray payload;
  payload.append(char(0));
  payload.append(static_cast<char>(Offset));
  fHistoryOffset = Offset;
  SendRequest(ConvStep::EventHistory, ConvCmd::EventHistory, payload, kHistoryPageShape);
}

// ---- Status ----

void TCommunication::NameOperationFiles() {
  fStatusFile.clear();
  fHistoryFile.clear();
  if (!Panel) return;
  try {
    fStatusFile = VexoFiles().StatusFileName(Panel->GetPanelName());
    fHistoryFile = VexoFiles().PanelHistoryFileName(Panel->GetPanelName());
  } catch (const QuenbyError&) {
    // No project version is open: nothing is named now, and an answer that must be stored
    // says so when it comes, as it always has.
    fStatusFile.clear();
    fHistoryFile.clear();
  }
}

bool TCommunication::StillInOwnProject() {
  if (!OwnProjectStays || OwnProjectStays()) return true;
  fHistory.reset();
  // Logged only: whoever started the operation tells the user what became of it.
  ReportInfo(sysText("The project was closed or replaced meanwhile: nothing of the answer "
                     "was saved."));
  EndOperation(false);
  return false;
}

bool TCommunication::StatusDecode() {
  if (!StillInOwnProject()) return false;
  if (Panel)
    Panel->NewStatus(fStatusFile.isEmpty() ? VexoFiles().StatusFileName(Panel->GetPanelName())
                                           : fStatusFile);
  SeekDataStream(2);
  quint8 firmware[3];
  for (quint8& b : firmware) b = ReadFromDataStream();
  const int revision = ReadFromDataStream();
  quint8 dialer[3];
  for (quint8& b : dialer) b = ReadFromDataStream();
  const quint8 flags = ReadFromDataStream();
  const QString version = versionText(firmware);
  const QString dialerVersion = versionText(dialer);
  if (TPropStatusPanel* part = Status ? Status->Panel() : nullptr) {
    part->SetPropValue(QStringLiteral("Version"), version);
    part->SetPropValue(QStringLiteral("Revision_Level"), QString::number(revision));
    part->SetPropValue(QStringLiteral("Dialer_Version"), dialerVersion);
    part->SetPropValue(QStringLiteral("Jumper"),
                       (flags & 0x0F) ? QStringLiteral("In") : QStringLiteral("Out"));
    part->SetPropValue(QStringLiteral("Unattended_DownLoad"),
                       (flags & 0xF0) ? QStringLiteral("Enabled") : QStringLiteral("Disabled"));
  }
  if (family() != ConvLinkPanel::Family::Other) {
    if (TPropPanel* panel = Panel->PropPanel()) {
      panel->SetPropValue(QStringLiteral("Version"), version);
      panel->SetPropValue(QStringLiteral("Revision_Level"), QString::number(revision));
      panel->SetPropValue(QStringLiteral("Dialer_Version"), dialerVersion);
    }
  }
  const int zones = Panel ? std::min(Panel->GetNumIDCZones(), kMaxStatusIDCs) : 0;
  for (int zone = 1; zone <= kStatusIDCBytes; ++zone) {
    const quint8 byte = ReadFromDataStream();
    if (zone <= zones && Status) writeFlags(Status->GetStatusIDC(zone), kIDCBits, byte);
  }
  for (int nac = 1; nac <= kStatusNACs; ++nac) {
    const quint8 byte = ReadFromDataStream();
    if (Status) writeFlags(Status->GetStatusNAC(nac), kNACBits, byte);
  }
  const quint8 systemA = ReadFromDataStream();
  const quint8 systemB = ReadFromDataStream();
  const quint8 systemC = ReadFromDataStream();
  if (TPropStatusSystem* part = Status ? Status->System() : nullptr) {
    writeFlags(part, kSystemABits, systemA);
    writeFlags(part, kSystemBBits, systemB);
    writeFlags(part, kSystemCBits, systemC);
  }
  return true;
}

void TCommunication::StatusReply() {
  if (!ReplyFits()) {
    EndOnUnusableReply();
    return;
  }
  if (!StatusDecode()) return;
  // The status file is written once the line stayed quiet after the answer: a frame that
  // answered nothing makes the answer doubtful, and a doubtful status is not kept.
  RaiseUpLoad(sysText("Status Requested"), [this] {
    if (Panel) Panel->SaveStatus();
    return true;
  });
}

// ---- Event history ----

void TCommunication::EventHistoryReply() {
  if (!ReplyFits()) {
    ReplyUnusable(16, sysText("Error Reading event History"));
    return;
  }
  // Replies carry no request tag: a page equal to the one before is that page again (a line
  // that repeats what it carries, or a panel that never moves on), and the read ends.
  if (fDataStream == fLastHistoryPage) {
    OperationFailed(sysText("the panel sent the same history page twice."));
    return;
  }
  fLastHistoryPage = fDataStream;
  const int len = DataByte(0);
  const quint8 nextOffset = DataByte(1);
  const int records = (len - kHistoryPageShape.len) / kHistoryRecordSize;
  // A page names the offset that follows its records: one that does not follow the offset
  // asked for is no answer to this request (a frame of another exchange, or an answer taken
  // one request late), and nothing of it is stored.
  if (records > 0 && nextOffset != static_cast<quint8>(fHistoryOffset + records)) {
    ReportError(16, sysText("Error Reading event History"), false);
    OperationFailed(sysText("the history page does not follow the page asked for (offset %1, "
                            "%2 records, next offset %3).")
                        .arg(fHistoryOffset)
                        .arg(records)
                        .arg(nextOffset));
    return;
  }
  const ConvLinkPanel::Family fam = family();
  if (!StillInOwnProject()) return;
  if (fam != ConvLinkPanel::Family::Other && !fHistory) {
    fHistory = std::make_unique<TPropHistory>();
    const QString name = Panel->GetPanelName();
    fHistory->OpenHistory(
        name, fHistoryFile.isEmpty() ? VexoFiles().PanelHistoryFileName(name) : fHistoryFile);
  }
  bool full = false;
  for (int r = 0; r < records; ++r) {
    // The history keeps so many records: a read that reaches them ends there.
    if (fHistoryID > TPropHistory::MaxRecords) {
      full = true;
      break;
    }
    SeekDataStream(2 + r * kHistoryRecordSize);
    const int month = ReadFromDataStream();
    const int day = ReadFromDataStream();
    const int year = ReadFromDataStream() + kFirstHistoryYear;
    const int hour = ReadFromDataStream();
    const int minute = ReadFromDataStream();
    const quint8 event = ReadFromDataStream();
    const int id = ReadFromDataStream();
    const quint8 outcome = ReadFromDataStream();
    if (fHistory) {
      fHistory->AddHistory(fHistoryID);
      fHistory->HistoryID = fHistoryID;
      // A record with an impossible date is kept with an empty date.
      fHistory->setDate(historydoc::HistoryDateText(month, day, year));
      fHistory->setTime(QStringLiteral("%1:%2")
                            .arg(hour, 2, 10, QLatin1Char('0'))
                            .arg(minute, 2, 10, QLatin1Char('0')));
      fHistory->setState((event & 0x80) ? QStringLiteral("Activation")
                                        : QStringLiteral("Restoration"));
      const int code = event & 0x7F;
      if (code >= 1 && code <= 30) fHistory->setCode(ConvHistoryEventText(fam, code));
      fHistory->setID(QString::number(id));
      fHistory->setSuccess(accountText(outcome >> 4));
      fHistory->setDelivery(accountText(outcome & 0x0F));
    }
    ++fHistoryID;
  }
  if (records > 0 && !full) {
    EventHistory(nextOffset);
    return;
  }
  // The history file is written once, when the read has ended and the line stayed quiet after
  // its last page: a frame that answered nothing fails the read, and then none of it is kept.
  RaiseUpLoad(sysText("Event History Read Successful"), [this] {
    const bool saved = !fHistory || fHistory->SaveHistory();
    fHistory.reset();
    if (!saved) {
      OperationFailed(sysText("the history read could not be saved."));
      return false;
    }
    if (Panel) Panel->SavePanel();
    return true;
  });
}

void TCommunication::DropHistoryRead() {
  if (!fHistory) return;
  // The history is saved once the read is complete: the pages of a read stopped part-way could
  // not be told from a whole read, and the next read would add their events again.
  fHistory.reset();
  ReportInfo(sysText("The event history read was stopped: nothing of it was saved."));
}
