#pragma once

#include <QDialog>
#include <QStringList>
#include <functional>

#include "model/properties/propenums.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTextBrowser;
class QTreeWidget;
class QTreeWidgetItem;
class TPropProject;
class TUsers;

// The project manager: the projects assigned to the logged-on user, the versions of each with
// their dates and change notes, and the commands that create, open, rename and delete
// projects, delete versions and assign users to a project. Every change is on disk at once.
// It closes accepted only through Open Project, which has opened the chosen version into the
// project object.
class TFormProject : public QDialog {
 public:
  enum TFormOperation { foOpen, foNew, foDelete, foAll };

  TFormProject(TUsers& users, TPropProject& project, QWidget* parent = nullptr);

  TFormOperation Operation() const { return fOperation; }
  void setOperation(TFormOperation operation);
  // Shows the users assigned to the selected project and the Assign and Remove buttons.
  void ShowUserAssociation(bool show);

  QString CurProj;     // the project opened (also the one New Project made)
  QString CurVersion;  // the version opened
  QString RemovedDir;  // the project Delete Project removed
  std::function<void()> OnManagment;
  // The project or version open in the main window was deleted.
  std::function<void()> OnDeleteProject;

  // The commands, as their buttons run them.
  void NewProject();
  void OpenSelectedProject();
  void DeleteProject();
  void RenameProject();
  void DeleteVersion();
  void AssignUsers();
  void RemoveUsers();

  const QStringList& Projects() const { return fDirs; }
  // The help page address the pane shows.
  const QString& HelpAddress() const { return fHelpAddress; }

  QTreeWidget* lvProject = nullptr;
  QTreeWidget* lvVersion = nullptr;
  QTreeWidget* lvUser = nullptr;
  QPlainTextEdit* MemoProjChanges = nullptr;
  QLabel* lblUser = nullptr;
  QPushButton* BitBtnNewProject = nullptr;
  QPushButton* BitBtnOpenProject = nullptr;
  QPushButton* BitBtnDeleteProject = nullptr;
  QPushButton* BitBtnRenameProject = nullptr;
  QPushButton* BitBtnDeleteVersion = nullptr;
  QPushButton* BitBtnManagement = nullptr;
  QPushButton* fcBtnAddUser = nullptr;
  QPushButton* fcBtnDelUser = nullptr;
  QPushButton* BitBtnClose = nullptr;
  QTextBrowser* wbHelp = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FormActivate();
  void CollectUserProjects();
  void FillProjectList(const QString& selectName);
  void FillVersionList(const QString& project);
  void FillUserList(const QString& project);
  void ShowChangeNotes();
  void ProjectSelected();
  void ShowHelpTopic(const QString& topic);
  void HelpLinkClicked(const QUrl& link);
  QString SelectedProject() const;
  QString SelectedVersion() const;
  void Log(const QString& text);
  bool IsAdministrator() const;
  TAuthority CurrentUserType() const;
  // Deletes what is left of a project that lost its last version.
  void ForgetProject(const QString& project);

  TUsers& fUsers;
  TPropProject& fProject;
  TFormOperation fOperation = foAll;
  QStringList fDirs;
  QString fHelpAddress;
  bool fActivated = false;
};
