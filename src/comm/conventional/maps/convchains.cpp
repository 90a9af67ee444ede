#include "comm/conventional/maps/convchains.h"

#include "wire/commtext.h"
#include "comm/conventional/communication.h"

using ConvMap::DialerBlock;

namespace {

constexpr quint8 kAccepted = 0x00;

enum class Counter { None, Account, Zone, Line };

// One dialer block as the chains handle it: its step codes, titles and errors. A title or an
// error text with `numbered` gets the block's number appended ("%1" where it sits inside).
struct StepRow {
  DialerBlock block;
  Counter counter;
  quint8 writeStep;
  const char* writeTitle;
  const char* korrDialerWriteTitle;  // a Brell panel writing a Korr-type dialer
  int writeError;                    // plus the number where the block is numbered
  const char* writeMessage;
  quint8 readStep;
  const char* readTitle;
  int readError;
  const char* readMessage;
};

constexpr StepRow kSteps[] = {
    {DialerBlock::AccessCode, Counter::None, 4, "Change Access Code", nullptr, 15,
     "Error changing access code", 0, nullptr, 0, nullptr},
    {DialerBlock::Account, Counter::Account, 6, "Write To DIALER account %1",
     "Write To Korr DIALER account %1", 11, "Error writing Dialer Account %1", 66,
     "Reading From DIALER account %1", 51, "Error reading Dialer Account %1"},
    {DialerBlock::Settings, Counter::None, 7, "Write To DIALER Settings",
     "Write To Korr DIALER Settings", 12, "Error writing Dialer settings", 67,
     "Reading From DIALER Settings", 52, "Error Reading Dialer Settings"},
    {DialerBlock::SystemWrite1, Counter::None, 8, "Write To DIALER System Event 1", nullptr, 13,
     "Error writing Dialer System Event 1", 0, nullptr, 0, nullptr},
    {DialerBlock::SystemWrite2, Counter::None, 9, "Write To DIALER System Event 2", nullptr, 14,
     "Error writing Dialer System Event 2", 0, nullptr, 0, nullptr},
    {DialerBlock::SystemRead1, Counter::None, 0, nullptr, nullptr, 0, nullptr, 68,
     "Reading From DIALER System Event 1", 53, "Error Reading System Event 1"},
    {DialerBlock::SystemRead2, Counter::None, 0, nullptr, nullptr, 0, nullptr, 69,
     "Reading From DIALER System Event 2", 54, "Error Reading System Event 2"},
    {DialerBlock::SystemRead3, Counter::None, 0, nullptr, nullptr, 0, nullptr, 70,
     "Reading From DIALER System Event 3", 55, "Error Reading System Event 3"},
    {DialerBlock::IDCEvents, Counter::Zone, 16, "Write To DIALER IDC Event Zone %1", nullptr, 20,
     "Error Writing IDC%1", 80, "Reading from DIALER IDC Event ZONE %1", 60,
     "Error reading IDC%1"},
    {DialerBlock::NACEvents, Counter::Zone, 48, "Write To DIALER NAC Event Zone %1", nullptr, 40,
     "Error Writing NAC %1", 112, "Reading From DIALER NAC Event ZONE %1", 80,
     "Error Reading Dialer NAC%1"},
    {DialerBlock::RestoreCodes, Counter::None, 148, "Write To DIALER NAC/IDC Restore Code",
     nullptr, 94, "Error Writing to NAC/IDC Restore Code", 149,
     "Reading From DIALER NAC/IDC Restore Code", 95, "Error Reading restore code "},
    {DialerBlock::DisplayLine, Counter::Line, 150, "Write LCD %1", nullptr, 96,
     "Error Writing LCD%1", 152, "Reading From LCD %1", 98, "Error Reading LCD %1"},
    {DialerBlock::IDCText, Counter::Zone, 151, "Write IDC %1 Text", nullptr, 20,
     "Error Writing IDC Text %1", 153, "Read IDC %1 Text", 99, "Error Reading LCD Text%1"},
};

const StepRow* rowOfBlock(DialerBlock block) {
  for (const StepRow& row : kSteps)
    if (row.block == block) return &row;
  return nullptr;
}

// The row whose write or read step is `step`; `isWrite` tells which.
const StepRow* rowOfStep(quint8 step, bool& isWrite) {
  for (const StepRow& row : kSteps) {
    if (row.writeStep == step || row.readStep == step) {
      isWrite = row.writeStep == step;
      return &row;
    }
  }
  return nullptr;
}

QString numbered(const char* text, Counter counter, int n) {
  const QString translated = sysText(text);
  return counter == Counter::None ? translated : translated.arg(n);
}

}  // namespace

