// The user manager on a logged-on main window: adding, deleting and renaming users, the view
// filter, and assigning projects; Management > User... and the first administrator's help
// page through the real main window.
#include <QAction>
#include <QDir>
#include <QPushButton>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QTextBrowser>
#include <QTreeWidget>
#include <iostream>

#include "common/temphome.h"
#include "foundation/files/vexofiles.h"
#include "projectfixture.h"
#include "ui/shell/users/usermgrform.h"
#include "ui/widgets/helppages.h"
#include "ui/widgets/helpwindow.h"

namespace {

// Finds the action by object name anywhere below the window. A missing name is reported with that
// name, but EXPECT does not end the test, so the caller then gets a null pointer.
QAction* menuItem(QWidget& window, const char* name) {
  auto* item = window.findChild<QAction*>(QLatin1String(name));
  EXPECT_TRUE(item) << name;
  return item;
}

// The answer to the new user's password window: the password typed twice, then OK.
ModalScript::Answer givePassword(const QString& password = QStringLiteral("pw")) {
  // The password is captured by value because the answer runs later, when the window opens, after
  // this function has returned and its parameter is gone.
  return [password](QDialog* window) {
    typeInto(window, "edPassword", password);
    typeInto(window, "edConfirmPassword", password);
    click(window, "btnOK");
  };
}

// Runs the manager on the main window's own user list, so a test can change something through the
// form and check it through users() without reloading. Users needed at the start are added with
// addUser() before open(), which builds the form from the list as it stands. User numbers count
// from 0, and 0 is the administrator "admin" who is there from the start.
class UserManagerTest : public ::testing::Test {
 protected:
  TUsers& users() { return *shell.window().Users(); }

  // A user added to the list before the manager opens.
  void addUser(const QString& name, TAuthority type) {
    // The new user goes to the end of the list, so its number is the count less one: with admin
    // alone, the count becomes 2 and the name is set on user 1. A failed ASSERT leaves just this
    // helper, skipping LoadUsers(), and the calling test goes on.
    users().AddUser(type);
    ASSERT_TRUE(users().SetUser(users().NumUsers() - 1, "User_Name", name));
    users().LoadUsers();
  }

  // Waits until the form is on the screen, as the tests go on to send it clicks and keys. The
  // check is an EXPECT because a fatal ASSERT cannot be used in a function that returns a value.
  // The reference stays good until the manager is replaced or the fixture ends.
  TFormUserMgr& open() {
    manager = std::make_unique<TFormUserMgr>(users(), shell.project(), &shell.window());
    manager->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(manager.get()));
    return *manager;
  }

  QString userName(int userNum) { return users().GetUser(userNum, "User_Name"); }

  int projectsOf(int userNum) { return users().NumProjs(userNum); }

  // Declared before the manager on purpose of order: members are destroyed in reverse, so the form
  // goes first, while the user list, project and window it was built on still exist.
  ShellProject shell{TChannel::Vexo_Mavro};
  std::unique_ptr<TFormUserMgr> manager;
};

TEST_F(UserManagerTest, TheOnlyAdministratorStaysWhileASecondOneMayGo) {
  addUser("ed", TAuthority::Editor);
  TFormUserMgr& form = open();
  EXPECT_EQ(rows(*form.lvUsers), QStringList({"admin", "ed"}));

  selectRow(*form.lvUsers, "admin");
  click(&form, "BitBtnDeleteUser");
  EXPECT_EQ(shell.messages.shown.last(), "Cannot delete last administrator");
  EXPECT_EQ(users().NumUsers(), 2);

  {
    // The script has to be in place before AddUser(), which opens the password window and waits
    // for its answer before it returns. The block ends the script once that window is done.
    ModalScript password({givePassword()});
    form.AddUser(TAuthority::Administrator);
  }
  // The name is copied before the deletion, since user 2 no longer exists when the log is compared
  // with it. The count goes from 2 to 3 with this user and back to 2.
  const QString second = userName(2);
  selectRow(*form.lvUsers, second);
  // The Delete key of the list deletes as the button does.
  QTest::keyClick(form.lvUsers, Qt::Key_Delete);
  EXPECT_EQ(users().NumUsers(), 2);
  EXPECT_EQ(rows(*form.lvUsers), QStringList({"admin", "ed"}));
  // activityTexts() gives the newest entry first, so first() is what the last action logged.
  EXPECT_EQ(activityTexts(shell.project()).first(), "User Deleted: " + second);
  // The last row is selected afterwards.
  EXPECT_EQ(form.lvUsers->currentItem()->text(0), "ed");
}

