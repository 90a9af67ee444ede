/*
 * Runs a dialog over the project folders on disk and the table that assigns projects to users. The
 * first show collects the current user's project names into fDirs; from there a selection flows
 * down, from project to versions and users, and from version to change notes. The project commands
 * act on the selected row, change the folder first, then bring the user table and fDirs into line
 * and refill the lists. They must keep fDirs right themselves, because it is not collected again
 * while the dialog lives.
 */
#include "ui/shell/projectform.h"

#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBrowser>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <map>

#include "documents/project/project.h"
#include "foundation/common/globals.h"
#include "foundation/common/prompt.h"
#include "foundation/files/savefile.h"
#include "foundation/files/vexofiles.h"
#include "foundation/translation/resstrings.h"
#include "model/properties/project/projectversions.h"
#include "model/properties/project/propproject.h"
#include "model/properties/users/users.h"
#include "ui/widgets/rights.h"
#include "ui/shell/projectnameform.h"
#include "ui/shell/userform.h"
#include "ui/widgets/helppages.h"
#include "ui/widgets/helpwindow.h"
#include "ui/widgets/waitcursor.h"
#include "ui/widgets/webhelpform.h"

namespace {

using namespace projectversions;

QString tr_(const char* text) { return TranslateString(QLatin1String(text)); }

QPushButton* commandButton(QWidget* parent, const char* name, const char* caption) {
  auto* button = new QPushButton(tr_(caption), parent);
  button->setObjectName(QLatin1String(name));
  // In a QDialog a push button is auto-default unless told otherwise, and Return would then click
  // one of them. With this off, Return in a list does not set off a command such as New Project.
  button->setAutoDefault(false);
  return button;
}

QTreeWidget* list(QWidget* parent, const char* name, const QStringList& columns) {
  auto* view = new QTreeWidget(parent);
  view->setObjectName(QLatin1String(name));
  view->setRootIsDecorated(false);
  view->setHeaderLabels(columns);
  return view;
}

// Two folder paths name the same folder (a trailing separator or none).
bool sameFolder(const QString& a, const QString& b) {
  // The comparison is on cleaned text only, so it still works after the folder has been deleted,
  // as DeleteVersion needs. "/p/a/1/" and "/p/a/1" match. An empty path matches nothing, not even
  // another empty one, so a project object without a folder is not taken for the deleted one.
  return !a.isEmpty() && !b.isEmpty() && QDir::cleanPath(a) == QDir::cleanPath(b);
}

}  // namespace

