// What each type of user may do, through the real main window: for every type a sequence of
// the things a technician does (navigate, press the front page, validate, connect, read and
// answer, write, open and close windows), and after each step every menu item, pop-up item,
// page button and inspector row reachable then is enabled exactly as the rights table says.
// A type that may not save leaves the project's files as they were.
#include <QAction>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <array>
#include <map>

#include "comm/session/vexosessionmanager.h"
#include "model/panels/vexo/vexopanel.h"
#include "projectfiles.h"
#include "projectfixture.h"
#include "twopanelworld.h"
#include "sessionwindows.h"
#include "sim/vexosimulator.h"
#include "ui/commwindows/commstatusform.h"
#include "ui/shell/projectform.h"
#include "ui/shell/projecttree.h"
#include "ui/widgets/propenumeditor.h"
#include "ui/widgets/propmaskeditor.h"
#include "wire/linkfakes.h"

namespace {

using enum TConnectionStatusType;

// The rights table, by user type: Administrator, Owner, Editor, Operator, Visitor.
enum class Right { Manage, CreateProjects, EditTree, Save, ChangeValues, Communicate, System };

const std::map<Right, std::array<bool, 5>> kRights = {
    {Right::Manage, {true, false, false, false, false}},
    {Right::CreateProjects, {true, true, false, false, false}},
    {Right::EditTree, {true, true, false, false, false}},
    {Right::Save, {true, true, true, false, false}},
    {Right::ChangeValues, {true, true, true, false, false}},
    {Right::Communicate, {true, true, true, true, false}},
    {Right::System, {true, false, false, false, false}},
};

bool may(TAuthority user, Right right) { return kRights.at(right)[size_t(user)]; }

// When a control has something to do at all: the rights decide only then.
enum class Reach { Always, Project, VexoPanel, ConvPanel, VexoIdle };

struct Control {
  const char* name;
  Right right;
  Reach reach;
};

// clang-format off
const Control kControls[] = {
    {"mnuNewProject", Right::Manage, Reach::Always},
    {"mnuImport", Right::Manage, Reach::Always},
    {"mnuExport", Right::Manage, Reach::Always},
    {"mnuReportSystemUser", Right::System, Reach::Always},
    {"MnuConfigure", Right::EditTree, Reach::Project},
    {"mnuAddRegion", Right::EditTree, Reach::Project},
    {"MnuAddSite", Right::EditTree, Reach::Project},
    {"mnuAddPanel", Right::EditTree, Reach::Project},
    {"PopupAddRegion", Right::EditTree, Reach::Project},
    {"PopupAddSite", Right::EditTree, Reach::Project},
    {"PopupAddPanel", Right::EditTree, Reach::Project},
    {"PopupDelete", Right::EditTree, Reach::Project},
    {"mnuDeleteTemplate", Right::EditTree, Reach::Project},
    {"mnuSave", Right::Save, Reach::Project},
    {"mnuSaveAs", Right::Save, Reach::Project},
    {"mnuVexoCommunication", Right::Communicate, Reach::VexoPanel},
    {"btnConnect", Right::Communicate, Reach::VexoPanel},
    {"btnReadFromPanel", Right::Communicate, Reach::VexoPanel},
    {"btnWriteToPanel", Right::Communicate, Reach::VexoPanel},
    {"mnuStatusDiagnostic", Right::Communicate, Reach::VexoPanel},
    {"mnuCommunication", Right::Communicate, Reach::ConvPanel},
    {"PopUpReadPanel", Right::Communicate, Reach::ConvPanel},
    {"PopUpWritePanel", Right::Communicate, Reach::ConvPanel},
    {"rgVexoConnectionMethod", Right::ChangeValues, Reach::VexoIdle},
};
// clang-format on

// The two panels' project on the window of a user of one type, the project's files as the user
// found them.
class RightsWorld : public TwoPanelWorld {
 public:
  explicit RightsWorld(TAuthority user) : TwoPanelWorld(user, "Rights") {}

  void build() {
    TwoPanelWorld::build();
    before = projectFiles(folder(), may(user, Right::Communicate));
  }

