#pragma once

#include <QDialog>
#include <QStringList>

class QTreeWidget;

// "Assign Projects": every project folder, sorted; several may be chosen (Ctrl+A chooses all).
class TFormUserProj : public QDialog {
 public:
  explicit TFormUserProj(QWidget* parent = nullptr);

  // The projects chosen, in list order.
  QStringList SelectedProjects() const;

  QTreeWidget* lvProjects = nullptr;
};