// Builds the widgets and connections but loads no data; that waits for the first show. Both
// references are kept, not copied, so the user table and the project object must outlive the
// dialog.
TFormProject::TFormProject(TUsers& users, TPropProject& project, QWidget* parent)
    : QDialog(parent), fUsers(users), fProject(project) {
  setObjectName(QStringLiteral("FormProject"));
  setWindowTitle(tr_("Project Manager"));
  // F1 opens the page its help pane shows: the page of what the window is opened for.
  SetWindowHelpAddress(*this, [this] { return fHelpAddress; });

  lvProject = list(this, "lvProject", {tr_("Project Name")});
  lvProject->setSelectionMode(QAbstractItemView::SingleSelection);
  lvVersion = list(this, "lvVersion", {tr_("Version"), tr_("Date")});
  lvVersion->setSelectionMode(QAbstractItemView::SingleSelection);
  MemoProjChanges = new QPlainTextEdit(this);
  MemoProjChanges->setObjectName(QStringLiteral("MemoProjChanges"));
  MemoProjChanges->setReadOnly(true);
  lblUser = new QLabel(tr_("User"), this);
  lblUser->setObjectName(QStringLiteral("lblUser"));
  lvUser = list(this, "lvUser",
                {tr_("User Name"), tr_("First Name"), tr_("Last Name"), tr_("User Type")});
  lvUser->setSelectionMode(QAbstractItemView::ExtendedSelection);

  BitBtnOpenProject = commandButton(this, "BitBtnOpenProject", "&Open Project");
  BitBtnNewProject = commandButton(this, "BitBtnNewProject", "&New Project");
  BitBtnDeleteProject = commandButton(this, "BitBtnDeleteProject", "De&lete Project");
  BitBtnDeleteVersion = commandButton(this, "BitBtnDeleteVersion", "Delete &Version");
  BitBtnRenameProject = commandButton(this, "BitBtnRenameProject", "R&ename Project");
  BitBtnManagement = commandButton(this, "BitBtnManagement", "Management");
  fcBtnAddUser = commandButton(this, "fcBtnAddUser", "&Assign Users");
  fcBtnDelUser = commandButton(this, "fcBtnDelUser", "&Remove Users");
  BitBtnClose = commandButton(this, "BitBtnClose", "&Close");

  connect(BitBtnNewProject, &QPushButton::clicked, this, [this] {
    NewProject();
    lvProject->setFocus();
  });
  connect(BitBtnOpenProject, &QPushButton::clicked, this, [this] { OpenSelectedProject(); });
  connect(BitBtnDeleteProject, &QPushButton::clicked, this, [this] { DeleteProject(); });
  connect(BitBtnRenameProject, &QPushButton::clicked, this, [this] { RenameProject(); });
  connect(BitBtnDeleteVersion, &QPushButton::clicked, this, [this] { DeleteVersion(); });
  connect(BitBtnManagement, &QPushButton::clicked, this, [this] {
    // The callback runs while this dialog is still open. The dialog then closes as rejected, so
    // its caller does not take this for an opened project.
    if (OnManagment) OnManagment();
    reject();
  });
  connect(fcBtnAddUser, &QPushButton::clicked, this, [this] { AssignUsers(); });
  connect(fcBtnDelUser, &QPushButton::clicked, this, [this] { RemoveUsers(); });
  connect(BitBtnClose, &QPushButton::clicked, this, &QDialog::reject);

  connect(lvProject, &QTreeWidget::currentItemChanged, this, [this] { ProjectSelected(); });
  connect(lvVersion, &QTreeWidget::currentItemChanged, this, [this] { ShowChangeNotes(); });
  connect(lvProject, &QTreeWidget::itemDoubleClicked, this, [this] { OpenSelectedProject(); });
  connect(lvVersion, &QTreeWidget::itemDoubleClicked, this, [this] { OpenSelectedProject(); });
  // The Delete key in these two lists is caught in eventFilter.
  lvProject->installEventFilter(this);
  lvUser->installEventFilter(this);

  auto* help = new QGroupBox(tr_("Help"), this);
  wbHelp = new QTextBrowser(help);
  wbHelp->setObjectName(QStringLiteral("wbHelp"));
  // The browser must not follow links itself: HelpLinkClicked decides whether a link goes to the
  // help window or to this pane.
  wbHelp->setOpenLinks(false);
  connect(wbHelp, &QTextBrowser::anchorClicked, this,
          [this](const QUrl& link) { HelpLinkClicked(link); });
  (new QVBoxLayout(help))->addWidget(wbHelp);

  auto* lists = new QVBoxLayout;
  lists->addWidget(new QLabel(tr_("Project"), this));
  lists->addWidget(lvProject, 2);
  lists->addWidget(new QLabel(tr_("Version"), this));
  lists->addWidget(lvVersion, 1);
  lists->addWidget(new QLabel(tr_("Description of changes"), this));
  lists->addWidget(MemoProjChanges, 1);
  lists->addWidget(lblUser);
  lists->addWidget(lvUser, 1);
  auto* buttons = new QVBoxLayout;
  for (QPushButton* button : {BitBtnOpenProject, BitBtnNewProject, BitBtnDeleteProject,
                              BitBtnDeleteVersion, BitBtnRenameProject, BitBtnManagement})
    buttons->addWidget(button);
  buttons->addStretch();
  buttons->addWidget(fcBtnAddUser);
  buttons->addWidget(fcBtnDelUser);
  buttons->addWidget(BitBtnClose);
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(lists, 2);
  layout->addLayout(buttons);
  layout->addWidget(help, 2);
  // Comes last because it shows and hides the buttons made above. It gives the dialog a valid
  // state even if the caller sets no operation.
  setOperation(foAll);
}

