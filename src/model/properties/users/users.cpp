#include "model/properties/users/users.h"

#include <QFileInfo>
#include <algorithm>
#include <limits>
#include <array>
#include <utility>

#include "foundation/cipher/stringcipher.h"
#include "foundation/translation/resstrings.h"
#include "model/properties/propmeta.h"
#include "model/properties/savedocument.h"

namespace {

// The user attributes by property name; User_ID is the only one kept plain.
struct UserField {
  const char* propName;
  QString (usersdoc::TXMLUserType::*get)() const;
  void (usersdoc::TXMLUserType::*set)(const QString&) const;
};

using U = usersdoc::TXMLUserType;
constexpr std::array kUserFields{
    UserField{"User_Name", &U::Get_UserName, &U::Set_UserName},
    UserField{"Last_Name", &U::Get_LastName, &U::Set_LastName},
    UserField{"First_Name", &U::Get_FirstName, &U::Set_FirstName},
    UserField{"Phone", &U::Get_Phone, &U::Set_Phone},
    UserField{"E_Mail", &U::Get_EMail, &U::Set_EMail},
    UserField{"Password", &U::Get_Password, &U::Set_Password},
    UserField{"Change_Password", &U::Get_ChangePassword, &U::Set_ChangePassword},
    UserField{"User_Type", &U::Get_Authority, &U::Set_Authority},
};

const QString kUserId = QStringLiteral("User_ID");
const QString kProjectName = QStringLiteral("Project_Name");

const UserField* userField(const QString& propName) {
  for (const UserField& field : kUserFields) {
    if (propName.compare(QLatin1String(field.propName), Qt::CaseInsensitive) == 0) return &field;
  }
  return nullptr;
}

bool isAuthorityName(const QString& text) {
  bool known = false;
  strToEnum(text, TAuthority::Visitor, &known);
  return known;
}

// What a logon copies into the view of the user logged on, in this order.
constexpr std::array kLogonCopy{"User_ID",  "User_Name", "Last_Name",       "First_Name", "Phone",
                                "E_Mail",   "Password",  "Change_Password", "User_Type"};

// A number the user list relies on (NextID, a user's id), read from `element`; a value that is
// missing or no whole number of the range raises QuenbyError naming the value and what it is.
template <typename Element>
int readUserNumber(const Element& element, int (Element::*get)() const, const char* attribute,
                   const QString& what) {
  try {
    return (element.*get)();
  } catch (const QuenbyError&) {
    const pugi::xml_attribute stored = element.existingAttribute(attribute);
    if (!stored || !*stored.value())
      throw QuenbyError(QStringLiteral("%1 (%2) is missing").arg(what, QLatin1String(attribute)));
    throw QuenbyError(QStringLiteral("%1 (%2) is \"%3\", which is no whole number from %4 to %5")
                          .arg(what, QLatin1String(attribute), QString::fromUtf8(stored.value()))
                          .arg(std::numeric_limits<int>::min())
                          .arg(std::numeric_limits<int>::max()));
  }
}

}  // namespace

// ---- TPropUser ----

QUENBY_PROPERTY_META(TPropUser, meta) {
  meta.Rows({
      {.name = "User_ID", .hidden = true},
      {.name = "User_Name", .editor = TBaseType::btName, .maxLength = 32},
      {.name = "First_Name", .maxLength = 32},
      {.name = "Last_Name", .maxLength = 32},
      {.name = "Phone", .maxLength = 32},
      {.name = "E_Mail", .caption = "E-Mail Address", .maxLength = 32},
      {.name = "Password", .maxLength = 32},
      {.name = "User_Type", .hidden = true},
  });
}

TPropUser::TPropUser(QObject* owner) : TPropBase(owner) {
  HelpPrefix = QStringLiteral("User_Manager_");
}

// ---- TPropUserProj ----

QUENBY_PROPERTY_META(TPropUserProj, meta) {
  meta.Rows({{.name = "Project_Name", .disabled = true}});
}

TPropUserProj::TPropUserProj(QObject* owner) : TPropBase(owner) {}

bool TPropUserProj::FireGetProperty(const QString& propName, QString& value) {
  if (!OnGetUserProj) return false;
  value = OnGetUserProj(UserNum, ProjNum, propName);
  return true;
}

void TPropUserProj::setProject_Name(QString value) {
  fProject_Name = value;
  if (OnSetUserProj) OnSetUserProj(UserNum, ProjNum, kProjectName, value);
}

// ---- TUsers ----

TUsers::TUsers() : fCurrentUser(std::make_unique<TPropUser>()) { bindUser(*fCurrentUser, 0); }

TUsers::~TUsers() = default;

