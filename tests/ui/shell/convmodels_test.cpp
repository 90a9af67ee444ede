// Every conventional model the program offers, taken from its own Add Panel tables, through
// every dialer command of the main window against the panel simulator playing that model: a
// Brell panel behind the simulated modem (it is always dialled), every other model on a direct
// cable. Each command ends with its own success and nothing pops up; a write followed by a read
// whose values are taken leaves the panel's document as it was written, attribute for
// attribute.
#include <QAction>
#include <QFile>
#include <QPlainTextEdit>
#include "foundation/files/savestring.h"
#include <QRegularExpression>
#include <functional>
#include <map>
#include <set>

#include "comm/conventional/communication.h"
#include "common/documentattributes.h"
#include "comm/convfakes.h"
#include "foundation/settings/reginiobj.h"
#include "model/panels/conventional/convpanel.h"
#include "model/panels/conventional/korrpanel.h"
#include "model/properties/conv/proppanel.h"
#include "offeredmodels.h"
#include "projectfixture.h"
#include "reports/frame/reportpreview.h"
#include "sim/convsimulator.h"
#include "sim/modemsimulator.h"
#include "ui/commwindows/formcommunication.h"
#include "wire/modem/modemline.h"

namespace {

// The conventional models of every channel's Add Panel items, each once.
std::vector<OfferedModel> offeredConvModels() { return offeredModels(3, 8); }

// Models the simulator cannot play, by name: their rows fail saying so rather than pass.
const QStringList kNotPlayed = {};

// Every attribute of a panel document but the moment of its last save, which is no value of
// the panel.
std::map<QString, QString> attributes(const QByteArray& document) {
  std::map<QString, QString> out = DocumentAttributes(document);
  std::erase_if(out, [](const auto& entry) { return entry.first.endsWith(u"@LastModified"); });
  return out;
}

// What a read changed of what was written, value for value (a blank more is a change, and a
// digit saved as "Z", the zone number, that comes back as a digit is one), and the attributes
// it added.
QStringList differences(const std::map<QString, QString>& written,
                        const std::map<QString, QString>& read) {
  QStringList out;
  for (const auto& [place, value] : written) {
    const auto it = read.find(place);
    if (it == read.end())
      out << place + ": \"" + value + "\" is gone";
    else if (it->second != value)
      out << place + ": \"" + value + "\" -> \"" + it->second + "\"";
  }
  for (const auto& [place, value] : read)
    if (!written.count(place)) out << place + ": new \"" + value + "\"";
  return out;
}

class ConvModelRoad : public ::testing::TestWithParam<OfferedModel> {
 protected:
  void SetUp() override {
    const OfferedModel row = GetParam();
    model_ = enumToStr(row.type);
    ASSERT_FALSE(kNotPlayed.contains(model_))
        << model_.toStdString() << " is offered but the simulator cannot play it";
    ASSERT_TRUE(simulator.panel.setModel(model_)) << model_.toStdString();
    shell = std::make_unique<ShellProject>(row.channel);
    shell->newProject("Road");
    shell->addPanel("P1", row.type);
    TCommunication* link = this->link();
    ASSERT_TRUE(link);
    link->SetUpPauseMs = 0;
    brell_ = row.type == TPanelType::Brell302 || row.type == TPanelType::Brell502 ||
             row.type == TPanelType::Brell1004;
    if (brell_) {
      // A Brell panel is dialled through the modem whatever the cable setting.
      modem.guardTimeMs = 20;
      modem.connectPanel(simulator);
      RegIniObj().SetSerialDevice(TSerialPortUse::ConventionalModem, modem.openPty());
      link->TapiDevice()->GuardTimeMs = 20;
    } else {
      const QString path = simulator.openPty();
      ASSERT_FALSE(path.isEmpty());
      UseDirectPort(shell->home.file("Zorvik.INI"), path);
      link->InitializeCom();
    }
    simulator.panel.setPasscode("2468");
    // The dialer fitted is the one the project's panel is set up with.
    simulator.panel.dialerVersion[0] = brell_ ? 1 : 2;
    simulator.panel.fillHistory(5);

    shell->root()->setExpanded(true);
    shell->tree().setCurrentItem(shell->node("P1"));
    drainEvents();
    TPanelBase* panel = shell->window().Panel();
    ASSERT_TRUE(panel) << "the panel is shown";
    ASSERT_EQ(panel->Panel_Type(), row.type);
    // A new panel's file holds nothing its settings cannot take: it opens without a word.
    EXPECT_TRUE(shell->messages.shown.isEmpty()) << shell->messages.shown.join('|').toStdString();
    if (auto* b = dynamic_cast<TConvPanel*>(panel)) {
      b->PropPanel()->SetPropValue("Old_Passcode", "2468");
      b->PropPanel()->SetPropValue("Passcode", "2468");
      for (TPropBase* dialer :
           {static_cast<TPropBase*>(b->PropDialer()), static_cast<TPropBase*>(b->PropKorrDialer())})
        if (dialer) dialer->SetPropValue("Phone_Number", "5551234");
    } else if (auto* k = dynamic_cast<TKorrPanel*>(panel)) {
      k->PropPanel()->SetPropValue("Old_Passcode", "2468");
      k->PropPanel()->SetPropValue("Passcode", "2468");
    } else {
      FAIL() << "a conventional panel object is shown";
    }
  }