// Picks the caption and the visible buttons for an operation. Each call decides the visibility of
// all six buttons anew, so operations can follow one another without leftovers. Call it with the
// user already logged on, since rights are read here, and before the first show, since
// FormActivate picks the help topic and starts the new project prompt only once.
void TFormProject::setOperation(TFormOperation operation) {
  fOperation = operation;
  struct Variant {
    const char* caption;
    QList<QPushButton*> buttons;
  };
  const Variant variant = [this, operation]() -> Variant {
    switch (operation) {
      case foOpen:
        // Owners have no New... in the Project menu: they create projects here.
        return {"Open Project",
                {BitBtnOpenProject, BitBtnNewProject, BitBtnRenameProject, BitBtnManagement}};
      case foNew:
        return {"New Project", {BitBtnNewProject, BitBtnRenameProject, BitBtnManagement}};
      case foDelete:
        return {"Delete Project",
                {BitBtnDeleteProject, BitBtnDeleteVersion, BitBtnRenameProject,
                 BitBtnManagement}};
      case foAll:
        break;
    }
    return {"Project Manager",
            {BitBtnOpenProject, BitBtnNewProject, BitBtnDeleteProject, BitBtnDeleteVersion,
             BitBtnRenameProject}};
  }();
  setWindowTitle(tr_(variant.caption));
  for (QPushButton* button : {BitBtnOpenProject, BitBtnNewProject, BitBtnDeleteProject,
                              BitBtnDeleteVersion, BitBtnRenameProject, BitBtnManagement})
    button->setVisible(variant.buttons.contains(button));
  // Management belongs to administrators, and the full manager is what it opens.
  if (!IsAdministrator() || operation == foAll) BitBtnManagement->hide();
  if (operation == foOpen && !HasRight(CurrentUserType(), TRight::CreateProjects))
    BitBtnNewProject->hide();
}

void TFormProject::ShowUserAssociation(bool show) {
  for (QWidget* part : std::initializer_list<QWidget*>{lblUser, lvUser, fcBtnAddUser,
                                                       fcBtnDelUser})
    part->setVisible(show);
  // Shrinks or grows the window to what its layout needs now that these parts have gone or come
  // back.
  adjustSize();
}

void TFormProject::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Qt sends a show event each time the window is shown again, so the flag limits the loading to
  // the first. CollectUserProjects must come before FormActivate, which fills the list from fDirs.
  if (fActivated) return;
  fActivated = true;
  CollectUserProjects();
  FormActivate();
}

// Sets the starting state on the first show: no project selected, buttons enabled by the user's
// rights, and the help page of the operation. Rights disable buttons here, whereas setOperation
// decides which are visible at all.
void TFormProject::FormActivate() {
  FillProjectList(QString());
  RemovedDir.clear();
  const TAuthority user = CurrentUserType();
  BitBtnNewProject->setEnabled(HasRight(user, TRight::CreateProjects));
  BitBtnDeleteProject->setEnabled(HasRight(user, TRight::ManageUsersAndProjects));
  BitBtnDeleteVersion->setEnabled(HasRight(user, TRight::ManageUsersAndProjects));
  lvProject->setFocus();
  // Indexed by TFormOperation, so the order must follow the enum: foOpen is 0 and gives
  // "OpenProject", foAll is 3 and gives "ProjectManager". A new operation needs an entry at its
  // own place, or the index runs to the wrong topic or past the end.
  static const char* const kTopics[] = {"OpenProject", "NewProject", "DeleteProject",
                                        "ProjectManager"};
  ShowHelpTopic(QLatin1String(kTopics[fOperation]));
  // A new project is asked for once the window is on screen.
  if (fOperation == foNew) QTimer::singleShot(0, this, [this] { NewProject(); });
  if (fOperation == foAll) BitBtnManagement->hide();
}

