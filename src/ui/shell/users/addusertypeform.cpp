/*
 * Offers the user types as a list with icons and returns the chosen one as a TAuthority. The
 * constructor adds one row per type in numeric order, so a row number is also the type's value;
 * inserting or sorting rows would break that. A double click accepts the dialog just as OK does,
 * and the caller reads UserType afterwards.
 */
#include "ui/shell/users/addusertypeform.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/translation/resstrings.h"
#include "ui/shell/dialogparts.h"
#include "ui/shell/users/usertypes.h"

namespace {
// The user types run from Administrator to Visitor.
constexpr int kLeastPrivilegedType = kUserTypeCount - 1;
}  // namespace

TFormAddUserType::TFormAddUserType(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FormAddUserType"));
  setWindowTitle(TranslateString(QStringLiteral("Add User Type")));
  lvUserType = new QListWidget(this);
  lvUserType->setObjectName(QStringLiteral("lvUserType"));
  for (int type = 0; type < kUserTypeCount; ++type)
    new QListWidgetItem(UserManagerIcon(type), UserTypeCaption(type), lvUserType);
  // The least-privileged type comes preselected: OK or Enter never makes an Administrator
  // that nobody chose.
  lvUserType->setCurrentRow(kLeastPrivilegedType);
  connect(lvUserType, &QListWidget::itemDoubleClicked, this, &QDialog::accept);

  QDialogButtonBox* buttons = OkCancelButtons(this);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(TranslateString(QStringLiteral("Select a user type:")), this));
  layout->addWidget(lvUserType);
  layout->addWidget(buttons);
}

// A current row can be deselected while staying current, so selection is tested as well. Without a
// selected row the least-privileged type is returned.
TAuthority TFormAddUserType::UserType() const {
  const int row = lvUserType->currentItem() && lvUserType->currentItem()->isSelected()
                      ? lvUserType->currentRow()
                      : kLeastPrivilegedType;
  return static_cast<TAuthority>(row);
}
