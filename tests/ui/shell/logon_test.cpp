// The logon at start-up, with the real windows: the first administrator, the three tries,
// and the forced change of password.
#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QDir>
#include <QDockWidget>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QSet>
#include <QStatusBar>
#include <QTabWidget>
#include <iostream>

#include "common/temphome.h"
#include "documents/activity/activities.h"
#include "ui/editors/objectinspectorform.h"
#include "comm/session/vexosessionmanager.h"
#include "foundation/settings/datafolder.h"
#include "foundation/settings/reginiobj.h"
#include "model/properties/savedocument.h"
#include "model/properties/users/users.h"
#include "shellfixture.h"
#include "ui/shell/frontpages/dialerpagecontrol.h"
#include "ui/shell/logonpicture.h"
#include "ui/shell/vexologonform.h"
#include "ui/shell/zorvikform.h"

namespace {

QString newestActivity(int index = 0) {
  const auto log = activitydoc::LoadActivities(VexoFiles().ActivityFileName());
  return log.Get_Activity(index).Get_UserName() + u':' + log.Get_Activity(index).Get_Action();
}

class LogonTest : public ::testing::Test {
 protected:
  TempHome home;
  PromptRecorder messages;
};

TEST_F(LogonTest, TheFirstAdministratorNeedsANameAndAPasswordAndIsLoggedOnWithoutALogon) {
  ModalScript script({[](QDialog* window) {
    EXPECT_EQ(window->windowTitle(), "Add Administrator");
    typeInto(window, "edUserName", "");
    typeInto(window, "edPassword", "");
    click(window, "btnOK");
    // Both missing texts are named for one press, and the window stays.
    EXPECT_TRUE(window->isVisible());
    typeInto(window, "edUserName", "Chief");
    click(window, "btnOK");
    EXPECT_TRUE(window->isVisible());
    typeInto(window, "edFirstName", "Ada");
    typeInto(window, "edPassword", "s3cret");
    click(window, "btnOK");
  }});
  TFormZorvik form(TChannel::Harnel);

  EXPECT_EQ(messages.shown, QStringList({"Please enter user name", "Please enter password",
                                         "Please enter password"}));
  EXPECT_EQ(script.shown(), QStringList{"FormNewUser"});  // no logon window
  EXPECT_EQ(script.unexpected(), 0);
  ASSERT_TRUE(form.LoggedOn());
  EXPECT_TRUE(form.NewUser());
  EXPECT_FALSE(form.TerminateRequested());
  TPropUser* user = form.Users()->CurrentUser();
  EXPECT_EQ(user->User_Name(), "Chief");
  EXPECT_EQ(user->First_Name(), "Ada");
  EXPECT_EQ(user->User_Type(), TAuthority::Administrator);
  EXPECT_NE(form.Status(), nullptr);
  EXPECT_EQ(newestActivity(), "Chief:User Logon");
  EXPECT_EQ(newestActivity(1), ":Application Started");
  EXPECT_TRUE(form.Item("mnuManagement")->isVisible());
}

TEST_F(LogonTest, CancellingTheFirstAdministratorEndsTheProgram) {
  ModalScript script({[](QDialog* window) { click(window, "btnCancel"); }});
  TFormZorvik form(TChannel::Vexo_Mavro);
  EXPECT_TRUE(form.TerminateRequested());
  EXPECT_FALSE(form.LoggedOn());
  EXPECT_EQ(form.Users()->NumUsers(), 0);
}

// The logon window of every channel runs the same three tries.
struct TriesCase {
  const char* what;
  std::vector<std::pair<QString, QString>> tries;  // empty name: Cancel
  bool loggedOn;
  int windowsShown;
  QStringList messages;
};

TEST_F(LogonTest, ThreeTriesAtMostAndCancelEndsAtOnce) {
  const TriesCase cases[] = {
      {"three wrong passwords", {{"admin", "a"}, {"admin", "b"}, {"admin", "c"}}, false, 3,
       {"Invalid Password", "Invalid Password", "Invalid Password"}},
      {"cancel on the second try", {{"nobody", "x"}, {"", ""}}, false, 2,
       {"Invalid User Name!"}},
      {"another letter case on the third try",
       {{"admin", "a"}, {"admin", "b"}, {"ADMIN", "PaSS"}}, true, 3,
       {"Invalid Password", "Invalid Password"}},
  };
  for (const TriesCase& c : cases) {
    SCOPED_TRACE(c.what);
    TempHome caseHome;
    seedUsers({{"admin", "pass"}});
    PromptRecorder caseMessages;
    std::deque<ModalScript::Answer> answers;
    for (const auto& [name, password] : c.tries)
      answers.push_back(name.isEmpty()
                            ? ModalScript::Answer([](QDialog* w) { click(w, "BitBtnCancel"); })
                            : logOnAs(name, password));
    {
      ModalScript script(answers);
      TFormZorvik form(TChannel::Mavro);
      EXPECT_EQ(form.LoggedOn(), c.loggedOn);
      EXPECT_EQ(form.TerminateRequested(), !c.loggedOn);
      // The conventional status model exists only after a logon.
      EXPECT_EQ(form.Status() != nullptr, c.loggedOn);
      EXPECT_EQ(script.shown().size(), c.windowsShown);
      EXPECT_EQ(script.unexpected(), 0);
      EXPECT_EQ(caseMessages.shown, c.messages);
      // The name is remembered as typed, and only when it logged on.
      EXPECT_EQ(RegIniObj().LastUser(), c.loggedOn ? "ADMIN" : "");
    }
    // The exit names the user logged on, and nobody when nobody was.
    EXPECT_EQ(newestActivity(), c.loggedOn ? "admin:Exiting Application" : ":Exiting Application");
  }
}

TEST_F(LogonTest, TheLogonWindowOffersTheLastUserAndEmptiesThePassword) {
  seedUsers({{"admin", "pass"}, {"clerk", "pw", TAuthority::Editor}});
  RegIniObj().SetLastUser("Gone");  // no longer a user: still offered
  QString offered;
  QString password;
  ModalScript script({[&](QDialog* window) {
                        offered = window->findChild<QLineEdit*>("meUserID")->text();
                        logOnAs("clerk", "wrong")(window);
                      },
                      [&](QDialog* window) {
                        password = window->findChild<QLineEdit*>("mePassword")->text();
                        logOnAs("Clerk", "PW")(window);
                      }});
  TFormZorvik form(TChannel::Tarn);
  EXPECT_EQ(offered, "Gone");
  EXPECT_EQ(password, "");
  ASSERT_TRUE(form.LoggedOn());
  EXPECT_EQ(RegIniObj().LastUser(), "Clerk");
  EXPECT_EQ(form.Users()->CurrentUser()->User_Type(), TAuthority::Editor);
}

TEST_F(LogonTest, AForcedPasswordChangeNeedsATextAndCancelKeepsTheDemand) {
  seedUsers({{"admin", "old", TAuthority::Administrator, TNoYes::Yes}});
  {
    ModalScript script({logOnAs("admin", "old"), [](QDialog* window) {
                          EXPECT_EQ(window->windowTitle(), "Change Password");
                          click(window, "btnOK");
                          EXPECT_TRUE(window->isVisible());
                          // The title bar's close is refused too.
                          window->close();
                          EXPECT_TRUE(window->isVisible());
                          click(window, "btnCancel");
                        }});
    TFormZorvik form(TChannel::Harnel);
    EXPECT_EQ(messages.shown, QStringList{"Please enter new password"});
    EXPECT_TRUE(form.TerminateRequested());
    EXPECT_FALSE(form.LoggedOn());
    EXPECT_EQ(form.Users()->GetUser(0, "Change_Password"), "Yes");
    EXPECT_EQ(form.Users()->GetUser(0, "Password"), "old");
  }
  ModalScript script({logOnAs("admin", "old"), [](QDialog* window) {
                        typeInto(window, "edNewPassword", "new");
                        click(window, "btnOK");
                      }});
  TFormZorvik form(TChannel::Harnel);
  ASSERT_TRUE(form.LoggedOn());
  // Stored at once, in the file.
  TUsers stored;
  stored.OpenUser(VexoFiles().UserFileName());
  EXPECT_EQ(stored.GetUser(0, "Change_Password"), "No");
  EXPECT_EQ(stored.GetUser(0, "Password"), "new");
}

}  // namespace