// Returning true uses the key up, so the list does not handle it as well. For a user who is not an
// administrator, Delete in the project list passes on to the base class.
bool TFormProject::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
    if (watched == lvProject && IsAdministrator()) {
      DeleteProject();
      return true;
    }
    if (watched == lvUser) {
      RemoveUsers();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

TAuthority TFormProject::CurrentUserType() const {
  // Nobody logged on has no rights: the last type has the fewest.
  return fUsers.CurrentUser() ? fUsers.CurrentUser()->User_Type() : TAuthority::Visitor;
}

bool TFormProject::IsAdministrator() const {
  return fUsers.CurrentUser() && fUsers.CurrentUser()->User_Type() == TAuthority::Administrator;
}

// Adds a line to the project object's activity record under the current user's name, or under an
// empty name when nobody is logged on.
void TFormProject::Log(const QString& text) {
  fProject.AddActivity(fUsers.CurrentUser() ? fUsers.CurrentUser()->User_Name() : QString(),
                       text);
}

// ---- Lists ----

void TFormProject::CollectUserProjects() {
  // With nobody logged on the list stays empty. Later commands edit fDirs directly instead of
  // coming back here.
  fDirs = fUsers.CurrentUser() ? AssignedProjects(fUsers, fUsers.CurrentUser()->User_ID())
                               : QStringList();
}

// Rebuilds the project rows from fDirs and empties the lists that depend on them. selectName is
// matched exactly, including case; an empty or unknown name leaves no project selected. Sorting
// reorders fDirs itself, so Projects() returns the same order as the rows.
void TFormProject::FillProjectList(const QString& selectName) {
  std::sort(fDirs.begin(), fDirs.end(), [](const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) < 0;
  });
  // Without this, clearing the list and setting the current row would each run ProjectSelected
  // through the signal. The one call that is wanted is made by hand at the end.
  const QSignalBlocker quiet(lvProject);
  lvProject->clear();
  QTreeWidgetItem* chosen = nullptr;
  for (const QString& name : fDirs) {
    auto* row = new QTreeWidgetItem(lvProject, {name});
    if (name == selectName) chosen = row;
  }
  lvVersion->clear();
  lvUser->clear();
  MemoProjChanges->clear();
  if (chosen) {
    lvProject->setCurrentItem(chosen);
    ProjectSelected();
  }
}

void TFormProject::ProjectSelected() {
  const QString project = SelectedProject();
  // isVisibleTo asks whether the list would show if the dialog did, so this also works before the
  // dialog is on screen. When ShowUserAssociation has hidden the list, loading every user's
  // projects is skipped.
  if (lvUser->isVisibleTo(this)) FillUserList(project);
  FillVersionList(project);
}

void TFormProject::FillVersionList(const QString& project) {
  {
    // The inner block ends the signal blocking before the top row is selected. That selection must
    // send its signal, since this is what makes ShowChangeNotes load the notes. An empty project
    // returns early with both the versions and the notes cleared.
    const QSignalBlocker quiet(lvVersion);
    lvVersion->clear();
    MemoProjChanges->clear();
    if (project.isEmpty()) return;
    const QStringList versions = VersionFolders(project);
    // Walks the folders backwards, so A, B, C are listed as C, B, A. A version without a valid
    // date keeps its row with an empty date column.
    for (auto it = versions.crbegin(); it != versions.crend(); ++it) {
      const QDateTime date = VersionDate(project, *it);
      new QTreeWidgetItem(lvVersion,
                          {*it, date.isValid()
                                    ? QLocale().toString(date.date(), QLocale::ShortFormat)
                                    : QString()});
    }
  }
  // The newest version is the top row, selected with its notes.
  if (lvVersion->topLevelItemCount() > 0) lvVersion->setCurrentItem(lvVersion->topLevelItem(0));
}