  bool reached(Reach reach) {
    const auto family = form().ShownPanelFamily();
    switch (reach) {
      case Reach::Always: return true;
      case Reach::Project: return form().findChild<QWidget*>("pnlProject")->isVisible();
      case Reach::VexoPanel: return family == TFormZorvik::TPanelFamily::Vexo;
      case Reach::ConvPanel: return family == TFormZorvik::TPanelFamily::Conventional;
      case Reach::VexoIdle:
        return family == TFormZorvik::TPanelFamily::Vexo && manager() &&
               manager()->SMConnectionStatus() == ctDisconnected;
    }
    return false;
  }

  // Every control of the table against the rights, and the inspector's rows. While an
  // operation runs (`busy`) its controls wait: only what the rights keep off is checked.
  void check(const char* step, bool busy = false) {
    SCOPED_TRACE(step);
    for (const Control& control : kControls) {
      QAction* item = form().Item(QLatin1String(control.name));
      QWidget* widget = item ? nullptr : form().findChild<QWidget*>(QLatin1String(control.name));
      if (!item && !widget) continue;  // a page not made yet
      const bool shown = item ? item->isVisible() : widget->isVisibleTo(&form());
      const bool enabled = item ? item->isEnabled() : widget->isEnabled();
      if (!may(user, control.right)) {
        EXPECT_FALSE(enabled) << control.name;
      } else if (shown && !busy && reached(control.reach)) {
        EXPECT_TRUE(enabled) << control.name;
      }
    }
    checkRows();
  }

  // A row of the inspector that opens an editor; none for a user who may change nothing.
  void checkRows() {
    TFormObjectInspector& inspector = *form().ObjectInspector();
    if (!inspector.Prop()) return;
    int editable = 0;
    for (int row = 0; row < inspector.PropCount(); ++row) {
      inspector.setRow(row);
      for (QWidget* editor : std::initializer_list<QWidget*>{
               inspector.fPropStringEditor, inspector.fPropNameEditor,
               inspector.fPropIntegerEditor, inspector.fPropEnumEditor, inspector.fPropHexEditor,
               inspector.fPropSerialNumberEditor, inspector.fPropPhoneEditor,
               inspector.fPropModemPhoneEditor, inspector.fPropCIDEditor,
               inspector.fPropFrameIP})
        if (!editor->isHidden()) {
          ++editable;
          break;
        }
    }
    if (may(user, Right::ChangeValues))
      EXPECT_GT(editable, 0) << "no row of " << inspector.Prop()->objectName().toStdString();
    else
      EXPECT_EQ(editable, 0) << "rows of " << inspector.Prop()->objectName().toStdString();
    inspector.setRow(0);
  }

  int shown(const QString& text) const { return int(shell.messages.shown.count(text)); }
  // What the session and the window said, for a step that did not end as expected.
  std::string said() const {
    return (GetCommStatusForm()->LogLines().join('|') + " / " + shell.messages.shown.join('|'))
        .toStdString();
  }
  // How often the Communication Status window has logged the line (the window outlives the
  // main window).
  int logged(const QString& line) { return int(GetCommStatusForm()->LogLines().count(line)); }

  std::map<QString, QString> before;
};

QPushButton* pageButton(TFormZorvik& form, const char* name) {
  return form.findChild<QPushButton*>(QLatin1String(name));
}

const QString kOverwrite = QStringLiteral("Overwrite CU data with panel data?");

}  // namespace

