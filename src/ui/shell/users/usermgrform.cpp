/*
 * Manages the users and their projects in one window: a user list filtered by type, an inspector
 * editing the selected user, and that user's projects. Rows carry positions in TUsers, so the
 * lists are rebuilt after users or projects are added or removed. Selecting a row leads through
 * ShowSelectedUser to the inspector and the project list; edits come back through UserUpdated and
 * ExitName. The inspector must let go of its user before users are added or deleted. Additions are
 * logged late, under the name the user has by then, and before any other activity.
 */
#include "ui/shell/users/usermgrform.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <utility>

#include "foundation/common/prompt.h"
#include "foundation/translation/resstrings.h"
#include "model/properties/project/propproject.h"
#include "model/properties/users/users.h"
#include "ui/editors/objectinspectorform.h"
#include "ui/shell/dialogparts.h"
#include "ui/shell/users/newuserpasswordform.h"
#include "ui/shell/users/addusertypeform.h"
#include "ui/shell/users/userprojform.h"
#include "ui/shell/users/usertypes.h"
#include "ui/widgets/helppages.h"
#include "ui/widgets/helpwindow.h"
#include "ui/widgets/rights.h"

namespace {

const QString kUserName = QStringLiteral("User_Name");

QString tr_(const char* text) { return TranslateString(QString::fromLatin1(text)); }

// The view styles of the View menu, in the order of their tags.
enum ViewStyle { vsIcon, vsSmallIcon, vsList, vsReport };

QTreeWidget* reportList(QWidget* parent, const char* name, const QStringList& columns) {
  auto* list = new QTreeWidget(parent);
  list->setObjectName(QLatin1String(name));
  list->setRootIsDecorated(false);
  list->setHeaderLabels(columns);
  return list;
}

}  // namespace

