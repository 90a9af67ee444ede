#pragma once

// The program's own user accounts: the users document, one view per user and per assigned
// project, the logon, and the view of the user logged on. Every stored value but the user
// number is enciphered; the views show and take plain text.

#include <QList>
#include <QSet>
#include <utility>
#include <memory>
#include <vector>

#include "documents/users/users.h"
#include "foundation/types.h"
#include "model/properties/propbase.h"
#include "model/properties/vexo/numberedrelay.h"

class TPropProject;

// The view of one user; it relays by the user's position in the document.
class TPropUser : public TPropBase {
 public:
  // The user list has rights of its own: only an administrator manages it.
  bool heldByUserRights() const override { return false; }
  explicit TPropUser(QObject* owner = nullptr);

  // clang-format off
  QUENBY_PROPERTIES(TPropUser, TPropBase,
      (int, User_ID),
      (QString, User_Name),
      (QString, First_Name),
      (QString, Last_Name),
      (QString, Phone),
      (QString, E_Mail),
      (QString, Password),
      (TNoYes, Change_Password),
      (TAuthority, User_Type))
  // clang-format on
  QUENBY_DECLARES_META(TPropUser)

  // UserNum: the 0-based position of the user in the document.
  QUENBY_NUMBERED_RELAY(UserNum, OnGetUser, TGetUserProperty, OnSetUser, TSetUserProperty)
  QString OldUserName;  // kept by the user manager with the view
};

// The view of one project assigned to a user. A new name goes straight to the owner, without
// the write relay and its update event.
class TPropUserProj : public TPropBase {
 public:
  // The user list has rights of its own: only an administrator manages it.
  bool heldByUserRights() const override { return false; }
  explicit TPropUserProj(QObject* owner = nullptr);

  // clang-format off
  QUENBY_PROPERTIES(TPropUserProj, TPropBase,
      (QString, Project_Name, custom_set))
  // clang-format on
  QUENBY_DECLARES_META(TPropUserProj)

  bool FireGetProperty(const QString& propName, QString& value) override;

  int UserNum = 0;
  int ProjNum = 0;
  TGetUserProjProperty OnGetUserProj;
  TSetUserProjProperty OnSetUserProj;
};

class TUsers {
 public:
  TUsers();
  ~TUsers();
  TUsers(const TUsers&) = delete;
  TUsers& operator=(const TUsers&) = delete;

  // Opens the users file, or starts an empty list to be saved as that file when it does not
  // exist. A file that cannot be read as a users document, or whose NextID or a user's id is
  // missing or no number, raises QuenbyError naming the file and the value, and leaves no list
  // open: nothing is added or saved over it. Reading never writes.
  // A user number held by more than one user, or above NextID (the number of the newest
  // user), marks an edited file: such users keep no project assignment, and a warning names
  // them; the file stays as it is.
  bool OpenUser(const QString& aFileName);
  // Writes the document to its own file; false when writing fails (or nothing is open).
  bool SaveUser();

  void LoadUsers();
  TPropUser* GetPropUser(int UserNum) const;
  // Rebuilds the project views of one user.
  void LoadUserProjs(int UserNum);
  // The project view at ProjNum of the user's list, reloaded first when the list loaded last
  // belongs to another user; nullptr when ProjNum is outside the list.
  TPropUserProj* GetPropUserProj(int UserNum, int ProjNum);

  int NumUsers() const;
  int NumProjs(int UserNum) const;
  int NumAdministrator() const;

  // Plain values by property name (ignoring case); "" while the document holds no user.
  // A User_Type that cannot be deciphered or names no user type reads as "Visitor".
  QString GetUser(int UserNum, const QString& PropName) const;
  // Stores one value and saves when it differs from the stored one; false for a user or name
  // that does not exist, or when saving fails.
  bool SetUser(int UserNum, const QString& PropName, const QString& PropValue);
  // Stores several values of one user (property name, value) with one save, made only when
  // any of them differs; false as SetUser, with nothing stored when a name does not exist.
  bool SetUserValues(int UserNum, const QList<std::pair<QString, QString>>& Values);
  QString GetUserProj(int UserNum, int ProjNum, const QString& PropName) const;
  // Stores the project's new name without saving; false for a name other than Project_Name.
  bool SetUserProj(int UserNum, int ProjNum, const QString& PropName, const QString& PropValue);

  // Appends a user with the next number, above every number in use whatever NextID says,
  // named "User <number>", and saves. Failure leaves "Cannot add user" in Error, followed by
  // the reason when the highest number there is has been given already.
  void AddUser(TAuthority aAuthority);
  // The user logged on follows its record; when that record is deleted it keeps its values,
  // relays nowhere and is numbered -1.
  bool DeleteUser(int UserNum);
  // Refuses a project the user already has (names compared ignoring case) and a user number
  // outside the list.
  bool AddUserProj(int UserNum, const QString& ProjName);
  bool DeleteUserProj(int UserNum, int ProjNum);
  bool DeleteAllUserProjs(int UserNum);
  // Takes the project (name ignoring case) from every user that has it; true when any had it.
  bool DeleteProject(const QString& ProjName);
  bool RenameProject(const QString& OldProjName, const QString& NewProjName);
  // False for a user number that marks an edited file (see OpenUser).
  bool IsProjAssignedToUser(int UserId, const QString& ProjName);

  // Checks a user name and password, both ignoring case, against the views of LoadUsers; on
  // success CurrentUser addresses that user. A stored password that is empty or cannot be
  // deciphered matches no entry; both it and a user type that cannot be read are logged
  // with the user's name. A logon writes nothing: the file is not saved, and a value that
  // cannot be read stays on disk as it is.
  bool Logon(const QString& aUserName, const QString& aPassword);

  TPropUser* CurrentUser() const { return fCurrentUser.get(); }
  const QString& Error() const { return fError; }
  const std::vector<std::unique_ptr<TPropUser>>& PropUsers() const { return fPropUsers; }
  const std::vector<std::unique_ptr<TPropUserProj>>& PropUserProjs() const {
    return fPropUserProjs;
  }

  TPropProject* PropProject = nullptr;  // set by the shell, not used here

 private:
  usersdoc::TXMLUserType user(int UserNum) const;
  usersdoc::TXMLUserProjType userProj(int UserNum, int ProjNum) const;
  void bindUser(TPropUser& view, int UserNum);
  int findProject(int UserNum, const QString& ProjName) const;
  // The user numbers that tell no single user apart: held twice, or above NextID.
  QSet<int> damagedIds() const;

  usersdoc::TXMLUsersType fUsers;
  std::vector<std::unique_ptr<TPropUser>> fPropUsers;
  std::vector<std::unique_ptr<TPropUserProj>> fPropUserProjs;
  int fUserProjsOf = -1;  // the user whose project views are loaded
  QSet<int> fDamagedIds;  // see damagedIds, as the file was read or last changed
  std::unique_ptr<TPropUser> fCurrentUser;
  QString fError;
};