TEST_F(UserManagerTest, ARefusedNameIsNamedAndTheOldNameComesBack) {
  addUser("ed", TAuthority::Editor);
  // "ED" differs from the existing "ed" in case alone, so its refusal shows that names are
  // compared without regard to case. The empty name takes the extra steps in the loop below.
  const struct {
    QString typed;
    QString message;
  } cases[] = {{"ED", "Duplicate user name"}, {"", "User name cannot be Empty."}};
  TFormUserMgr& form = open();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed.toStdString());
    // The second pass finds a row called "admin" just because the first refusal put the old name
    // back; had "ED" stayed in the list, this selection would have nothing to select.
    selectRow(*form.lvUsers, "admin");
    typeInInspector(*form.ObjectInspector, "User_Name", c.typed);
    if (c.typed.isEmpty()) {
      // Typing nothing over a selection leaves it: the text is deleted instead.
      form.ObjectInspector->fPropNameEditor->selectAll();
      QTest::keyClick(form.ObjectInspector->fPropNameEditor, Qt::Key_Delete);
      // Commits the emptied text as leaving the editor would; the posted events are then
      // delivered, so that queued updates have reached the list before message, stored name and
      // row are compared.
      form.ObjectInspector->ValidateValues();
      QCoreApplication::sendPostedEvents();
    }
    EXPECT_EQ(shell.messages.shown.last(), c.message);
    EXPECT_EQ(userName(0), "admin");
    EXPECT_EQ(form.lvUsers->topLevelItem(0)->text(0), "admin");
  }

  typeInInspector(*form.ObjectInspector, "User_Name", "boss");
  EXPECT_EQ(userName(0), "boss");
  EXPECT_EQ(form.lvUsers->topLevelItem(0)->text(0), "boss");
}

TEST_F(UserManagerTest, AnAdministratorAddedWhileAdministratorsAreHiddenSelectsTheLastRowShown) {
  addUser("ed", TAuthority::Editor);
  TFormUserMgr& form = open();
  // The item works as a toggle: this trigger hides the administrators and the one further down
  // shows them again.
  menuItem(form, "mnuViewAdministrator")->trigger();
  EXPECT_EQ(rows(*form.lvUsers), QStringList({"ed"}));

  {
    ModalScript password({givePassword()});
    menuItem(form, "mnuAddAdministrator")->trigger();
  }
  ASSERT_EQ(users().NumUsers(), 3);
  // The new administrator has no row while the filter is on, so it is checked in the user list
  // itself, as user 2 after admin (0) and ed (1).
  EXPECT_EQ(users().GetPropUser(2)->User_Type(), TAuthority::Administrator);
  EXPECT_EQ(rows(*form.lvUsers), QStringList({"ed"}));
  EXPECT_EQ(form.lvUsers->currentItem()->text(0), "ed");

  menuItem(form, "mnuViewAdministrator")->trigger();
  EXPECT_EQ(rows(*form.lvUsers), QStringList({"admin", "ed", userName(2)}));
  form.accept();
  EXPECT_EQ(activityTexts(shell.project()).first(), "Added User: " + userName(2));
}