namespace {

// The addressable editions log on through their own window, which remembers the name as
// typed after a success and nothing after a failure.
TEST_F(LogonTest, TheAddressableWindowLogsOnAndRemembersTheNameAsTyped) {
  seedUsers({{"admin", "pass"}});
  TUsers users;
  users.OpenUser(VexoFiles().UserFileName());
  users.LoadUsers();
  {
    TFormVexoLogon window(users);
    window.setChannel(TChannel::Vexo_Yorl);
    window.show();
    typeInto(&window, "meUserID", "Admin");
    typeInto(&window, "mePassword", "wrong");
    click(&window, "BitBtnOk");
    EXPECT_FALSE(window.ValidLogon());
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_EQ(messages.shown, QStringList{"Invalid Password"});
    EXPECT_EQ(RegIniObj().LastUser(), "");

    typeInto(&window, "mePassword", "PASS");
    click(&window, "BitBtnOk");
    EXPECT_TRUE(window.ValidLogon());
    EXPECT_EQ(RegIniObj().LastUser(), "Admin");
  }
  TFormVexoLogon next(users);
  EXPECT_EQ(next.meUserID()->text(), "Admin");

  // The main window of an addressable edition shows this window.
  ModalScript script({logOnAs("admin", "pass")});
  TFormZorvik form(TChannel::Vexo_Mavro);
  EXPECT_TRUE(form.LoggedOn());
  EXPECT_EQ(script.shown(), QStringList{"FormVexoLogon"});
}

// The addressable logon window on the main window's start: its picture fills the window (no
// blank half), the edition named on it, and after a refused password it opens where it was.
TEST_F(LogonTest, TheAddressableWindowIsFilledAndStaysInPlaceAfterARefusal) {
  seedUsers({{"admin", "pass"}});
  std::vector<QPoint> places;
  QImage seen;
  QSize pictureSize;
  const auto answer = [&](const QString& password) {
    return [&, password](QDialog* window) {
      places.push_back(window->pos());
      if (seen.isNull()) {
        seen = window->grab().toImage();
        pictureSize = window->findChild<QLabel*>("fcImageForm")->pixmap().size();
      }
      typeInto(window, "meUserID", "admin");
      typeInto(window, "mePassword", password);
      click(window, "BitBtnOk");
    };
  };
  ModalScript script({answer("wrong"), answer("pass")});
  TFormZorvik form(TChannel::Vexo_Tarn);
  ASSERT_TRUE(form.LoggedOn());
  EXPECT_EQ(script.shown(), QStringList({"FormVexoLogon", "FormVexoLogon"}));
  ASSERT_EQ(places.size(), size_t(2));
  EXPECT_EQ(places[1], places[0]);
  EXPECT_NE(places[0], QPoint(0, 0));
  EXPECT_EQ(pictureSize, QSize(498, 414));

  // Every band of the upper half holds more than one colour: nothing of it is left blank.
  ASSERT_EQ(seen.size(), QSize(498, 414));
  for (int top = 0; top < 207; top += 46) {
    SCOPED_TRACE(top);
    QSet<QRgb> colours;
    for (int y = top; y < top + 46; ++y)
      for (int x = 0; x < seen.width(); x += 3) colours.insert(seen.pixel(x, y));
    EXPECT_GT(colours.size(), 1);
  }
  const QString picture = QDir::temp().filePath("quenby-logon.png");
  ASSERT_TRUE(seen.save(picture));
  std::cout << "Logon window picture: " << picture.toStdString() << std::endl;
}

// The edition's picture gives the window its shape: black is cut out. Without a picture the
// window stays whole.
TEST_F(LogonTest, TheAddressableWindowTakesTheShapeOfItsPicture) {
  TUsers users;
  TFormVexoLogon window(users);
  window.setChannel(TChannel::Vexo_Tarn);
  EXPECT_TRUE(window.mask().isEmpty());

  QImage picture(498, 414, QImage::Format_RGB32);
  picture.fill(Qt::white);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) picture.setPixel(x, y, qRgb(0, 0, 0));
  ASSERT_TRUE(picture.save(QDir(QuenbyDataFolder()).filePath("Tarn_LOGON.bmp")));
  window.setChannel(TChannel::Vexo_Tarn);
  EXPECT_FALSE(window.mask().contains(QPoint(5, 5)));
  EXPECT_TRUE(window.mask().contains(QPoint(100, 100)));
  // Another edition's picture is not this one.
  EXPECT_EQ(TFormVexoLogon::BitmapFileName(TChannel::Vexo_Mavro), "Pelm_LOGON.bmp");
  EXPECT_EQ(TFormVexoLogon::BitmapFileName(TChannel::Harnel), "");
}

