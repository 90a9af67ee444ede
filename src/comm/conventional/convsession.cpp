// The session of the conventional link: the passcode, the panel check, the operations by
// their codes, the panel block write and read, the walk test and the end of the session.
#include "wire/commtext.h"
#include "comm/conventional/communication.h"
#include "wire/port/linkport.h"
#include "wire/vexo/vexomainwindow.h"
#include "foundation/translation/resstrings.h"
#include "model/properties/conv/proppanel.h"
#include "model/properties/conv/propstatus.h"
#include "model/properties/history/prophistory.h"

namespace {

constexpr quint8 kAccepted = 0;
constexpr quint8 kRefusal = 0xFF;
constexpr quint8 kWrongPasscode = 3;
constexpr quint8 kSessionOpened = 1;
constexpr quint8 kWaitingForCallBack = 2;
constexpr quint8 kNoModel = 0xFF;
constexpr int kPasscodeLength = 8;
constexpr int kBrellBlockLength = 35;
constexpr int kKorrBlockLength = 47;
constexpr int kModuleBytes = 2;

// The family format of codes 4, 6 and 11 by the project's model; empty for a Brell model.
QString familyFormat(TPanelType type) {
  switch (type) {
    case TPanelType::Tarn3:
    case TPanelType::Tarn5:
    case TPanelType::Tarn10:
      return QStringLiteral("Tarn%d Panel");
    case TPanelType::Korr302:
    case TPanelType::Korr502:
    case TPanelType::Korr1004:
      return QStringLiteral("Korr%d Panel");
    case TPanelType::Sundle302:
    case TPanelType::Sundle502:
    case TPanelType::Sundle1004:
      return QStringLiteral("Sundle%d Panel");
    default:
      return {};
  }
}

QString formatName(const QString& format, int number) {
  return format.isEmpty() ? QString() : TranslateString(format).replace(QStringLiteral("%d"), QString::number(number));
}

}  // namespace

quint8 ExpectedPanelModelCode(TPanelType type) {
  switch (type) {
    case TPanelType::Brell302:
      return 3;
    case TPanelType::Brell502:
      return 5;
    case TPanelType::Brell1004:
      return 10;
    case TPanelType::Tarn3:
    case TPanelType::Korr302:
    case TPanelType::Sundle302:
      return 4;
    case TPanelType::Tarn5:
    case TPanelType::Korr502:
    case TPanelType::Sundle502:
      return 6;
    case TPanelType::Tarn10:
    case TPanelType::Korr1004:
    case TPanelType::Sundle1004:
      return 11;
    default:
      return 0;
  }
}

QString PanelModelCodeName(quint8 code, TPanelType projectType) {
  const QString brell = QStringLiteral("Brell%d Panel");
  switch (code) {
    case 3:
      return formatName(brell, 302);
    case 5:
      return formatName(brell, 502);
    case 10:
      return formatName(brell, 1004);
    case 4:
      return formatName(familyFormat(projectType), 302);
    case 6:
      return formatName(familyFormat(projectType), 502);
    case 11:
      return formatName(familyFormat(projectType), 1004);
    default:
      return sysText("Invalid Panel");
  }
}

QByteArray TCommunication::PackPasscode(const QString& passcode) {
  QString text = passcode;
  if (text.size() < kPasscodeLength) text = text.leftJustified(kPasscodeLength, u'0');
  return PackDigitPairs(text);
}

int TCommunication::PanelBlockLength(ConvLinkPanel::Family family) {
  switch (family) {
    case ConvLinkPanel::Family::Brell:
      return kBrellBlockLength;
    case ConvLinkPanel::Family::Korr:
      return kKorrBlockLength;
    default:
      return 0;
  }
}

// ---- Requests of the session ----

void TCommunication::InitiateSession() {
  ReportInfo(QStringLiteral(" "));
  ReportInfo(sysText("Initiating Session"));
  QString passcode;
  if (TPropPanel* panel = Panel ? Panel->PropPanel() : nullptr)
    passcode = panel->GetPropValue(fOldAccessCode ? QStringLiteral("Old_Passcode")
                                                  : QStringLiteral("Passcode"));
  SendRequest(ConvStep::InitiateSession, ConvCmd::InitiateSession, PackPasscode(passcode),
              {kSessionReplyLen});
}

