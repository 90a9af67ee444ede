#pragma once

#include <QDialog>

class QTreeWidget;
class TUsers;

// "Assign Users": every user of the user list, for a multiple selection (Ctrl+A selects all).
// Each row keeps its user number (Qt::UserRole).
class TFormUser : public QDialog {
 public:
  explicit TFormUser(TUsers& users, QWidget* parent = nullptr);

  QTreeWidget* lvUser = nullptr;
  // The user numbers of the selected rows, from the top down.
  QList<int> SelectedUsers() const;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void FillUsers();
  TUsers& fUsers;
};