// A user named right after being added is logged by that name, not by the placeholder the
// list gave it; an addition is logged before what follows it.
TEST_F(UserManagerTest, AnAddedUserIsLoggedByTheNameGiven) {
  TFormUserMgr& form = open();
  // Entries already logged are counted first. With the newest on top, log.mid(0, log.size() -
  // before) is then exactly what this test added: three entries, read from the deletion back to
  // the first addition.
  const int before = activityTexts(shell.project()).size();
  ModalScript passwords({givePassword(), givePassword()});
  form.AddUser(TAuthority::Editor);
  // Taken before the rename, because "alice" replaces it in the list. For the log to say "alice",
  // the entry has to be written after the rename and not at the moment of adding.
  const QString placeholder = userName(1);
  typeInInspector(*form.ObjectInspector, "User_Name", "alice");
  ASSERT_EQ(userName(1), "alice");
  form.AddUser(TAuthority::auOperator);
  const QString second = userName(2);
  selectRow(*form.lvUsers, second);
  shell.messages.answer = Prompt::Yes;
  click(&form, "BitBtnDeleteUser");
  form.accept();
  const QStringList log = activityTexts(shell.project());
  EXPECT_EQ(log.mid(0, log.size() - before),
            (QStringList{"User Deleted: " + second, "Added User: " + second, "Added User: alice"}));
  EXPECT_FALSE(log.contains("Added User: " + placeholder));
}

TEST_F(UserManagerTest, AProjectIsAssignedOnceAndRemovedWithAQuestion) {
  // An empty folder below the projects directory is enough to be offered as a project. They are
  // made as beta, alpha and expected as alpha, beta, so the order shown does not come from the
  // order of creation.
  for (const char* name : {"beta", "alpha"})
    ASSERT_TRUE(QDir().mkpath(VexoFiles().ProjectsDir() + name));
  TFormUserMgr& form = open();
  // One answer for each press of Assign Project, used in turn. The first selects both projects
  // with Ctrl+A; the second picks alpha, which is still offered although already assigned. The
  // counts after it, two projects and one log entry each, show that the repeat added nothing.
  ModalScript script({
      [](QDialog* dialog) {
        auto* list = dialog->findChild<QTreeWidget*>("lvProjects");
        EXPECT_EQ(rows(*list), QStringList({"alpha", "beta"}));
        list->setFocus();
        QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
        click(dialog, "btnOK");
      },
      [](QDialog* dialog) {
        selectRow(*dialog->findChild<QTreeWidget*>("lvProjects"), "alpha");
        click(dialog, "btnOK");
      },
  });
  click(&form, "BitBtnAssignProject");
  click(&form, "BitBtnAssignProject");
  EXPECT_TRUE(script.finished());
  EXPECT_EQ(rows(*form.lvProjects), QStringList({"alpha", "beta"}));
  EXPECT_EQ(projectsOf(0), 2);
  const QStringList log = activityTexts(shell.project());
  EXPECT_EQ(log.count("admin assigned to project alpha"), 1);
  EXPECT_EQ(log.count("admin assigned to project beta"), 1);

  // Without a selected project row nothing is asked and nothing removed.
  const qsizetype asked = shell.messages.shown.size();
  form.lvProjects->clearSelection();
  click(&form, "BitBtnDeleteAllProjects");
  click(&form, "BitBtnDeleteProject");
  EXPECT_EQ(shell.messages.shown.size(), asked);
  EXPECT_EQ(projectsOf(0), 2);

  selectRow(*form.lvProjects, "beta");
  click(&form, "BitBtnDeleteProject");
  EXPECT_EQ(shell.messages.shown.last(), "Are you sure to remove project \"beta\"?");
  EXPECT_EQ(rows(*form.lvProjects), QStringList({"alpha"}));
  EXPECT_EQ(activityTexts(shell.project()).first(), "admin unassigned from project beta");

  shell.messages.answer = Prompt::No;
  // No row is selected here by the test. As the button asks nothing without a selection, removing
  // beta must have left alpha selected. The answer No keeps that one project, and Yes then brings
  // the count to 0.
  click(&form, "BitBtnDeleteAllProjects");
  EXPECT_EQ(projectsOf(0), 1);
  shell.messages.answer = Prompt::Yes;
  click(&form, "BitBtnDeleteAllProjects");
  EXPECT_EQ(shell.messages.shown.last(), "Are you sure to remove selected projects?");
  EXPECT_EQ(projectsOf(0), 0);
  EXPECT_EQ(rows(*form.lvProjects), QStringList());
  EXPECT_EQ(activityTexts(shell.project()).first(), "admin unassigned from all projects");
}