void TCommunication::CheckPanelType() {
  ReportInfo(QStringLiteral(" "));
  ReportInfo(sysText("Check Panel Type"));
  SendRequest(ConvStep::PanelCheck, ConvCmd::StatusRequest, {}, {kStatusReplyLen});
}

void TCommunication::WalkTestReport(quint16 EventID) {
  ReportInfo(QStringLiteral(" "));
  ReportInfo(sysText("Walk Test"));
  QByteArray payload;
  payload.append(static_cast<char>(EventID >> 8));
  payload.append(static_cast<char>(EventID & 0xFF));
  payload.append(char(1));
  // Nothing decodes the walk-test record: any answer will do.
  SendRequest(ConvStep::WalkTest, ConvCmd::WalkTest, payload, {});
}

void TCommunication::TerminateCommunications() {
  EndOperation(false);
  if (!fConnected) return;
  ReportInfo(QStringLiteral(" "));
  ReportInfo(sysText("Terminating Communication"));
  SendRequest(ConvStep::Terminate, ConvCmd::TerminateCommunications, {}, {kAcceptanceReplyLen});
}

void TCommunication::PanelUpLoad(quint16 Addr, quint8 DataSize) {
  ReportInfo(QStringLiteral(" "));
  ReportInfo(sysText("Read From Panel"));
  QByteArray payload;
  payload.append(char(0));
  payload.append(static_cast<char>(DataSize));
  payload.append(static_cast<char>(Addr & 0xFF));
  payload.append(static_cast<char>(Addr >> 8));
  // The bytes read, then the two module bytes.
  SendRequest(ConvStep::PanelRead, ConvCmd::ReadMemory, payload,
              {kReplyOverhead + DataSize + kModuleBytes});
}

void TCommunication::PanelBlockDownLoad(const QByteArray& block) {
  ReportInfo(QStringLiteral(" "));
  ReportInfo(sysText("Write To Panel"));
  QByteArray payload(3, '\0');  // the panel's memory, address 0 (low byte first)
  payload.append(block);
  // The block echoed, then the two module bytes.
  SendRequest(ConvStep::PanelWrite, ConvCmd::WriteMemory, payload,
              {kReplyOverhead + static_cast<int>(block.size()) + kModuleBytes});
  ReportInfo(sysText("This operation may take a minute.  Please wait!"));
}

// ---- The operation ----

void TCommunication::OperationStart() {
  const ConvLinkPanel::Family fam = family();
  const bool conventional = fam != ConvLinkPanel::Family::Other;
  // An operation with nothing to send for this panel ends at once, rather than leaving the
  // call waiting for a reply that no request asked for.
  const auto nothingToSend = [this] {
    OperationFailed(sysText("there is nothing of this panel to read or write."));
  };
  switch (fExtCommand) {
    case ConvOperation::WritePanelAndDialer:
    case ConvOperation::WritePanelBlock:
      if (conventional && MemoryMap)
        PanelBlockDownLoad(MemoryMap->PanelBlock(*Panel));
      else
        nothingToSend();
      return;
    case ConvOperation::ReadPanelAndDialer:
    case ConvOperation::ReadPanelBlock:
      if (conventional)
        PanelUpLoad(0, static_cast<quint8>(PanelBlockLength(fam)));
      else
        nothingToSend();
      return;
    case ConvOperation::ChangePasscode:
      if (MemoryMap)
        MemoryMap->ChangeAccessCode(*this);
      else
        nothingToSend();
      return;
    case ConvOperation::WriteDialer:
      ReportInfo(QStringLiteral(" "));
      ReportInfo(sysText("DIALER Download"));
      fAccountNum = 1;
      if (conventional && MemoryMap)
        MemoryMap->StartDialerWrite(*this);
      else
        nothingToSend();
      return;
    case ConvOperation::ReadDialer:
      ReportInfo(QStringLiteral(" "));
      ReportInfo(sysText("DIALER UpLoad"));
      fAccountNum = 1;
      if (conventional && MemoryMap)
        MemoryMap->StartDialerRead(*this);
      else
        nothingToSend();
      return;
    case ConvOperation::ReadStatus:
      StatusRequest();
      return;
    case ConvOperation::ReadHistory:
      if (!conventional) {
        nothingToSend();
        return;
      }
      fHistoryID = 1;
      fHistory.reset();
      fLastHistoryPage.clear();
      EventHistory(0);
      return;
    case ConvOperation::WalkTest:
      fWalkTestID = 1;
      WalkTestReport(static_cast<quint16>(fWalkTestID));
      return;
    default:
      // The session and the panel check only: they are the whole operation.
      CompleteOperation();
      return;
  }
}

