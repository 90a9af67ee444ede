#include "model/properties/users/users.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <functional>

#include "common/logcapture.h"
#include "common/temphome.h"
#include "foundation/cipher/stringcipher.h"
#include "foundation/files/savefile.h"
#include "foundation/quenbyerror.h"
#include "model/properties/savedocument.h"

namespace {

// A users file in a private data folder, opened through a fresh list each time it is asked.
class UsersTest : public ::testing::Test {
 protected:
  QString file() const { return home.file("Users.XML"); }

  // Opens the file (or a new list) and builds the views.
  std::unique_ptr<TUsers> open() const {
    auto users = std::make_unique<TUsers>();
    EXPECT_TRUE(users->OpenUser(file()));
    users->LoadUsers();
    return users;
  }

  // Adds a user and fills name and password through its view, as the user manager does.
  static void addUser(TUsers& users, TAuthority authority, const QString& name,
                      const QString& password) {
    users.AddUser(authority);
    TPropUser* view = users.GetPropUser(users.NumUsers() - 1);
    ASSERT_NE(view, nullptr);
    view->setUser_Name(name);
    view->setPassword(password);
  }

  // Every attribute value stored in the file, "name=value".
  QStringList storedAttributes() const {
    QFile stored(file());
    EXPECT_TRUE(stored.open(QIODevice::ReadOnly));
    const QString text = QString::fromLatin1(stored.readAll());
    QStringList found;
    static const QRegularExpression attribute(QStringLiteral("(\\w+)=\"([^\"]*)\""));
    for (auto it = attribute.globalMatch(text); it.hasNext();) {
      const auto match = it.next();
      found << match.captured(1) + u'=' + match.captured(2);
    }
    return found;
  }

  // Writes `content` as the users file and opens it with `users`: the refusal's text, or ""
  // when it opened.
  QString refusalOf(TUsers& users, const QByteArray& content) const {
    QFile damaged(file());
    EXPECT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
    damaged.write(content);
    damaged.close();
    try {
      users.OpenUser(file());
    } catch (const QuenbyError& error) {
      return error.text();
    }
    return {};
  }

  TempHome home;
};

}  // namespace

TEST_F(UsersTest, FirstUserAddedGetsNumberOneAndEveryStoredTextIsEnciphered) {
  {
    auto users = open();
    users->AddUser(TAuthority::Editor);
    ASSERT_EQ(users->NumUsers(), 1);
    EXPECT_TRUE(users->Error().isEmpty());
    TPropUser* view = users->GetPropUser(0);
    ASSERT_NE(view, nullptr);
    view->setLast_Name("Lovelace");
    view->setPassword("Secret7");
    view->setE_Mail("ada@example.org");
  }
  // What reached the file, read by a new list.
  auto users = open();
  TPropUser* view = users->GetPropUser(0);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->User_ID(), 1);
  EXPECT_EQ(view->User_Name(), "User 1");
  EXPECT_EQ(view->Change_Password(), TNoYes::No);
  EXPECT_EQ(view->User_Type(), TAuthority::Editor);
  EXPECT_EQ(view->Last_Name(), "Lovelace");
  EXPECT_EQ(users->GetUser(0, "password"), "Secret7");

  const QStringList stored = storedAttributes();
  EXPECT_TRUE(stored.contains("NextID=1")) << stored.join(' ').toStdString();
  EXPECT_TRUE(stored.contains("id=1")) << stored.join(' ').toStdString();
  const QStringList plain{"User 1", "No", "Editor", "Lovelace", "Secret7", "ada@example.org"};
  for (const QString& entry : stored) {
    const QString name = entry.section(u'=', 0, 0);
    const QString value = entry.section(u'=', 1);
    if (name == "version" || name == "encoding" || name == "id" || name == "NextID" ||
        value.isEmpty())
      continue;
    EXPECT_FALSE(plain.contains(value)) << entry.toStdString();
    EXPECT_TRUE(plain.contains(DecryptString(value))) << entry.toStdString() << " is no cipher text";
  }
}