// The start draws the logon picture ahead, on a thread: the window shows it only when it was
// drawn for the window's own edition and colours, and shows the same pixels as a picture it
// draws itself.
TEST_F(LogonTest, TheAddressableWindowShowsThePictureDrawnAheadOnlyForItsOwnLook) {
  TUsers users;
  const auto shown = [&users] {
    TFormVexoLogon window(users);
    window.setChannel(TChannel::Vexo_Tarn);
    return window.findChild<QLabel*>("fcImageForm")->pixmap().toImage();
  };
  const QPalette start = QApplication::palette();
  QPalette later = start;
  later.setColor(QPalette::Window, Qt::darkCyan);
  struct Case {
    const char* name;
    TChannel ahead;
    bool paletteChanged;
    bool used;
  } cases[] = {{"same edition and look", TChannel::Vexo_Tarn, false, true},
               {"another edition", TChannel::Vexo_Mavro, false, false},
               {"colours changed after the start", TChannel::Vexo_Tarn, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TLogonPictureAhead ahead(c.ahead);
    if (c.paletteChanged) QApplication::setPalette(later);
    const QImage picture = shown();
    // Drawn ahead, the picture is taken once; a window drawing its own follows.
    const QImage own = shown();
    const bool leftOver = !TLogonPictureAhead::Take(TLogonLook::Of(c.ahead, start)).isNull();
    QApplication::setPalette(start);
    ASSERT_FALSE(picture.isNull());
    EXPECT_TRUE(picture == own) << "the window shows another picture than its own";
    EXPECT_EQ(leftOver, !c.used);
  }
}

}  // namespace

