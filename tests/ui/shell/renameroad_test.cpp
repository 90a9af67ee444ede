// A panel renamed in the inspector, through the real main window: confirmed with Return, Tab or
// a click on another row, the rename is made once, says nothing and leaves no file under the old
// name, for every model offered; typed while the panel's own operation runs, it is refused once,
// changes no file, and the box about it may stay open until the operation has ended and the
// panel was opened again.
#include <QDir>
#include <QTemporaryDir>

#include "comm/session/vexosessionmanager.h"
#include "convline.h"
#include "ui/commwindows/commstatusform.h"
#include "projectfixture.h"
#include "sessionwindows.h"
#include "offeredmodels.h"
#include "wire/linkfakes.h"

namespace {

enum class Confirm { Return, Tab, ClickOnAnotherRow };

// The files of the open project's version folder whose name starts with `panel` and a dot.
QStringList panelFiles(const QString& folder, const QString& panel) {
  return QDir(folder).entryList({panel + ".*"}, QDir::Files);
}

// Types `name` over the panel's name in the inspector and confirms it as the user does.
void renameInInspector(TFormObjectInspector& inspector, const QString& name, Confirm confirm) {
  const int row = InspectorRow(inspector, "Panel_Name");
  ASSERT_GE(row, 0);
  inspector.setRow(row);
  QLineEdit* box = InspectorOpenBox(inspector);
  ASSERT_TRUE(box);
  // The user is in the main window, in the box (another window shown on the way, the status
  // window say, took neither).
  QApplication::setActiveWindow(box->window());
  box->setFocus();
  ASSERT_TRUE(box->hasFocus());
  box->selectAll();
  QTest::keyClicks(box, name);
  switch (confirm) {
    case Confirm::Return: QTest::keyClick(box, Qt::Key_Return); break;
    case Confirm::Tab: QTest::keyClick(box, Qt::Key_Tab); break;
    case Confirm::ClickOnAnotherRow: {
      const int other = row == 0 ? 1 : 0;
      QAbstractItemView* sheet = inspector.GridProps;
      const QRect cell = sheet->visualRect(sheet->model()->index(other, 1));
      ASSERT_TRUE(cell.isValid());
      QTest::mouseClick(sheet->viewport(), Qt::LeftButton, {}, cell.center());
      break;
    }
  }
  QCoreApplication::sendPostedEvents();
}


TEST(RenameRoad, EveryModelIsRenamedOnceByReturnTabOrAClickElsewhere) {
  const std::vector<OfferedModel> models = offeredModels(3, 11);
  ASSERT_GE(models.size(), 20u);
  int renamed = 0;
  for (const OfferedModel& model : models) {
    SCOPED_TRACE(enumToStr(model.type).toStdString());
    ShellProject shell(model.channel);
    shell.showPanel("OLD", model.type);
    ASSERT_TRUE(shell.window().Panel());
    const QString folder = shell.project().Folder();
    QString name = "OLD";
    int n = 0;
    for (Confirm confirm : {Confirm::Return, Confirm::Tab, Confirm::ClickOnAnotherRow}) {
      SCOPED_TRACE(int(confirm));
      const QString next = QStringLiteral("NEW%1").arg(++n);
      shell.selectRoot();
      shell.tree().setCurrentItem(shell.node(name));
      drainEvents();
      shell.messages.shown.clear();
      renameInInspector(*shell.window().ObjectInspector(), next, confirm);
      // Whatever a late save would write comes within a few milliseconds.
      waitUntil([] { return false; }, 30);
      drainEvents();
      EXPECT_EQ(shell.messages.shown, QStringList());
      ASSERT_TRUE(shell.node(next));
      EXPECT_FALSE(shell.node(name));
      EXPECT_EQ(panelFiles(folder, name), QStringList());
      EXPECT_FALSE(panelFiles(folder, next).isEmpty());
      EXPECT_EQ(shell.window().Panel()->GetPanelName(), next);
      EXPECT_EQ(activityTexts(shell.project()).count("Rename panel from " + name + " to " + next),
                1);
      name = next;
      ++renamed;
    }
    // The project and every file left follow the last name, also after Exit.
    shell.form.reset();
    EXPECT_EQ(panelFiles(folder, "OLD"), QStringList());
    for (int k = 1; k < n; ++k)
      EXPECT_EQ(panelFiles(folder, QStringLiteral("NEW%1").arg(k)), QStringList());
  }
  EXPECT_EQ(renamed, int(models.size()) * 3);
}

// A Korr502 "KORR" on the conventional panel simulator, its node selected.
class ConvRenameDuringOperation : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    shell.showPanel("KORR", TPanelType::Korr502, "Road");
    LinkToConvSimulator(shell, simulator);
    TKorrPanel* korr = SelectKorrPanel(shell, shell.node("KORR"));
    ASSERT_TRUE(korr);
    korr->PropPanel()->SetPropValue("Passcode", "1357");
  }

  ShellProject shell{TChannel::Vexo_Mavro};
  ConvSimulator simulator;
};