TEST_F(UsersTest, NumbersAreNeverReusedAndTheUserIdIsStoredPlain) {
  auto users = open();
  users->AddUser(TAuthority::Administrator);
  users->AddUser(TAuthority::Visitor);
  ASSERT_TRUE(users->DeleteUser(0));
  users->AddUser(TAuthority::Owner);
  users->LoadUsers();
  ASSERT_EQ(users->NumUsers(), 2);
  EXPECT_EQ(users->GetUser(0, "User_ID"), "2");
  EXPECT_EQ(users->GetUser(1, "USER_ID"), "3");
  EXPECT_EQ(users->GetUser(1, "User_Name"), "User 3");
  EXPECT_EQ(users->NumAdministrator(), 0);

  EXPECT_TRUE(users->SetUser(1, "user_id", "42"));
  EXPECT_EQ(users->GetPropUser(1)->User_ID(), 42);
  EXPECT_FALSE(users->SetUser(2, "Phone", "1"));         // no such user
  EXPECT_FALSE(users->SetUser(0, "Authority", "Owner"));  // the attribute, not the property
  EXPECT_EQ(users->GetUser(0, "Nickname"), "");
}

TEST_F(UsersTest, AListWithoutUsersAnswersEmptyAndSavesAsAUsersFile) {
  auto users = open();
  EXPECT_EQ(users->NumUsers(), 0);
  EXPECT_EQ(users->GetUser(0, "User_Name"), "");
  EXPECT_EQ(users->GetPropUser(0), nullptr);
  EXPECT_FALSE(QFile::exists(file()));
  EXPECT_TRUE(users->SaveUser());
  EXPECT_TRUE(QFile::exists(file()));
  EXPECT_EQ(open()->NumUsers(), 0);
}

