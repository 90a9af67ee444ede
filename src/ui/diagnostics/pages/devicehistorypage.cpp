/*
 * Shows the stored device history in three levels that feed one another: choosing a device fills
 * the value labels, the comment, the past states and the charts; choosing a state lists its
 * internal troubles; choosing a trouble shows its description. Rows hold no document objects, just
 * a serial number or trouble bits, so the handlers fetch the history again and look the entry up
 * by serial. A Refresh runs in two parts: the click remembers the selected row and starts the
 * upload, and Refresh_DeviceHistory later rebuilds the list and selects that row again.
 */
#include "ui/diagnostics/pages/devicehistorypage.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "diagnostics/devicestatus/devicestatehistory.h"
#include "diagnostics/devicestatus/devicestatusrows.h"
#include "foundation/common/prompt.h"
#include "foundation/common/textroutines.h"
#include "foundation/translation/resstrings.h"
#include "ui/diagnostics/charts/trendchart.h"
#include "ui/diagnostics/pages/diagnosticspage.h"
#include "ui/diagnostics/pages/reportlist.h"
#include "ui/diagnostics/pages/statusimages.h"
#include "ui/widgets/listviewhelpers.h"
#include "ui/widgets/rights.h"

using devicestatushistorydoc::TXMLDeviceStatusType;

namespace {

// A device row keeps the serial number of its entry; a state row the sample's trouble bits.
constexpr int kSerialRole = Qt::UserRole + 1;
constexpr int kTroubleBitsRole = Qt::UserRole + 2;

// The value labels of the device pane: object name and caption, in the order shown.
struct ValueLabel {
  const char* name;
  const char* caption;
};
// The constructor lays these out seven to a column: entry n goes to grid row n % 7 and column pair
// n / 7. Last Update, entry 7, therefore starts the second pair at row 0, columns 2 and 3. The
// names are also the keys used by lvDevicesSelectItem, and SetValue silently skips a name it does
// not find, so a rename must be made in both places.
constexpr ValueLabel kValueLabels[] = {
    {"lblDeviceValue", "Device:"},          {"lblModelValue", "Model:"},
    {"lblLoopValue", "Loop:"},              {"lblSNValue", "S/N:"},
    {"lblProdDateValue", "Prod. Date:"},    {"lblM1Value", "Message 1:"},
    {"lblM2Value", "Message 2:"},           {"lblLastUpdateValue", "Last Update:"},
    {"lblDirtyValue", "Current % Dirty:"},  {"lblQualityValue", "Current Quality:"},
    {"lblSensitivityValue", "Current Sensitivity:"}, {"lblCoLifeValue", "CO Running Days:"}};

// The charts: name, title, left axis title, top and tick step.
struct ChartLayout {
  const char* name;
  const char* title;
  const char* axis;
  double top;
  int ticks;
};
// The order must match TChart and the point lists in lvDevicesSelectItem, because all three are
// indexed by the same number. The last figure is a count of marks, not a distance: with marks at
// both ends, 11 of them over 0 to 100 lie 10 apart and 9 over 0 to 4096 lie 512 apart.
constexpr ChartLayout kCharts[] = {{"chDirty", "% Dirty Analysis", "% Dirty", 100, 11},
                                   {"chQuality", "Quality Analysis", "Quality", 100, 11},
                                   {"ChCoLife", "CO Running Days", "Days", 4096, 9}};

// A chart's labels: a stored day count as the user's short date and long time.
QString dateTimeLabel(const QString& dayCount) {
  return FloatStrToDateTimeStr(dayCount, QStringLiteral("ddddd tt"));
}

// The charts' bottom axes: the user's short date, a blank and the long time, without a time zone
// (the moments are local).
QString chartDateTimeFormat() {
  const QLocale locale;
  QString time = locale.timeFormat(QLocale::LongFormat);
  // The letter t stands for the time zone in Qt's time formats. A long format such as "h:mm:ss AP
  // t" becomes "h:mm:ss AP " here and loses its last blank in trimmed() below.
  time.remove(u't');
  return locale.dateFormat(QLocale::ShortFormat) + u' ' + time.trimmed();
}

}  // namespace