TEST_F(UserManagerTest, TheAddUserButtonAddsTheTypeChosenAndCancelAddsNothing) {
  TFormUserMgr& form = open();
  const struct {
    int row;  // -1: Cancel
    TAuthority type;
  } cases[] = {{3, TAuthority::auOperator}, {-1, {}}, {0, TAuthority::Administrator}};
  // Follows the count through the cases: 1 at the start, 2 after the operator, still 2 after
  // Cancel, 3 after the administrator. ASSERT_EQ evaluates its arguments once, so the increment
  // inside it counts one user per pass.
  int expected = users().NumUsers();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    ModalScript script({[&c](QDialog* dialog) {
      EXPECT_EQ(dialog->windowTitle(), "Add User Type");
      auto* types = dialog->findChild<QListWidget*>("lvUserType");
      // Row 4, the last type, is preselected each time the window opens, so the type chosen in an
      // earlier pass is not carried over.
      EXPECT_EQ(types->currentRow(), 4);
      if (c.row < 0) return click(dialog, "btnCancel");
      types->setCurrentRow(c.row);
      click(dialog, "btnOK");
    }, givePassword()});
    click(&form, "BitBtnAddUser");
    if (c.row < 0) {
      EXPECT_EQ(users().NumUsers(), expected);
      continue;
    }
    ASSERT_EQ(users().NumUsers(), ++expected);
    EXPECT_EQ(users().GetPropUser(expected - 1)->User_Type(), c.type);
  }
}

// A click on a user row shows that user, as the arrow keys do: a password typed next goes to
// the user clicked.
TEST_F(UserManagerTest, AClickOnARowShowsTheUserClicked) {
  addUser("ed", TAuthority::Editor);
  addUser("olga", TAuthority::auOperator);
  TFormUserMgr& form = open();
  // Each click lands on a row other than the current one. The order ends on ed, user 1, so the
  // first name typed afterwards must go to user 1 and leave olga, user 2, without one.
  for (const char* name : {"olga", "admin", "ed"}) {
    SCOPED_TRACE(name);
    const auto found = form.lvUsers->findItems(name, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    const QRect row = form.lvUsers->visualItemRect(found.first());
    // The click goes to the viewport, which receives an item view's mouse events and in whose
    // coordinates visualItemRect() answers.
    QTest::mouseClick(form.lvUsers->viewport(), Qt::LeftButton, {}, row.center());
    EXPECT_EQ(form.lvUsers->currentItem()->text(0), name);
    EXPECT_EQ(InspectorCellText(*form.ObjectInspector, "User_Name"), name);
  }
  TFormObjectInspector& inspector = *form.ObjectInspector;
  inspector.setRow(InspectorRow(inspector, "First_Name"));
  QLineEdit* box = InspectorOpenBox(inspector);
  ASSERT_TRUE(box);
  box->selectAll();
  QTest::keyClicks(box, "Eddie");
  inspector.ValidateValues();
  EXPECT_EQ(users().GetUser(1, "First_Name"), "Eddie");
  EXPECT_EQ(users().GetUser(2, "First_Name"), "");
  QTest::keyClick(form.lvUsers, Qt::Key_Up);
  EXPECT_EQ(InspectorCellText(*form.ObjectInspector, "User_Name"), "admin");
}

// A user added in the manager is given a password, typed twice, and logs on with it; a
// password left empty or typed differently the second time is refused, and Cancel adds nobody.
TEST_F(UserManagerTest, AnAddedUserIsGivenAPasswordTwiceAndLogsOnWithIt) {
  TFormUserMgr& form = open();
  {
    ModalScript script({[](QDialog* window) { click(window, "btnCancel"); }});
    form.AddUser(TAuthority::Editor);
    EXPECT_EQ(script.shown(), QStringList{"FormNewUserPassword"});
  }
  EXPECT_EQ(users().NumUsers(), 1);

  QStringList refusals;
  ModalScript script({[this, &refusals](QDialog* window) {
    // A refused OK leaves the window open, so one answer can try several times in the same window.
    // Each refusal's message is collected at once, before the next attempt adds another.
    const auto attempt = [&](const QString& first, const QString& second) {
      typeInto(window, "edPassword", first);
      typeInto(window, "edConfirmPassword", second);
      click(window, "btnOK");
      EXPECT_TRUE(window->isVisible());
      refusals << shell.messages.shown.last();
    };
    attempt("", "");
    attempt("secret", "secrte");
    typeInto(window, "edPassword", "secret");
    typeInto(window, "edConfirmPassword", "secret");
    click(window, "btnOK");
  }});
  form.AddUser(TAuthority::Editor);
  EXPECT_EQ(refusals, QStringList({"Please enter password", "The passwords do not match"}));
  ASSERT_EQ(users().NumUsers(), 2);

  // The users file as the next start reads it.
  TUsers list;
  // A separate list is filled from the file, so the logon can succeed only if adding the user also
  // stored the password. The mistyped password is tried first and must not stand in the way of the
  // right one.
  list.OpenUser(VexoFiles().UserFileName());
  list.LoadUsers();
  const QString name = list.GetUser(1, "User_Name");
  EXPECT_FALSE(list.Logon(name, "secrte"));
  EXPECT_TRUE(list.Logon(name, "secret")) << list.Error().toStdString();
  EXPECT_EQ(list.CurrentUser()->User_Type(), TAuthority::Editor);
}

TEST_F(UserManagerTest, TheViewStylesShowTheColumnsInReportOnly) {
  TFormUserMgr& form = open();
  const struct {
    const char* item;
    bool columns;
    int iconSize;
  } cases[] = {{"mnuViewIcon", false, 32},
               {"mnuViewList", false, 16},
               {"mnuViewSmallIcon", false, 16},
               {"mnuViewReport", true, 16}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.item);
    menuItem(form, c.item)->trigger();
    EXPECT_TRUE(menuItem(form, c.item)->isChecked());
    for (QTreeWidget* list : {form.lvUsers, form.lvProjects}) {
      EXPECT_EQ(list->isHeaderHidden(), !c.columns);
      EXPECT_EQ(list->iconSize(), QSize(c.iconSize, c.iconSize));
    }
    // The name in column 0 stays visible in every style; columns 1 and 2 show in the report style
    // alone, which comes last and so also proves that hidden columns return.
    EXPECT_EQ(form.lvUsers->isColumnHidden(1), !c.columns);
    EXPECT_EQ(form.lvUsers->isColumnHidden(2), !c.columns);
  }
}