void TUsers::bindUser(TPropUser& view, int UserNum) {
  view.UserNum = UserNum;
  view.OnGetUser = [this](int number, const QString& name) { return GetUser(number, name); };
  view.OnSetUser = [this](int number, const QString& name, const QString& value) {
    return SetUser(number, name, value);
  };
}

bool TUsers::OpenUser(const QString& aFileName) {
  fPropUsers.clear();
  fPropUserProjs.clear();
  fUserProjsOf = -1;
  fDamagedIds.clear();
  fUsers = {};
  if (!QFileInfo::exists(aFileName)) {
    fUsers = usersdoc::NewUsers(aFileName);
    return true;
  }
  try {
    fUsers = usersdoc::LoadUsers(aFileName);
    // Every number the list goes by is read first, so that one that cannot be read refuses
    // the file by name rather than halfway through a later step.
    readUserNumber(fUsers, &usersdoc::TXMLUsersType::Get_NextID, "NextID",
                   QStringLiteral("the number of the newest user"));
    for (int i = 0; i < NumUsers(); ++i)
      readUserNumber(user(i), &usersdoc::TXMLUserType::Get_id, "id",
                     QStringLiteral("the number of user %1 in the file").arg(i + 1));
    fDamagedIds = damagedIds();
    for (int i = 0; i < NumUsers(); ++i) {
      if (!fDamagedIds.contains(user(i).Get_id())) continue;
      qWarning("The users file %s was edited: user \"%s\" has the number %d, which is held by "
               "another user or was never given; the user keeps no project until an "
               "administrator mends the file",
               qPrintable(aFileName), qPrintable(GetUser(i, QStringLiteral("User_Name"))),
               user(i).Get_id());
    }
  } catch (const QuenbyError& error) {
    // Nothing stays bound, so no save can replace the damaged file with a list of our own:
    // its users and their rights are still in it for whoever mends it.
    QString reason = error.text();
    if (reason.startsWith(aFileName + QStringLiteral(": "))) reason.remove(0, aFileName.size() + 2);
    throw QuenbyError(QStringLiteral("The users file \"%1\" cannot be read, so nobody can log on "
                                     "until it is mended: %2")
                          .arg(aFileName, reason));
  }
  return true;
}

bool TUsers::SaveUser() { return SaveBoundDocument(fUsers); }

QSet<int> TUsers::damagedIds() const {
  QSet<int> seen, damaged;
  const int nextId = fUsers.isNull() ? 0 : fUsers.Get_NextID();
  for (int i = 0; i < NumUsers(); ++i) {
    const int id = user(i).Get_id();
    if (id > nextId || seen.contains(id)) damaged.insert(id);
    seen.insert(id);
  }
  return damaged;
}

usersdoc::TXMLUserType TUsers::user(int UserNum) const { return fUsers.Get_User(UserNum); }

usersdoc::TXMLUserProjType TUsers::userProj(int UserNum, int ProjNum) const {
  return user(UserNum).Get_UserProjs().Get_UserProj(ProjNum);
}

int TUsers::NumUsers() const { return fUsers.isNull() ? 0 : fUsers.Count(); }

int TUsers::NumProjs(int UserNum) const { return user(UserNum).Get_UserProjs().Count(); }

void TUsers::LoadUsers() {
  fPropUsers.clear();
  const int count = NumUsers();
  for (int i = 0; i < count; ++i) {
    auto view = std::make_unique<TPropUser>();
    bindUser(*view, i);
    fPropUsers.push_back(std::move(view));
  }
}

TPropUser* TUsers::GetPropUser(int UserNum) const {
  if (UserNum < 0 || UserNum >= NumUsers() || UserNum >= int(fPropUsers.size())) return nullptr;
  return fPropUsers[UserNum].get();
}

void TUsers::LoadUserProjs(int UserNum) {
  fPropUserProjs.clear();
  const int count = NumProjs(UserNum);
  for (int i = 0; i < count; ++i) {
    auto view = std::make_unique<TPropUserProj>();
    view->UserNum = UserNum;
    view->ProjNum = i;
    view->OnGetUserProj = [this](int user, int proj, const QString& name) {
      return GetUserProj(user, proj, name);
    };
    view->OnSetUserProj = [this](int user, int proj, const QString& name, const QString& value) {
      return SetUserProj(user, proj, name, value);
    };
    fPropUserProjs.push_back(std::move(view));
  }
  fUserProjsOf = UserNum;
}

TPropUserProj* TUsers::GetPropUserProj(int UserNum, int ProjNum) {
  if (UserNum != fUserProjsOf) LoadUserProjs(UserNum);
  if (ProjNum < 0 || ProjNum >= int(fPropUserProjs.size())) return nullptr;
  return fPropUserProjs[ProjNum].get();
}