namespace {

// A users file damaged on disk opens no door: an administrator whose type cannot be read
// logs on as a Visitor, and a file that cannot be read stops the start, named and untouched.
TEST_F(LogonTest, ADamagedUsersFileGivesNoAdministrator) {
  seedUsers({{"admin", "pass"}});
  {
    const usersdoc::TXMLUsersType document = usersdoc::LoadUsers(VexoFiles().UserFileName());
    document.Get_User(0).Set_Authority(QStringLiteral("damaged"));
    ASSERT_TRUE(SaveBoundDocument(document));
  }
  {
    ModalScript script({logOnAs("admin", "pass")});
    TFormZorvik form(TChannel::Vexo_Mavro);
    ASSERT_TRUE(form.LoggedOn());
    EXPECT_EQ(form.Users()->CurrentUser()->User_Type(), TAuthority::Visitor);
    EXPECT_FALSE(form.Item("mnuManagement")->isVisible());
    EXPECT_FALSE(form.Item("mnuReportSystem")->isEnabled());
  }

  QFile file(VexoFiles().UserFileName());
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write("<Users NextID=\"1\"><User id=\"1\"");
  file.close();
  ModalScript script({logOnAs("admin", "pass")});
  TFormZorvik form(TChannel::Vexo_Mavro);
  EXPECT_FALSE(form.LoggedOn());
  EXPECT_TRUE(form.TerminateRequested());
  EXPECT_EQ(script.shown(), QStringList());  // neither a logon nor a first administrator
  ASSERT_EQ(messages.shown.size(), 1);
  EXPECT_TRUE(messages.shown[0].contains(VexoFiles().UserFileName())) << qPrintable(messages.shown[0]);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), "<Users NextID=\"1\"><User id=\"1\"");
}