TEST(UserRights, EveryTypeCanDoExactlyWhatItMayAfterEveryStep) {
  for (const TAuthority user : {TAuthority::Administrator, TAuthority::Owner, TAuthority::Editor,
                                TAuthority::auOperator, TAuthority::Visitor}) {
    SCOPED_TRACE(enumToStr(user).toStdString());
    const bool communicates = may(user, Right::Communicate);
    const bool changes = may(user, Right::ChangeValues);
    RightsWorld world(user);
    TFormZorvik& form = world.form();
    ASSERT_TRUE(form.LoggedOn());
    world.check("logon");

    world.build();
    world.check("the addressable panel shown");

    {
      ModalScript reports({});
      form.Item("mnuValidateProject")->trigger();
      QCoreApplication::processEvents();
    }
    world.check("Tools > Validate Project, its report closed");

    form.ShowTreePopup(world.shell.root());
    world.check("the project node's pop-up");
    form.findChild<QMenu*>("PopupMenuAdd")->close();

    // The conventional front page: a press on an input zone shows it in the inspector.
    world.select("CONV");
    ASSERT_EQ(form.ShownPanelFamily(), TFormZorvik::TPanelFamily::Conventional);
    QWidget* zone = form.findChild<QWidget*>("pnlKorr1004IDC1");
    ASSERT_TRUE(zone);
    QTest::mouseClick(zone, Qt::LeftButton, {}, {4, 4});
    world.check("a press on an input zone of the conventional front page");
    QTest::mouseClick(zone, Qt::LeftButton, Qt::ControlModifier, {4, 4});
    world.check("a Ctrl+press on an input zone of the conventional front page");

    // The project manager: a project can be created there by those who may.
    {
      bool offered = false;
      ModalScript script({[&offered](QDialog* window) {
        auto* create = window->findChild<QPushButton*>("BitBtnNewProject");
        offered = create && create->isVisibleTo(window) && create->isEnabled();
        window->reject();
      }});
      form.Item("mnuOpenProject")->trigger();
      EXPECT_EQ(offered, may(user, Right::CreateProjects)) << "New Project in the manager";
    }
    world.check("Project > Open, closed with Cancel");

    world.select("PANEL1");
    showCommunicationTab(form);
    world.check("the addressable panel's Communication tab");
    world.form().SelectNodeByKind(90, false);
    world.check("the panel's Contact node");
    world.select("PANEL1");
    showCommunicationTab(form);

    if (communicates) {
      // The checks before the write show their report, closed as it opens.
      ModalScript reports({});
      QTest::mouseClick(pageButton(form, "btnConnect"), Qt::LeftButton);
      ASSERT_TRUE(waitUntil([&] {
        return world.manager()->SMConnectionStatus() == ctConnected &&
               pageButton(form, "btnConnect")->isEnabled();
      }));
      CurrentVexoLink()->SetReplyTimeOut(2000);
      world.check("connected");

      world.shell.messages.answer = Prompt::Yes;
      // What the session does on its own once connected (the panel's status) ends first.
      ASSERT_TRUE(waitUntil([&] { return !world.manager()->ChainInFlight(); }));
      const int reads = world.logged("Read from panel complete");
      QTest::mouseClick(pageButton(form, "btnReadFromPanel"), Qt::LeftButton);
      ASSERT_TRUE(waitUntil([&] { return world.logged("Read from panel complete") > reads; },
                            60000))
          << world.said();
      ASSERT_TRUE(waitUntil([&] { return pageButton(form, "btnWriteToPanel")->isEnabled(); }));
      QCoreApplication::processEvents();
      // Only a user who may change the project is asked to take the read into it.
      EXPECT_EQ(world.shown(kOverwrite), changes ? 1 : 0);
      world.check("Read From Panel, its question answered Yes");

      ASSERT_TRUE(waitUntil([&] { return !world.manager()->ChainInFlight(); }));
      const int writes = world.logged("Write to panel complete");
      QTest::mouseClick(pageButton(form, "btnWriteToPanel"), Qt::LeftButton);
      world.check("Write To Panel started", true);
      ASSERT_TRUE(waitUntil([&] { return world.logged("Write to panel complete") > writes; },
                            60000))
          << world.said();
      ASSERT_TRUE(waitUntil([&] {
        return world.manager()->SMConnectionStatus() == ctConnected &&
               pageButton(form, "btnConnect")->isEnabled();
      }));
      QCoreApplication::processEvents();
      world.check("Write To Panel done");
      world.form().SelectNodeByKind(90, false);
      world.check("the Contact node after the write");
      world.select("PANEL1");
      showCommunicationTab(form);

      closeOpenSession(world.shell);
      world.check("disconnected");
    } else {
      // Nothing a Visitor presses reaches the panel.
      QTest::mouseClick(pageButton(form, "btnConnect"), Qt::LeftButton);
      form.Item("VexoConnect")->trigger();
      QCoreApplication::processEvents();
      EXPECT_EQ(world.manager()->SMConnectionStatus(), ctDisconnected);
      EXPECT_TRUE(world.simulator.requests().empty());
    }

    // The window's end saves what it holds.
    form.close();
    QCoreApplication::processEvents();
    world.shell.form.reset();
    if (!may(user, Right::Save)) {
      const auto after = projectFiles(world.folder(), communicates);
      for (const auto& [path, bytes] : after) {
        const auto was = world.before.find(path);
        EXPECT_TRUE(was != world.before.end() && was->second == bytes)
            << path.toStdString() << " changed";
      }
      EXPECT_EQ(after.size(), world.before.size());
      EXPECT_EQ(world.before.count("Project.XML"), 1u);
    }
  }
}