int TUsers::NumAdministrator() const {
  int count = 0;
  for (const auto& view : fPropUsers) {
    if (view->User_Type() == TAuthority::Administrator) ++count;
  }
  return count;
}

QString TUsers::GetUser(int UserNum, const QString& PropName) const {
  if (NumUsers() == 0) return {};
  const usersdoc::TXMLUserType element = user(UserNum);
  if (PropName.compare(kUserId, Qt::CaseInsensitive) == 0)
    return QString::number(element.Get_id());
  const UserField* field = userField(PropName);
  if (!field) return {};
  const QString value = DecryptString((element.*field->get)());
  // A user type that cannot be read grants the fewest rights, never the view's default.
  if (field->get == &U::Get_Authority && !isAuthorityName(value))
    return AuthorityToStr(TAuthority::Visitor);
  return value;
}

bool TUsers::SetUser(int UserNum, const QString& PropName, const QString& PropValue) {
  return SetUserValues(UserNum, {{PropName, PropValue}});
}

bool TUsers::SetUserValues(int UserNum, const QList<std::pair<QString, QString>>& Values) {
  if (UserNum < 0 || UserNum >= NumUsers()) return false;
  for (const auto& [name, value] : Values)
    if (name.compare(kUserId, Qt::CaseInsensitive) != 0 && !userField(name)) return false;
  const usersdoc::TXMLUserType element = user(UserNum);
  bool changed = false;
  for (const auto& [name, value] : Values) {
    if (name.compare(kUserId, Qt::CaseInsensitive) == 0) {
      const int id = TPropText<int>::fromText(value.trimmed());
      if (id == element.Get_id()) continue;
      element.Set_id(id);
      fDamagedIds = damagedIds();
      changed = true;
      continue;
    }
    // The same value again changes nothing; a value that cannot be read is replaced only by
    // one the user chose.
    const UserField* field = userField(name);
    const QString stored = (element.*field->get)();
    if (DecryptString(stored) == value && (stored.isEmpty() || !value.isEmpty())) continue;
    (element.*field->set)(EncryptString(value));
    changed = true;
  }
  return !changed || SaveUser();
}

QString TUsers::GetUserProj(int UserNum, int ProjNum, const QString& PropName) const {
  if (PropName.compare(kProjectName, Qt::CaseInsensitive) != 0) return {};
  return DecryptString(userProj(UserNum, ProjNum).Get_Name());
}

bool TUsers::SetUserProj(int UserNum, int ProjNum, const QString& PropName,
                         const QString& PropValue) {
  if (PropName.compare(kProjectName, Qt::CaseInsensitive) != 0) return false;
  userProj(UserNum, ProjNum).Set_Name(EncryptString(PropValue));
  return true;
}

void TUsers::AddUser(TAuthority aAuthority) {
  try {
    // No list is open when its file could not be read: a new one must not replace it.
    if (fUsers.isNull()) throw QuenbyError(QStringLiteral("Cannot add user"));
    // Above every number in use, whatever NextID says: a lowered NextID must not hand out a
    // number that another user holds, and with it that user's projects.
    int highest = fUsers.Get_NextID();
    for (int i = 0; i < NumUsers(); ++i) highest = std::max(highest, user(i).Get_id());
    // A hand-edited file may hold the highest number there is: no number is left above it,
    // and the file is left as it is.
    if (highest == std::numeric_limits<int>::max()) {
      fError = TranslateString(QStringLiteral("Cannot add user")) +
               QStringLiteral(": the users file has given the highest user number there is "
                              "(%1), so no number is left for a new user")
                   .arg(highest);
      return;
    }
    const usersdoc::TXMLUserType element = fUsers.Add();
    const int id = highest + 1;
    fUsers.Set_NextID(id);
    element.Set_id(id);
    element.Set_UserName(EncryptString(TranslateString(QStringLiteral("User ")) +
                                       QString::number(id)));
    element.Set_LastName({});
    element.Set_FirstName({});
    element.Set_Phone({});
    element.Set_EMail({});
    element.Set_Password({});
    const QString no = EncryptString(enumToStr(TNoYes::No));
    element.Set_ResetPassword(no);
    element.Set_ChangePassword(no);
    element.Set_Authority(EncryptString(AuthorityToStr(aAuthority)));
    fDamagedIds = damagedIds();
    if (!SaveUser()) throw QuenbyError(QStringLiteral("Cannot add user"));
    LoadUsers();
  } catch (const QuenbyError&) {
    fError = TranslateString(QStringLiteral("Cannot add user"));
  }
}

