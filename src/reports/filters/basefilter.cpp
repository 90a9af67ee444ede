/*
 * Builds a modal dialog frame with an empty area on top for a subclass, and OK and Cancel below
 * wired to accept and reject. A subclass fills the area through clientLayout() or addRadioGroup()
 * and then calls runModal(), which sizes and centres the window and reports whether OK closed it.
 * Controls must be in place before runModal(), as the size is taken there.
 */
#include "reports/filters/basefilter.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "foundation/translation/resstrings.h"
#include "ui/widgets/helppages.h"
#include "ui/widgets/helpwindow.h"

TFormBaseFilter::TFormBaseFilter(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setWindowTitle(TranslateString(QStringLiteral("Select History Filter")));
  SetWindowHelpAddress(
      *this, [] { return HelpFileAddress(QStringLiteral("Help_topics/Report_Filters.HTM")); });
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  auto* client = new QWidget(this);
  client->setObjectName(QStringLiteral("ClientPanel"));
  fClient = new QVBoxLayout(client);
  layout->addWidget(client);

  auto* bottom = new QWidget(this);
  bottom->setObjectName(QStringLiteral("BottomPanel"));
  auto* buttons = new QHBoxLayout(bottom);
  buttons->addStretch();
  fOkButton = new QPushButton(TranslateString(QStringLiteral("OK")), bottom);
  fOkButton->setObjectName(QStringLiteral("OkButton"));
  fOkButton->setDefault(true);
  QFont bold = fOkButton->font();
  bold.setBold(true);
  fOkButton->setFont(bold);
  fCancelButton = new QPushButton(TranslateString(QStringLiteral("Cancel")), bottom);
  fCancelButton->setObjectName(QStringLiteral("CancelButton"));
  buttons->addWidget(fOkButton);
  buttons->addWidget(fCancelButton);
  layout->addWidget(bottom);
  connect(fOkButton, &QPushButton::clicked, this, &QDialog::accept);
  connect(fCancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

bool TFormBaseFilter::runModal() {
  // The parent comes before the active window; with neither, the dialog is not moved. adjustSize()
  // has to precede move(), because rect() supplies half the dialog's size: a 300 by 200 dialog
  // over a 1000 by 800 window at the origin goes to (350, 300).
  QWidget* over = parentWidget() ? parentWidget() : QApplication::activeWindow();
  adjustSize();
  if (over && over != this) move(over->geometry().center() - rect().center());
  return exec() == QDialog::Accepted;
}

QGroupBox* TFormBaseFilter::addRadioGroup(const char* name, const char* caption,
                                          std::initializer_list<const char*> items,
                                          QButtonGroup*& buttons) {
  auto* group = new QGroupBox(TranslateString(QLatin1String(caption)), this);
  group->setObjectName(QLatin1String(name));
  auto* layout = new QVBoxLayout(group);
  buttons = new QButtonGroup(this);
  int id = 0;
  for (const char* text : items) {
    auto* item = new QRadioButton(TranslateString(QLatin1String(text)), group);
    layout->addWidget(item);
    buttons->addButton(item, id++);
  }
  // Id 0 exists only after the loop, so `items` needs at least one entry.
  buttons->button(0)->setChecked(true);
  clientLayout()->addWidget(group);
  return group;
}
