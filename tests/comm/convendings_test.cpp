// Every operation of the conventional link ends exactly once, whatever the panel answers: the
// link is started as the main window starts it (the operation code, then Dial) against the
// panel simulator with real panel objects, and one step's reply is damaged each way. A refused,
// cut or empty reply is never a success and nothing of it is stored. A write followed by a read
// gives back what was written on every conventional model.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <algorithm>
#include <map>
#include <set>

#include "comm/conventional/convpanellink.h"
#include "common/documentattributes.h"
#include "common/fixedfolder.h"
#include "common/temphome.h"
#include "convfakes.h"
#include "documents/builtin/builtinfiles.h"
#include "foundation/files/savestring.h"
#include "model/panels/base/panelservices.h"
#include "model/panels/conventional/createconvpanel.h"
#include "model/panels/conventional/status.h"
#include "model/properties/history/prophistory.h"
#include "sim/convsimulator.h"
#include "wire/linkfakes.h"
#include "wire/port/seriallinkport.h"

namespace {

using Fault = ConvSimulator::Fault;
using Kind = ConvSimulator::FaultKind;

// One conventional panel of the project on a line of its own to the simulator.
class ConvRig {
 public:
  explicit ConvRig(const QString& model) {
    VexoFiles().SetPropProject(&folder);
    setPanelStatusModel(&status);
    const QString path = simulator.openPty();
    EXPECT_FALSE(path.isEmpty());
    UseDirectPort(home.file("Zorvik.INI"), path);
    const TPanelType type = strToEnum(model, TPanelType::Pelm64);
    EXPECT_TRUE(SaveStringToFile(home.file("P1.XML"), NewPanelDocumentText(type, "P1").toLatin1()));
    panel = CreateConvPanel(type);
    EXPECT_TRUE(panel && panel->OpenPanel(home.file("P1.XML"))) << model.toStdString();
    if (!panel) return;
    panel->Initialize();
    panel->SetPanelName("P1");
    panelLink = std::make_unique<ConvPanelLink>(panel.get());
    EXPECT_TRUE(simulator.panel.setModel(model));
    // The dialer the project's panel is set up with (the Brell dialer for a Brell panel).
    simulator.panel.dialerVersion[0] = panelLink->PanelFamily() == ConvLinkPanel::Family::Brell ? 1 : 2;
    simulator.panel.setPasscode(
        panelLink->PropPanel()->GetPropValue("Old_Passcode").toLatin1().constData());
    link = std::make_unique<TCommunication>(&port, nullptr, 0);
    panelLink->Attach(*link);
    link->Status = &statusLink;
    // Long enough for a loaded machine; a row that needs it has failed anyway.
    link->SetReplyTimeOut(5000);
    link->OnPacket = [this](QObject*, const QByteArray&, bool incoming) {
      if (incoming) return;
      if (++sent == snapshotAt) snapshot = panel->DocumentBytes();
    };
    const auto end = [this](const char* what) { return [this, what](QObject*) { ends << what; }; };
    link->OnUpdate = end("update");
    link->OnUpLoad = end("upload");
    link->OnDownLoad = end("download");
    link->OnDone = end("done");
    link->OnFail = end("fail");
    link->OnError = [this](QObject*, int n, const QString& text, bool) {
      errors << QStringLiteral("%1:%2").arg(n).arg(text);
    };
  }
  ~ConvRig() {
    link.reset();
    setPanelStatusModel(nullptr);
    VexoFiles().SetPropProject(nullptr);
  }

  // Runs operation `code` as the window does and waits for its end, then a while longer for
  // anything the line still brings.
  void run(quint8 code) {
    sent = 0;
    ends.clear();
    errors.clear();
    simulator.panel.clearRequests();
    link->SetCommand(code);
    link->Dial();
    ASSERT_TRUE(waitUntil([&] { return !link->OperationOpen(); }, 20000))
        << errors.join('|').toStdString();
    QElapsedTimer after;
    after.start();
    while (after.elapsed() < 150) {
      QCoreApplication::processEvents();
      QThread::msleep(2);
    }
  }

