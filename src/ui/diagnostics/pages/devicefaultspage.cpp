/*
 * Builds the fault list from the panel's devices and answers tooltips and double clicks for its
 * rows. Refresh_DeviceStatus lets BuildDeviceFaults compute the rows, keeps them in fRows and
 * makes one tree item for each. An item carries only its texts, its image and an index into fRows.
 * RowData follows that index back, and both the tooltip and the jump to the history depend on it.
 */
#include "ui/diagnostics/pages/devicefaultspage.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QToolTip>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "diagnostics/devicestatus/devicestatehistory.h"
#include "foundation/common/textroutines.h"
#include "foundation/files/vexofiles.h"
#include "foundation/translation/resstrings.h"
#include "model/panels/vexo/vexopanel.h"
#include "model/properties/vexo/propdevice.h"
#include "ui/diagnostics/pages/diagnosticspage.h"
#include "ui/diagnostics/pages/reportlist.h"
#include "ui/diagnostics/pages/statusimages.h"
#include "ui/widgets/aled.h"
#include "ui/widgets/listviewhelpers.h"
#include "ui/widgets/progressform.h"

namespace {

// A row keeps the index of its device line, which sorting leaves in place.
constexpr int kRowIndexRole = Qt::UserRole + 1;
// Position of "Condition" in kColumns, which has to change if a column is put before it. This is
// the column fitted when the list is resized, with the smallest width given below.
constexpr int kConditionColumn = 1;
constexpr int kConditionSmallest = 100;

// The order must match the texts in TDeviceFaultRow::columns, which become the item's cells by
// position.
const std::vector<TReportColumn> kColumns = {
    {"Status", 75},           {"Condition", 135},         {"Model", 85},    {"Device", 85},
    {"S/N", 85},              {"Message 1", 160},         {"Message 2", 160}, {"Loop", 75},
    {"Quality", 85},          {"Retries(Current)", 120},  {"Retries(24 Hours)", 120},
    {"% Dirty", 100},         {"CO Running Days", 150},   {"Production Date", 125}};

}  // namespace

TDeviceFaultsPage::TDeviceFaultsPage(TDiagnosticsPage& aPage,
                                     std::function<bool(int)> aLoopSelected)
    : QWidget(aPage.Body()), fPage(aPage), fLoopSelected(std::move(aLoopSelected)) {
  setObjectName(QStringLiteral("DeviceFaultsBody"));
  aPage.SetContent(this);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);

  auto* header = new QHBoxLayout;
  header->addWidget(new QLabel(TranslateString(QStringLiteral("Device Faults")), this));
  header->addSpacing(20);
  header->addWidget(new QLabel(TranslateString(QStringLiteral("Total/Faults/Warnings")), this));
  fCounters = new QLabel(QStringLiteral("0/0/0"), this);
  fCounters->setObjectName(QStringLiteral("lblFaultsTroublesValues"));
  header->addWidget(fCounters);
  header->addStretch();
  header->addWidget(new QLabel(TranslateString(QStringLiteral("Last Update:")), this));
  fLastUpdate = new QLabel(QStringLiteral(" N/A"), this);
  fLastUpdate->setObjectName(QStringLiteral("lblLastUpdateDS_Value"));
  header->addWidget(fLastUpdate);
  column->addLayout(header);

  fList = MakeReportList(this, QStringLiteral("lvDeviceStatus"), kColumns, false);
  SortOnColumnClick(fList);
  FitColumnOnResize(fList, kConditionColumn, kConditionSmallest);
  // Qt delivers tooltip events of a scrolling view to its viewport, so the filter has to sit there
  // and not on the list itself.
  fList->viewport()->installEventFilter(this);
  connect(fList, &QTreeWidget::itemDoubleClicked, this, [this] { lvDeviceStatusDblClick(); });
  column->addWidget(fList, 1);
}

