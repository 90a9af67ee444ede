/*
 * Fills a multi-selection list with one row per project folder and reads the selected rows back as
 * project names.
 */
#include "ui/shell/users/userprojform.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "foundation/translation/resstrings.h"
#include "ui/shell/dialogparts.h"
#include "model/properties/project/projectversions.h"
#include "ui/shell/users/usertypes.h"

TFormUserProj::TFormUserProj(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FormUserProj"));
  setWindowTitle(TranslateString(QStringLiteral("Assign Projects")));
  lvProjects = new QTreeWidget(this);
  lvProjects->setObjectName(QStringLiteral("lvProjects"));
  lvProjects->setHeaderLabels({TranslateString(QStringLiteral("Project Name"))});
  lvProjects->setRootIsDecorated(false);
  // Extended selection takes Ctrl+A as "select all".
  lvProjects->setSelectionMode(QAbstractItemView::ExtendedSelection);
  for (const QString& name : projectversions::ProjectFolders())
    new QTreeWidgetItem(lvProjects, {name});
  for (int i = 0; i < lvProjects->topLevelItemCount(); ++i)
    lvProjects->topLevelItem(i)->setIcon(0, UserManagerIcon(kProjectImage));
  // Making the first row current also selects it, so pressing OK at once yields that one project;
  // with no folders there is no row and nothing is selected.
  if (QTreeWidgetItem* first = lvProjects->topLevelItem(0)) lvProjects->setCurrentItem(first);

  QDialogButtonBox* buttons = OkCancelButtons(this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lvProjects);
  layout->addWidget(buttons);
}

// Walks the rows from top to bottom, so the names come in list order and not in the order of the
// clicks; with nothing selected the list is empty.
QStringList TFormUserProj::SelectedProjects() const {
  QStringList names;
  for (int i = 0; i < lvProjects->topLevelItemCount(); ++i)
    if (lvProjects->topLevelItem(i)->isSelected()) names << lvProjects->topLevelItem(i)->text(0);
  return names;
}
