/*
 * Shows two read-only lists for one loop, each in a captioned box with its total below. The
 * constructor only builds empty grids, so the caller must set both panels and the loop number
 * before the dialog is first shown. That first showing runs the comparison, fills the grids and
 * fits the window's width to the second list. Later showings keep the same contents, so another
 * loop needs a new dialog.
 */
#include "ui/diagnostics/map/devicemismatchesform.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include "diagnostics/mapping/devicemismatches.h"
#include "foundation/common/globals.h"
#include "ui/widgets/helpwindow.h"

namespace {

constexpr int kHelpContext = 10;
// Added to each column's measured text width, so that the text does not fill the column edge to
// edge.
constexpr int kColumnMargin = 10;
constexpr int kWindowMargin = 20;
constexpr int kStatusWidth = 100;

// One list of the window: a caption around a grid and a status bar holding its total.
QGroupBox* listBox(const QString& caption, const QString& name, QTableWidget*& grid,
                   QLabel*& total, QWidget* parent) {
  // The box owns the grid and the status bar by Qt parentage; the caller gets plain pointers
  // through the reference parameters and must not delete them.
  auto* box = new QGroupBox(caption, parent);
  grid = new QTableWidget(box);
  grid->setObjectName(name);
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->verticalHeader()->hide();
  auto* status = new QStatusBar(box);
  status->setSizeGripEnabled(false);
  total = new QLabel(status);
  total->setMinimumWidth(kStatusWidth);
  status->addWidget(total);
  auto* layout = new QVBoxLayout(box);
  layout->addWidget(grid, 1);
  layout->addWidget(status);
  return box;
}

// Fills a grid; every column as wide as its widest text. Returns the sum of the widths.
int fill(QTableWidget* grid, const QStringList& header, const QList<QStringList>& rows) {
  // The counts come first: labels and items are only taken for columns and rows that already
  // exist.
  grid->setColumnCount(static_cast<int>(header.size()));
  grid->setHorizontalHeaderLabels(header);
  grid->setRowCount(static_cast<int>(rows.size()));
  // A row shorter than the header leaves its last cells empty, and texts beyond the header are
  // dropped.
  for (int r = 0; r < rows.size(); ++r)
    for (int c = 0; c < rows[r].size() && c < header.size(); ++c)
      grid->setItem(r, c, new QTableWidgetItem(rows[r][c]));
  const QFontMetrics metrics(grid->font());
  // The header may use another font than the cells, so captions are measured with their own
  // metrics.
  const QFontMetrics headerMetrics(grid->horizontalHeader()->font());
  int sum = 0;
  for (int c = 0; c < header.size(); ++c) {
    // Starting from the caption keeps it readable in an empty list. A caption of 60 pixels over a
    // widest text of 85 gives a column of 95.
    int width = headerMetrics.horizontalAdvance(header[c]);
    for (const QStringList& row : rows)
      if (c < row.size()) width = std::max(width, metrics.horizontalAdvance(row[c]));
    grid->setColumnWidth(c, width + kColumnMargin);
    sum += width + kColumnMargin;
  }
  return sum;
}

}  // namespace

TFormDeviceMismatches::TFormDeviceMismatches(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FormDeviceMismatches"));
  setWindowTitle(QStringLiteral("Device Mismatches"));
  setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  auto* split = new QSplitter(Qt::Vertical, this);
  split->setHandleWidth(3);
  QGroupBox* top = listBox(QStringLiteral("Unconfigured Devices (Actual without Expected)"),
                           QStringLiteral("sgUnconfigured"), sgUnconfigured, sbUnconfigured, split);
  top->setMinimumHeight(180);
  split->addWidget(top);
  split->addWidget(listBox(QStringLiteral("Uninstalled Devices (Expected without Actual)"),
                           QStringLiteral("sgUninstalled"), sgUninstalled, sbUninstalled, split));
  btnOK = new QPushButton(QStringLiteral("OK"), this);
  btnOK->setObjectName(QStringLiteral("btnOK"));
  btnHelp = new QPushButton(QStringLiteral("&Help"), this);
  btnHelp->setObjectName(QStringLiteral("btnHelp"));
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(btnOK);
  buttons->addStretch(1);
  buttons->addWidget(btnHelp);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(split, 1);
  layout->addLayout(buttons);
  connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
  // The Help button and F1 open the window's page.
  SetWindowHelpContext(*this, kHelpContext);
  connect(btnHelp, &QPushButton::clicked, this, [this] { OpenWindowHelp(*this); });
  // Only a starting size; FillLists sets the width again once the columns are known.
  resize(278, 394);
}

void TFormDeviceMismatches::showEvent(QShowEvent* event) {
  // A dialog hidden and shown again gets another show event; the flag keeps the first result and
  // any width the user has set since.
  if (!fFilled) {
    fFilled = true;
    FillLists();
  }
  QDialog::showEvent(event);
}

void TFormDeviceMismatches::FillLists() {
  const TDeviceMismatches lists =
      FindDeviceMismatches(ActualPanel, ExpectedPanel, LoopNumber, CurrentChannel);
  fill(sgUnconfigured, lists.UnconfiguredHeader, lists.Unconfigured);
  // Only this list's width is kept for sizing the window; the upper grid scrolls sideways if its
  // columns need more.
  const int width = fill(sgUninstalled, lists.UninstalledHeader, lists.Uninstalled);
  sbUnconfigured->setText(lists.UnconfiguredTotal());
  sbUninstalled->setText(lists.UninstalledTotal());
  // The window holds the uninstalled list's columns, beside its own frame and the list's.
  layout()->activate();
  // The layout has just been activated, so the viewport width is current and the difference is all
  // that surrounds the columns. With a window of 278 and a viewport of 230, the frame is 48;
  // columns of 400 then give 400 + 20 + 48 = 468.
  const int frame = this->width() - sgUninstalled->viewport()->width();
  // The width can shrink as well as grow, but not below the minimum size hint; the height stays.
  resize(std::max(width + kWindowMargin + frame, minimumSizeHint().width()), height());
}