// The rename's box is left open until the operation has ended (which opens the panel again);
// then the box is closed and the panel chosen. One box, nothing renamed, no file changed but
// what the operation itself writes, and the panel's file never holds the refused name.
TEST_P(ConvRenameDuringOperation, IsRefusedOnceAndTheBoxOutlivesNothing) {
  const char* item = GetParam();
  TFormZorvik& form = shell.window();
  TCommunication* link = form.Communication();
  const QString folder = shell.project().Folder();
  const QString file = VexoFiles().PanelFileName("KORR");
  simulator.byteDelayMs = 3;
  shell.messages.answer = Prompt::No;
  ModalScript previews({});
  QAction* action = form.Item(QLatin1String(item));
  ASSERT_TRUE(action && action->isEnabled());
  action->trigger();
  ASSERT_TRUE(waitUntil([&] { return link->RequestInFlight(); }, 30000));
  // Another node and the panel's node again: its objects in the inspector.
  shell.selectRoot();
  drainEvents();
  shell.tree().setCurrentItem(shell.node("KORR"));
  drainEvents();
  ASSERT_TRUE(link->OperationOpen()) << "the operation is still under way";
  const bool read = QLatin1String(item) == QLatin1String("mnuReadPanelDialer");
  shell.messages.shown.clear();
  int held = 0;
  shell.messages.whileOpen = [&](const QString& text) {
    if (!text.startsWith("Cannot rename panel")) return;
    ++held;
    EXPECT_TRUE(waitUntil([&] { return !link->OperationOpen() && !link->RequestInFlight(); },
                          60000));
    waitUntil([] { return false; }, 100);
  };
  if (read) {
    // A panel being read shows read-only: no name can be typed at all.
    form.ObjectInspector()->setRow(InspectorRow(*form.ObjectInspector(), "Panel_Name"));
    EXPECT_FALSE(InspectorOpenBox(*form.ObjectInspector()));
  } else {
    renameInInspector(*form.ObjectInspector(), "FOYER", Confirm::Return);
    EXPECT_EQ(held, 1);
    EXPECT_EQ(shell.messages.shown.count("Cannot rename panel \"KORR\" while connected"), 1)
        << shell.messages.shown.join('|').toStdString();
  }
  shell.messages.whileOpen = nullptr;
  ASSERT_TRUE(waitUntil([&] { return !link->OperationOpen() && !link->RequestInFlight(); },
                        60000));
  drainEvents();
  // The panel chosen again after the boxes.
  shell.selectRoot();
  drainEvents();
  shell.tree().setCurrentItem(shell.node("KORR"));
  drainEvents();
  ASSERT_TRUE(form.Panel());
  EXPECT_EQ(form.Panel()->GetPanelName(), "KORR");
  EXPECT_EQ(panelFiles(folder, "FOYER"), QStringList());
  EXPECT_TRUE(shell.node("KORR"));
  QFile saved(file);
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  EXPECT_FALSE(saved.readAll().contains("FOYER")) << "the refused name is in no file";
  EXPECT_EQ(InspectorCellText(*form.ObjectInspector(), "Panel_Name"), "KORR");
}

INSTANTIATE_TEST_SUITE_P(EveryOperation, ConvRenameDuringOperation,
                         ::testing::Values("mnuReadPanelDialer", "mnuWritePanelDialer",
                                           "mnuChangeAccessCode", "mnuReadPanelStatus",
                                           "mnuReadPanelHistory"),
                         [](const auto& info) {
                           return QString::fromLatin1(info.param).mid(3).toStdString();
                         });

// An addressable Pelm500 "PANEL1" connected over TCP to the panel simulator: a write, or a
// report's upload, with the panel's next reply held.
class VexoRenameDuringOperation : public VexoPanelWindow,
                                  public ::testing::WithParamInterface<const char*> {
 protected:
  VexoRenameDuringOperation() : VexoPanelWindow("Road", {"PANEL1"}, true) {}
};