int ConvMemoryChains::counter(TCommunication& link, DialerBlock block) {
  switch (rowOfBlock(block)->counter) {
    case Counter::Account:
      return link.fAccountNum;
    case Counter::Zone:
      return link.fZoneNum;
    case Counter::Line:
      return link.fLCDNum;
    case Counter::None:
      break;
  }
  return 1;
}

void ConvMemoryChains::write(TCommunication& link, DialerBlock block, int n) {
  const StepRow* row = rowOfBlock(block);
  const ConvMap::Layout layout = values_.DialerLayout();
  const bool korrDialerOfBrell = !values_.KorrPanel() && layout == ConvMap::Layout::KorrDACT;
  const char* title =
      korrDialerOfBrell && row->korrDialerWriteTitle ? row->korrDialerWriteTitle : row->writeTitle;
  link.ReportInfo(QStringLiteral(" "));
  link.ReportInfo(block == DialerBlock::AccessCode ? QString::fromLatin1(title)
                                                   : numbered(title, row->counter, n));
  const auto place = ConvMap::DialerBlockPlace(layout, block, n, values_.KorrPanel());
  if (!place) {
    noPlace(link);
    return;
  }
  // The dialer answers a write with its acceptance code alone.
  link.SendRequest(row->writeStep, ConvCmd::WriteMemory,
                   ConvMap::WritePayload(ConvMap::kDialerMemory, place->address,
                                         values_.DialerBlockData(block, n)),
                   {kAcceptanceReplyLen});
}

void ConvMemoryChains::read(TCommunication& link, DialerBlock block, int n) {
  const StepRow* row = rowOfBlock(block);
  link.ReportInfo(QStringLiteral(" "));
  link.ReportInfo(numbered(row->readTitle, row->counter, n));
  const auto place = ConvMap::DialerBlockPlace(values_.DialerLayout(), block, n, values_.KorrPanel());
  if (!place) {
    noPlace(link);
    return;
  }
  link.SendRequest(row->readStep, ConvCmd::ReadMemory,
                   ConvMap::ReadPayload(ConvMap::kDialerMemory, place->address,
                                        static_cast<quint8>(place->readLength)),
                   {kReplyOverhead + place->readLength});
}

void ConvMemoryChains::noPlace(TCommunication& link) {
  // A chain that cannot go on ends its operation rather than leaving it waiting.
  link.ReportError(2, sysText("Transmission Failed"), false);
  link.EndOperation(false);
}

void ConvMemoryChains::StartDialerWrite(TCommunication& link) {
  link.fAccountNum = 1;
  write(link, DialerBlock::Account, 1);
}

void ConvMemoryChains::StartDialerRead(TCommunication& link) {
  link.fAccountNum = 1;
  read(link, DialerBlock::Account, 1);
}

void ConvMemoryChains::ChangeAccessCode(TCommunication& link) {
  write(link, DialerBlock::AccessCode, 1);
}

void ConvMemoryChains::HandleReply(TCommunication& link, quint8 command) {
  bool isWrite = false;
  const StepRow* row = rowOfStep(command, isWrite);
  if (!row) return;
  const bool isNumbered = row->counter != Counter::None;
  const int n = isNumbered ? counter(link, row->block) : 1;
  if (isWrite) {
    // Anything but an acceptance ends the chain with the step's error: a refusal, and also an
    // answer the panel has no meaning for, which must not pass for success.
    if (!link.ReplyFits() || link.DataByte(1) != kAccepted) {
      link.ReplyUnusable(row->writeError + (isNumbered ? n : 0),
                         numbered(row->writeMessage, row->counter, n));
      return;
    }
    writeAccepted(link, row->block);
    return;
  }
  // A refusal, or fewer (or more) bytes than the block asked for: nothing is stored.
  if (!link.ReplyFits()) {
    link.ReplyUnusable(row->readError + (isNumbered ? n : 0),
                       numbered(row->readMessage, row->counter, n));
    return;
  }
  const QByteArray& reply = link.DataStream();
  if (!values_.DecodeDialerBlock(row->block, n, reply.mid(1)))
    link.ReportInfo(sysText("Warning: a value read from the dialer could not be stored"));
  readDecoded(link, row->block);
}