// Only builds the window; the user list is filled at the first showEvent. Both references are
// kept, and the destructor still uses the users, so they must outlive the window.
TFormUserMgr::TFormUserMgr(TUsers& users, TPropProject& project, QWidget* parent)
    : QDialog(parent), fUsers(users), fProject(project) {
  setObjectName(QStringLiteral("FormUserMgr"));
  setWindowTitle(tr_("User Manager"));

  lvUserType = new QListWidget(this);
  lvUserType->setObjectName(QStringLiteral("lvUserType"));
  lvUserType->setViewMode(QListView::IconMode);
  lvUserType->setIconSize(QSize(32, 32));
  lvUserType->setFlow(QListView::LeftToRight);
  lvUserType->setMovement(QListView::Static);
  lvUserType->setDragEnabled(true);
  lvUserType->setMaximumHeight(80);
  for (int type = 0; type < kUserTypeCount; ++type)
    new QListWidgetItem(UserManagerIcon(type), UserTypeCaption(type), lvUserType);
  // The rows are added in the order of the types, so a row number converts directly to a
  // TAuthority.
  connect(lvUserType, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
    AddUser(static_cast<TAuthority>(lvUserType->row(item)));
  });

  lvUsers = reportList(this, "lvUsers",
                       {tr_("User Name"), tr_("First Name"), tr_("Last Name")});
  lvUsers->setAcceptDrops(true);
  lvUsers->viewport()->setAcceptDrops(true);
  // Two filters are needed: drag and drop events arrive at the viewport, key presses at the list
  // itself. eventFilter tells them apart by the watched object.
  lvUsers->viewport()->installEventFilter(this);
  lvUsers->installEventFilter(this);
  // A click makes a row current before it selects it; the user shown follows the selection,
  // so a click and the arrow keys alike show the user chosen.
  connect(lvUsers, &QTreeWidget::itemSelectionChanged, this, [this] { ShowSelectedUser(); });
  lvProjects = reportList(this, "lvProjects", {tr_("Project Name")});

  pnlObjectInspector = new QWidget(this);
  pnlObjectInspector->setObjectName(QStringLiteral("pnlObjectInspector"));
  ObjectInspector = new TFormObjectInspector(pnlObjectInspector);
  ObjectInspector->HideObjectDescriptor();
  ObjectInspector->EditorProcessArrowKey();
  ObjectInspector->CanFloatHelp = false;
  // Decided once, at construction, from the rights of the current user; without a current user it
  // stays false.
  ObjectInspector->CanRevealSecrets =
      fUsers.CurrentUser() && HasRight(fUsers.CurrentUser()->User_Type(), TRight::RevealPasswords);
  ObjectInspector->OnCanFocus = [](QObject*, bool& focus) { focus = true; };
  ObjectInspector->OnExitName = [this](QString& oldName, QString& newName) {
    return ExitName(oldName, newName);
  };
  auto* inspectorLayout = new QVBoxLayout(pnlObjectInspector);
  inspectorLayout->setContentsMargins(5, 5, 5, 5);
  inspectorLayout->addWidget(ObjectInspector);

  BitBtnAddUser = DialogButton(this, "BitBtnAddUser", "&Add User");
  BitBtnDeleteUser = DialogButton(this, "BitBtnDeleteUser", "&Delete User");
  BitBtnAssignProject = DialogButton(this, "BitBtnAssignProject", "Assign Project");
  BitBtnDeleteProject = DialogButton(this, "BitBtnDeleteProject", "Remove Project");
  BitBtnDeleteAllProjects = DialogButton(this, "BitBtnDeleteAllProjects", "Remove All Projects");
  BitBtnClose = DialogButton(this, "BitBtnClose", "Close");
  connect(BitBtnAddUser, &QPushButton::clicked, this, [this] {
    TFormAddUserType dialog(this);
    if (dialog.exec() == QDialog::Accepted) AddUser(dialog.UserType());
  });
  connect(BitBtnDeleteUser, &QPushButton::clicked, this, [this] { DeleteUser(); });
  connect(BitBtnAssignProject, &QPushButton::clicked, this, [this] { AssignProjects(); });
  connect(BitBtnDeleteProject, &QPushButton::clicked, this, [this] { RemoveProject(); });
  connect(BitBtnDeleteAllProjects, &QPushButton::clicked, this, [this] { RemoveAllProjects(); });
  connect(BitBtnClose, &QPushButton::clicked, this, &QDialog::accept);
  // Enter belongs to the list and the inspector: no button, least of all Add User (whose
  // window offers an Administrator first), is pressed by it.
  for (QPushButton* button : {BitBtnAddUser, BitBtnDeleteUser, BitBtnAssignProject,
                              BitBtnDeleteProject, BitBtnDeleteAllProjects, BitBtnClose}) {
    button->setAutoDefault(false);
    button->setDefault(false);
  }

  auto* userButtons = new QHBoxLayout;
  userButtons->addWidget(BitBtnAddUser);
  userButtons->addWidget(BitBtnDeleteUser);
  userButtons->addStretch();
  auto* projectButtons = new QHBoxLayout;
  projectButtons->addWidget(BitBtnAssignProject);
  projectButtons->addWidget(BitBtnDeleteProject);
  projectButtons->addWidget(BitBtnDeleteAllProjects);
  projectButtons->addStretch();
  auto* left = new QVBoxLayout;
  left->addWidget(lvUserType);
  left->addWidget(lvUsers, 2);
  left->addLayout(userButtons);
  left->addWidget(lvProjects, 1);
  left->addLayout(projectButtons);
  auto* body = new QHBoxLayout;
  body->addLayout(left, 3);
  body->addWidget(pnlObjectInspector, 2);
  auto* closeRow = new QHBoxLayout;
  closeRow->addStretch();
  closeRow->addWidget(BitBtnClose);

  MainMenu = new QMenuBar(this);
  MainMenu->setObjectName(QStringLiteral("MainMenu"));
  // Must run before BuildUserList, which reads the type filter from the actions created here.
  BuildMenus();
  auto* layout = new QVBoxLayout(this);
  layout->setMenuBar(MainMenu);
  layout->addLayout(body, 1);
  layout->addLayout(closeRow);
  resize(900, 560);
}

TFormUserMgr::~TFormUserMgr() {
  // The views outlive the window: they must not call back into it.
  for (int i = 0; i < fUsers.NumUsers(); ++i)
    if (TPropUser* user = fUsers.GetPropUser(i)) user->OnUpdate = nullptr;
}