  TempHome home;
  FixedFolder folder{home.path() + '/'};
  TStatus status;
  ConvStatusLink statusLink{&status};
  ConvSimulator simulator;
  SerialLinkPort port;
  std::unique_ptr<TPanelBase> panel;
  std::unique_ptr<ConvPanelLink> panelLink;
  std::unique_ptr<TCommunication> link;
  QStringList ends;
  QStringList errors;
  int sent = 0;
  int snapshotAt = 0;  // the request (1 first) whose sending snapshots the panel document
  QByteArray snapshot;
};

struct Damage {
  const char* name;
  Fault fault;
  bool unusable;  // the step's answer cannot be used: the operation fails and stores nothing
};
const Damage kDamages[] = {
    {"refused", {Kind::Refuse, 2}, true},
    {"short", {Kind::Short, 1}, true},
    {"empty", {Kind::Short, 255}, true},
    {"repeated", {Kind::Repeat}, false},
    {"random", {Kind::Random, 7}, false},
    {"a frame left from an ended call", {Kind::Stale}, false},
};

struct Operation {
  const char* name;
  quint8 code;
  const char* success;
};
const Operation kOperations[] = {
    {"write panel and dialer", ConvOperation::WritePanelAndDialer, "download"},
    {"read panel and dialer", ConvOperation::ReadPanelAndDialer, "update"},
    {"change passcode", ConvOperation::ChangePasscode, "done"},
    {"read status", ConvOperation::ReadStatus, "upload"},
    {"read history", ConvOperation::ReadHistory, "upload"},
};

TEST(ConvOperationEnds, EachStepsReplyDamagedEachWayEndsTheOperationOnce) {
  constexpr int kHistoryRecords = 5;  // pages of 3, 2 and none
  for (const Operation& op : kOperations) {
    // A clean run tells how many requests the operation makes.
    int steps = 0;
    {
      ConvRig rig("Brell302");
      rig.simulator.panel.fillHistory(kHistoryRecords);
      rig.run(op.code);
      ASSERT_EQ(rig.ends.join('|').toStdString(), op.success)
          << op.name << ' ' << rig.errors.join('|').toStdString();
      steps = static_cast<int>(rig.simulator.requests().size());
    }
    for (int step = 0; step < steps; ++step) {
      for (const Damage& damage : kDamages) {
        SCOPED_TRACE(QStringLiteral("%1, reply %2 %3").arg(op.name).arg(step + 1).arg(damage.name)
                         .toStdString());
        ConvRig rig("Brell302");
        rig.simulator.panel.fillHistory(kHistoryRecords);
        for (int i = 0; i < step; ++i) rig.simulator.inject({Kind::None});
        rig.simulator.inject(damage.fault);
        rig.snapshotAt = step + 1;
        rig.run(op.code);
        ASSERT_EQ(rig.ends.size(), 1) << rig.ends.join('|').toStdString() << " / "
                                      << rig.errors.join('|').toStdString();
        if (!damage.unusable) continue;
        EXPECT_EQ(rig.ends.join('|').toStdString(), "fail") << rig.errors.join('|').toStdString();
        EXPECT_FALSE(rig.errors.isEmpty());
        EXPECT_EQ(rig.panel->DocumentBytes(), rig.snapshot) << "the damaged reply changed the panel";
        if (op.code == ConvOperation::ReadHistory) {
          // A read that does not reach its end keeps nothing, not even the pages before the
          // damaged one: they could not be told from a whole read.
          TPropHistory history;
          history.setPanelName("P1");
          EXPECT_EQ(history.NumHistory(), 0);
        }
      }
    }
  }
}

// The answers the first steps of a session used to pass over in silence, and a write or a
// read answered with less than its block: each is a failure that says what the panel answered.
TEST(ConvOperationEnds, RefusalsAndShortAnswersFailNamingThePanelsAnswer) {
  struct Case {
    const char* what;
    quint8 code;
    int step;  // the reply damaged (0 the session)
    Fault fault;
    const char* error;
  } const cases[] = {
      {"session refused, code 2", ConvOperation::ReadStatus, 0, {Kind::Refuse, 2},
       "7:The panel refused the session (code 2)"},
      {"session refused, code 4", ConvOperation::ReadStatus, 0, {Kind::Refuse, 4},
       "7:The panel refused the session (code 4)"},
      {"session answered with one byte", ConvOperation::ReadStatus, 0, {Kind::Short, 1},
       "4:Packet Size Error"},
      {"session answered 00 0a", ConvOperation::ReadStatus, 0, {Kind::Answer, 0x000A},
       "7:The panel did not open the session (answer 00 0A)"},
      {"panel block write refused", ConvOperation::WritePanelBlock, 2, {Kind::Refuse, 2},
       "9:Panel Write Error"},
      {"panel block write echo cut", ConvOperation::WritePanelBlock, 2, {Kind::Short, 3},
       "9:Panel Write Error"},
      {"panel block write answered with one byte", ConvOperation::WritePanelBlock, 2, {Kind::Short, 36},
       "9:Panel Write Error"},
      {"panel block read of one byte", ConvOperation::ReadPanelBlock, 2, {Kind::Short, 36},
       "10:Error Reading Panel"},
      {"panel block read empty", ConvOperation::ReadPanelBlock, 2, {Kind::Short, 255},
       "10:Error Reading Panel"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ConvRig rig("Brell302");
    for (int i = 0; i < c.step; ++i) rig.simulator.inject({Kind::None});
    rig.simulator.inject(c.fault);
    rig.run(c.code);
    EXPECT_EQ(rig.ends.join('|').toStdString(), "fail");
    ASSERT_FALSE(rig.errors.isEmpty());
    EXPECT_EQ(rig.errors.first().toStdString(), c.error) << rig.errors.join('|').toStdString();
    EXPECT_EQ(rig.simulator.requests().size(), size_t(c.step + 1)) << "nothing further is sent";
  }
}

// The panel check of a panel that reports no model ends the operation, after the status.
TEST(ConvOperationEnds, APanelWithoutAModelEndsTheOperation) {
  ConvRig rig("Brell302");
  rig.simulator.panel.modelCode = 0xFF;
  rig.run(ConvOperation::ReadPanelAndDialer);
  EXPECT_EQ(rig.ends.join('|').toStdString(), "fail");
  EXPECT_EQ(rig.errors.join('|').toStdString(), "8:The panel did not report its model (code FF)");
  EXPECT_EQ(rig.simulator.requests().size(), 2u);
}

// Bytes of a call that ended (a panel block and the start of another, delivered by the port
// just before the next call) are no answer to the next call's session.
TEST(ConvOperationEnds, BytesLeftFromAnEndedCallAreDroppedBeforeTheNextCall) {
  ConvRig rig("Brell302");
  const QByteArray left = ConvSimulator::frame(ConvSimPanel::reply(QByteArray(33, '\x21')));
  rig.link->CollectBytes(left + left.left(10));
  rig.run(ConvOperation::ReadStatus);
  EXPECT_EQ(rig.ends.join('|').toStdString(), "upload") << rig.errors.join('|').toStdString();
  EXPECT_TRUE(rig.errors.isEmpty()) << rig.errors.join('|').toStdString();
}

// Replies carry no tag, so a frame that arrived before a request was sent is never its answer:
// a line that repeats the answer before the last dialer block cannot pass that block off as
// written when the panel refuses it, on any model; a frame shaped like a history page that
// trails the panel check's answer brings no records into the history read.
TEST(ConvOperationEnds, AFrameReceivedBeforeARequestIsSentIsNotItsAnswer) {
  for (const QString& model : ConvSimPanel::modelNames()) {
    SCOPED_TRACE(model.toStdString());
    int steps = 0;
    int lastBlock = 0;
    {
      ConvRig rig(model);
      rig.run(ConvOperation::WritePanelAndDialer);
      ASSERT_EQ(rig.ends.join('|').toStdString(), "download") << rig.errors.join('|').toStdString();
      const auto& requests = rig.simulator.requests();
      steps = static_cast<int>(requests.size());
      const ConvSimRequest& last = requests.back();
      ASSERT_EQ(last.command, 0x83);
      lastBlock = static_cast<quint8>(last.payload[1]) | (static_cast<quint8>(last.payload[2]) << 8);
    }
    ConvRig rig(model);
    rig.simulator.panel.refuseDialer = {0x83, lastBlock, 0xFF};
    for (int i = 0; i < steps - 2; ++i) rig.simulator.inject({Kind::None});
    rig.simulator.inject({Kind::Repeat});  // the answer before the last block comes twice
    rig.run(ConvOperation::WritePanelAndDialer);
    EXPECT_EQ(rig.ends.join('|').toStdString(), "fail") << rig.errors.join('|').toStdString();
    EXPECT_EQ(rig.simulator.requests().size(), size_t(steps));
  }
  ConvRig rig("Korr1004");
  rig.simulator.panel.fillHistory(5);
  rig.simulator.inject({Kind::None});      // the session
  rig.simulator.inject({Kind::Trailing});  // the panel check, and a page-shaped frame after it
  rig.run(ConvOperation::ReadHistory);
  EXPECT_EQ(rig.ends.join('|').toStdString(), "upload") << rig.errors.join('|').toStdString();
  TPropHistory history;
  history.setPanelName("P1");
  EXPECT_EQ(history.NumHistory(), 5);
}

// A copy of a reply that comes after the next request has left is taken for that request's
// answer, and every later answer then one request late: the frame that is left over at the end
// answers nothing, and the operation fails rather than report what it cannot trust. On every
// model, a late copy of a step's reply never lets the refusal of the last dialer block pass as
// written, and never brings a history record the panel does not hold. A page-shaped frame
// between a history request and its answer is no page.
TEST(ConvOperationEnds, ALateCopyOfAReplyNeverPassesARefusalOrAForeignRecord) {
  constexpr int kHistoryRecords = 5;
  constexpr int kLateMs = 10;
  int shifted = 0;  // runs where the late copy came while the operation went on
  int runs = 0;
  for (const QString& model : ConvSimPanel::modelNames()) {
    for (const Operation& op : kOperations) {
      int steps = 0;
      int lastBlock = -1;
      {
        ConvRig rig(model);
        rig.simulator.panel.fillHistory(kHistoryRecords);
        rig.run(op.code);
        ASSERT_EQ(rig.ends.join('|').toStdString(), op.success) << model.toStdString() << ' ' << op.name;
        const auto& requests = rig.simulator.requests();
        steps = static_cast<int>(requests.size());
        if (op.code == ConvOperation::WritePanelAndDialer)
          lastBlock = static_cast<quint8>(requests.back().payload[1]) |
                      (static_cast<quint8>(requests.back().payload[2]) << 8);
      }
      // Every step of the first model's write and history read; of the rest the middle step
      // and, for the write, the step before the refused last block. A copy of a history read's
      // last page comes while the read waits for a quiet line, after its last page.
      const bool historyRead = op.code == ConvOperation::ReadHistory;
      const bool everyStep = model == ConvSimPanel::modelNames().first() &&
                             (lastBlock >= 0 || historyRead);
      std::set<int> sampled;
      for (int step = 0; step + 1 < steps + (historyRead ? 1 : 0); ++step)
        if (everyStep || step == steps / 2 || (lastBlock >= 0 && step == steps - 2) ||
            (historyRead && step == steps - 1))
          sampled.insert(step);
      runs += static_cast<int>(sampled.size());
      for (const int step : sampled) {
        SCOPED_TRACE(QStringLiteral("%1, %2, a late copy of reply %3")
                         .arg(model, op.name).arg(step + 1).toStdString());
        ConvRig rig(model);
        rig.simulator.panel.fillHistory(kHistoryRecords);
        if (lastBlock >= 0) rig.simulator.panel.refuseDialer = {0x83, lastBlock, 0xFF};
        for (int i = 0; i < step; ++i) rig.simulator.inject({Kind::None});
        rig.simulator.inject({Kind::Late, kLateMs});
        rig.run(op.code);
        ASSERT_EQ(rig.ends.size(), 1) << rig.ends.join('|').toStdString();
        // Met: a copy answered nothing, or was taken for an answer it did not fit.
        shifted += rig.link->StrayFrames() > 0 || (lastBlock < 0 && rig.ends.first() == "fail");
        if (lastBlock >= 0) {
          EXPECT_EQ(rig.ends.join('|').toStdString(), "fail") << rig.errors.join('|').toStdString();
        }
        if (op.code == ConvOperation::ReadHistory) {
          TPropHistory history;
          history.setPanelName("P1");
          // All the panel's records for a read that succeeded, none for one that failed.
          EXPECT_EQ(history.NumHistory(), rig.ends.first() == "upload" ? kHistoryRecords : 0);
        }
      }
    }
  }
  // The walk met what it guards against: a good share of the late copies were taken for an
  // answer (how many depends on how busy the computer is when each copy leaves).
  EXPECT_GT(3 * shifted, runs) << shifted << " of " << runs;

  for (int page = 0; page < 2; ++page) {
    SCOPED_TRACE(page);
    ConvRig rig("Korr1004");
    rig.simulator.panel.fillHistory(kHistoryRecords);
    for (int i = 0; i < 2 + page; ++i) rig.simulator.inject({Kind::None});  // session, check
    rig.simulator.inject({Kind::Stale});  // a page-shaped frame before the page's answer
    rig.run(ConvOperation::ReadHistory);
    EXPECT_EQ(rig.ends.join('|').toStdString(), "fail");
    TPropHistory history;
    history.setPanelName("P1");
    EXPECT_EQ(history.NumHistory(), 0) << "a read that failed keeps none of its pages";
  }
}

// A history read reaches the number of records the history keeps and ends there, its records
// saved once and its success told; a page the line repeats is read once.
TEST(ConvOperationEnds, AHistoryReadEndsAtTheCapAndReadsARepeatedPageOnce) {
  {
    ConvRig rig("Brell302");
    // The panel's one-byte page offset runs round: its history never ends by itself.
    rig.simulator.panel.fillHistory(300);
    rig.simulator.panel.historyPageSize = 31;
    rig.run(ConvOperation::ReadHistory);
    EXPECT_EQ(rig.ends.join('|').toStdString(), "upload") << rig.errors.join('|').toStdString();
    TPropHistory history;
    history.setPanelName("P1");
    EXPECT_EQ(history.NumHistory(), TPropHistory::MaxRecords);
  }
  {
    ConvRig rig("Brell302");
    rig.simulator.panel.fillHistory(9);
    rig.simulator.inject({Kind::None});
    rig.simulator.inject({Kind::None});
    rig.simulator.inject({Kind::Repeat});  // the first page comes twice
    rig.run(ConvOperation::ReadHistory);
    EXPECT_EQ(rig.ends.join('|').toStdString(), "upload") << rig.errors.join('|').toStdString();
    TPropHistory history;
    history.setPanelName("P1");
    EXPECT_EQ(history.NumHistory(), 9) << "the page repeated before the next request is dropped";
  }
}

// Every attribute of a panel document by its place, its value as the difference report
// compares it: trimmed of blanks at either end, in upper case.
std::map<QString, QString> comparableValues(const QByteArray& document) {
  std::map<QString, QString> out = DocumentAttributes(document);
  for (auto& [place, value] : out) value = value.trimmed().toUpper();
  return out;
}

// A write of panel and dialer followed by a read gives back what was written, as the
// difference report compares them, on every model the simulator plays.
TEST(ConvOperationEnds, AWriteFollowedByAReadChangesNothingOnEveryModel) {
  for (const QString& model : ConvSimPanel::modelNames()) {
    SCOPED_TRACE(model.toStdString());
    ConvRig rig(model);
    ASSERT_TRUE(rig.panel);
    rig.run(ConvOperation::WritePanelAndDialer);
    ASSERT_EQ(rig.ends.join('|').toStdString(), "download") << rig.errors.join('|').toStdString();
    const auto written = comparableValues(rig.panel->DocumentBytes());
    rig.run(ConvOperation::ReadPanelAndDialer);
    ASSERT_EQ(rig.ends.join('|').toStdString(), "update") << rig.errors.join('|').toStdString();
    const auto read = comparableValues(rig.panel->DocumentBytes());
    QStringList differences;
    for (const auto& [place, value] : written) {
      const auto it = read.find(place);
      const QString back = it == read.end() ? QString() : it->second;
      // A "Z" (an unset 4/2 digit) is never a difference; neither are the NAC 3 and 4 flags of
      // a panel of five zones or fewer, which has no such NACs (the panel block of those
      // panels carries none, and the report leaves them out).
      const bool hiddenNAC = rig.panel->GetNumIDCZones() <= 5 &&
                             (place.endsWith("@NAC3") || place.endsWith("@NAC4"));
      if (back != value && value != QLatin1String("Z") && !hiddenNAC)
        differences << place + ": " + value + " -> " + back;
    }
    EXPECT_TRUE(differences.isEmpty()) << differences.join('\n').toStdString();
  }
}

}  // namespace