// What the window shows once logged on: every menu item and its state, the inspector's dock,
// the windows of the program, and each shown control with its place.
QStringList shownWindow(TFormZorvik& form) {
  QStringList shown;
  for (const QAction* item : form.findChildren<QAction*>())
    if (!item->objectName().isEmpty())
      shown << QStringLiteral("item %1 \"%2\" %3%4")
                   .arg(item->objectName(), item->text())
                   .arg(item->isVisible() ? "shown" : "hidden")
                   .arg(item->isEnabled() ? " enabled" : "");
  for (const QDockWidget* dock : form.findChildren<QDockWidget*>())
    shown << QStringLiteral("dock %1 area %2 features %3 width>=%4 holds %5")
                 .arg(dock->objectName())
                 .arg(int(form.dockWidgetArea(const_cast<QDockWidget*>(dock))))
                 .arg(int(dock->features()))
                 .arg(dock->minimumWidth())
                 .arg(dock->widget() ? dock->widget()->objectName() : QString());
  for (const QWidget* window : QApplication::topLevelWidgets())
    if (!window->objectName().isEmpty())
      shown << QStringLiteral("window %1%2").arg(window->objectName(),
                                                 window->isVisible() ? " shown" : "");
  for (const QWidget* control : form.findChildren<QWidget*>())
    if (control->isVisible() && !control->objectName().isEmpty())
      shown << QStringLiteral("control %1 %2,%3 %4x%5")
                   .arg(control->objectName())
                   .arg(control->x())
                   .arg(control->y())
                   .arg(control->width())
                   .arg(control->height());
  shown.sort();
  return shown;
}

// The window's menus, client area and status bar, the object inspector, the Communication
// Status window, the session manager and the diagnostics are made while the logon window shows,
// one at a time on its event loop after its first frame, or at once when the technician logs on
// sooner: the window after the logon is the same either way, every menu item with its caption
// by channel, and its commands work at once.
TEST_F(LogonTest, TheRestOfTheStartIsMadeWhileTheLogonWindowShows) {
  seedUsers({{"admin", "pass"}});
  QStringList windows[2];
  for (const bool waitForTheRest : {true, false}) {
    SCOPED_TRACE(waitForTheRest ? "logged on after the rest was made" : "logged on at once");
    const auto mainWindow = [] {
      for (QWidget* each : QApplication::topLevelWidgets())
        if (each->objectName() == "FormZorvik") return static_cast<TFormZorvik*>(each);
      return static_cast<TFormZorvik*>(nullptr);
    };
    bool madeBeforeTheLogonShowed = true;
    ModalScript script({[&](QDialog* window) {
      TFormZorvik* form = mainWindow();
      ASSERT_TRUE(form);
      madeBeforeTheLogonShowed = form->ObjectInspector() || form->SessionManager() ||
                                 form->DiagnosticDispatcher() || form->Item("mnuExit") ||
                                 form->centralWidget() || form->findChild<QStatusBar*>();
      if (waitForTheRest) {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        QTRY_VERIFY_WITH_TIMEOUT(form->FrontPagesBuilt(TFormZorvik::TPanelFamily::Vexo), 10000);
        EXPECT_TRUE(form->ObjectInspector() && form->SessionManager() &&
                    form->DiagnosticDispatcher());
        EXPECT_TRUE(window->isVisible());
      }
      logOnAs("admin", "pass")(window);
    }});
    TFormZorvik form(TChannel::Vexo_Tarn);
    ASSERT_TRUE(form.LoggedOn());
    EXPECT_FALSE(madeBeforeTheLogonShowed);
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join('\n').toStdString();
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    windows[waitForTheRest ? 0 : 1] = shownWindow(form);
    // The pieces made late work as before: the inspector is docked and its help pane's links
    // select nodes; the session reports into the Communication Status window.
    ASSERT_TRUE(form.ObjectInspector());
    EXPECT_TRUE(form.ObjectInspector()->isVisibleTo(&form));
    ASSERT_TRUE(form.SessionManager());
    EXPECT_TRUE(form.SessionManager()->Services().statusWindow);
    EXPECT_TRUE(form.SessionManager()->Services().diagnostics);
    // The channel's captions and hidden items; a command of the menus runs.
    EXPECT_EQ(form.Item("mnuAddVexoSmall")->text(), "Tarn64");
    EXPECT_EQ(form.Item("PopUpChangePanelToBrell1000")->text(), "Migrate to Tarn1000");
    EXPECT_FALSE(form.Item("mnuReportREL")->isVisible());
    form.Item("mnuExit")->trigger();
    EXPECT_FALSE(form.isVisible());
  }
  EXPECT_GT(windows[0].size(), 100);
  EXPECT_EQ(windows[0], windows[1]);
}