  TCommunication* link() { return shell->window().Communication(); }
  QString log() { return shell->window().FormCommunication()->MemoComm->toPlainText(); }
  bool offered(const char* item) {
    QAction* action = shell->window().Item(QLatin1String(item));
    return action && action->isVisible() && action->isEnabled();
  }

  // Runs the command of a menu item to its end: its success line in the log, its report shown
  // (previews 1) or not, and for a read the question answered Yes.
  void run(const char* item, const char* success, int previews, bool asks) {
    SCOPED_TRACE(item);
    shell->messages.shown.clear();
    shell->messages.answer = Prompt::Yes;
    int shown = 0;
    // Every report preview the command shows is closed as the user closes it.
    ModalScript closer(std::deque<ModalScript::Answer>(8, [&](QDialog* dialog) {
      shown += dynamic_cast<ReportPreview*>(dialog) != nullptr;
      dialog->reject();
    }));
    QAction* action = shell->window().Item(QLatin1String(item));
    ASSERT_TRUE(action && action->isEnabled());
    action->trigger();
    const QString question = QStringLiteral("Overwrite CU data with panel data?");
    ASSERT_TRUE(waitUntil([&] {
      return log().contains(QLatin1String(success)) && !link()->OperationOpen() &&
             shown >= previews && (!asks || shell->messages.shown.contains(question));
    }, 60000)) << shell->messages.shown.join('|').toStdString() << "\n"
               << log().right(1500).toStdString();
    drainEvents();
    EXPECT_EQ(shown, previews);
    QStringList boxes = shell->messages.shown;
    if (asks) boxes.removeAll(question);
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join('|').toStdString();
  }