// The page becomes a child of the diagnostics page's body and fills it. loopSelected and userType
// are called later without a check, so both must be set; with an empty startUpload the Refresh
// button starts nothing.
TDeviceHistoryPage::TDeviceHistoryPage(TDiagnosticsPage& aPage, Links aLinks)
    : QWidget(aPage.Body()), fPage(aPage), fLinks(std::move(aLinks)) {
  setObjectName(QStringLiteral("DeviceHistoryBody"));
  aPage.SetContent(this);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->addWidget(new QLabel(
      TranslateString(
          QStringLiteral("History of all devices that have been or are a part of this panel")),
      this));

  auto* splitter = new QSplitter(Qt::Vertical, this);
  splitter->setHandleWidth(3);
  splitter->setStyleSheet(QStringLiteral("QSplitter::handle { background: black; }"));
  column->addWidget(splitter, 1);

  fDevices = MakeReportList(splitter, QStringLiteral("lvDevices"),
                            {{"Device", 75}, {"Model", 75}, {"Loop", 50}, {"S/N", 100},
                             {"Message 1", 230}, {"Message 2", 250}},
                            false);
  SortOnColumnClick(fDevices);
  FitColumnOnResize(fDevices, 4, 200);
  connect(fDevices, &QTreeWidget::itemSelectionChanged, this, [this] {
    const QList<QTreeWidgetItem*> selected = fDevices->selectedItems();
    if (!selected.isEmpty()) lvDevicesSelectItem(selected.first());
  });

  auto* pane = new QWidget(splitter);
  auto* paneColumn = new QVBoxLayout(pane);
  auto* top = new QHBoxLayout;
  auto* values = new QGridLayout;
  int row = 0;
  for (const ValueLabel& label : kValueLabels) {
    values->addWidget(new QLabel(TranslateString(QString::fromLatin1(label.caption)), pane),
                      row % 7, (row / 7) * 2);
    auto* value = new QLabel(QStringLiteral("_"), pane);
    value->setObjectName(QString::fromLatin1(label.name));
    values->addWidget(value, row % 7, (row / 7) * 2 + 1);
    fValues[value->objectName()] = value;
    ++row;
  }
  top->addLayout(values);
  auto* comments = new QVBoxLayout;
  comments->addWidget(new QLabel(TranslateString(QStringLiteral("Comments")), pane));
  fComments = new QPlainTextEdit(pane);
  fComments->setObjectName(QStringLiteral("memComments"));
  comments->addWidget(fComments);
  fUpdate = new QPushButton(TranslateString(QStringLiteral("Update")), pane);
  fUpdate->setObjectName(QStringLiteral("btnUpdate"));
  connect(fUpdate, &QPushButton::clicked, this, [this] { btnUpdateClick(); });
  comments->addWidget(fUpdate);
  top->addLayout(comments, 1);
  paneColumn->addLayout(top);

  auto* lists = new QHBoxLayout;
  auto* historyColumn = new QVBoxLayout;
  historyColumn->addWidget(new QLabel(TranslateString(QStringLiteral("Device Status History")), pane));
  fHistory = MakeReportList(pane, QStringLiteral("lvDeviceHistory"),
                            {{"Status", 75}, {"Condition", 220}, {"Date Time", 200}}, false);
  SortOnColumnClick(fHistory);
  FitColumnOnResize(fHistory, 1, 100);
  connect(fHistory, &QTreeWidget::itemSelectionChanged, this, [this] { lvDeviceHistorySelectItem(); });
  historyColumn->addWidget(fHistory);
  lists->addLayout(historyColumn, 2);
  auto* troubleColumn = new QVBoxLayout;
  troubleColumn->addWidget(new QLabel(TranslateString(QStringLiteral("Internal Trouble Bits")), pane));
  // The list has a single column for the trouble's name. Its rows carry the description as a
  // second text that is not shown in the list, and the box below displays it once a row is
  // selected.
  fTroubles = MakeReportList(pane, QStringLiteral("lvInternalTroublebits"), {{"Description", 200}},
                             false);
  fTroubles->setHeaderHidden(true);
  FitColumnOnResize(fTroubles, 0, 0);
  connect(fTroubles, &QTreeWidget::itemSelectionChanged, this,
          [this] { lvInternalTroublebitsSelectItem(); });
  troubleColumn->addWidget(fTroubles);
  troubleColumn->addWidget(
      new QLabel(TranslateString(QStringLiteral("Internal Trouble Bit Description")), pane));
  fTroubleDescription = new QPlainTextEdit(pane);
  fTroubleDescription->setObjectName(QStringLiteral("memITBDescription"));
  fTroubleDescription->setReadOnly(true);
  fTroubleDescription->setMaximumHeight(60);
  troubleColumn->addWidget(fTroubleDescription);
  fClear = new QPushButton(TranslateString(QStringLiteral("Clear")), pane);
  fClear->setObjectName(QStringLiteral("btnClearDeviceStatusHistory"));
  connect(fClear, &QPushButton::clicked, this, [this] { btnClearDeviceStatusHistoryClick(); });
  troubleColumn->addWidget(fClear);
  lists->addLayout(troubleColumn, 1);
  paneColumn->addLayout(lists, 1);

  auto* charts = new QHBoxLayout;
  // The bound 3 is the size of both kCharts and fCharts. The charts start hidden and stay so until
  // lvDevicesSelectItem finds a complete history for them.
  for (int i = 0; i < 3; ++i) {
    const ChartLayout& layout = kCharts[i];
    TrendChart* chart = MakeTrendChart(dateTimeLabel, pane);
    chart->setObjectName(QString::fromLatin1(layout.name));
    chart->setMinimumSize(312, 149);
    chart->SetZoomable(false);
    chart->SetBoldTitle(TranslateString(QString::fromLatin1(layout.title)), 13);
    chart->SetAxisTitles(TranslateString(QStringLiteral("Date Time")),
                         TranslateString(QString::fromLatin1(layout.axis)));
    chart->SetBottomLabelsAngle(-5);
    chart->UseDateTimeAxis(chartDateTimeFormat());
    chart->SetBottomAxisPlacement(25, 70);
    chart->SetLeftRange(0, layout.top);
    chart->SetLeftTickCount(layout.ticks);
    chart->setVisible(false);
    fCharts[i] = chart;
    charts->addWidget(chart);
  }
  paneColumn->addLayout(charts);

  if (QPushButton* refresh = aPage.RefreshButton()) {
    // This page's Refresh remembers the selected device before the upload.
    QObject::disconnect(refresh, &QPushButton::clicked, nullptr, nullptr);
    // The disconnect removes just the connections made so far. A slot connected to the button
    // after this page is built would run in addition to this handler, so the construction order
    // matters.
    connect(refresh, &QPushButton::clicked, this, [this] { btnDeviceHistoryRefreshClick(); });
  }
}