TEST_F(UserManagerTest, TheHelpMenuOpensTheHelpFileAndTheManagersPage) {
  TFormUserMgr& form = open();
  const std::pair<const char*, QString> cases[] = {
      {"mnuHelpUserManager", HelpFileAddress("Help_topics/About_the_User_Manager.htm")},
      {"mnuHelpTopic", HelpFileAddress()}};
  for (const auto& [item, address] : cases) {
    menuItem(form, item)->trigger();
    ASSERT_TRUE(THelpWindow::Instance()) << item;
    EXPECT_EQ(THelpWindow::Instance()->Address(), address) << item;
  }
  // The help window belongs to no member of the fixture, so the test destroys it itself.
  delete THelpWindow::Instance();
}

TEST_F(UserManagerTest, APasswordShowsMaskedUntilTheAdministratorShowsIt) {
  addUser("ed", TAuthority::Editor);
  ASSERT_TRUE(users().SetUser(1, "Password", "Secret7"));
  users().LoadUsers();
  TFormUserMgr& form = open();
  selectRow(*form.lvUsers, "ed");
  TFormObjectInspector& inspector = *form.ObjectInspector;
  inspector.setRow(InspectorRow(inspector, "Password"));
  // The mask has eight characters for the seven of "Secret7", so it does not give away the
  // password's length.
  EXPECT_EQ(InspectorCellText(inspector, "Password"), "********");
  QLineEdit* box = InspectorOpenBox(inspector);
  ASSERT_TRUE(box);
  EXPECT_EQ(box->echoMode(), QLineEdit::Password);
  ASSERT_TRUE(inspector.ButtonInvoke->isVisible());
  QTest::mouseClick(inspector.ButtonInvoke, Qt::LeftButton);
  EXPECT_EQ(InspectorCellText(inspector, "Password"), "Secret7");
  EXPECT_EQ(box->echoMode(), QLineEdit::Normal);
  // Another user's row shows masked again.
  selectRow(*form.lvUsers, "admin");
  inspector.setRow(InspectorRow(inspector, "Password"));
  EXPECT_EQ(InspectorCellText(inspector, "Password"), "********");
}

