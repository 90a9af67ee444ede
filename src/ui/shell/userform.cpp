/*
 * Shows the user list in a table and hands back the numbers of the chosen rows. The constructor
 * loads and fills the list once, so the caller runs the dialog and, when it is accepted, asks
 * SelectedUsers. The results are positions in the TUsers object passed in, which must outlive the
 * dialog and keep its order until they are used.
 */
#include "ui/shell/userform.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "foundation/translation/resstrings.h"
#include "model/properties/users/users.h"

TFormUser::TFormUser(TUsers& users, QWidget* parent) : QDialog(parent), fUsers(users) {
  setObjectName(QStringLiteral("FormUser"));
  setWindowTitle(TranslateString(QStringLiteral("Assign Users")));
  lvUser = new QTreeWidget(this);
  lvUser->setObjectName(QStringLiteral("lvUser"));
  lvUser->setRootIsDecorated(false);
  lvUser->setSelectionMode(QAbstractItemView::ExtendedSelection);
  lvUser->setHeaderLabels({TranslateString(QStringLiteral("User Name")),
                           TranslateString(QStringLiteral("First Name")),
                           TranslateString(QStringLiteral("Last Name"))});
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("btnOK"));
  buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("btnCancel"));
  buttons->button(QDialogButtonBox::Cancel)->setText(TranslateString(QStringLiteral("Cancel")));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lvUser, 1);
  layout->addWidget(buttons);
  FillUsers();
}

void TFormUser::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Focus goes to the list so that the keyboard selects users at once.
  lvUser->setFocus();
}

// Loads the users again before reading them. The loop index is stored in each row as its user
// number, so the result does not depend on where the row stands.
void TFormUser::FillUsers() {
  lvUser->clear();
  fUsers.LoadUsers();
  for (int user = 0; user < fUsers.NumUsers(); ++user) {
    auto* row = new QTreeWidgetItem(lvUser, {fUsers.GetUser(user, QStringLiteral("User_Name")),
                                             fUsers.GetUser(user, QStringLiteral("First_Name")),
                                             fUsers.GetUser(user, QStringLiteral("Last_Name"))});
    row->setData(0, Qt::UserRole, user);
  }
}

// Walks the rows instead of asking for the selected items, which keeps the result in list order
// whatever the order of clicking. With rows 0 and 2 selected it gives 0, 2; with none, an empty
// list.
QList<int> TFormUser::SelectedUsers() const {
  QList<int> users;
  for (int i = 0; i < lvUser->topLevelItemCount(); ++i)
    if (QTreeWidgetItem* row = lvUser->topLevelItem(i); row->isSelected())
      users << row->data(0, Qt::UserRole).toInt();
  return users;
}