  QString model_;
  bool brell_ = false;
  ConvSimulator simulator;
  ModemSimulator modem;
  std::unique_ptr<ShellProject> shell;
};

TEST_P(ConvModelRoad, EveryCommandEndsInItsSuccessAndAWriteReadsBackAsWritten) {
  // Values whose padding the panel's memory adds: a zone name or the display lines.
  TPanelBase* panel = shell->window().Panel();
  if (auto* k = dynamic_cast<TKorrPanel*>(panel))
    k->GetPropIDCZone(1)->SetPropValue("Description", "Lobby smoke");
  if (TPropBanner* banner = panel->PropBanner()) {
    banner->SetPropValue("Line_1", "Main lobby");
    banner->SetPropValue("Line_2", "Call 555");
  }

  ASSERT_NO_FATAL_FAILURE(run("mnuWritePanelDialer", "DIALER Download Successful", 0, false));
  const auto written = attributes(shell->window().Panel()->DocumentBytes());
  ASSERT_NO_FATAL_FAILURE(run("mnuReadPanelDialer", "DIALER Read Successful", 1, true));
  const auto read = attributes(shell->window().Panel()->DocumentBytes());
  EXPECT_EQ(differences(written, read).join('\n').toStdString(), "");
  // Every node of the panel shown in turn, as a technician looks the read over, adds nothing
  // to what the file keeps.
  {
    std::vector<QTreeWidgetItem*> nodes;
    std::function<void(QTreeWidgetItem*)> walk = [&](QTreeWidgetItem* n) {
      nodes.push_back(n);
      for (int i = 0; i < n->childCount(); ++i) walk(n->child(i));
    };
    walk(shell->node("P1"));
    for (QTreeWidgetItem* n : nodes) {
      shell->tree().setCurrentItem(n);
      drainEvents();
    }
  }
  // The panel's file as leaving the panel saves it.
  shell->selectRoot();
  drainEvents();
  QFile file(VexoFiles().PanelFileName("P1"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(differences(written, attributes(file.readAll())).join('\n').toStdString(), "");
  shell->tree().setCurrentItem(shell->node("P1"));
  drainEvents();

  ASSERT_NO_FATAL_FAILURE(run("mnuReadPanelStatus", "Status Requested", 1, false));
  ASSERT_NO_FATAL_FAILURE(run("mnuReadPanelHistory", "Event History Read Successful", 1, false));
  // No conventional model offers the walk-test read; a model that comes to offer it needs
  // its row here.
  EXPECT_FALSE(offered("mnuReadWalkTest"));
  // The passcode changed on the panel is the one the next session opens with.
  {
    TPanelBase* shown = shell->window().Panel();
    TPropBase* object = nullptr;
    if (auto* b = dynamic_cast<TConvPanel*>(shown)) object = b->PropPanel();
    if (auto* k = dynamic_cast<TKorrPanel*>(shown)) object = k->PropPanel();
    ASSERT_TRUE(object);
    object->SetPropValue("Passcode", "1357");
  }
  ASSERT_NO_FATAL_FAILURE(run("mnuChangeAccessCode", "Access Code Changed", 0, false));
  EXPECT_EQ(simulator.panel.passcode.toHex().toStdString(), "31750000");
  ASSERT_NO_FATAL_FAILURE(run("mnuReadPanelStatus", "Status Requested", 1, false));
}

// The memory writes of a write, in order: what the panel receives.
std::vector<QByteArray> memoryWrites(const std::vector<ConvSimRequest>& requests) {
  std::vector<QByteArray> out;
  for (const ConvSimRequest& r : requests)
    if (r.command == 0x83) out.push_back(r.payload);
  return out;
}

// Sets every optional text of the panel (phone numbers, account codes, names, display lines)
// that the panel's objects hold, or only looks; counts the values that then hold.
int optionalTexts(TPanelBase* panel, const std::function<QString(const QString&)>& valueOf,
                  bool set = true) {
  static const char* const kNames[] = {"Primary_Phone", "Secondary_Phone", "CallBack_Number",
                                       "Account_ID", "Description", "Line_1", "Line_2"};
  int held = 0;
  for (TPropBase* object : panel->findChildren<TPropBase*>())
    for (const char* name : kNames) {
      const QString property = QLatin1String(name);
      if (!object->Props().find(property)) continue;
      if (set) object->SetPropValue(property, valueOf(property));
      held += object->GetPropValue(property) == valueOf(property);
    }
  return held;
}

TEST_P(ConvModelRoad, AReadAnsweredNoOrCutLeavesNothingOfThePanelInTheNextWrite) {
  const auto panelValue = [](const QString& name) {
    if (name == "Account_ID") return QStringLiteral("1234");
    if (name.endsWith("Phone") || name.endsWith("Number")) return QStringLiteral("5550000");
    return QStringLiteral("Panel text");
  };
  const auto fullValue = [](const QString& name) {
    if (name == "Account_ID") return QStringLiteral("ABCD");
    if (name.endsWith("Phone") || name.endsWith("Number")) return QStringLiteral("5559876");
    return QStringLiteral("Project text");
  };
  const auto emptyValue = [](const QString& name) {
    // An account code is four hexadecimal digits: its "empty" is the new panel's FFFF.
    return name == "Account_ID" ? QStringLiteral("FFFF") : QString();
  };
  // The panel first receives values of its own, which every later read brings back.
  ASSERT_GT(optionalTexts(shell->window().Panel(), panelValue), 0);
  ASSERT_NO_FATAL_FAILURE(run("mnuWritePanelDialer", "DIALER Download Successful", 0, false));
  QByteArray panelMemory[2];
  for (int m = 0; m < 2; ++m) panelMemory[m] = simulator.panel.memory(m, 0, 0x10000);

  for (const auto& [what, value] :
       {std::pair{"full", std::function<QString(const QString&)>(fullValue)},
        std::pair{"empty", std::function<QString(const QString&)>(emptyValue)}}) {
    SCOPED_TRACE(what);
    const int set = optionalTexts(shell->window().Panel(), value);
    ASSERT_GT(set, 0);
    simulator.panel.clearRequests();
    ASSERT_NO_FATAL_FAILURE(run("mnuWritePanelDialer", "DIALER Download Successful", 0, false));
    const std::vector<QByteArray> alone = memoryWrites(simulator.requests());
    ASSERT_FALSE(alone.empty());

    // The panel holds its own values again; the read is looked at and not taken (No), or is
    // cut by the panel refusing the last dialer block it asks for: either way the project keeps
    // its own values and the next write sends what it sent without the read.
    int lastDialerRead = -1;
    for (const bool cut : {false, true}) {
      SCOPED_TRACE(cut ? "read cut" : "read answered No");
      for (int m = 0; m < 2; ++m) simulator.panel.setMemory(m, 0, panelMemory[m]);
      if (cut) {
        ASSERT_GE(lastDialerRead, 0);
        simulator.panel.refuseDialer = {0x84, lastDialerRead, 0xFF};
      }
      simulator.panel.clearRequests();
      shell->messages.shown.clear();
      shell->messages.answer = Prompt::No;
      {
        ModalScript closer(std::deque<ModalScript::Answer>(8, [](QDialog* d) { d->reject(); }));
        QAction* read = shell->window().Item(QStringLiteral("mnuReadPanelDialer"));
        ASSERT_TRUE(read && read->isEnabled());
        read->trigger();
        ASSERT_TRUE(waitUntil([&] {
          bool refused = false;
          for (const ConvSimRequest& r : simulator.requests())
            refused |= r.command == 0x84 && r.payload.size() >= 4 && (r.payload[0] & 1) &&
                       (quint8(r.payload[2]) | (quint8(r.payload[3]) << 8)) == lastDialerRead;
          const bool ended =
              cut ? refused : shell->messages.shown.contains("Overwrite CU data with panel data?");
          return ended && !link()->OperationOpen();
        }, 60000)) << log().right(1500).toStdString();
        drainEvents();
      }
      simulator.panel.refuseDialer = {};
      if (cut) {
        EXPECT_FALSE(log().right(400).contains("DIALER Read Successful"))
            << log().right(800).toStdString();
        EXPECT_FALSE(shell->messages.shown.contains("Overwrite CU data with panel data?"));
      } else {
        // The dialer block read last is the one the cut read is refused.
        for (const ConvSimRequest& r : simulator.requests())
          if (r.command == 0x84 && r.payload.size() >= 4 && (r.payload[0] & 1))
            lastDialerRead = quint8(r.payload[2]) | (quint8(r.payload[3]) << 8);
      }
      // The project keeps its own values.
      EXPECT_EQ(optionalTexts(shell->window().Panel(), value, false), set);

      simulator.panel.clearRequests();
      ASSERT_NO_FATAL_FAILURE(run("mnuWritePanelDialer", "DIALER Download Successful", 0, false));
      const std::vector<QByteArray> after = memoryWrites(simulator.requests());
      ASSERT_EQ(after.size(), alone.size());
      for (size_t i = 0; i < alone.size(); ++i)
        EXPECT_EQ(after[i].toHex(' ').toStdString(), alone[i].toHex(' ').toStdString())
            << "memory write " << i;
    }
  }
}

// A value of the file that its setting cannot take, made from the setting itself: an integer
// one past its maximum, a name that is none of its values. Empty for a setting the check on
// opening does not judge (texts, hidden keys, read-only ones).
QString valueBeyond(TPropBase& object, const TPropDesc& desc) {
  if (desc.isReadOnly() || object.HiddenList().contains(desc.name, Qt::CaseInsensitive)) return {};
  // The model is the project's: the panel is opened as that model's.
  if (desc.name == "Model") return {};
  if (desc.kind == TPropKind::Integer && object.CheckMinMax(desc.name))
    return QString::number(object.MaxValue(desc.name) + 1);
  if (desc.kind == TPropKind::Enumeration && desc.enumeration) return QStringLiteral("xxBogus");
  return {};
}

// The panel's file edited by hand: every setting of every object given a value it cannot take,
// zone 2 left out and zone 3 given twice. Opened, everything is put back with a word, the zones
// stay in their own places, and what a write then sends reads back as the panel shows it:
// nothing went out wrapped.
TEST_P(ConvModelRoad, AHandEditedFileIsPutBackWithAWordAndNothingGoesOutWrapped) {
  TPanelBase* panel = shell->window().Panel();
  for (int zone = 1; zone <= panel->GetNumIDCZones(); ++zone) {
    TPropBase* object = nullptr;
    if (auto* b = dynamic_cast<TConvPanel*>(panel)) object = b->GetPropIDCZone(zone);
    if (auto* k = dynamic_cast<TKorrPanel*>(panel)) object = k->GetPropIDCZone(zone);
    ASSERT_TRUE(object);
    object->SetPropValue("Description", QStringLiteral("Zone %1").arg(zone));
  }
  int edited = 0;
  for (TPropBase* object : panel->findChildren<TPropBase*>()) {
    if (!object->OnSetProperty) continue;
    for (const TPropDesc* desc : object->Props().namedEntries()) {
      const QString beyond = valueBeyond(*object, *desc);
      if (beyond.isEmpty()) continue;
      // Into the file as a hand would put it, past every check of the object.
      if (object->OnSetProperty(object, desc->relay, beyond)) ++edited;
    }
  }
  ASSERT_GT(edited, 20);
  shell->selectRoot();
  drainEvents();
  const QString file = VexoFiles().PanelFileName("P1");
  QFile in(file);
  ASSERT_TRUE(in.open(QIODevice::ReadOnly));
  QString text = QString::fromLatin1(in.readAll());
  in.close();
  // Zone 2 out, zone 3 twice (the copy after it, named otherwise).
  const QRegularExpression zone(R"re(<IDCZone\b[^>]*\bNumber="(\d+)"[^>]*/>)re");
  QString two, three;
  for (const QRegularExpressionMatch& m : zone.globalMatch(text)) {
    if (m.captured(1).toInt() == 2) two = m.captured(0);
    if (m.captured(1).toInt() == 3) three = m.captured(0);
  }
  ASSERT_FALSE(two.isEmpty() || three.isEmpty()) << text.left(2000).toStdString();
  text.replace(two, QString());
  text.replace(three, three + QString(three).replace("Zone 3", "Zone 3 again"));
  ASSERT_TRUE(SaveStringToFile(file, text.toLatin1()));

  shell->messages.shown.clear();
  shell->tree().setCurrentItem(shell->node("P1"));
  drainEvents();
  panel = shell->window().Panel();
  ASSERT_TRUE(panel) << shell->messages.shown.join('|').toStdString();
  ASSERT_EQ(shell->messages.shown.size(), 1) << shell->messages.shown.join('|').toStdString();
  const QStringList said = shell->messages.shown.first().split('\n');
  EXPECT_TRUE(said.contains("P1.XML: IDC zone 2 is missing from the file; it takes a new zone's "
                            "settings"));
  EXPECT_TRUE(said.contains("P1.XML: IDC zone 3 is in the file twice; the second was left out"));
  // One line for each value edited, besides the box's heading and the zones' two.
  EXPECT_EQ(said.size(), edited + 3) << said.join('\n').toStdString();
  for (int n = 1; n <= panel->GetNumIDCZones(); ++n) {
    TPropBase* object = nullptr;
    if (auto* b = dynamic_cast<TConvPanel*>(panel)) object = b->GetPropIDCZone(n);
    if (auto* k = dynamic_cast<TKorrPanel*>(panel)) object = k->GetPropIDCZone(n);
    // Zone 2 is a new panel's; every other zone keeps its own name.
    if (n == 2) {
      EXPECT_FALSE(object->GetPropValue("Description").startsWith("Zone"));
    } else {
      EXPECT_EQ(object->GetPropValue("Description"), QStringLiteral("Zone %1").arg(n));
    }
  }
  // Every value shown is one its setting takes.
  for (TPropBase* object : panel->findChildren<TPropBase*>())
    for (const TPropDesc* desc : object->Props().namedEntries()) {
      if (valueBeyond(*object, *desc).isEmpty()) continue;
      const QString value = object->GetPropValue(desc->name);
      if (desc->kind == TPropKind::Integer) {
        EXPECT_LE(value.toInt(), object->MaxValue(desc->name)) << desc->name.toStdString();
      } else {
        EXPECT_GE(desc->enumeration->ordinalOf(value), 0) << desc->name.toStdString();
      }
    }

  // Written and read back (taken), the panel holds what the window shows.
  ASSERT_NO_FATAL_FAILURE(run("mnuWritePanelDialer", "DIALER Download Successful", 0, false));
  const auto written = attributes(shell->window().Panel()->DocumentBytes());
  ASSERT_NO_FATAL_FAILURE(run("mnuReadPanelDialer", "DIALER Read Successful", 1, true));
  EXPECT_EQ(differences(written, attributes(shell->window().Panel()->DocumentBytes()))
                .join('\n')
                .toStdString(),
            "");
}

INSTANTIATE_TEST_SUITE_P(EveryOfferedModel, ConvModelRoad,
                         ::testing::ValuesIn(offeredConvModels()),
                         [](const testing::TestParamInfo<OfferedModel>& info) {
                           return enumToStr(info.param.type).toStdString();
                         });

}  // namespace
