// Every conventional model the program offers, taken from its own Add Panel tables, through
// every dialer command of the main window against the panel simulator playing that model: a
// Brell panel behind the simulated modem (it is always dialled), every other model on a direct
// cable. Each command ends with its own success and nothing pops up; a write followed by a read
// whose values are taken leaves the panel's document as it was written, attribute for
// attribute.
#include <QAction>
#include <QFile>
#include <QPlainTextEdit>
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

// What a read changed of what was written, value for value (a blank more is a change), and
// the attributes it added. As in the difference report, a digit saved as "Z" (the zone number
// follows) never counts.
QStringList differences(const std::map<QString, QString>& written,
                        const std::map<QString, QString>& read) {
  QStringList out;
  for (const auto& [place, value] : written) {
    const auto it = read.find(place);
    if (value == QLatin1String("Z")) continue;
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
  ASSERT_NO_FATAL_FAILURE(run("mnuChangeAccessCode", "Access Code Changed", 0, false));
}

INSTANTIATE_TEST_SUITE_P(EveryOfferedModel, ConvModelRoad,
                         ::testing::ValuesIn(offeredConvModels()),
                         [](const testing::TestParamInfo<OfferedModel>& info) {
                           return enumToStr(info.param.type).toStdString();
                         });

}  // namespace