// Goes through every user's assignments and adds a row for each one that names the project. The
// user table is loaded again first, so the indexes stored on the rows belong to the data just
// read.
void TFormProject::FillUserList(const QString& project) {
  lvUser->clear();
  if (project.isEmpty()) return;
  fUsers.LoadUsers();
  for (int user = 0; user < fUsers.NumUsers(); ++user) {
    fUsers.LoadUserProjs(user);
    for (int position = 0; position < fUsers.NumProjs(user); ++position) {
      if (fUsers.GetUserProj(user, position, QStringLiteral("Project_Name")) != project) continue;
      auto* row = new QTreeWidgetItem(lvUser, {fUsers.GetUser(user, QStringLiteral("User_Name")),
                                               fUsers.GetUser(user, QStringLiteral("First_Name")),
                                               fUsers.GetUser(user, QStringLiteral("Last_Name")),
                                               fUsers.GetUser(user, QStringLiteral("User_Type"))});
      // RemoveUsers needs these two numbers to find the assignment again. They are positions, not
      // lasting ids: once assignments change, they can point elsewhere, so the list has to be
      // refilled after every change.
      row->setData(0, Qt::UserRole, user);
      row->setData(1, Qt::UserRole, position);
    }
  }
}

void TFormProject::ShowChangeNotes() {
  MemoProjChanges->clear();
  const QString project = SelectedProject(), version = SelectedVersion();
  // Also reached while the version list is being cleared, when no row is current; the notes then
  // just stay empty.
  if (project.isEmpty() || version.isEmpty()) return;
  QString notes, error;
  if (!ReadChangeNotes(project, version, notes, error)) {
    prompt().error(error);
    return;
  }
  MemoProjChanges->setPlainText(notes);
}

QString TFormProject::SelectedProject() const {
  QTreeWidgetItem* row = lvProject->currentItem();
  return row ? row->text(0) : QString();
}

QString TFormProject::SelectedVersion() const {
  QTreeWidgetItem* row = lvVersion->currentItem();
  return row ? row->text(0) : QString();
}

// ---- Help ----

void TFormProject::ShowHelpTopic(const QString& topic) {
  fHelpAddress = QStringLiteral("its:") + VexoFiles().EmbbedTopic() + topic +
                 QStringLiteral(".HTM");
  ShowHelpPage(*wbHelp, fHelpAddress);
}

// Acts on two kinds of route: one opens the separate help window, the other changes the page in
// the pane. Any other kind of link does nothing.
void TFormProject::HelpLinkClicked(const QUrl& link) {
  const THelpLink route = RouteHelpLink(link.toString());
  if (route.kind == THelpLink::Kind::HelpFile)
    THelpWindow::Open(route.address);
  else if (route.kind == THelpLink::Kind::Show)
    ShowHelpPage(*wbHelp, route.address);
}

// ---- Commands ----

void TFormProject::NewProject() {
  TFormProjectName dialog(this);
  // No old name marks this as a new project; RenameProject passes the present name here.
  dialog.OldProName.clear();
  if (dialog.exec() == QDialog::Accepted) {
    CurProj = dialog.ProjectName;
    CurVersion = QLatin1String(kFirstVersion);
    const QString file = VexoFiles().ProjFileName(CurProj, CurVersion);
    QString failure;
    try {
      VexoFiles().CreateNewProjFolder(CurProj, CurVersion);
      // The folder is looked for on disk, as the creating call gives no result that is used here.
      // A project file that is already there is kept and not overwritten.
      if (!QDir(VexoFiles().ProjectVersionPath(CurProj, CurVersion)).exists())
        failure = VexoFiles().ProjectVersionPath(CurProj, CurVersion);
      else if (!QFileInfo::exists(file))
        failure = SaveFileReplacing(
            file, projectdoc::NewProjectDocument(CurProj, CurVersion).toLatin1());
    } catch (const std::exception& error) {
      failure = QString::fromUtf8(error.what());
    }
    // A project that could not be made is neither listed nor assigned.
    if (!failure.isEmpty()) {
      prompt().error(tr_("Cannot create project: ") + CurProj + QStringLiteral("\n") + failure);
    } else {
      if (!fDirs.contains(CurProj)) fDirs << CurProj;
      if (fUsers.CurrentUser()) fUsers.AddUserProj(fUsers.CurrentUser()->UserNum, CurProj);
      Log(QStringLiteral("Project Created: ") + CurProj);
    }
  }
  // Also runs after a cancel or a failure. A name that did not get into fDirs finds no row, and
  // then nothing is selected.
  FillProjectList(CurProj);
}

