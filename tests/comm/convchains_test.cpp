// The dialer write and read chains against the panel simulator over a pseudo-terminal: the
// blocks in order for each model and dialer, their addresses, and how a refusal ends a chain.
#include <gtest/gtest.h>

#include "comm/conventional/maps/convchains.h"
#include "wire/port/seriallinkport.h"
#include "wire/linkfakes.h"
#include "common/fixedfolder.h"
#include "common/temphome.h"
#include "convfakes.h"
#include "convptysession.h"
#include "foundation/settings/inifile.h"
#include "sim/convsimulator.h"

namespace {

using ConvMap::DialerBlock;
using ConvMap::Layout;
using Family = ConvLinkPanel::Family;

// Gives every block bytes that tell block and number apart, and records the blocks read.
class FakeMapValues : public ConvMapValues {
 public:
  bool KorrPanel() override { return korr; }
  Layout DialerLayout() override { return layout; }
  int NumIDCZones() override { return idcZones; }
  int NumNACZones() override { return nacZones; }
  QByteArray PanelBlock() override { return QByteArray(korr ? 47 : 35, '\x11'); }
  bool DecodePanelBlock(const QByteArray&) override { return true; }
  void DecodeModuleBytes(quint8, quint8) override {}
  // The length comes from the layout's own place table, and the fill byte is the block's ordinal
  // times 16 plus n: ordinal 2, number 3 gives 0x23. A block stored under the wrong number or
  // address therefore shows when it is read back.
  QByteArray DialerBlockData(DialerBlock block, int n) override {
    const auto place = ConvMap::DialerBlockPlace(layout, block, n, korr);
    return QByteArray(place->writeLength, static_cast<char>(static_cast<int>(block) * 16 + n));
  }
  // Takes whatever arrives and reports success, so a chain does not stop here on content; the test
  // compares the bytes afterwards.
  bool DecodeDialerBlock(DialerBlock block, int n, const QByteArray& bytes) override {
    reads.push_back({block, n, bytes});
    return true;
  }
  void AccessCodeChanged() override { ++accessCodeChanges; }

  struct Read {
    DialerBlock block;
    int n;
    QByteArray bytes;
  };
  bool korr = false;
  Layout layout = Layout::BrellDACT;
  int idcZones = 3;
  int nacZones = 2;
  std::vector<Read> reads;
  int accessCodeChanges = 0;
};

// One panel set-up, told to both ends: family and type go to the link, modelCode to the simulator,
// and the layout and zone counts to the fake values the chains ask.
struct Model {
  Family family;
  TPanelType type;
  quint8 modelCode;
  Layout layout;
  int idcZones;
  int nacZones;
};

class ConvChains : public ConvPtySession {
 protected:
  // Brings link, fake values and simulator to the same model before a run. reads is emptied here
  // but accessCodeChanges is not, so tests that count it reset it themselves.
  void start(const Model& m) {
    values.korr = m.family == Family::Korr;
    values.layout = m.layout;
    values.idcZones = m.idcZones;
    values.nacZones = m.nacZones;
    values.reads.clear();
    StartLink(m.family, m.type, &chains);
    panel->idcZones = m.idcZones;
    // A Brell panel occurs with either dialer, so the Korr one has to be named in the property;
    // the other combinations leave Dialer_Model as it was.
    if (m.family == Family::Brell && m.layout == Layout::KorrDACT)
      panel->prop->SetPropValue("Dialer_Model", QStringLiteral("KorrDACT"));
    simulator.panel.modelCode = m.modelCode;
    simulator.panel.dialerVersion[0] = m.layout == Layout::KorrDACT ? 2 : 1;
  }
  // The dialer memory requests of the last run: "W 0104+15" or "R 0104+15".
  QStringList dialerRequests() const {
    QStringList out;
    for (const ConvSimRequest& r : simulator.requests()) {
      const auto at = [&](int i) {
        return i < r.payload.size() ? static_cast<quint8>(r.payload[i]) : quint8{0};
      };
      if ((r.command != 0x83 && r.command != 0x84) || at(0) != 1) continue;
      // The payloads differ after byte 0. A write holds address low, address high, then data: 01
      // 04 01 and 15 bytes print as W 0104+15. A read holds the length before the address: 01 0f
      // 04 01 prints as R 0104+15.
      if (r.command == 0x83)
        out << QStringLiteral("W %1+%2").arg(at(1) | (at(2) << 8), 4, 16, QLatin1Char('0'))
                   .arg(r.payload.size() - 3);
      else
        out << QStringLiteral("R %1+%2").arg(at(2) | (at(3) << 8), 4, 16, QLatin1Char('0'))
                   .arg(at(1));
    }
    return out;
  }