TEST_F(UserManagerTest, ManagementUserOpensTheManagerFromTheMainWindow) {
  addUser("ed", TAuthority::Editor);
  shell.show();
  QAction* item = shell.window().Item("mnuUsers");
  ASSERT_TRUE(item->isEnabled());
  QStringList listed;
  ModalScript script({[&listed](QDialog* dialog) {
    // Read before the visitor is added, hence two names here and three users at the end. The
    // values are copied out because the dialog is finished when trigger() returns.
    listed = rows(*dialog->findChild<QTreeWidget*>("lvUsers"));
    const QString shot = QDir::temp().filePath("quenby-user-manager.png");
    EXPECT_TRUE(dialog->grab().save(shot));
    std::cout << "user manager screenshot: " << shot.toStdString() << std::endl;
    // Added from the type icons by a double-click.
    auto* types = dialog->findChild<QListWidget*>("lvUserType");
    const QRect visitor = types->visualItemRect(types->item(4));
    QTest::mouseClick(types->viewport(), Qt::LeftButton, {}, visitor.center());
    QTest::mouseDClick(types->viewport(), Qt::LeftButton, {}, visitor.center());
    click(dialog, "BitBtnClose");
  }, givePassword()});
  item->trigger();
  EXPECT_EQ(script.shown(), QStringList({"FormUserMgr", "FormNewUserPassword"}));
  EXPECT_EQ(listed, QStringList({"admin", "ed"}));
  ASSERT_EQ(users().NumUsers(), 3);
  EXPECT_EQ(users().GetUser(2, "User_Type"), "Visitor");
}

// Add User offers the least-privileged type first: Enter in its window, straight away, adds a
// Visitor, never an Administrator; through Management > User... of the main window.
TEST_F(UserManagerTest, EnterInTheAddUserWindowAddsAVisitor) {
  shell.show();
  QString offered;
  // The answers nest: Add User opens the type window and then the password window, answered by the
  // second and third entries, before the click returns and Close is pressed.
  ModalScript script({[](QDialog* dialog) {
                        click(dialog, "BitBtnAddUser");
                        click(dialog, "BitBtnClose");
                      },
                      [&offered](QDialog* dialog) {
                        auto* types = dialog->findChild<QListWidget*>("lvUserType");
                        offered = types->currentItem()->text();
                        QTest::keyClick(types, Qt::Key_Return);
                      },
                      givePassword()});
  shell.window().Item("mnuUsers")->trigger();
  EXPECT_TRUE(script.finished());
  EXPECT_EQ(offered, "Visitor");
  ASSERT_EQ(users().NumUsers(), 2);
  EXPECT_EQ(users().GetUser(1, "User_Type"), "Visitor");
}

// Enter in the manager adds nobody, and a user is deleted only once the question is answered
// Yes; both through Management > User... of the main window.
TEST_F(UserManagerTest, EnterAddsNobodyAndDeletingAsksFirst) {
  addUser("ed", TAuthority::Editor);
  shell.show();
  // Stays -1 if the script never runs, which cannot be mistaken for a real count.
  int usersAfterEnter = -1;
  ModalScript script({[&](QDialog* dialog) {
    auto* list = dialog->findChild<QTreeWidget*>("lvUsers");
    selectRow(*list, "ed");
    for (QWidget* target : {static_cast<QWidget*>(list), static_cast<QWidget*>(dialog)})
      for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) QTest::keyClick(target, key);
    usersAfterEnter = users().NumUsers();

    // No keeps the user; Yes deletes it.
    for (const Prompt::Button answer : {Prompt::No, Prompt::Yes}) {
      shell.messages.answer = answer;
      selectRow(*list, "ed");
      click(dialog, "BitBtnDeleteUser");
    }
    click(dialog, "BitBtnClose");
  }});
  shell.window().Item("mnuUsers")->trigger();
  EXPECT_EQ(script.shown(), QStringList{"FormUserMgr"});
  // A type or password window opened by one of the Enter keys would have no answer in the script
  // and be counted here.
  EXPECT_EQ(script.unexpected(), 0);
  EXPECT_EQ(usersAfterEnter, 2);
  const QString question = R"(Are you sure to delete user "ed"?)";
  EXPECT_EQ(shell.messages.shown, QStringList({question, question}));
  EXPECT_EQ(shell.messages.kinds.front(), Prompt::Kind::Confirmation);
  ASSERT_EQ(users().NumUsers(), 1);
  EXPECT_EQ(userName(0), "admin");
}