void TFormUserMgr::BuildMenus() {
  QMenu* usersMenu = MainMenu->addMenu(tr_("&Users"));
  usersMenu->setObjectName(QStringLiteral("mnuUsers"));
  QMenu* add = usersMenu->addMenu(tr_("&Add User"));
  add->setObjectName(QStringLiteral("mnuAddUser"));
  // These tables are indexed by user type and hold five entries each, in the order of TAuthority.
  // A larger kUserTypeCount needs another entry in every one of them, or the loops read past the
  // end.
  static const char* const kAddNames[] = {"mnuAddAdministrator", "mnuAddOwner", "mnuAddEditor",
                                          "mnuAddOperator", "mnuAddVisitor"};
  static const char* const kViewNames[] = {"mnuViewAdministrator", "mnuViewOwner",
                                           "mnuViewEditor", "mnuViewOperator", "mnuViewVisitor"};
  static const char* const kCaptions[] = {"&Administrator", "&Owner", "&Editor", "&Operator",
                                          "&Visitor"};
  for (int type = 0; type < kUserTypeCount; ++type) {
    QAction* item = add->addAction(tr_(kCaptions[type]));
    item->setObjectName(QLatin1String(kAddNames[type]));
    connect(item, &QAction::triggered, this, [this, type] {
      // This runs the selection handler, which finds no selected user and leaves the inspector as
      // it is.
      lvUsers->clearSelection();
      AddUser(static_cast<TAuthority>(type));
    });
  }
  QAction* remove = usersMenu->addAction(tr_("&Delete User"));
  remove->setObjectName(QStringLiteral("mnuDeleteUser"));
  connect(remove, &QAction::triggered, this, [this] { DeleteUser(); });

  QMenu* view = MainMenu->addMenu(tr_("&View"));
  view->setObjectName(QStringLiteral("mnuView"));
  for (int type = 0; type < kUserTypeCount; ++type) {
    QAction* item = view->addAction(tr_(kCaptions[type]));
    item->setObjectName(QLatin1String(kViewNames[type]));
    item->setCheckable(true);
    item->setChecked(true);
    // An action changes its check mark before it emits triggered, so the rebuild already sees the
    // new filter.
    connect(item, &QAction::triggered, this, [this] { BuildUserList(); });
    fViewType[size_t(type)] = item;
  }
  view->addSeparator();
  static const char* const kStyles[] = {"Icon", "Small Icon", "List", "Report"};
  static const char* const kStyleNames[] = {"mnuViewIcon", "mnuViewSmallIcon", "mnuViewList",
                                            "mnuViewReport"};
  // An action group is exclusive by default: choosing one style unchecks the others.
  auto* styles = new QActionGroup(this);
  for (int style = 0; style < 4; ++style) {
    QAction* item = view->addAction(tr_(kStyles[style]));
    item->setObjectName(QLatin1String(kStyleNames[style]));
    item->setCheckable(true);
    // Report matches the lists as they were created, with headers and all columns visible, so
    // SetViewStyle need not run at the start.
    item->setChecked(style == vsReport);
    styles->addAction(item);
    connect(item, &QAction::triggered, this, [this, style] { SetViewStyle(style); });
    fViewStyle[size_t(style)] = item;
  }

  QMenu* help = MainMenu->addMenu(tr_("&Help"));
  help->setObjectName(QStringLiteral("mnuHelp"));
  QAction* topic = help->addAction(tr_("Help &Topic"));
  topic->setObjectName(QStringLiteral("mnuHelpTopic"));
  connect(topic, &QAction::triggered, this, [] { OpenHelpFile(); });
  QAction* about = help->addAction(tr_("On User &Manager"));
  about->setObjectName(QStringLiteral("mnuHelpUserManager"));
  // F1 opens the window's own page, as in every window that has one.
  about->setShortcut(QKeySequence(Qt::Key_F1));
  connect(about, &QAction::triggered, this, [] { OpenHelpContext(kUserManagerHelpContext); });
  SetWindowHelpContext(*this, kUserManagerHelpContext);
}