void ConvMemoryChains::writeAccepted(TCommunication& link, DialerBlock block) {
  const bool brellDialer = values_.DialerLayout() == ConvMap::Layout::BrellDACT;
  switch (block) {
    case DialerBlock::AccessCode:
      values_.AccessCodeChanged();
      link.CompleteOperation(sysText("Access Code Changed"));
      return;
    case DialerBlock::Account:
      if (link.fAccountNum <= 1)
        write(link, DialerBlock::Account, ++link.fAccountNum);
      else
        write(link, DialerBlock::Settings, 1);
      return;
    case DialerBlock::Settings:
      write(link, DialerBlock::SystemWrite1, 1);
      return;
    case DialerBlock::SystemWrite1:
      write(link, DialerBlock::SystemWrite2, 1);
      return;
    case DialerBlock::SystemWrite2:
      link.fZoneNum = 1;
      write(link, DialerBlock::IDCEvents, 1);
      return;
    case DialerBlock::IDCEvents:
      if (link.fZoneNum < values_.NumIDCZones()) {
        write(link, DialerBlock::IDCEvents, ++link.fZoneNum);
      } else {
        link.fZoneNum = 1;
        write(link, DialerBlock::NACEvents, 1);
      }
      return;
    case DialerBlock::NACEvents:
      if (link.fZoneNum < values_.NumNACZones()) {
        write(link, DialerBlock::NACEvents, ++link.fZoneNum);
      } else if (values_.KorrPanel()) {
        link.fZoneNum = 1;
        write(link, DialerBlock::IDCText, 1);
      } else if (brellDialer) {
        write(link, DialerBlock::RestoreCodes, 1);
      } else {
        link.fLCDNum = 1;
        write(link, DialerBlock::DisplayLine, 1);
      }
      return;
    case DialerBlock::RestoreCodes:
      link.fLCDNum = 1;
      write(link, DialerBlock::DisplayLine, 1);
      return;
    case DialerBlock::IDCText:
      if (link.fZoneNum < values_.NumIDCZones()) {
        write(link, DialerBlock::IDCText, ++link.fZoneNum);
      } else {
        link.fLCDNum = 1;
        write(link, DialerBlock::DisplayLine, 1);
      }
      return;
    case DialerBlock::DisplayLine:
      if (link.fLCDNum >= 2) {
        if (link.Command() == ConvOperation::WritePanelAndDialer ||
            link.Command() == ConvOperation::WriteDialer)
          link.RaiseDownLoad(sysText("DIALER Download Successful"));
        else
          link.ReportInfo(sysText("DIALER Download Successful"));
      } else {
        write(link, DialerBlock::DisplayLine, ++link.fLCDNum);
      }
      return;
    default:
      return;
  }
}

void ConvMemoryChains::readDecoded(TCommunication& link, DialerBlock block) {
  const bool brellDialer = values_.DialerLayout() == ConvMap::Layout::BrellDACT;
  switch (block) {
    case DialerBlock::Account:
      if (link.fAccountNum <= 1)
        read(link, DialerBlock::Account, ++link.fAccountNum);
      else
        read(link, DialerBlock::Settings, 1);
      return;
    case DialerBlock::Settings:
      read(link, DialerBlock::SystemRead1, 1);
      return;
    case DialerBlock::SystemRead1:
      read(link, DialerBlock::SystemRead2, 1);
      return;
    case DialerBlock::SystemRead2:
      read(link, DialerBlock::SystemRead3, 1);
      return;
    case DialerBlock::SystemRead3:
      link.fZoneNum = 1;
      read(link, DialerBlock::IDCEvents, 1);
      return;
    case DialerBlock::IDCEvents:
      if (link.fZoneNum >= values_.NumIDCZones()) {
        link.fZoneNum = 1;
        read(link, DialerBlock::NACEvents, 1);
      } else {
        read(link, DialerBlock::IDCEvents, ++link.fZoneNum);
      }
      return;
    case DialerBlock::NACEvents:
      if (link.fZoneNum < values_.NumNACZones()) {
        read(link, DialerBlock::NACEvents, ++link.fZoneNum);
      } else if (values_.KorrPanel()) {
        link.fZoneNum = 1;
        read(link, DialerBlock::IDCText, 1);
      } else if (brellDialer) {
        read(link, DialerBlock::RestoreCodes, 1);
      } else {
        link.fLCDNum = 1;
        read(link, DialerBlock::DisplayLine, 1);
      }
      return;
    case DialerBlock::RestoreCodes:
      link.fLCDNum = 1;
      read(link, DialerBlock::DisplayLine, 1);
      return;
    case DialerBlock::IDCText:
      if (link.fZoneNum < values_.NumIDCZones()) {
        read(link, DialerBlock::IDCText, ++link.fZoneNum);
      } else {
        link.fLCDNum = 1;
        read(link, DialerBlock::DisplayLine, 1);
      }
      return;
    case DialerBlock::DisplayLine:
      if (link.fLCDNum >= 2) {
        link.RaiseUpdate(sysText("DIALER Read Successful"));
      } else {
        read(link, DialerBlock::DisplayLine, ++link.fLCDNum);
      }
      return;
    default:
      return;
  }
}