// Loads the selected version into the project object, and accepts the dialog only after that has
// worked. CurProj and CurVersion are set after the load, so a file that cannot be opened leaves
// them as they were and the dialog open for another choice.
void TFormProject::OpenSelectedProject() {
  const QString project = SelectedProject(), version = SelectedVersion();
  if (project.isEmpty()) {
    prompt().information(tr_("Please select a project"));
    return;
  }
  if (version.isEmpty()) {
    prompt().information(tr_("Please select project version"));
    return;
  }
  const QString file = VexoFiles().ProjFileName(project, version);
  if (!fProject.OpenProject(file)) {
    // The file and what is wrong in it, so that it can be mended or restored.
    prompt().error(tr_("Cannot open project: ") + fProject.OpenError());
    return;
  }
  CurProj = project;
  CurVersion = version;
  // The folder names win over the name and version stored in the file.
  fProject.setProject_Name(CurProj);
  fProject.setFolder(VexoFiles().ProjectVersionPath(CurProj, CurVersion));
  fProject.setVersion(CurVersion);
  // Writes the name, folder and version just set back to the project. A failed save is reported
  // but does not stop the opening, since the project is already loaded.
  if (!fProject.SaveProject())
    prompt().error(fProject.SaveError().isEmpty()
                       ? tr_("Cannot save project")
                       : tr_("Cannot save project") + u'\n' + fProject.SaveError());
  CurrentProjectName = CurProj;
  Log(QStringLiteral("Project Accessed: ") + CurProj);
  accept();
}

void TFormProject::DeleteProject() {
  QTreeWidgetItem* row = lvProject->currentItem();
  if (!row) return;
  // Row number and name are taken now, because FillProjectList destroys the row.
  const int index = lvProject->indexOfTopLevelItem(row);
  const QString name = row->text(0);
  RemovedDir = name;
  if (prompt().confirm(tr_("Are you sure you want to delete project ") + name)) {
    if (!VexoFiles().DeleteProjectDir(name))
      prompt().error(tr_("Some files of the project could not be deleted: ") +
                     VexoFiles().ProjectPath(name));
    fUsers.DeleteProject(name);
    fDirs.removeAll(name);
    Log(QStringLiteral("Project Deleted: ") + name);
    // Case is ignored here, so "Plant" and "PLANT" count as the same open project.
    // CurrentProjectName is the name set when a project was opened.
    if (name.compare(CurrentProjectName, Qt::CaseInsensitive) == 0 && OnDeleteProject)
      OnDeleteProject();
    lvUser->clear();
  }
  FillProjectList(QString());
  if (lvProject->topLevelItemCount() > 0)
    lvProject->setCurrentItem(
        lvProject->topLevelItem(std::min(index, lvProject->topLevelItemCount() - 1)));
}

void TFormProject::RenameProject() {
  QTreeWidgetItem* row = lvProject->currentItem();
  if (!row) return;
  const QString oldName = row->text(0);
  TFormProjectName dialog(this);
  dialog.OldProName = oldName;
  if (dialog.exec() != QDialog::Accepted) return;
  const QString newName = dialog.ProjectName;
  const QString projects = VexoFiles().ProjectsDir();
  // An unchanged name, or a project whose folder is gone, ends the command without a message.
  if (newName == oldName || !QDir(projects + oldName).exists()) return;
  // The folder is renamed before anything else, so a refused name or a failed rename leaves the
  // user table and fDirs untouched. The name is joined straight to the projects path, hence the
  // test that it is a plain folder name.
  if (!IsPlainFolderName(newName) || !QDir().rename(projects + oldName, projects + newName)) {
    prompt().information(tr_("Invalid file operation"));
    return;
  }
  fUsers.RenameProject(oldName, newName);
  // The old name came from a row filled from fDirs, so indexOf finds it. Replacing it in place is
  // enough, as FillProjectList sorts again.
  fDirs.replace(fDirs.indexOf(oldName), newName);
  FillProjectList(newName);
  Log(QStringLiteral("Project Renamed: ") + oldName + QStringLiteral(" -> ") + newName);
}