// ---- Reply handlers ----

void TCommunication::SessionReply() {
  const quint8 acceptance = DataByte(1);
  const quint8 result = DataByte(2);
  if (!ReplyFits() && !ReplyRefused()) {
    // An answer of another shape (a frame left from another request, a cut reply) says
    // nothing about the session.
    EndOnUnusableReply();
    return;
  }
  TPropPanel* panel = Panel ? Panel->PropPanel() : nullptr;
  if (acceptance == kAccepted && (result == kSessionOpened || result == kWaitingForCallBack)) {
    // The passcode accepted is the one the panel now holds.
    if (!fOldAccessCode && panel)
      panel->SetPropValue(QStringLiteral("Old_Passcode"),
                          panel->GetPropValue(QStringLiteral("Passcode")));
    if (result == kSessionOpened) {
      ReportInfo(sysText("Session initiated"));
      CheckPanelType();
    } else {
      ReportInfo(sysText("Waiting for callback"));
      fNumTry = 1;
      PostMainWindowMessage(WM_CONV_AUTOANSWER);
    }
    return;
  }
  if (acceptance == kRefusal && result == kWrongPasscode) {
    if (fOldAccessCode) {
      fOldAccessCode = false;
      InitiateSession();
    } else {
      ReportError(6, sysText("Passcode Incorrect"), true);
      EndOperation(false);
    }
    return;
  }
  // Any other answer opens no session: nothing further is sent, and the operation ends
  // naming what the panel said.
  const QString text =
      acceptance == kRefusal
          ? sysText("The panel refused the session (code %1)").arg(result)
          : sysText("The panel did not open the session (answer %1 %2)")
                .arg(QString::number(acceptance, 16).rightJustified(2, u'0').toUpper(),
                     QString::number(result, 16).rightJustified(2, u'0').toUpper());
  ReportError(7, text, true);
  EndOperation(false);
}

void TCommunication::PanelCheckReply() {
  if (!ReplyFits()) {
    // No status block: nothing is decoded or stored.
    EndOnUnusableReply();
    return;
  }
  if (!StatusDecode()) return;
  if (Panel) Panel->SaveStatus();
  if (OnUpdateStatus) OnUpdateStatus(this, Status);
  const quint8 code = DataByte(1);
  if (code == kNoModel || !Panel) {
    // The status is stored and shown; the operation cannot go on without the panel's model.
    ReportError(8, sysText("The panel did not report its model (code FF)"), true);
    EndOperation(false);
    return;
  }
  const TPanelType projectType = Panel->Panel_Type();
  const quint8 expected = ExpectedPanelModelCode(projectType);
  if (code != expected) {
    const QString crlf = QStringLiteral("\r\n");
    ReportError(5,
                sysText("Panel Mismatched") + crlf + sysText("Project Panel is a ") +
                    PanelModelCodeName(expected, projectType) + crlf +
                    sysText("Connected Panel is a ") + PanelModelCodeName(code, projectType),
                true);
    TerminateCommunications();
    return;
  }
  ReportInfo(PanelModelCodeName(code, projectType));
  if (family() == ConvLinkPanel::Family::Brell) {
    // The first byte of the dialer version tells which dialer is fitted.
    const quint8 dialer = DataByte(6);
    const QString model =
        Panel->PropPanel() ? Panel->PropPanel()->GetPropValue(QStringLiteral("Dialer_Model")) : QString();
    const QString crlf = QStringLiteral("\r\n");
    QString text;
    if (model == QLatin1String("KorrDACT") && dialer < 2)
      text = sysText("Dialer Mismatchted") + crlf + sysText("Project dialer is a Ostrel-DACT") +
             crlf + sysText("Panel dialer is a BrellDACT");
    else if (model == QLatin1String("BrellDACT") && dialer > 1)
      text = sysText("Dialer Mismatchted") + crlf + sysText("Project dialer is a BrellDACT") +
             crlf + sysText("Panel dialer is a Ostrel-DACT");
    if (!text.isEmpty()) {
      ReportError(10000, text, true);
      TerminateCommunications();
      return;
    }
  }
  // The programming flags: the jumper in the low nibble, unattended download in the high.
  const quint8 flags = DataByte(9);
  const bool jumperIn = (flags & 0x0F) != 0;
  const bool unattended = (flags & 0xF0) != 0;
  if (unattended || jumperIn) {
    OperationStart();
    return;
  }
  ReportError(0,
              sysText("Please put in the program jumper or ") + QStringLiteral("\r\n") +
                  sysText("enable the unattended download mode"),
              true);
  EndOperation(false);
}