  // Has to stand before chains: members are built in declaration order, and chains is initialized
  // from it.
  FakeMapValues values;
  ConvMemoryChains chains{values};
};

const Model kBrell302{Family::Brell, TPanelType::Brell302, 3, Layout::BrellDACT, 3, 2};

TEST_F(ConvChains, ABrell302WithItsOwnDialerWritesAndReadsEveryBlockInOrder) {
  start(kBrell302);
  run(ConvOperation::WritePanelAndDialer);
  EXPECT_TRUE(recorder->errors().isEmpty()) << recorder->errors().join('|').toStdString();
  // Repeated blocks lie end to end: the IDC blocks at 0104, 0113 and 0122 are 15 bytes apart, the
  // NAC blocks at 01e5 and 01e8 are 3.
  EXPECT_EQ(dialerRequests().join(' '),
            QStringLiteral("W 0074+24 W 008c+24 W 00a4+20 W 00c4+33 W 00e5+31 W 0104+15 "
                           "W 0113+15 W 0122+15 W 01e5+3 W 01e8+3 W 01f1+1 W 025e+17 W 026f+17"));
  EXPECT_EQ(recorder->events.mid(recorder->events.size() - 2),
            (QStringList{"info:DIALER Download Successful", "download"}));

  // Runs without a new start, so the simulator still holds what the write run stored.
  run(ConvOperation::ReadPanelAndDialer);
  EXPECT_TRUE(recorder->errors().isEmpty()) << recorder->errors().join('|').toStdString();
  // The 64 bytes from 00c4 to 0103 are written as 33 + 31 but read as 30 + 30 + 4, which makes 14
  // reads against 13 writes.
  EXPECT_EQ(dialerRequests().join(' '),
            QStringLiteral("R 0074+24 R 008c+24 R 00a4+20 R 00c4+30 R 00e2+30 R 0100+4 R 0104+15 "
                           "R 0113+15 R 0122+15 R 01e5+3 R 01e8+3 R 01f1+1 R 025e+17 R 026f+17"));
  EXPECT_EQ(recorder->events.mid(recorder->events.size() - 2),
            (QStringList{"info:DIALER Read Successful", "update"}));
  // Each block read back is the block written there, handed over with its number.
  for (const FakeMapValues::Read& r : values.reads) {
    // The system area is cut differently for reading, so its three read blocks have no written
    // block to compare with.
    if (r.block == DialerBlock::SystemRead1 || r.block == DialerBlock::SystemRead2 ||
        r.block == DialerBlock::SystemRead3)
      continue;
    EXPECT_EQ(r.bytes, values.DialerBlockData(r.block, r.n)) << static_cast<int>(r.block) << r.n;
  }
  EXPECT_EQ(values.reads.size(), 14u);
}

TEST_F(ConvChains, RequestCountsOfEachModelAndDialer) {
  struct Case {
    Model model;
    // Counts follow the zones. Brell502 has two IDCs more than Brell302, hence 15 writes against
    // 13. From Korr302 to Korr1004 come 7 IDCs, 7 IDC texts and 2 NACs, hence 31 against 15.
    // Reading takes one request more each time.
    int writes;
    int reads;
  } const cases[] = {
      {kBrell302, 13, 14},
      {{Family::Brell, TPanelType::Brell502, 5, Layout::BrellDACT, 5, 2}, 15, 16},
      {{Family::Brell, TPanelType::Brell1004, 10, Layout::KorrDACT, 10, 4}, 21, 22},
      {{Family::Korr, TPanelType::Korr302, 4, Layout::KorrDACT, 3, 2}, 15, 16},
      {{Family::Korr, TPanelType::Korr1004, 11, Layout::KorrDACT, 10, 4}, 31, 32},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.model.type));
    start(c.model);
    run(ConvOperation::WriteDialer);
    EXPECT_TRUE(recorder->errors().isEmpty()) << recorder->errors().join('|').toStdString();
    EXPECT_EQ(dialerRequests().size(), c.writes);
    EXPECT_EQ(recorder->only("download").size(), 1);
    // Taken before the read run, while dialerRequests() still lists the writes; the block at 01f1
    // is expected with the BrellDACT layout only.
    const bool restoreCodes = dialerRequests().join(' ').contains(QLatin1String("W 01f1"));
    EXPECT_EQ(restoreCodes, c.model.layout == Layout::BrellDACT);
    run(ConvOperation::ReadDialer);
    EXPECT_TRUE(recorder->errors().isEmpty()) << recorder->errors().join('|').toStdString();
    EXPECT_EQ(dialerRequests().size(), c.reads);
    EXPECT_EQ(recorder->only("update").size(), 1);
  }
}