TEST_F(UserManagerTest, HelpFromTheManagerOpensAboveItAndWholeOnTheScreen) {
  shell.show();
  // Help opened from the main window earlier and dragged partly off the screen.
  OpenHelpFile();
  ASSERT_TRUE(THelpWindow::Instance());
  const QRect screen = shell.window().screen()->availableGeometry();
  // Leaves just a corner visible: on an available area 1920 wide starting at 0, right() is 1919,
  // so the window starts at 1819 and 101 columns remain on the screen.
  THelpWindow::Instance()->move(screen.right() - 100, screen.bottom() - 100);
  QString helpParent;
  QRect helpFrame;
  ModalScript script({[&](QDialog* dialog) {
    menuItem(*dialog, "mnuHelpUserManager")->trigger();
    if (THelpWindow* help = THelpWindow::Instance()) {
      if (help->parentWidget() == dialog) helpParent = dialog->objectName();
      helpFrame = help->frameGeometry();
      EXPECT_TRUE(help->isVisible());
      EXPECT_TRUE(help->isWindow());
    }
    click(dialog, "BitBtnClose");
  }});
  shell.window().Item("mnuUsers")->trigger();
  ASSERT_EQ(script.shown(), QStringList{"FormUserMgr"});
  // A window of the manager's, so that it stays above it.
  EXPECT_EQ(helpParent, "FormUserMgr");
  // If no help window was found, helpFrame is still a null rectangle, which contains() rejects, so
  // this fails then too.
  EXPECT_TRUE(screen.contains(helpFrame)) << helpFrame.x() << "," << helpFrame.y() << " "
                                          << helpFrame.width() << "x" << helpFrame.height();
  delete THelpWindow::Instance();
}

TEST(FirstAdministratorHelp, TheAddAdministratorWindowShowsItsHelpPage) {
  for (bool installed : {true, false}) {
    SCOPED_TRACE(installed);
    // A new home for each pass: the page written in the first pass must not be found in the
    // second, and both start with no user known.
    TempHome home;
    PromptRecorder messages;
    if (installed) {
      const QString page =
          HelpPageFile("its:" + VexoFiles().EmbbedTopic() + QStringLiteral("NewUser.HTM"));
      ASSERT_FALSE(page.isEmpty());
      ASSERT_TRUE(QDir().mkpath(QFileInfo(page).path()));
      QFile file(page);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write("<html><body>Choose the first administrator.</body></html>");
    }
    QString shown;
    // Set up before the main window is constructed, because its constructor already asks for the
    // first administrator.
    ModalScript script({[&shown](QDialog* window) {
      shown = window->findChild<QTextBrowser*>("wbHelp")->toPlainText();
      typeInto(window, "edUserName", "Chief");
      typeInto(window, "edPassword", "s3cret");
      click(window, "btnOK");
    }});
    TFormZorvik form(TChannel::Vexo_Mavro);
    ASSERT_TRUE(form.LoggedOn());
    // A page already in the data folder is kept; without one, the program's own page shows.
    if (installed)
      EXPECT_TRUE(shown.contains("Choose the first administrator.")) << shown.toStdString();
    else
      EXPECT_TRUE(shown.contains("No user is known yet")) << shown.toStdString();
  }
}

}  // namespace