void TDeviceFaultsPage::Refresh_DeviceStatus(TVexoPanel* aPanel, const QString& aUploadedAt) {
  // The state bits mean what the database version of the panel now selected says: a connect
  // since the last refresh may have changed it.
  if (aPanel) LoadDeviceStateLookups(VexoFiles().DiagDeviceStatusHistory(aPanel->PanelName()));
  SetProgressText(QStringLiteral("Loading Device Status"));
  if (TALed* led = fPage.Led(QStringLiteral("ledDeviceStatus"))) led->setValue(true);
  ClearSortMarks(fList);
  fCounters->setText(QStringLiteral("0/0/0"));
  if (!aPanel) return;

  // Items go before the rows their indexes refer to.
  fList->clear();
  fRows.clear();
  std::array<bool, 4> selected{};
  // Loops count from 1 and the array from 0, so loop 4 is selected[3].
  for (int loop = 1; loop <= 4; ++loop) selected[loop - 1] = fLoopSelected(loop);
  TDeviceFaultsList list = BuildDeviceFaults(*aPanel, selected, [](int, int j, int count) {
    SetProgressMax(count);
    SetProgressPosition(j);
  });
  // The rows move into the member before the items are made, since the indexes stored below must
  // refer to fRows.
  fRows = std::move(list.rows);
  // A completed upload dates the list, whether or not it found any device.
  fLastUpdate->setText(aUploadedAt.isEmpty() ? list.lastUpdate
                                             : FloatStrToDateTimeStr(aUploadedAt, QString()));
  QList<QTreeWidgetItem*> items;
  for (int i = 0; i < static_cast<int>(fRows.size()); ++i) {
    auto* item = new QTreeWidgetItem(fRows[i].columns);
    // The index travels with the item: after a sort the top item may still carry 7, and RowData
    // then returns fRows[7], not the first row.
    item->setData(0, kRowIndexRole, i);
    SetRowImage(item, fRows[i].state.image);
    items << item;
  }
  fList->addTopLevelItems(items);
  fCounters->setText(list.CountersText());
}

// The pointer leads into fRows and is valid only until the next refresh with a panel replaces the
// rows. A null item, one without a stored index and an index out of range all give nullptr.
const TDeviceFaultRow* TDeviceFaultsPage::RowData(QTreeWidgetItem* aRow) const {
  if (!aRow) return nullptr;
  bool ok = false;
  const int index = aRow->data(0, kRowIndexRole).toInt(&ok);
  if (!ok || index < 0 || index >= static_cast<int>(fRows.size())) return nullptr;
  return &fRows[index];
}

QString TDeviceFaultsPage::RowTooltip(QTreeWidgetItem* aRow) const {
  const TDeviceFaultRow* row = RowData(aRow);
  if (!row || !row->device) return QString();
  // The text arrives with carriage returns as line breaks, while QToolTip breaks lines at
  // newlines.
  return DeviceFaultTooltip(*row).replace(u'\r', u'\n');
}

bool TDeviceFaultsPage::eventFilter(QObject* watched, QEvent* event) {
  if (watched == fList->viewport() && event->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(event);
    // The event's position is relative to the viewport, which is what itemAt expects, so no
    // mapping is needed. Over empty space itemAt returns nullptr, the tip is empty and a tooltip
    // still showing is hidden.
    const QString tip = RowTooltip(fList->itemAt(help->pos()));
    if (tip.isEmpty())
      QToolTip::hideText();
    else
      QToolTip::showText(help->globalPos(), tip, fList->viewport());
    // Reporting the event as handled keeps the view's own tooltip handling from running after this
    // one.
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void TDeviceFaultsPage::lvDeviceStatusDblClick() {
  const TDeviceFaultRow* row = RowData(fList->currentItem());
  // The callback is optional, and calling an empty std::function would throw. Rows without a
  // device have no serial number to pass on.
  if (row && row->device && OnShowHistory) OnShowHistory(row->device->Serial_Number());
}