void TFormUserMgr::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Only the first showing fills the list; a later one keeps the rows and the selection.
  if (fShown) return;
  fShown = true;
  BuildUserList();
}

// Both accept() and reject() end here, so the last edit is completed and additions are logged
// however the window is closed. The inspector releases its user last, because the two steps before
// it still need the current values.
void TFormUserMgr::done(int result) {
  // The name being typed is the user's before the addition is logged.
  ObjectInspector->ValidateValues();
  LogAddedUsers();
  ObjectInspector->OnCanFocus = nullptr;
  ObjectInspector->setProp(nullptr);
  QDialog::done(result);
}

void TFormUserMgr::SetViewStyle(int style) {
  // Report shows the columns; the other styles show the captions with their icons, large
  // for Icon.
  for (QTreeWidget* list : {lvUsers, lvProjects}) {
    list->setHeaderHidden(style != vsReport);
    // Starts at 1 because column 0, the name, stays visible in every style. The project list has a
    // single column, so nothing is hidden there.
    for (int column = 1; column < list->columnCount(); ++column)
      list->setColumnHidden(column, style != vsReport);
    list->setIconSize(style == vsIcon ? QSize(32, 32) : QSize(16, 16));
  }
}

// Rebuilds the rows from the users whose type is checked in the View menu, then selects the first
// one. It also renews the callbacks, so it must run after users are added or loaded again.
void TFormUserMgr::BuildUserList() {
  // Clearing and filling would otherwise report selection changes while the list is half built;
  // SelectUserRow shows the user once at the end.
  const QSignalBlocker quiet(lvUsers);
  lvUsers->clear();
  for (int i = 0; i < fUsers.NumUsers(); ++i) {
    TPropUser* user = fUsers.GetPropUser(i);
    if (!user) continue;
    user->OnUpdate = [this](TPropBase* sender, const QString& propName) {
      return UserUpdated(sender, propName);
    };
    // The callback and the old name are set before the filter test, so hidden users have them too.
    user->OldUserName = user->User_Name();
    const int type = static_cast<int>(user->User_Type());
    // The range test comes first because the type indexes fViewType.
    if (type < 0 || type >= kUserTypeCount || !fViewType[size_t(type)]->isChecked()) continue;
    auto* row = new QTreeWidgetItem(lvUsers,
                                    {user->User_Name(), user->First_Name(), user->Last_Name()});
    row->setIcon(0, UserManagerIcon(type));
    // The position in fUsers, not the row: with the first two users filtered out, row 0 carries 2.
    row->setData(0, Qt::UserRole, i);
  }
  if (lvUsers->topLevelItemCount() > 0) {
    SelectUserRow(0);
    ObjectInspector->show();
  } else {
    // With no row left there is no user to show, so the old projects and the inspector's user must
    // go as well.
    lvProjects->clear();
    ObjectInspector->setProp(nullptr);
    ObjectInspector->hide();
  }
}

// Expects a row that exists; callers check that the list is not empty. Signals are blocked only
// while the current item changes, so the user is shown exactly once, even when that row was
// already selected.
void TFormUserMgr::SelectUserRow(int row) {
  QTreeWidgetItem* item = lvUsers->topLevelItem(row);
  {
    const QSignalBlocker quiet(lvUsers);
    lvUsers->setCurrentItem(item);
  }
  ShowSelectedUser();
}

// Returns the user number of the current row, or -1 when there is none, when it is not selected,
// or when its number lies beyond the present user count. Callers must test for -1 before using it.
int TFormUserMgr::SelectedUser() const {
  QTreeWidgetItem* item = lvUsers->currentItem();
  if (!item || !item->isSelected()) return -1;
  const int userNum = item->data(0, Qt::UserRole).toInt();
  return userNum < fUsers.NumUsers() ? userNum : -1;
}

// A search is needed because the filter makes row and user number differ. A hidden user gives
// nullptr.
QTreeWidgetItem* TFormUserMgr::RowOfUser(int userNum) const {
  for (int i = 0; i < lvUsers->topLevelItemCount(); ++i)
    if (lvUsers->topLevelItem(i)->data(0, Qt::UserRole).toInt() == userNum)
      return lvUsers->topLevelItem(i);
  return nullptr;
}