// The logon window does not wait for the panel pages of the channel: they are made once it
// has painted, while the technician types, and the window after the logon is the same as when
// they were made before it: the page beside the project pane and under the floating pictures,
// its pictures, the channel's own model tab, the logon's owner-drawn dialer tabs. The shipped
// help set is in the data folder when the window shows.
TEST_F(LogonTest, TheChannelsPagesAreMadeWhileTheLogonWindowShows) {
  const struct {
    TChannel channel;
    TFormZorvik::TPanelFamily family;
    const char* page;     // a page of the channel's family
    const char* picture;  // a picture the page gets when it is made
  } cases[] = {{TChannel::Vexo_Tarn, TFormZorvik::TPanelFamily::Vexo, "pcVexo", "imgTarnPanel"},
               {TChannel::Mavro, TFormZorvik::TPanelFamily::Conventional, "pcBrell302",
                "imgBrell302Account1"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.page);
    TempHome caseHome;
    seedUsers({{"admin", "pass"}});
    const auto mainWindow = [] {
      for (QWidget* each : QApplication::topLevelWidgets())
        if (each->objectName() == "FormZorvik") return static_cast<TFormZorvik*>(each);
      return static_cast<TFormZorvik*>(nullptr);
    };
    bool madeBeforeTheLogonShowed = true, madeWhileItShowed = false;
    ModalScript script({[&](QDialog* window) {
      TFormZorvik* form = mainWindow();
      ASSERT_TRUE(form);
      madeBeforeTheLogonShowed = form->findChild<QTabWidget*>(c.page) != nullptr;
      ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
      // Made on the window's own event loop, once its first frame is painted.
      QTRY_VERIFY_WITH_TIMEOUT(form->FrontPagesBuilt(c.family), 10000);
      madeWhileItShowed = window->isVisible() && !form->LoggedOn();
      logOnAs("admin", "pass")(window);
    }});
    TFormZorvik form(c.channel);
    ASSERT_TRUE(form.LoggedOn());
    EXPECT_FALSE(madeBeforeTheLogonShowed);
    EXPECT_TRUE(madeWhileItShowed);
    EXPECT_TRUE(QFileInfo::exists(caseHome.file("EN_US_Vexo_CU/index.HTM")));

    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    auto* page = form.findChild<QTabWidget*>(c.page);
    ASSERT_TRUE(page);
    auto* client = form.findChild<QWidget*>("pnlClient");
    ASSERT_EQ(page->parentWidget(), client);
    // Beside the project pane, before the room that fills the client area.
    const auto* layout = static_cast<QBoxLayout*>(client->layout());
    EXPECT_EQ(layout->itemAt(0)->widget(), form.findChild<QWidget*>("pnlProject"));
    EXPECT_EQ(layout->indexOf(page), 1);
    EXPECT_EQ(layout->stretch(1), 1);
    EXPECT_TRUE(layout->itemAt(layout->count() - 1)->spacerItem());
    // Under the modem picture that floats over the client area.
    const QObjectList stack = client->children();
    EXPECT_LT(stack.indexOf(page), stack.indexOf(form.findChild<QWidget*>("imgModem")));
    auto* picture = form.findChild<QLabel*>(c.picture);
    ASSERT_TRUE(picture);
    EXPECT_FALSE(picture->pixmap().isNull());
    if (c.channel == TChannel::Vexo_Tarn) {
      // The channel's own model tab only.
      for (const char* tab : {"tsTarnPanel", "tsMavroPanel", "tsYorlPanel", "tsFennicPanel"})
        EXPECT_EQ(page->isTabVisible(page->indexOf(page->findChild<QWidget*>(tab))),
                  QLatin1String(tab) == QLatin1String("tsTarnPanel"))
            << tab;
    } else {
      EXPECT_TRUE(form.findChild<TDialerPageControl*>("pcBrell302Dialer")->OwnerDraw());
    }
  }
}

}  // namespace