TEST_F(UsersTest, LogonIgnoresCaseAndNamesTheReason) {
  auto users = open();
  addUser(*users, TAuthority::Administrator, "Alice", "Tulip");
  addUser(*users, TAuthority::Editor, "Bob", "Daisy");
  addUser(*users, TAuthority::Visitor, "alice", "Rose");  // a later user of the same name
  users->LoadUsers();

  struct Case {
    const char* name;
    const char* password;
    bool accepted;
    const char* error;
    const char* loggedOn;  // the CurrentUser's name afterwards
  };
  const Case cases[] = {
      {"ALICE", "tULIP", true, "", "Alice"},
      {"alice", "Rose", false, "Invalid Password", "Alice"},
      {"Carol", "Tulip", false, "Invalid User Name!", "Alice"},
      {"", "", false, "Invalid User Name!", "Alice"},
      {"bob", "dAISY", true, "", "Bob"},
      {"Bob", "x", false, "Invalid Password", "Bob"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(QString("%1/%2").arg(c.name, c.password).toStdString());
    EXPECT_EQ(users->Logon(c.name, c.password), c.accepted);
    EXPECT_EQ(users->Error(), c.error);
    EXPECT_EQ(users->CurrentUser()->User_Name(), c.loggedOn);
  }
  // The view of the user logged on addresses Bob's record.
  TPropUser* current = users->CurrentUser();
  EXPECT_EQ(current->User_Type(), TAuthority::Editor);
  EXPECT_EQ(current->User_ID(), 2);
  EXPECT_EQ(current->Password(), "Daisy");
  current->setPhone("555-0100");
  EXPECT_EQ(open()->GetUser(1, "Phone"), "555-0100");
}

TEST_F(UsersTest, ProjectsAreAssignedOnceIgnoringCaseAndFollowRenameAndDelete) {
  auto users = open();
  users->AddUser(TAuthority::Editor);
  users->AddUser(TAuthority::Editor);
  ASSERT_TRUE(users->AddUserProj(0, "Harbour"));
  ASSERT_TRUE(users->AddUserProj(0, "Lab"));
  ASSERT_TRUE(users->AddUserProj(1, "LAB"));
  EXPECT_FALSE(users->AddUserProj(0, "lab"));
  EXPECT_EQ(users->Error(), "Duplicate project name");
  EXPECT_EQ(users->NumProjs(0), 2);

  EXPECT_FALSE(users->DeleteUserProj(0, 2));  // one past the end
  EXPECT_EQ(users->NumProjs(0), 2);

  EXPECT_TRUE(users->IsProjAssignedToUser(2, "lab"));
  EXPECT_FALSE(users->IsProjAssignedToUser(2, "Harbour"));
  EXPECT_FALSE(users->IsProjAssignedToUser(7, "Lab"));

  // Asking for another user's project loads that user's list.
  users->LoadUserProjs(0);
  ASSERT_NE(users->GetPropUserProj(1, 0), nullptr);
  EXPECT_EQ(users->GetPropUserProj(1, 0)->Project_Name(), "LAB");
  EXPECT_EQ(users->GetPropUserProj(0, 1)->Project_Name(), "Lab");
  EXPECT_EQ(users->GetPropUserProj(1, 1), nullptr);

  EXPECT_TRUE(users->RenameProject("lab", "Workshop"));
  EXPECT_FALSE(users->RenameProject("Nowhere", "X"));
  {
    auto reread = open();
    EXPECT_EQ(reread->GetUserProj(0, 1, "project_name"), "Workshop");
    EXPECT_EQ(reread->GetUserProj(1, 0, "Project_Name"), "Workshop");
    EXPECT_EQ(reread->GetUserProj(1, 0, "Name"), "");
  }

  // Deleting ignores case as renaming and assigning do.
  EXPECT_TRUE(users->DeleteProject("WORKSHOP"));
  EXPECT_FALSE(users->DeleteProject("Workshop"));
  auto reread = open();
  EXPECT_EQ(reread->NumProjs(0), 1);
  EXPECT_EQ(reread->GetUserProj(0, 0, "Project_Name"), "Harbour");
  EXPECT_EQ(reread->NumProjs(1), 0);
  EXPECT_TRUE(reread->DeleteAllUserProjs(0));
  EXPECT_EQ(open()->NumProjs(0), 0);
}

TEST_F(UsersTest, AFileThatCannotBeWrittenIsReported) {
  auto users = open();
  users->AddUser(TAuthority::Editor);
  ASSERT_TRUE(QFile::remove(file()));
  ASSERT_TRUE(QDir().mkdir(file()));  // a folder where the file was
  users->AddUser(TAuthority::Editor);
  EXPECT_EQ(users->Error(), "Cannot add user");
  EXPECT_FALSE(users->SetUser(0, "Phone", "1"));
  EXPECT_FALSE(users->SaveUser());
}

namespace {

// One user "Ada" (password "Tulip") whose stored attribute is replaced by `stored`, the text
// as it stands in the file.
class DamagedUserTest : public UsersTest {
 protected:
  void storeAda(TAuthority authority) {
    auto users = open();
    addUser(*users, authority, "Ada", "Tulip");
  }
  void replaceStored(void (usersdoc::TXMLUserType::*set)(const QString&) const,
                     const QString& stored) {
    const usersdoc::TXMLUsersType document = usersdoc::LoadUsers(file());
    (document.Get_User(0).*set)(stored);
    ASSERT_TRUE(SaveBoundDocument(document));
  }
};

}  // namespace

TEST_F(DamagedUserTest, AUserTypeThatCannotBeReadGrantsTheFewestRightsAndIsLogged) {
  struct Case {
    const char* what;
    QString stored;
    TAuthority reads;
    bool warned;
  };
  const Case cases[] = {
      {"not cipher text", "not*base64", TAuthority::Visitor, true},
      {"beyond Latin-1", QString::fromUtf8("\u4e00\u4e01"), TAuthority::Visitor, true},
      {"cut short", EncryptString("Administrator").left(7), TAuthority::Visitor, true},
      {"no user type", EncryptString("Superuser"), TAuthority::Visitor, true},
      {"empty", "", TAuthority::Visitor, true},
      {"a user type", EncryptString("Owner"), TAuthority::Owner, false},
      {"a user type in other letter case", EncryptString("editor"), TAuthority::Editor, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    storeAda(TAuthority::Administrator);
    replaceStored(&usersdoc::TXMLUserType::Set_Authority, c.stored);
    auto users = open();
    EXPECT_EQ(users->GetPropUser(0)->User_Type(), c.reads);
    EXPECT_EQ(users->NumAdministrator(), 0);
    LogCapture log;
    ASSERT_TRUE(users->Logon("ada", "TULIP"));
    EXPECT_EQ(users->CurrentUser()->User_Type(), c.reads);
    EXPECT_EQ(log.containing("\"Ada\"").size(), c.warned ? 1 : 0) << log.warnings.join('\n').toStdString();
    ASSERT_TRUE(QFile::remove(file()));
  }
}

TEST_F(DamagedUserTest, APasswordThatCannotBeReadOrWasEmptiedAcceptsNoEntry) {
  const QString damaged[] = {"not*base64", EncryptString("Tulip").left(5), ""};
  for (const QString& stored : damaged) {
    SCOPED_TRACE(stored.toStdString());
    storeAda(TAuthority::Administrator);
    replaceStored(&usersdoc::TXMLUserType::Set_Password, stored);
    auto users = open();
    LogCapture log;
    for (const char* entry : {"", "Tulip", "not*base64"}) {
      EXPECT_FALSE(users->Logon("Ada", entry)) << entry;
      EXPECT_EQ(users->Error(), "Invalid Password");
    }
    EXPECT_EQ(log.containing("\"Ada\"").size(), 3);
    ASSERT_TRUE(QFile::remove(file()));
  }
}

TEST_F(UsersTest, AUsersFileThatCannotBeReadIsNamedAndNeverReplaced) {
  const QByteArray contents[] = {"", "<Users NextID=\"1\"><User", "<Accounts/>"};
  for (const QByteArray& content : contents) {
    SCOPED_TRACE(content.toStdString());
    TUsers users;
    const QString refusal = refusalOf(users, content);
    EXPECT_TRUE(refusal.contains("\"" + file() + "\"")) << refusal.toStdString();
    users.LoadUsers();
    EXPECT_EQ(users.NumUsers(), 0);
    users.AddUser(TAuthority::Administrator);
    EXPECT_EQ(users.Error(), "Cannot add user");
    EXPECT_FALSE(users.SaveUser());
    EXPECT_FALSE(users.Logon("", ""));
    QFile kept(file());
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), content);
  }
}