TEST_P(VexoRenameDuringOperation, IsRefusedOnceAndTheBoxOutlivesNothing) {
  const QString item = QLatin1String(GetParam());
  const bool write = item == "VexoWriteToPanel";
  const QString folder = shell.project().Folder();
  form().Connect_Disconnect();
  ASSERT_TRUE(waitUntil([&] {
    return manager()->SMConnectionStatus() == TConnectionStatusType::ctConnected &&
           enabled("btnConnect");
  }));
  shell.messages.answer = Prompt::Yes;
  ModalScript previews({});
  manager()->PanelStatusTimer().stop();
  CurrentVexoLink()->SetReplyTimeOut(120000);
  simulator.inject({VexoSimulator::FaultKind::Hold});
  QAction* action = form().Item(item);
  ASSERT_TRUE(action && action->isEnabled());
  action->trigger();
  ASSERT_TRUE(waitUntil([&] { return simulator.replyHeld(); }, 30000));
  const auto ended = [&] {
    return write ? GetCommStatusForm()->LogLines().contains("Write to panel complete")
                 : !previews.shown().isEmpty();
  };
  shell.tree().setCurrentItem(shell.node("PANEL1")->child(0));
  shell.tree().setCurrentItem(shell.node("PANEL1"));
  drainEvents();
  shell.messages.shown.clear();
  int held = 0;
  shell.messages.whileOpen = [&](const QString& text) {
    if (!text.startsWith("Cannot rename panel")) return;
    ++held;
    simulator.releaseHeld();
    CurrentVexoLink()->SetReplyTimeOut(5000);
    EXPECT_TRUE(waitUntil(ended, 60000));
    waitUntil([] { return false; }, 100);
  };
  renameInInspector(*form().ObjectInspector(), "FOYER", Confirm::Return);
  shell.messages.whileOpen = nullptr;
  EXPECT_EQ(held, 1);
  EXPECT_EQ(shell.messages.shown.count("Cannot rename panel \"PANEL1\" while connected"), 1)
      << shell.messages.shown.join('|').toStdString();
  ASSERT_TRUE(waitUntil(ended, 60000));
  drainEvents();
  shell.selectRoot();
  drainEvents();
  shell.tree().setCurrentItem(shell.node("PANEL1"));
  drainEvents();
  ASSERT_TRUE(panel());
  EXPECT_EQ(panel()->GetPanelName(), "PANEL1");
  EXPECT_EQ(panelFiles(folder, "FOYER"), QStringList());
  QFile saved(VexoFiles().PanelFileName("PANEL1"));
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  EXPECT_FALSE(saved.readAll().contains("FOYER")) << "the refused name is in no file";
}

// Connected, with the status polls going on: each way of confirming makes one rename, and
// nothing comes back under a name left.
class VexoConnectedRename : public VexoPanelWindow {
 protected:
  VexoConnectedRename() : VexoPanelWindow("Road", {"PANEL1"}, true) {}
};

TEST_F(VexoConnectedRename, IsMadeOnceByReturnTabOrAClickElsewhere) {
  const QString folder = shell.project().Folder();
  form().Connect_Disconnect();
  ASSERT_TRUE(waitUntil([&] {
    return manager()->SMConnectionStatus() == TConnectionStatusType::ctConnected &&
           enabled("btnConnect");
  }));
  manager()->PanelStatusTimer().setInterval(50);
  QString name = "PANEL1";
  int n = 0;
  for (Confirm confirm : {Confirm::Return, Confirm::Tab, Confirm::ClickOnAnotherRow}) {
    SCOPED_TRACE(int(confirm));
    const QString next = QStringLiteral("FOYER%1").arg(++n);
    // Another node of the same panel first: leaving the panel would ask to disconnect.
    shell.tree().setCurrentItem(shell.node(name)->child(0));
    shell.tree().setCurrentItem(shell.node(name));
    drainEvents();
    shell.messages.shown.clear();
    renameInInspector(*form().ObjectInspector(), next, confirm);
    // Two polls of the panel's status go by.
    const size_t asked = simulator.requests().size();
    ASSERT_TRUE(waitUntil([&] { return simulator.requests().size() >= asked + 4; }, 30000));
    drainEvents();
    EXPECT_EQ(shell.messages.shown, QStringList());
    ASSERT_TRUE(shell.node(next));
    EXPECT_EQ(panelFiles(folder, name), QStringList());
    EXPECT_FALSE(panelFiles(folder, next).isEmpty());
    EXPECT_EQ(activityTexts(shell.project()).count("Rename panel from " + name + " to " + next),
              1);
    name = next;
  }
}

INSTANTIATE_TEST_SUITE_P(EveryOperation, VexoRenameDuringOperation,
                         ::testing::Values("VexoWriteToPanel", "mnuReportPanelHistory"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