bool TUsers::DeleteUser(int UserNum) {
  fUsers.Delete(UserNum);
  fDamagedIds = damagedIds();
  // The user logged on relays to its record by position: it follows its record when one
  // before it goes. When its own record goes it stays logged on with the values it has until
  // the program ends, relaying to no other user's record and numbered as no user.
  if (fCurrentUser && fCurrentUser->UserNum == UserNum) {
    fCurrentUser->OnGetUser = nullptr;
    fCurrentUser->OnSetUser = nullptr;
    fCurrentUser->UserNum = -1;
  } else if (fCurrentUser && fCurrentUser->UserNum > UserNum) {
    --fCurrentUser->UserNum;
  }
  return SaveUser();
}

int TUsers::findProject(int UserNum, const QString& ProjName) const {
  const int count = NumProjs(UserNum);
  for (int i = 0; i < count; ++i) {
    if (GetUserProj(UserNum, i, kProjectName).compare(ProjName, Qt::CaseInsensitive) == 0)
      return i;
  }
  return -1;
}

bool TUsers::AddUserProj(int UserNum, const QString& ProjName) {
  if (UserNum < 0 || UserNum >= NumUsers()) return false;
  if (findProject(UserNum, ProjName) >= 0) {
    fError = TranslateString(QStringLiteral("Duplicate project name"));
    return false;
  }
  user(UserNum).Get_UserProjs().Add().Set_Name(EncryptString(ProjName));
  if (fUserProjsOf == UserNum) fUserProjsOf = -1;  // its views no longer match
  return SaveUser();
}

bool TUsers::DeleteUserProj(int UserNum, int ProjNum) {
  if (ProjNum < 0 || ProjNum >= NumProjs(UserNum)) return false;
  user(UserNum).Get_UserProjs().Delete(ProjNum);
  if (fUserProjsOf == UserNum) fUserProjsOf = -1;
  return SaveUser();
}

bool TUsers::DeleteAllUserProjs(int UserNum) {
  bool saved = true;
  while (NumProjs(UserNum) > 0) saved = DeleteUserProj(UserNum, 0) && saved;
  return saved;
}

bool TUsers::DeleteProject(const QString& ProjName) {
  LoadUsers();
  bool removed = false;
  for (int i = 0; i < NumUsers(); ++i) {
    LoadUserProjs(i);
    const int proj = findProject(i, ProjName);
    if (proj < 0) continue;
    DeleteUserProj(i, proj);
    removed = true;
  }
  return removed;
}

bool TUsers::RenameProject(const QString& OldProjName, const QString& NewProjName) {
  LoadUsers();
  bool renamed = false;
  for (int i = 0; i < NumUsers(); ++i) {
    const int proj = findProject(i, OldProjName);
    if (proj < 0) continue;
    GetPropUserProj(i, proj)->setProject_Name(NewProjName);
    renamed = true;
  }
  return renamed && SaveUser();
}

bool TUsers::IsProjAssignedToUser(int UserId, const QString& ProjName) {
  // A number that tells no single user apart would show one user another's projects.
  if (fDamagedIds.contains(UserId)) return false;
  LoadUsers();
  for (int i = 0; i < NumUsers(); ++i) {
    if (fPropUsers[i]->User_ID() != UserId) continue;
    LoadUserProjs(i);
    return findProject(i, ProjName) >= 0;
  }
  return false;
}

bool TUsers::Logon(const QString& aUserName, const QString& aPassword) {
  fError.clear();
  TPropUser* match = nullptr;
  for (const auto& view : fPropUsers) {
    if (view->User_Name().toUpper() == aUserName.toUpper()) {
      match = view.get();
      break;
    }
  }
  if (!match) {
    fError = TranslateString(QStringLiteral("Invalid User Name!"));
    return false;
  }
  // A password that cannot be read, or that was emptied, matches nothing: an account whose
  // password was damaged must not open to an empty entry.
  const QString stored = GetUser(match->UserNum, QStringLiteral("Password"));
  if (stored.isEmpty() || stored.toUpper() != aPassword.toUpper()) {
    if (stored.isEmpty())
      qWarning("The stored password of user \"%s\" is empty or cannot be read: no password "
               "logs this user on",
               qPrintable(match->User_Name()));
    fError = TranslateString(QStringLiteral("Invalid Password"));
    return false;
  }
  if (!isAuthorityName(DecryptString(user(match->UserNum).Get_Authority())))
    qWarning("The user type of user \"%s\" cannot be read: the user logs on as a Visitor",
             qPrintable(match->User_Name()));
  // The view takes the user's values without handing them back to the record: they are the
  // record's own, and a value that could not be read must stay on disk as it is.
  fCurrentUser->UserNum = match->UserNum;
  const TSetUserProperty relay = std::exchange(fCurrentUser->OnSetUser, nullptr);
  for (const char* name : kLogonCopy) {
    const QString propName = QLatin1String(name);
    fCurrentUser->SetPropValue(propName, match->GetPropValue(propName));
  }
  fCurrentUser->OnSetUser = relay;
  return true;
}
