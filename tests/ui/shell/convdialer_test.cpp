// The dialer commands of the conventional panels through the real main window, against the
// conventional panel simulator on a pseudo-terminal used as a direct serial port.
#include <QAction>
#include <QDockWidget>
#include <QFile>

#include "comm/conventional/communication.h"
#include "comm/conventional/convpanellink.h"
#include "comm/convfakes.h"
#include "model/panels/conventional/createconvpanel.h"
#include "model/panels/conventional/korrpanel.h"
#include "model/properties/conv/propstatus.h"
#include "projectfixture.h"
#include "reports/frame/reportpreview.h"
#include "sim/convsimulator.h"
#include "ui/commwindows/formcommunication.h"
#include "ui/editors/objectinspectorform.h"
#include "wire/linkfakes.h"

namespace {

class ConvDialer : public ::testing::Test {
 protected:
  void SetUp() override {
    shell.newProject("Road");
    shell.addPanel("KORR", TPanelType::Korr502);
    const QString path = simulator.openPty();
    ASSERT_FALSE(path.isEmpty());
    UseDirectPort(shell.home.file("Zorvik.INI"), path);
    TCommunication* link = shell.window().Communication();
    ASSERT_TRUE(link);
    link->SetUpPauseMs = 0;
    link->InitializeCom();
    simulator.panel.modelCode = 6;
    simulator.panel.setPasscode("2468");
  }

  TKorrPanel* select(QTreeWidgetItem* node) {
    shell.root()->setExpanded(true);
    shell.tree().setCurrentItem(node);
    drainEvents();
    auto* korr = dynamic_cast<TKorrPanel*>(shell.window().Panel());
    if (korr) korr->PropPanel()->SetPropValue("Old_Passcode", "2468");
    return korr;
  }
  void pick(const char* name) {
    QAction* item = shell.window().Item(QLatin1String(name));
    ASSERT_TRUE(item && item->isEnabled()) << name;
    item->trigger();
  }