void TCommunication::PanelWriteReply() {
  // The echo is compared with the request as built, before escaping: a block byte of 0x7D or
  // 0x7E must not read as a difference.
  // A refusal, or an echo shorter or longer than the block written, is no write: the panel
  // may hold anything but the block.
  if (!ReplyFits()) {
    ReplyUnusable(9, sysText("Panel Write Error"));
    return;
  }
  const int len = DataByte(0);
  constexpr int kFirstDataByte = 5;
  for (int i = 0; i < len - 5; ++i) {
    const qsizetype sent = kFirstDataByte + i;
    const quint8 expected =
        sent < fRequestStream.size() ? static_cast<quint8>(fRequestStream[sent]) : 0;
    if (DataByte(1 + i) != expected) {
      ReportError(9, sysText("Panel Write Error"), false);
      OperationFailed(sysText("the panel's echo differs from the block written."));
      return;
    }
  }
  const ConvLinkPanel::Family fam = family();
  if (fam != ConvLinkPanel::Family::Other) {
    const int modules = 1 + std::max(0, len - 5);
    if (MemoryMap) MemoryMap->DecodeModuleBytes(*Panel, DataByte(modules), DataByte(modules + 1));
    ReportInfo(sysText("Panel Write Successful"));
  }
  if (fExtCommand == ConvOperation::WritePanelAndDialer) {
    fAccountNum = 1;
    if (MemoryMap) MemoryMap->StartDialerWrite(*this);
  } else if (fExtCommand == ConvOperation::WritePanelBlock) {
    RaiseDownLoad();
  }
}

void TCommunication::PanelReadReply() {
  // A refusal, or fewer bytes than the block asked for, is no read: nothing is stored.
  if (!ReplyFits()) {
    ReplyUnusable(10, sysText("Error Reading Panel"));
    return;
  }
  const ConvLinkPanel::Family fam = family();
  if (fam == ConvLinkPanel::Family::Other || !MemoryMap) {
    OperationFailed(sysText("there is nothing of this panel to read or write."));
    return;
  }
  const int count = PanelBlockLength(fam);
  const bool stored = MemoryMap->DecodePanelBlock(*Panel, fDataStream.mid(1, count));
  MemoryMap->DecodeModuleBytes(*Panel, DataByte(1 + count), DataByte(2 + count));
  // As for a dialer block: the read goes on, but it says what it could not keep.
  if (!stored)
    ReportInfo(sysText("Warning: a value read from the panel could not be stored"));
  else if (fam == ConvLinkPanel::Family::Brell)
    ReportInfo(sysText("Panel Read Successful"));
  if (fExtCommand == ConvOperation::ReadPanelAndDialer) {
    fAccountNum = 1;
    MemoryMap->StartDialerRead(*this);
  } else {
    RaiseUpdate();
  }
}

void TCommunication::TerminateReply() {
  // The user's hang-up goes ahead on the panel's answer, an acceptance or a refusal alike. A
  // reply of another shape answers a request sent before the terminate: the hang-up waits on
  // for the terminate's own answer, or until its wait ends, so the modem's escape does not
  // follow the terminate on the line too closely.
  if (fHangUpAfterTerminate) {
    if (ReplyFits() || ReplyRefused())
      HangUpAfterTerminate();
    else
      fInFlight = true;
    return;
  }
  // Only an acceptance hangs up; the operation ended when the request was sent.
  if (!ReplyFits() || DataByte(1) != 0) return;
  fConnected = DirectMode();
  PostMainWindowMessage(WM_CONV_HANGUP);
}