void TFormProject::DeleteVersion() {
  const QString project = SelectedProject(), version = SelectedVersion();
  if (project.isEmpty() || version.isEmpty()) {
    prompt().information(tr_("Please select project version"));
    return;
  }
  // A version deleted is gone for good: a Return alone does not delete it.
  if (!prompt().confirm(tr_("Are you sure to delete version %1?").arg(version), Prompt::No))
    return;
  // Kept for the comparison with the open project's folder further down, when the version and
  // perhaps the whole project are gone.
  const QString folder = VexoFiles().ProjectVersionPath(project, version);
  if (!VexoFiles().DeleteProjectDir(project, version))
    prompt().error(tr_("Some files of the version could not be deleted: ") + folder);
  FillVersionList(project);
  // The refilled list decides, not the result of the deletion: a version that is still found keeps
  // its row, and the project stays.
  if (lvVersion->topLevelItemCount() == 0) ForgetProject(project);
  if (sameFolder(fProject.Folder(), folder) && OnDeleteProject) OnDeleteProject();
  Log(QStringLiteral("Deleted Project: %1;  Version: %2").arg(project, version));
}

// Called by DeleteVersion. Passing no version makes the deletion cover the project's whole folder;
// then the assignments and the list entry go as well.
void TFormProject::ForgetProject(const QString& project) {
  if (!VexoFiles().DeleteProjectDir(project))
    prompt().error(tr_("Some files of the project could not be deleted: ") +
                   VexoFiles().ProjectPath(project));
  fUsers.DeleteProject(project);
  fDirs.removeAll(project);
  FillProjectList(QString());
}

void TFormProject::AssignUsers() {
  TFormUser dialog(fUsers, this);
  if (dialog.exec() != QDialog::Accepted) return;
  const QString project = SelectedProject();
  // Without a selected project there is nothing to assign to, and the choice of users is dropped.
  if (project.isEmpty()) return;
  {
    const WaitCursor busy;
    for (int user : dialog.SelectedUsers()) {
      // A user who has the project already keeps his one assignment.
      fUsers.AddUserProj(user, project);
      Log(QStringLiteral("Project %1 assigned to user %2")
              .arg(project, fUsers.GetUser(user, QStringLiteral("User_Name"))));
    }
  }
  FillUserList(project);
}

// Collects the positions to delete from the selected rows, grouped by user, and only then deletes.
// The list is refilled at the end because the positions on its rows no longer hold.
void TFormProject::RemoveUsers() {
  const QList<QTreeWidgetItem*> rows = lvUser->selectedItems();
  if (rows.isEmpty()) {
    prompt().warning(tr_("No user is selected for removal!"));
    return;
  }
  const QString question =
      rows.size() == 1 ? tr_("Are you sure to remove user \"%1\"?").arg(rows.first()->text(0))
                       : tr_("Are you sure to remove selected users?");
  if (!prompt().confirm(question)) return;
  const QString project = SelectedProject();
  const WaitCursor busy;
  // Removing an assignment moves the user's later ones up: remove each user's from the last.
  std::map<int, std::vector<int>, std::less<>> positions;
  for (QTreeWidgetItem* row : rows) {
    positions[row->data(0, Qt::UserRole).toInt()].push_back(row->data(1, Qt::UserRole).toInt());
    Log(QStringLiteral("Removed user %1 from project %2").arg(row->text(0), project));
  }
  for (auto& [user, list] : positions) {
    // Sorting through reverse iterators puts the largest first: positions 1 and 3 become 3, 1.
    // Deleting 1 first would move the assignment at 3 to 2, and the next deletion would hit the
    // wrong one. Users are kept apart because deleting from one does not move another's.
    std::sort(list.rbegin(), list.rend());
    for (int position : list) fUsers.DeleteUserProj(user, position);
  }
  FillUserList(project);
}
