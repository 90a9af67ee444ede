#pragma once

#include <QDialog>
#include <array>

#include "model/properties/propenums.h"

class QAction;
class QListWidget;
class QMenuBar;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class TFormObjectInspector;
class TPropBase;
class TPropProject;
class TUsers;

// "User Manager": an administrator adds and deletes users (never the last administrator),
// edits a user's values in an embedded inspector and assigns projects to users. Every change
// is stored at once by the user list and written to the project's activity log.
class TFormUserMgr : public QDialog {
 public:
  TFormUserMgr(TUsers& users, TPropProject& project, QWidget* parent = nullptr);
  ~TFormUserMgr() override;

  // The commands of the buttons and menus.
  void AddUser(TAuthority type);
  void DeleteUser();
  void AssignProjects();
  void RemoveProject();
  void RemoveAllProjects();

  // The user-name check of the inspector's name row: the selected user's record already
  // holds `newName`; a rejected name is set back to `oldName`.
  bool ExitName(QString& oldName, QString& newName);

  TFormObjectInspector* ObjectInspector = nullptr;
  QWidget* pnlObjectInspector = nullptr;
  QListWidget* lvUserType = nullptr;
  QTreeWidget* lvUsers = nullptr;
  QTreeWidget* lvProjects = nullptr;
  QPushButton* BitBtnAddUser = nullptr;
  QPushButton* BitBtnDeleteUser = nullptr;
  QPushButton* BitBtnAssignProject = nullptr;
  QPushButton* BitBtnDeleteProject = nullptr;
  QPushButton* BitBtnDeleteAllProjects = nullptr;
  QPushButton* BitBtnClose = nullptr;
  QMenuBar* MainMenu = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

 private:
  void BuildMenus();
  void BuildUserList();
  void BuildProjectList(int userNum);
  void SelectUserRow(int row);
  void ShowSelectedUser();
  void SetViewStyle(int style);
  bool UserUpdated(TPropBase* sender, const QString& propName);
  // The user of the selected row (its position in the user list); -1 when none.
  int SelectedUser() const;
  QTreeWidgetItem* RowOfUser(int userNum) const;
  void Log(const QString& activity);
  // Logs the additions not logged yet, each with the name its user has now.
  void LogAddedUsers();

  TUsers& fUsers;
  // Users added here whose addition is not logged yet (by User_ID): a new user's name is a
  // placeholder until the user is named, so the addition is logged with the name it has when
  // anything else is logged, or the manager closes.
  QList<int> fUnloggedAdditions;
  TPropProject& fProject;
  std::array<QAction*, 5> fViewType{};
  std::array<QAction*, 4> fViewStyle{};
  bool fShown = false;
};