// A refused block ends its chain with the step's error; so does a write answer that is neither
// acceptance nor refusal.
TEST_F(ConvChains, ARefusalOrAnOddAnswerEndsTheChainWithTheStepsError) {
  struct Case {
    const char* what;
    Model model;
    quint8 operation;
    bool read;
    int address;
    quint8 answer;
    const char* error;
    // Dialer requests seen, counting the refused one: IDC 3 follows three accounts, two system
    // blocks and two IDCs, so its write is the eighth and nothing may come after it.
    int requests;
    const char* why;  // the box's reason
  } const cases[] = {
      {"IDC 3 write refused", kBrell302, ConvOperation::WriteDialer, false, 0x0122, 0xFF,
       "error:23:Error Writing IDC3", 8, "the panel refused the request (code 2)."},
      {"NAC 2 read refused", kBrell302, ConvOperation::ReadDialer, true, 0x01E8, 0xFF,
       "error:82:Error Reading Dialer NAC2", 11, "the panel refused the request (code 2)."},
      {"account 2 write answered 01", kBrell302, ConvOperation::WriteDialer, false, 0x008C, 0x01,
       "error:13:Error writing Dialer Account 2", 2,
       "the panel did not accept the request (answer 01)."},
      {"Korr IDC text 2 read refused",
       {Family::Korr, TPanelType::Korr302, 4, Layout::KorrDACT, 3, 2}, ConvOperation::ReadDialer,
       true, 0x02A6, 0xFF, "error:101:Error Reading LCD Text2", 13,
       "the panel refused the request (code 2)."},
      {"line 2 write refused", kBrell302, ConvOperation::WriteDialer, false, 0x026F, 0xFF,
       "error:98:Error Writing LCD2", 13, "the panel refused the request (code 2)."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    start(c.model);
    // Arms a single command and address, so the blocks before it succeed and the chain gets as far
    // as the step under test.
    simulator.panel.refuseDialer = {c.read ? 0x84 : 0x83, c.address, c.answer};
    run(c.operation);
    // The step's error in the log, and why in a box the user closes.
    EXPECT_EQ(recorder->errors(),
              (QStringList{QString::fromLatin1(c.error),
                           "popup:2:The operation with the panel failed: " +
                               QString::fromLatin1(c.why)}));
    EXPECT_EQ(dialerRequests().size(), c.requests);
    EXPECT_TRUE(recorder->only("download").isEmpty());
    EXPECT_TRUE(recorder->only("update").isEmpty());
    simulator.panel.refuseDialer = {};
  }
}

TEST_F(ConvChains, TheAccessCodeChangeWritesOneBlockAtTheAddressOfTheDialer) {
  // The dialer's layout decides the address, not the family: a Brell502 with KorrDACT uses 0095
  // like a Korr502.
  struct Case {
    Model model;
    const char* request;
  } const cases[] = {
      {kBrell302, "W 0070+4"},
      {{Family::Brell, TPanelType::Brell502, 5, Layout::KorrDACT, 5, 2}, "W 0095+4"},
      {{Family::Korr, TPanelType::Korr502, 6, Layout::KorrDACT, 5, 2}, "W 0095+4"},
  };
  // The panel takes the new passcode as its own: each case starts from the first one.
  const QByteArray firstPasscode = simulator.panel.passcode;
  for (const Case& c : cases) {
    start(c.model);
    simulator.panel.passcode = firstPasscode;
    values.accessCodeChanges = 0;
    run(ConvOperation::ChangePasscode);
    EXPECT_EQ(dialerRequests(), QStringList{QString::fromLatin1(c.request)});
    EXPECT_EQ(recorder->events.last(), QStringLiteral("info:Access Code Changed"));
    EXPECT_EQ(values.accessCodeChanges, 1);
  }
  // 0x0070 is where kBrell302 writes its access code, so this refuses the change itself.
  simulator.panel.refuseDialer = {0x83, 0x0070, 0xFF};
  simulator.panel.passcode = firstPasscode;
  start(kBrell302);
  values.accessCodeChanges = 0;
  run(ConvOperation::ChangePasscode);
  EXPECT_EQ(recorder->errors(),
            (QStringList{"error:15:Error changing access code",
                         "popup:2:The operation with the panel failed: the panel refused the "
                         "request (code 2)."}));
  // A refused change must not be announced, because the panel has not accepted the new code.
  EXPECT_EQ(values.accessCodeChanges, 0);
}

}  // namespace