QLabel* TDeviceHistoryPage::Value(const QString& aName) const {
  const auto found = fValues.find(aName);
  return found == fValues.end() ? nullptr : found->second;
}

void TDeviceHistoryPage::SetValue(const char* aName, const QString& aText) {
  if (QLabel* label = Value(QString::fromLatin1(aName))) label->setText(aText);
}

void TDeviceHistoryPage::tbsDeviceHistoryShow() {
  // Clearing a list that has a selected row makes it report a selection change. The device list is
  // kept quiet for the whole method so that lvDevicesSelectItem does not run for rows that are
  // being taken away.
  const QSignalBlocker quiet(fDevices);
  fDevices->clear();
  fHistory->clear();
  fTroubles->clear();
  fComments->clear();
  for (TrendChart* chart : fCharts) {
    chart->Clear();
    chart->setVisible(false);
  }
  const auto history = DeviceStatusHistoryFile().Document();
  if (!history.isNull()) {
    std::array<bool, 4> selected{};
    for (int loop = 1; loop <= 4; ++loop) selected[loop - 1] = fLinks.loopSelected(loop);
    QList<QTreeWidgetItem*> rows;
    for (const TXMLDeviceStatusType& entry : DeviceHistoryEntries(history, selected)) {
      auto* item = new QTreeWidgetItem(DeviceHistoryEntryColumns(entry));
      item->setData(0, kSerialRole, entry.Get_Serial());
      rows << item;
    }
    fDevices->addTopLevelItems(rows);
  }
  // Reflects the user logged on at this show; btnClearDeviceStatusHistoryClick checks the right
  // again at the click.
  fClear->setEnabled(HasRight(fLinks.userType(), TRight::ClearDeviceStatusHistory));
}

void TDeviceHistoryPage::RememberDevicesSort(int aColumn, bool aAscending) {
  fDevicesSort = {aColumn, aAscending, true};
}

