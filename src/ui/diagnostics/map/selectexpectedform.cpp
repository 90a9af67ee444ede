/*
 * Lists the project devices of one loop that could be the installed device and, on OK, hands the
 * picked one to TransferSelectedIdentity. Scope and ActualDevice must be set between construction
 * and showing, because the first show event fills the grid from them. Grid row n stands for
 * fCandidates[n - 1]; filling the grid and reading the choice both rely on that. Accepting and
 * rejecting both end in done(), which settles the result.
 */
#include "ui/diagnostics/map/selectexpectedform.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <exception>

#include "diagnostics/mapping/selectexpected.h"
#include "foundation/common/prompt.h"
#include "model/properties/vexo/propdevice.h"
#include "ui/widgets/exceptiontext.h"
#include "ui/widgets/mavrocolorstringgrid.h"

namespace {

constexpr int kColumnMargin = 10;
constexpr int kWindowMargin = 75;

}  // namespace

TFormSelectExpected::TFormSelectExpected(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FormSelectExpected"));
  setWindowTitle(QStringLiteral("Select Expected"));
  DeviceGrid = new TMavroColorStringGrid(this);
  DeviceGrid->setObjectName(QStringLiteral("DeviceGrid"));
  DeviceGrid->setFixedRows(1);
  DeviceGrid->setFixedCols(0);
  DeviceGrid->setColCount(4);
  DeviceGrid->setRowCount(1);
  DeviceGrid->RowSelect = true;
  DeviceGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
  DeviceGrid->setShowGrid(true);

  btnOK = new QPushButton(QStringLiteral("OK"), this);
  btnOK->setObjectName(QStringLiteral("btnOK"));
  btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  // The dialog has no help page of its own.
  btnHelp = new QPushButton(QStringLiteral("&Help"), this);
  btnHelp->hide();
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(btnOK);
  buttons->addStretch(1);
  buttons->addWidget(btnCancel);
  buttons->addStretch(1);
  buttons->addWidget(btnHelp);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(DeviceGrid, 1);
  layout->addLayout(buttons);
  connect(btnOK, &QPushButton::clicked, this, [this] { OKClick(); });
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  resize(444, 602);
}

void TFormSelectExpected::showEvent(QShowEvent* event) {
  // The flag limits the filling to the first show, so showing the dialog again keeps the rows and
  // the selection, and later changes to Scope or ActualDevice do not reach the grid.
  if (!fFilled) {
    fFilled = true;
    FillCandidates();
  }
  QDialog::showEvent(event);
}

void TFormSelectExpected::FillCandidates() {
  const QStringList header{QStringLiteral("Address"), QStringLiteral("Serial Number"),
                           QStringLiteral("Line 1"), QStringLiteral("Line 2")};
  fCandidates = ExpectedCandidates(Scope.ProjectPanel, Scope.LoopNum, ActualDevice);
  DeviceGrid->setRowCount(1 + static_cast<int>(fCandidates.size()));
  for (int col = 0; col < header.size(); ++col) DeviceGrid->setCells(col, 0, header[col]);
  int row = 1;
  for (TPropDevice* device : std::as_const(fCandidates)) {
    DeviceGrid->setCells(0, row, QString::number(device->Device_Address()));
    DeviceGrid->setCells(1, row, device->Serial_Number());
    DeviceGrid->setCells(2, row, device->Message_Line_1());
    DeviceGrid->setCells(3, row, device->Message_Line_2());
    ++row;
  }
  // Each column as wide as its widest text; the window holds them all.
  const QFontMetrics metrics(DeviceGrid->font());
  // Despite its name this is the sum of the column text widths, without their margins. Texts of
  // 50, 80, 100 and 100 pixels give 330, so the window becomes 405 wide while the columns take
  // 370.
  int widest = 0;
  for (int col = 0; col < DeviceGrid->ColCount(); ++col) {
    int width = 0;
    for (int r = 0; r < DeviceGrid->RowCount(); ++r)
      width = std::max(width, metrics.horizontalAdvance(DeviceGrid->Cells(col, r)));
    DeviceGrid->setColumnWidth(col, width + kColumnMargin);
    widest += width;
  }
  resize(widest + kWindowMargin, height());
  // Row 1 is the first candidate, so OK works without a click; an empty list has no such row.
  if (!fCandidates.isEmpty()) DeviceGrid->setCurrentCellAt(0, 1);
}

void TFormSelectExpected::OKClick() {
  const int row = DeviceGrid->Row();
  // The header and a missing selection fall outside the range and give nullptr; row 3 gives
  // fCandidates[2].
  TPropDevice* chosen = row >= 1 && row <= fCandidates.size() ? fCandidates[row - 1] : nullptr;
  if (chosen && ActualDevice) {
    try {
      TransferSelectedIdentity(Scope, ActualDevice, chosen);
    } catch (const std::exception& error) {
      prompt().error(ExceptionText(error));
    }
  }
  accept();
}

// QDialog sends accept() and reject() through here, so even OKClick's accept() comes out as
// Rejected when the list is empty.
void TFormSelectExpected::done(int result) {
  // With nothing to choose from, no way out of the dialog counts as a choice.
  QDialog::done(fCandidates.isEmpty() ? QDialog::Rejected : result);
}