void TFormUserMgr::ShowSelectedUser() {
  const int userNum = SelectedUser();
  // Without a selection the inspector and the projects keep what they show; BuildUserList clears
  // them when the list is empty.
  if (userNum < 0) return;
  ObjectInspector->setProp(fUsers.GetPropUser(userNum));
  BuildProjectList(userNum);
}

// Loads the projects of this user and lists them, each row carrying the project's index for
// RemoveProject. The first project becomes current, so the remove buttons have a target at once.
void TFormUserMgr::BuildProjectList(int userNum) {
  lvProjects->clear();
  fUsers.LoadUserProjs(userNum);
  for (int i = 0; i < fUsers.NumProjs(userNum); ++i) {
    TPropUserProj* project = fUsers.GetPropUserProj(userNum, i);
    if (!project) continue;
    auto* row = new QTreeWidgetItem(lvProjects, {project->Project_Name()});
    row->setIcon(0, UserManagerIcon(kProjectImage));
    row->setData(0, Qt::UserRole, i);
  }
  if (QTreeWidgetItem* first = lvProjects->topLevelItem(0)) lvProjects->setCurrentItem(first);
}

// Called through OnUpdate when a property of a user changes; copies the new value into the
// matching column. The sender is looked up by address, and if it is unknown the number stays -1,
// no row matches and nothing is changed.
bool TFormUserMgr::UserUpdated(TPropBase* sender, const QString& propName) {
  int userNum = -1;
  for (int i = 0; i < fUsers.NumUsers(); ++i)
    if (fUsers.GetPropUser(i) == sender) userNum = i;
  QTreeWidgetItem* row = RowOfUser(userNum);
  if (!row) return true;
  auto* user = static_cast<TPropUser*>(sender);
  if (propName.compare(kUserName, Qt::CaseInsensitive) == 0) {
    row->setText(0, user->User_Name());
  } else if (propName.compare(QLatin1String("First_Name"), Qt::CaseInsensitive) == 0) {
    row->setText(1, user->First_Name());
  } else if (propName.compare(QLatin1String("Last_Name"), Qt::CaseInsensitive) == 0) {
    row->setText(2, user->Last_Name());
  } else if (propName.compare(QLatin1String("User_Type"), Qt::CaseInsensitive) == 0) {
    // The user may leave the filter; the list is built again once the inspector's editor has
    // finished writing, and the same row is selected again.
    const int index = lvUsers->indexOfTopLevelItem(row);
    // The index is taken now, because the row is deleted by the rebuild. If the user in row 4 of
    // five leaves the filter, four rows remain and qMin(4, 3) selects row 3, the new last one.
    QTimer::singleShot(0, this, [this, index] {
      BuildUserList();
      if (lvUsers->topLevelItemCount() > 0)
        SelectUserRow(qMin(index, lvUsers->topLevelItemCount() - 1));
    });
  }
  return true;
}

// Checks a name as the editor leaves it: true accepts it, false means the old name was put back.
// Empty names and names of other users, compared without case, are refused, so "anna" clashes with
// "Anna".
bool TFormUserMgr::ExitName(QString& oldName, QString& newName) {
  const int userNum = SelectedUser();
  if (userNum < 0) return true;
  QTreeWidgetItem* row = lvUsers->currentItem();
  TPropUser* user = fUsers.GetPropUser(userNum);
  const bool empty = newName.isEmpty();
  bool duplicate = false;
  for (int i = 0; i < fUsers.NumUsers() && !empty; ++i)
    if (i != userNum && fUsers.GetUser(i, kUserName).compare(newName, Qt::CaseInsensitive) == 0)
      duplicate = true;
  row->setText(0, newName);
  if (!empty && !duplicate) {
    // The accepted name becomes the one on record, as BuildUserList sets it for a fresh list.
    if (user) user->OldUserName = newName;
    return true;
  }
  if (empty)
    prompt().information(tr_("User name cannot be Empty."));
  else
    prompt().message(Prompt::Kind::Information, {}, tr_("Duplicate user name"), Prompt::Ok,
                     Prompt::Ok);
  // The property may already hold the refused name, so it is written back along with the text of
  // the row.
  if (user) user->SetPropValue(kUserName, oldName);
  row->setText(0, oldName);
  ObjectInspector->hide();
  ObjectInspector->show();
  return false;
}