void TDeviceHistoryPage::SortDevicesAgain() {
  if (!fDevicesSort.remembered) return;
  // CustomSortListView takes no direction, so SortAscending has to be set before the call. Column
  // 0 is compared by number, since as text 10 would come before 9; the other columns are compared
  // as text.
  SortAscending = fDevicesSort.ascending;
  CustomSortListView(fDevices,
                     fDevicesSort.column == 0 ? CompareListItemsNumeric : CompareListItemsAsText,
                     fDevicesSort.column);
  ClearSortMarks(fHistory);
}

// The remembered sort is dropped first, so the list comes back in the order DeviceHistoryEntries
// gives. The row is remembered by position: with row 5 remembered and only 4 devices listed, or
// with -1, nothing is selected.
void TDeviceHistoryPage::Refresh_DeviceHistory() {
  fDevicesSort = {};
  ClearSortMarks(fDevices);
  ClearSortMarks(fHistory);
  tbsDeviceHistoryShow();
  if (fRememberedRow < 0 || fRememberedRow >= fDevices->topLevelItemCount()) return;
  QTreeWidgetItem* row = fDevices->topLevelItem(fRememberedRow);
  // The signal blocker of tbsDeviceHistoryShow is gone by now, so this selection runs
  // lvDevicesSelectItem and refills the pane.
  fDevices->setCurrentItem(row);
  fDevices->scrollToItem(row);
  if (isVisible()) fDevices->setFocus();
}

// Compares the serial as whole text, so the caller must pass it just as Get_Serial gives it. The
// first match is selected, which fills the pane through the selection signal. A device on a loop
// that is not ticked has no row.
bool TDeviceHistoryPage::SelectDevice(const QString& aSerial) {
  for (int i = 0; i < fDevices->topLevelItemCount(); ++i) {
    QTreeWidgetItem* row = fDevices->topLevelItem(i);
    if (row->data(0, kSerialRole).toString() != aSerial) continue;
    fDevices->setCurrentItem(row);
    fDevices->scrollToItem(row);
    fDevices->setFocus();
    return true;
  }
  return false;
}

void TDeviceHistoryPage::lvDevicesSelectItem(QTreeWidgetItem* aRow) {
  ClearSortMarks(fHistory);
  const auto history = DeviceStatusHistoryFile().Document();
  // A missing document and a missing entry both end in a null entry, so one message covers both
  // and the values shown stay untouched.
  const TXMLDeviceStatusType entry =
      history.isNull() ? TXMLDeviceStatusType()
                       : FindDeviceStatusEntry(history, aRow->data(0, kSerialRole).toString());
  if (entry.isNull()) {
    prompt().information(TranslateString(QStringLiteral("Could not find any data")));
    return;
  }
  const TDeviceHistoryDetails details = DeviceHistoryDetails(entry);
  SetValue("lblDeviceValue", details.device);
  SetValue("lblModelValue", details.model);
  SetValue("lblLoopValue", details.loop);
  SetValue("lblSNValue", details.serial);
  SetValue("lblSensitivityValue", details.sensitivity);
  SetValue("lblM1Value", details.message1);
  SetValue("lblM2Value", details.message2);
  SetValue("lblProdDateValue", details.productionDate);
  if (details.sampleRead) {
    SetValue("lblDirtyValue", details.dirty);
    SetValue("lblQualityValue", details.quality);
    SetValue("lblLastUpdateValue", details.lastUpdate);
    SetValue("lblCoLifeValue", details.coLife);
    fComments->setPlainText(details.comments);
  }
  {
    // Without the blocker, clearing a list with a selected state would run
    // lvDeviceHistorySelectItem in the middle of the refill. fTroubles is not blocked: when a
    // trouble was selected, clearing that list runs lvInternalTroublebitsSelectItem, which empties
    // the description as well.
    const QSignalBlocker quiet(fHistory);
    fHistory->clear();
    fTroubles->clear();
    for (const TDeviceHistoryRow& state : details.rows) {
      auto* item = new QTreeWidgetItem(
          QStringList{state.state.caption, state.state.condition, state.dateTime});
      item->setData(0, kTroubleBitsRole, state.troubleBits);
      SetRowImage(item, state.state.image);
      fHistory->addTopLevelItem(item);
    }
  }
  // The charts come last: a failure before them leaves them hidden.
  const std::vector<TChartPoint>* points[] = {&details.dirtyPoints, &details.qualityPoints,
                                              &details.coLifePoints};
  for (int i = 0; i < 3; ++i) {
    TrendChart* chart = fCharts[i];
    chart->Clear();
    chart->BeginUpdate();
    for (const TChartPoint& point : *points[i])
      chart->AddPoint(point.day, point.value, FloatToStrUS(point.day));
    chart->EndUpdate();
    // The fixed range is set again after the points, so the charts of different devices share one
    // scale.
    chart->SetLeftRange(0, kCharts[i].top);
    // An incomplete history hides all three charts. A complete one shows the first two, and the CO
    // chart only when coCapable is set.
    chart->setVisible(details.complete && (i != ChCoLife || details.coCapable));
  }
  if (!details.complete)
    prompt().information(TranslateString(QStringLiteral("Could not find any data")));
}

