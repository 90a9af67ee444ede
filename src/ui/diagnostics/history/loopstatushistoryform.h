#pragma once

#include <QDialog>

class QPushButton;
class QTreeWidget;

// Every change of a loop-status bit that the selected panel's loop-status history holds, newest
// change first: which condition came ("Active") or went ("Restore"), on which loop, and when.
// The list is filled once, when the window shows; Clear keeps only the newest status and the
// baseline of the history and empties the list.
class TFormLoopStatus_History : public QDialog {
 public:
  explicit TFormLoopStatus_History(QWidget* parent = nullptr);

  QTreeWidget* List() const { return fList; }
  QPushButton* ClearButton() const { return fClear; }

  void btnClearClick();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void FormShow();

  bool fShown = false;
  QTreeWidget* fList = nullptr;
  QPushButton* fClear = nullptr;
};