// Logs each pending addition by looking up its User_ID, because the name may have been edited and
// the position may have shifted since. An ID no longer in the list is dropped without an entry.
void TFormUserMgr::LogAddedUsers() {
  // The list is emptied before the loop: Log calls this method again, and that nested call must
  // find nothing left or the two would recurse without end.
  const QList<int> added = std::exchange(fUnloggedAdditions, {});
  for (const int id : added)
    for (int i = 0; i < fUsers.NumUsers(); ++i)
      if (fUsers.GetUser(i, QStringLiteral("User_ID")).toInt() == id)
        Log(tr_("Added User: ") + fUsers.GetUser(i, kUserName));
}

// Pending additions go first, so the log shows a user being added before anything done to that
// user. Without a current user the entry gets an empty name.
void TFormUserMgr::Log(const QString& activity) {
  LogAddedUsers();
  const QString name = fUsers.CurrentUser() ? fUsers.CurrentUser()->User_Name() : QString();
  fProject.AddActivity(name, activity);
}

// Every way of adding a user ends here: button, menu, double click and drop. Cancelling the
// password dialog returns before anything is changed.
void TFormUserMgr::AddUser(TAuthority type) {
  // The new user's password first: without one the user could never log on.
  TFormNewUserPassword password(this);
  if (password.exec() != QDialog::Accepted) return;
  const int before = fUsers.NumUsers();
  // Adding builds the user views again: the sheet lets go of the old ones first.
  ObjectInspector->setProp(nullptr);
  fUsers.AddUser(type);
  // Success is read from the count: going from 4 users to 5 means added, and the new one is number
  // 4, the last.
  const bool added = fUsers.NumUsers() > before;
  if (added) {
    TPropUser* user = fUsers.GetPropUser(fUsers.NumUsers() - 1);
    if (user) user->setPassword(password.Password());
  }
  BuildUserList();
  // Selects the last visible row. That is the new user only if the View menu shows its type.
  if (lvUsers->topLevelItemCount() > 0) SelectUserRow(lvUsers->topLevelItemCount() - 1);
  if (!added) {
    prompt().error(fUsers.Error());
    return;
  }
  // Remembered by ID and logged later, so that a name typed in the inspector right after adding
  // reaches the log.
  fUnloggedAdditions << fUsers.GetUser(fUsers.NumUsers() - 1, QStringLiteral("User_ID")).toInt();
}

// Deletes the selected user after a question whose default answer is No. The only remaining
// administrator is refused. Answering No leaves the selection alone; the other paths end by
// selecting the last visible row.
void TFormUserMgr::DeleteUser() {
  const int userNum = SelectedUser();
  TPropUser* user = userNum >= 0 ? fUsers.GetPropUser(userNum) : nullptr;
  if (user) {
    if (user->User_Type() == TAuthority::Administrator && fUsers.NumAdministrator() == 1) {
      prompt().information(tr_("Cannot delete last administrator"));
    } else {
      // Copied now, because the log entry is written after the user has been deleted.
      const QString name = user->User_Name();
      // An addition not logged yet goes to the log before the deletion.
      LogAddedUsers();
      if (!prompt().confirm(tr_("Are you sure to delete user ") + u'"' + name + u'"' +
                                QStringLiteral("?"),
                            Prompt::No))
        return;
      // Released before the deletion, so the inspector does not hold a user that is about to go.
      ObjectInspector->setProp(nullptr);
      const bool saved = fUsers.DeleteUser(userNum);
      fUsers.LoadUsers();
      if (!saved) prompt().error(tr_("Cannot save user list"));
      Log(tr_("User Deleted: ") + name);
      // Deleting shifts the numbers of the users behind: after user 1 goes, the former 2 is 1. The
      // rows have to be built again to carry the right ones.
      BuildUserList();
    }
  }
  if (lvUsers->topLevelItemCount() > 0) SelectUserRow(lvUsers->topLevelItemCount() - 1);
}

