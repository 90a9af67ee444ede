/*
 * Builds the dialog that lists loop-status history rows and fills it from the TPanelStatus
 * singleton. The constructor only lays out the list and buttons; reading waits for the first show
 * event, which also centres the window. Clearing goes through the same singleton and touches the
 * list only once the stored history has been cleared. A standard exception from either call ends
 * in an error prompt and leaves the dialog open.
 */
#include "ui/diagnostics/history/loopstatushistoryform.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <exception>

#include "diagnostics/loopstatus/panelstatus.h"
#include "foundation/common/prompt.h"
#include "foundation/translation/resstrings.h"
#include "ui/diagnostics/pages/reportlist.h"
#include "ui/diagnostics/pages/statusimages.h"
#include "ui/widgets/exceptiontext.h"
#include "ui/widgets/listviewhelpers.h"
#include "ui/widgets/windowplacement.h"

namespace {

// The narrowest a column may be dragged.
constexpr int kSmallestColumn = 74;

// Zero-based position of Description in the column set the constructor passes to MakeReportList
// (Type 0, Loop 1, Description 2). Moving a column there means changing this index too.
constexpr int kDescriptionColumn = 2;
constexpr int kDescriptionSmallest = 100;

}  // namespace

TFormLoopStatus_History::TFormLoopStatus_History(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FormLoopStatus_History"));
  setWindowTitle(TranslateString(QStringLiteral("LoopStatus History")));
  resize(726, 562);
  setMinimumSize(640, 480);

  auto* column = new QVBoxLayout(this);
  fList = MakeReportList(this, QStringLiteral("lvLoopStatus_History"),
                         {{"Type", 85}, {"Loop", 75}, {"Description", 240}, {"Date Time", 250},
                          {"Status", 80}},
                         true);
  QFont font(QStringLiteral("Arial"));
  font.setPointSize(10);
  font.setBold(true);
  fList->setFont(font);
  // Captions as the dictionary has them.
  QTreeWidgetItem* header = fList->headerItem();
  for (int i = 0; i < fList->columnCount(); ++i) header->setText(i, TranslateString(header->text(i)));
  fList->header()->setMinimumSectionSize(kSmallestColumn);
  SortOnColumnClick(fList);
  FitColumnOnResize(fList, kDescriptionColumn, kDescriptionSmallest);
  column->addWidget(fList, 1);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  QFont buttonFont(QStringLiteral("Tahoma"));
  buttonFont.setPointSize(8);
  buttonFont.setBold(true);
  fClear = new QPushButton(style()->standardIcon(QStyle::SP_DialogResetButton),
                           TranslateString(QStringLiteral("Clear")), this);
  fClear->setObjectName(QStringLiteral("btnClear"));
  fClear->setFont(buttonFont);
  connect(fClear, &QPushButton::clicked, this, [this] { btnClearClick(); });
  buttons->addWidget(fClear);
  auto* close = new QPushButton(TranslateString(QStringLiteral("Close")), this);
  close->setObjectName(QStringLiteral("btnClose"));
  close->setFont(buttonFont);
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  buttons->addWidget(close);
  column->addLayout(buttons);
}

void TFormLoopStatus_History::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Qt sends a show event again whenever a hidden window reappears; the flag keeps such a repeat
  // from recentring the window and reading the history a second time.
  if (!fShown) {
    fShown = true;
    CentreOnScreen(*this);
    FormShow();
  }
}

// Empties the list before reading, so a failing ShowHistory leaves it blank rather than showing
// stale rows.
void TFormLoopStatus_History::FormShow() {
  fList->clear();
  std::vector<TLoopStatusHistoryRow> rows;
  try {
    rows = TPanelStatus::Instance().ShowHistory();
  } catch (const std::exception& error) {
    prompt().error(ExceptionText(error));
    return;
  }
  QList<QTreeWidgetItem*> items;
  items.reserve(static_cast<qsizetype>(rows.size()));
  for (const TLoopStatusHistoryRow& row : rows) {
    auto* item = new QTreeWidgetItem(QStringList{row.caption} + row.subItems);
    // The row's id travels with the item as user data and is not displayed.
    item->setData(0, Qt::UserRole, row.id);
    SetRowImage(item, row.imageIndex);
    items << item;
  }
  fList->addTopLevelItems(items);
  FitListViewColumn(kDescriptionColumn, kDescriptionSmallest, fList);
}

void TFormLoopStatus_History::btnClearClick() {
  // The stored history goes first and the list second; the other order would show an empty list
  // after a failed clear.
  try {
    TPanelStatus::Instance().ClearXML();
  } catch (const std::exception& error) {
    // The file still holds the history: the list goes on showing it.
    prompt().error(ExceptionText(error));
    return;
  }
  fList->clear();
}
