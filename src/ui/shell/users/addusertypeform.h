#pragma once

#include <QDialog>

#include "model/properties/propenums.h"

class QListWidget;

// "Add User Type": the type of the user to add, the first one chosen at the start.
class TFormAddUserType : public QDialog {
 public:
  explicit TFormAddUserType(QWidget* parent = nullptr);

  // The type chosen; Administrator when no item is selected.
  TAuthority UserType() const;

  QListWidget* lvUserType = nullptr;
};