  ShellProject shell{TChannel::Vexo_Mavro};
  ConvSimulator simulator;
};

TEST_F(ConvDialer, AWriteOverTheDirectPortDialsWithoutANumberAndSelectsThePanelAgain) {
  QTreeWidgetItem* panelNode = shell.node("KORR");
  ASSERT_TRUE(panelNode);
  // A node inside the panel is selected when the write starts.
  ASSERT_GT(panelNode->childCount(), 0);
  TKorrPanel* korr = select(panelNode->child(0));
  ASSERT_TRUE(korr);
  ASSERT_FALSE(shell.window().Communication()->PhoneNumExists());
  pick("mnuWritePanelDialer");
  EXPECT_TRUE(shell.window().FormCommunication()->isVisible());
  // The write reaches the panel, and the rebuilt tree selects the written panel's node.
  ASSERT_TRUE(waitUntil([&] {
    QTreeWidgetItem* current = shell.tree().currentItem();
    return current && current->text(0) == "KORR" && IsPanelKind(NodeKind(current));
  }, 30000)) << shell.messages.shown.join('|').toStdString();
  EXPECT_TRUE(std::any_of(simulator.requests().begin(), simulator.requests().end(),
                          [](const ConvSimRequest& r) { return r.command == 0x83; }));
  EXPECT_FALSE(shell.window().ShownPage()->isHidden());
}

TEST_F(ConvDialer, AReadAnsweredNoKeepsTheProjectButTheVersionsAndRemoteModules) {
  TKorrPanel* korr = select(shell.node("KORR"));
  ASSERT_TRUE(korr);
  // The panel differs from the project in its versions and its remote modules.
  simulator.panel.modules = {0xFF, 0xFF};
  shell.messages.answer = Prompt::No;
  // The difference report the read shows first is closed as the user closes it.
  ModalScript previews({[](QDialog* d) { d->reject(); }});
  pick("mnuReadPanelDialer");
  ASSERT_TRUE(waitUntil([&] {
    return shell.messages.shown.contains("Overwrite CU data with panel data?");
  }, 30000)) << shell.messages.shown.join('|').toStdString();
  drainEvents();

  korr = dynamic_cast<TKorrPanel*>(shell.window().Panel());
  ASSERT_TRUE(korr);
  const QString org = VexoFiles().OrigPanelFileName("KORR");
  std::unique_ptr<TPanelBase> before = CreateConvPanel(TPanelType::Korr502);
  ASSERT_TRUE(before->OpenPanel(org));
  before->Initialize();
  auto* original = dynamic_cast<TKorrPanel*>(before.get());
  ASSERT_TRUE(original);
  const QStringList kept = {"Version", "Revision_Level", "Dialer_Version"};
  for (const QString& name : korr->PropPanel()->GetAllPropNames()) {
    if (kept.contains(name)) continue;
    EXPECT_EQ(korr->PropPanel()->GetPropValue(name), original->PropPanel()->GetPropValue(name))
        << name.toStdString();
  }
  EXPECT_EQ(korr->PropPanel()->GetPropValue("Version"), "01.0A.23");
  EXPECT_NE(original->PropPanel()->GetPropValue("Version"), "01.0A.23");
  int differing = 0;
  for (const QString& name : korr->PropRemoteModule()->GetAllPropNames())
    differing += korr->PropRemoteModule()->GetPropValue(name) !=
                 original->PropRemoteModule()->GetPropValue(name);
  EXPECT_GT(differing, 0);
  // The panel's objects write back again.
  EXPECT_TRUE(korr->PropPanel()->EnableUpdate);
  // The inspector, put away for the call, shows the panel node's objects read.
  EXPECT_TRUE(shell.window().findChild<QDockWidget*>("dockProperties")->isVisible());
  EXPECT_EQ(shell.window().ObjectInspector()->Prop(), korr->PropPanel());
}

TEST_F(ConvDialer, AnUploadEndsInItsReportAndLogsIt) {
  ASSERT_TRUE(select(shell.node("KORR")));
  simulator.panel.history = {ConvSimPanel::historyRecord(6, 1, 24, 8, 30, true, 22, 4, 1, 1)};
  struct Case {
    const char* item;
    const char* activity;
  };
  const Case cases[] = {
      {"mnuReadPanelHistory", "History Report: Road\\KORR"},
      {"mnuReadPanelStatus", "Status Report: Road\\KORR"},
  };
  for (const Case& c : cases) {
    int previews = 0;
    ModalScript script({[&](QDialog* dialog) {
      previews += dynamic_cast<ReportPreview*>(dialog) != nullptr;
      dialog->reject();
    }});
    pick(c.item);
    ASSERT_TRUE(waitUntil([&] { return previews == 1; }, 30000))
        << c.item << shell.messages.shown.join('|').toStdString();
    drainEvents();
    EXPECT_EQ(activityTexts(shell.project()).first(), c.activity);
    // The communication window shows again, the upload's event is let go.
    EXPECT_TRUE(shell.window().FormCommunication()->isVisible()) << c.item;
    EXPECT_FALSE(shell.window().Communication()->OnUpLoad) << c.item;
  }
}

TEST_F(ConvDialer, AStatusReadNamesTheIDCZonesAsTheProjectDoes) {
  TKorrPanel* korr = select(shell.node("KORR"));
  ASSERT_TRUE(korr);
  korr->GetPropIDCZone(1)->SetPropValue("Description", "Lobby smoke");
  korr->GetPropNACZone(1)->SetPropValue("Description", "Lobby bells");
  int previews = 0;
  ModalScript script({[&](QDialog* dialog) {
    previews += dynamic_cast<ReportPreview*>(dialog) != nullptr;
    dialog->reject();
  }});
  pick("mnuReadPanelStatus");
  ASSERT_TRUE(waitUntil([&] { return previews == 1; }, 30000))
      << shell.messages.shown.join('|').toStdString();
  drainEvents();
  QFile status(VexoFiles().StatusFileName("KORR"));
  ASSERT_TRUE(status.open(QIODevice::ReadOnly));
  const QByteArray text = status.readAll();
  EXPECT_TRUE(text.contains("IDCName=\"Lobby smoke\"")) << text.toStdString();
  EXPECT_TRUE(text.contains("NACName=\"Lobby bells\"")) << text.toStdString();
  // The inspector, put away for the call, shows the panel again.
  EXPECT_TRUE(shell.window().findChild<QDockWidget*>("dockProperties")->isVisible());
}

}  // namespace