namespace {

// The user logged on relays to its record by position: deleting a user must not leave it
// reading or writing another user's record.
TEST_F(UsersTest, TheUserLoggedOnKeepsItsOwnRecordWhenUsersAreDeleted) {
  auto users = open();
  addUser(*users, TAuthority::Visitor, "first", "a");
  addUser(*users, TAuthority::Administrator, "chief", "b");
  addUser(*users, TAuthority::Visitor, "last", "c");
  ASSERT_TRUE(users->Logon("chief", "b"));

  // One before it goes: it follows its record.
  ASSERT_TRUE(users->DeleteUser(0));
  TPropUser* current = users->CurrentUser();
  EXPECT_EQ(current->User_Name(), "chief");
  EXPECT_EQ(current->User_Type(), TAuthority::Administrator);
  current->setPhone("555");
  EXPECT_EQ(users->GetUser(0, "Phone"), "555");
  EXPECT_TRUE(users->AddUserProj(current->UserNum, "lab"));
  EXPECT_EQ(users->NumProjs(0), 1);

  // Its own record goes: it keeps its values until the program ends and writes into no
  // other user's record, nor takes projects in another user's name.
  ASSERT_TRUE(users->DeleteUser(0));
  ASSERT_EQ(users->NumUsers(), 1);
  EXPECT_EQ(current->User_Name(), "chief");
  EXPECT_EQ(current->User_Type(), TAuthority::Administrator);
  current->setPhone("777");
  EXPECT_EQ(users->GetUser(0, "User_Name"), "last");
  EXPECT_EQ(users->GetUser(0, "Phone"), "");
  EXPECT_FALSE(users->AddUserProj(current->UserNum, "lab"));
  EXPECT_EQ(users->NumProjs(0), 0);
}

}  // namespace