// Runs on each change of the state selection, also when it becomes empty, so the old troubles are
// cleared before anything is checked. The device entry is looked up again because decoding the
// bits also needs the device's model and whether it is a sensor.
void TDeviceHistoryPage::lvDeviceHistorySelectItem() {
  fTroubles->clear();
  fTroubleDescription->clear();
  const QList<QTreeWidgetItem*> selected = fHistory->selectedItems();
  const QList<QTreeWidgetItem*> devices = fDevices->selectedItems();
  if (selected.isEmpty() || devices.isEmpty()) return;
  const auto history = DeviceStatusHistoryFile().Document();
  if (history.isNull()) return;
  const TXMLDeviceStatusType entry =
      FindDeviceStatusEntry(history, devices.first()->data(0, kSerialRole).toString());
  if (entry.isNull()) return;
  const quint64 bits = selected.first()->data(0, kTroubleBitsRole).toString().toULongLong();
  for (const TInternalTroubleRow& trouble :
       InternalTroubleRows(bits, entry.Get_IsSensor() == QStringLiteral("True"), entry.Get_Model())) {
    auto* item = new QTreeWidgetItem(QStringList{trouble.name, trouble.description});
    SetRowImage(item, trouble.image);
    fTroubles->addTopLevelItem(item);
  }
}

void TDeviceHistoryPage::lvInternalTroublebitsSelectItem() {
  const QList<QTreeWidgetItem*> selected = fTroubles->selectedItems();
  // Text 1 is the description that lvDeviceHistorySelectItem put behind the name. With nothing
  // selected the box is emptied.
  fTroubleDescription->setPlainText(selected.isEmpty() ? QString() : selected.first()->text(1));
}

// Stores the text of the comment box in the selected device's entry and saves the document. The
// entry is searched by serial at the time of the click; with no device selected or no entry found
// nothing is written.
void TDeviceHistoryPage::btnUpdateClick() {
  const QList<QTreeWidgetItem*> selected = fDevices->selectedItems();
  if (selected.isEmpty()) return;
  const auto history = DeviceStatusHistoryFile().Bound();
  const TXMLDeviceStatusType entry =
      FindDeviceStatusEntry(history, selected.first()->data(0, kSerialRole).toString());
  if (entry.isNull()) return;
  entry.Set_Comments(fComments->toPlainText());
  DeviceStatusHistoryFile().Save();
}

void TDeviceHistoryPage::btnClearDeviceStatusHistoryClick() {
  // The button's state dates from the last show, so the right is checked before the question is
  // asked. Any answer but Yes leaves the history as it is.
  if (!HasRight(fLinks.userType(), TRight::ClearDeviceStatusHistory)) return;
  if (prompt().message(Prompt::Kind::Information, {},
                       TranslateString(QStringLiteral(
                           "Are you sure you want to delete the entire device history for this "
                           "panel?")),
                       Prompt::Yes | Prompt::No, Prompt::No) != Prompt::Yes)
    return;
  DeviceStatusHistoryFile().ClearAndSave();
  Refresh_DeviceHistory();
}

void TDeviceHistoryPage::btnDeviceHistoryRefreshClick() {
  // The current item can outlast the selection, so an empty selection sets the row to -1 below; a
  // list without a current item gives -1 by itself. The row is taken before the upload starts,
  // because the rebuild in Refresh_DeviceHistory deletes the items.
  fRememberedRow = fDevices->indexOfTopLevelItem(fDevices->currentItem());
  if (fDevices->selectedItems().isEmpty()) fRememberedRow = -1;
  if (fLinks.startUpload) fLinks.startUpload();
}