// Adds each chosen project to the selected user and logs only those that were accepted. The name
// is read once, before the loop, for all the entries.
void TFormUserMgr::AssignProjects() {
  const int userNum = SelectedUser();
  if (userNum < 0) return;
  TFormUserProj dialog(this);
  if (dialog.exec() != QDialog::Accepted) return;
  const QString name = fUsers.GetUser(userNum, kUserName);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  for (const QString& project : dialog.SelectedProjects()) {
    // A project the user has already is refused by the list and not logged again.
    if (fUsers.AddUserProj(userNum, project))
      Log(tr_("%1 assigned to project %2").arg(name, project));
  }
  // Override cursors are stacked, so each set needs its restore; a return added between the two
  // would leave the wait cursor on.
  QApplication::restoreOverrideCursor();
  BuildProjectList(userNum);
}

// Needs both a selected user and a selected project row; otherwise it does nothing.
void TFormUserMgr::RemoveProject() {
  const int userNum = SelectedUser();
  QTreeWidgetItem* row = lvProjects->currentItem();
  if (userNum < 0 || !row || !row->isSelected()) return;
  // The name is copied before the row disappears with the rebuild, for both the question and the
  // log.
  const QString project = row->text(0);
  if (!prompt().confirm(tr_("Are you sure to remove project ") + u'"' + project + u'"' +
                        QStringLiteral("?")))
    return;
  if (!fUsers.DeleteUserProj(userNum, row->data(0, Qt::UserRole).toInt()))
    prompt().error(tr_("Cannot save user list"));
  else
    Log(tr_("%1 unassigned from project %2").arg(fUsers.GetUser(userNum, kUserName), project));
  // Rebuilt after success and failure alike: the remaining rows must carry fresh project indexes,
  // and a failed save must show what the list now holds.
  BuildProjectList(userNum);
}

void TFormUserMgr::RemoveAllProjects() {
  const int userNum = SelectedUser();
  QTreeWidgetItem* row = lvProjects->currentItem();
  if (userNum < 0 || !row || !row->isSelected()) return;
  if (!prompt().confirm(tr_("Are you sure to remove selected projects?"))) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // The whole project list of the user is removed in one call, so there is one result and one log
  // entry.
  const bool saved = fUsers.DeleteAllUserProjs(userNum);
  // Restored before the error message, so that the message is not shown under a wait cursor.
  QApplication::restoreOverrideCursor();
  if (!saved)
    prompt().error(tr_("Cannot save user list"));
  else
    Log(tr_("%1 unassigned from all projects").arg(fUsers.GetUser(userNum, kUserName)));
  BuildProjectList(userNum);
}

// Returning true consumes the event; false passes it on to the list's own handling.
bool TFormUserMgr::eventFilter(QObject* watched, QEvent* event) {
  if (watched == lvUsers && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
    // Works only while the list itself has the focus, so Delete typed in the inspector still edits
    // text.
    DeleteUser();
    return true;
  }
  if (watched == lvUsers->viewport()) {
    // A user type dragged from the type icons onto the user list adds a user of that type.
    if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
      // Drag enter and drag move events both derive from QDropEvent, so one cast serves both.
      auto* drag = static_cast<QDropEvent*>(event);
      // Only drags that start at the type icons are taken; others fall to the view's normal
      // handling.
      if (drag->source() != lvUserType) return false;
      drag->acceptProposedAction();
      return true;
    }
    if (event->type() == QEvent::Drop) {
      auto* drop = static_cast<QDropEvent*>(event);
      // The current item tells which type was dragged, so a drop without one cannot be turned into
      // a user.
      if (drop->source() != lvUserType || !lvUserType->currentItem()) return false;
      // Accepted before AddUser, which opens the password dialog and returns only after it is
      // closed.
      drop->acceptProposedAction();
      AddUser(static_cast<TAuthority>(lvUserType->currentRow()));
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}