namespace {

// Counts the safe saves (each syncs its file once) while it lives.
struct SaveCounter {
  SaveCounter() : saved(saveFileCalls()) {
    count() = 0;
    saveFileCalls().fsync = [](int fd) {
      ++count();
      return ::fsync(fd);
    };
  }
  ~SaveCounter() { saveFileCalls() = saved; }
  static int& count() {
    static int n = 0;
    return n;
  }
  SaveFileCalls saved;
};

QByteArray fileBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

// Ada (number 1, project North) and Bob (number 2, project South), NextID 2, then the file
// edited by someone who can write the data folder. Nobody ever sees another user's project;
// a user whose number tells no single user apart keeps none and is named in a warning; the
// next new user gets a number nobody holds; reading and logging on leave the file as it is.
TEST_F(UsersTest, AnEditedUserNumberLendsNobodyAnotherUsersProjects) {
  using Edit = std::function<void(const usersdoc::TXMLUsersType&)>;
  struct Case {
    const char* what;
    Edit edit;
    bool adaKeeps, bobKeeps;
    int newNumber;
  };
  const Case cases[] = {
      {"as stored", [](const auto&) {}, true, true, 3},
      {"Bob takes Ada's number", [](const auto& d) { d.Get_User(1).Set_id(1); }, false, false, 3},
      {"Ada takes Bob's number", [](const auto& d) { d.Get_User(0).Set_id(2); }, false, false, 3},
      {"Bob's number never given", [](const auto& d) { d.Get_User(1).Set_id(9); }, true, false, 10},
      {"NextID lowered", [](const auto& d) { d.Set_NextID(1); }, true, false, 3},
      {"NextID lowered to 0", [](const auto& d) { d.Set_NextID(0); }, false, false, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    {
      auto users = open();
      addUser(*users, TAuthority::Editor, "Ada", "Tulip");
      addUser(*users, TAuthority::Editor, "Bob", "Rose");
      ASSERT_TRUE(users->AddUserProj(0, "North"));
      ASSERT_TRUE(users->AddUserProj(1, "South"));
    }
    {
      const usersdoc::TXMLUsersType document = usersdoc::LoadUsers(file());
      c.edit(document);
      ASSERT_TRUE(SaveBoundDocument(document));
    }
    const QByteArray edited = fileBytes(file());
    LogCapture log;
    auto users = open();
    struct Who {
      const char* name;
      const char* password;
      bool keeps;
      const char* own;
      const char* other;
    };
    for (const Who& who : {Who{"Ada", "Tulip", c.adaKeeps, "North", "South"},
                           Who{"Bob", "Rose", c.bobKeeps, "South", "North"}}) {
      SCOPED_TRACE(who.name);
      ASSERT_TRUE(users->Logon(who.name, who.password));
      const int id = users->CurrentUser()->User_ID();
      EXPECT_EQ(users->IsProjAssignedToUser(id, who.own), who.keeps);
      EXPECT_FALSE(users->IsProjAssignedToUser(id, who.other));
      EXPECT_EQ(log.containing(QStringLiteral("\"%1\"").arg(who.name)).size(), who.keeps ? 0 : 1)
          << log.warnings.join('\n').toStdString();
    }
    EXPECT_EQ(fileBytes(file()), edited) << "reading and logging on wrote the file";
    users->AddUser(TAuthority::Editor);
    EXPECT_EQ(users->GetUser(2, "User_ID").toInt(), c.newNumber);
    EXPECT_FALSE(users->IsProjAssignedToUser(c.newNumber, "North"));
    EXPECT_FALSE(users->IsProjAssignedToUser(c.newNumber, "South"));
    ASSERT_TRUE(QFile::remove(file()));
  }
}

// A hand-edited number at the top of the range leaves no number for a new user: adding one is
// refused with the reason and the file stays as it is (a wrapped number would have every user
// lose their projects at the next start). Numbers that cannot be read refuse the file naming
// the value.
TEST_F(UsersTest, EditedNumbersNeitherWrapNorHideWhichValueIsWrong) {
  using Edit = std::function<void(const usersdoc::TXMLUsersType&)>;
  const struct {
    const char* what;
    Edit edit;
  } full[] = {
      {"NextID at the top", [](const auto& d) { d.Set_NextID(2147483647); }},
      {"a user's number at the top", [](const auto& d) { d.Get_User(0).Set_id(2147483647); }},
  };
  for (const auto& c : full) {
    SCOPED_TRACE(c.what);
    {
      auto users = open();
      addUser(*users, TAuthority::Administrator, "Ada", "Tulip");
      ASSERT_TRUE(users->AddUserProj(0, "North"));
    }
    {
      const usersdoc::TXMLUsersType document = usersdoc::LoadUsers(file());
      c.edit(document);
      ASSERT_TRUE(SaveBoundDocument(document));
    }
    const QByteArray edited = fileBytes(file());
    auto users = open();
    users->AddUser(TAuthority::Editor);
    EXPECT_EQ(users->Error(),
              "Cannot add user: the users file has given the highest user number there is "
              "(2147483647), so no number is left for a new user");
    EXPECT_EQ(users->NumUsers(), 1);
    EXPECT_EQ(fileBytes(file()), edited);
    ASSERT_TRUE(users->Logon("Ada", "Tulip"));
    ASSERT_TRUE(QFile::remove(file()));
  }

  const struct {
    QByteArray stored;
    const char* said;
  } unreadable[] = {
      {"<Users/>", "the number of the newest user (NextID) is missing"},
      {"<Users NextID=\"\"/>", "the number of the newest user (NextID) is missing"},
      {"<Users NextID=\"2147483648\"/>",
       "the number of the newest user (NextID) is \"2147483648\", which is no whole number from "
       "-2147483648 to 2147483647"},
      {"<Users NextID=\"2\"><User id=\"1\"/><User id=\"two\"/></Users>",
       "the number of user 2 in the file (id) is \"two\", which is no whole number from "
       "-2147483648 to 2147483647"},
      {"<Users NextID=\"2\"><User/></Users>", "the number of user 1 in the file (id) is missing"},
  };
  for (const auto& c : unreadable) {
    SCOPED_TRACE(c.stored.constData());
    TUsers users;
    EXPECT_EQ(refusalOf(users, c.stored),
              QStringLiteral("The users file \"%1\" cannot be read, so nobody can log on until it "
                             "is mended: %2")
                  .arg(file(), QLatin1String(c.said)));
    EXPECT_EQ(fileBytes(file()), c.stored);
  }
}

// How often a logon and the changes around it save the users file: a logon never (a user type
// that cannot be read stays on disk as it is), a change of several values once, the same
// values again never.
TEST_F(DamagedUserTest, ALogonSavesNothingAndAChangeSavesOnce) {
  storeAda(TAuthority::Administrator);
  {
    auto users = open();
    ASSERT_TRUE(users->SetUser(0, "Change_Password", "Yes"));
  }
  replaceStored(&usersdoc::TXMLUserType::Set_Authority, "not*base64");
  const QByteArray stored = fileBytes(file());
  SaveCounter saves;
  QElapsedTimer clock;
  clock.start();
  auto users = open();
  ASSERT_TRUE(users->Logon("Ada", "Tulip"));
  const qint64 logonMs = clock.elapsed();
  EXPECT_EQ(users->CurrentUser()->User_Type(), TAuthority::Visitor);
  EXPECT_EQ(SaveCounter::count(), 0);
  EXPECT_EQ(fileBytes(file()), stored);
  std::printf("open and logon of the users file: %lld ms, %d saves\n",
              static_cast<long long>(logonMs), SaveCounter::count());

  // The forced change of password: both values in one save.
  const QList<std::pair<QString, QString>> change = {{"Password", "Lily"},
                                                     {"Change_Password", "No"}};
  ASSERT_TRUE(users->SetUserValues(users->CurrentUser()->UserNum, change));
  EXPECT_EQ(SaveCounter::count(), 1);
  ASSERT_TRUE(users->SetUserValues(users->CurrentUser()->UserNum, change));
  EXPECT_TRUE(users->SetUser(0, "Phone", ""));
  EXPECT_EQ(SaveCounter::count(), 1);
  EXPECT_EQ(users->CurrentUser()->Change_Password(), TNoYes::No);
  EXPECT_TRUE(open()->Logon("Ada", "Lily"));
  // The user type that could not be read is still the file's own.
  EXPECT_EQ(usersdoc::LoadUsers(file()).Get_User(0).Get_Authority(), "not*base64");
}
