/*
 * Shows the loop progress gauges and the list of active loop conditions. Refresh_LoopProgress
 * overwrites the gauges. Refresh_LoopStatus either has ReloadLoopStatusList build the list from
 * the stored history or applies just the bits that differ between the two newest statuses. Both
 * ways first hide the mapping rows and the panels of loops 2 to 4, then show again what the newest
 * status calls for, and end with ArrangeLoopPanels, which reports whether a mapping row is left
 * showing.
 */
#include "ui/diagnostics/pages/loopstatuspage.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "diagnostics/common/diagnosticsmainwindow.h"
#include "diagnostics/loopstatus/loopprogress.h"
#include "diagnostics/loopstatus/loopstatusconditions.h"
#include "documents/lookups/lookups.h"
#include "foundation/common/panelvalues.h"
#include "foundation/common/textroutines.h"
#include "foundation/translation/resstrings.h"
#include "model/panels/base/panelbase.h"
#include "model/panels/vexo/vexopanel.h"
#include "ui/diagnostics/frame/diagnosticshost.h"
#include "ui/diagnostics/history/loopstatushistoryform.h"
#include "ui/diagnostics/pages/diagnosticspage.h"
#include "ui/diagnostics/pages/reportlist.h"
#include "ui/diagnostics/pages/statusimages.h"
#include "ui/widgets/aled.h"
#include "ui/widgets/listviewhelpers.h"
#include "ui/widgets/progressform.h"

using loopstatusdoc::TXMLLoopStatusItemType;

namespace {

// The rows of a loop panel: caption, and the names of gauge and text without the loop number.
struct TRowSpec {
  const char* caption;
  const char* name;  // gau<name>1, lbl<name>1_Values
};
// MakeLoopPanel stores row n in rows[n], and other methods index rows by TProgressRow, so the
// order here must be that of the enumeration. With the loop number appended, Mapping on loop 2
// gives gauMapping2 and lblMapping2_Values.
const TRowSpec kRows[] = {
    {"Communicating", "Communicating"},
    {"Device Information", "SerialNumbers"},
    {"Mapping", "Mapping"},
    {"Checking EOL", "CheckingEOL"},
};

// Indexed by loop number less one. Each name must be one of the LEDs in the Loop Status layout,
// since the pointer found is used without a check.
const char* const kProgressLeds[] = {"ledLoopProgress", "ledLoop2Progress", "ledLoop3Progress",
                                     "ledLoop4Progress"};

constexpr int kDescriptionColumn = 2;
constexpr int kDescriptionSmallest = 100;

// The bar is limited to its range while the text shows the figures as they came: 7 of 5 fills the
// bar and reads 7/5, and 0 of 0 gives an empty bar and 0/0.
void fillGauge(QProgressBar* gauge, QLabel* text, int actual, int expected) {
  // A bar with no range would turn into a busy indicator: an empty expectation shows empty.
  gauge->setRange(0, std::max(expected, 1));
  gauge->setValue(std::clamp(actual, 0, gauge->maximum()));
  text->setText(QString::number(actual) + u'/' + QString::number(expected));
}

QString lastUpdateText(const QString& stored) { return FloatStrToDateTimeStr(stored, QString()); }

}  // namespace

TLoopStatusPage::TLoopStatusPage(TDiagnosticsPage& aPage, DiagnosticsHost& aHost)
    : QWidget(aPage.Body()), fPage(aPage), fHost(aHost) {
  setObjectName(QStringLiteral("LoopStatusBody"));
  aPage.SetContent(this);
  auto* column = new QVBoxLayout(this);

  auto* lastLP = new QHBoxLayout;
  lastLP->addStretch();
  lastLP->addWidget(new QLabel(TranslateString(QStringLiteral("Last Update:")), this));
  fLastUpdateLP = new QLabel(QStringLiteral(" N/A"), this);
  fLastUpdateLP->setObjectName(QStringLiteral("lblLastUpdateLP_Value"));
  lastLP->addWidget(fLastUpdateLP);
  column->addLayout(lastLP);

  auto* top = new QWidget(this);
  top->setObjectName(QStringLiteral("pnlTop"));
  auto* loops = new QHBoxLayout(top);
  loops->setContentsMargins(0, 0, 0, 0);
  for (int loop = 1; loop <= 4; ++loop) loops->addWidget(MakeLoopPanel(aPage, loop));
  loops->addStretch();
  column->addWidget(top);

  auto* header = new QHBoxLayout;
  TALed* statusLed = aPage.Led(QStringLiteral("ledLoopStatus"));
  // The LED was laid out in the top bar and is taken out there before it joins this header, as a
  // widget belongs to one layout at a time. Led() still finds it by name.
  aPage.TopBar()->removeWidget(statusLed);
  header->addWidget(statusLed);
  auto* statusCaption = new QLabel(TranslateString(QStringLiteral("STATUS")), this);
  QFont big = statusCaption->font();
  big.setPixelSize(16);
  big.setBold(true);
  statusCaption->setFont(big);
  header->addWidget(statusCaption);
  header->addStretch();
  header->addWidget(new QLabel(TranslateString(QStringLiteral("Last Update:   ")), this));
  fLastUpdateLS = new QLabel(QStringLiteral(" N/A "), this);
  fLastUpdateLS->setObjectName(QStringLiteral("lblLastUpdateLS_Value"));
  header->addWidget(fLastUpdateLS);
  column->addLayout(header);

  fList = MakeReportList(this, QStringLiteral("lvLoopStatus"),
                         {{"Type", 85}, {"Loop", 75}, {"Description", 305}, {"Date Time", 300}},
                         true);
  SortOnColumnClick(fList);
  FitColumnOnResize(fList, kDescriptionColumn, kDescriptionSmallest);
  column->addWidget(fList, 1);

  auto* bottom = new QHBoxLayout;
  fShowHistory = new QPushButton(TranslateString(QStringLiteral("Show History")), this);
  fShowHistory->setObjectName(QStringLiteral("btnShowLoopStatusHistory"));
  connect(fShowHistory, &QPushButton::clicked, this, [this] { btnShowLoopStatusHistoryClick(); });
  bottom->addWidget(fShowHistory);
  bottom->addStretch();
  column->addLayout(bottom);

  // Both calls use the controls made by MakeLoopPanel, so they come last. They leave the mapping
  // rows hidden and only the panel of loop 1 shown.
  HideMappingIndicators();
  ResetLoopPanels();
}

// Fills fLoops[aLoop - 1] with the controls that the other methods use, and moves the loop's
// progress LED from the top bar into the panel.
QWidget* TLoopStatusPage::MakeLoopPanel(TDiagnosticsPage& aPage, int aLoop) {
  TLoopControls& controls = fLoops[aLoop - 1];
  const QString n = QString::number(aLoop);
  auto* panel = new QWidget(this);
  panel->setObjectName(QStringLiteral("pnlLoop") + n);
  controls.panel = panel;
  auto* grid = new QGridLayout(panel);
  TALed* led = aPage.Led(QString::fromLatin1(kProgressLeds[aLoop - 1]));
  aPage.TopBar()->removeWidget(led);
  grid->addWidget(led, 0, 0);
  auto* title = new QLabel(TranslateString(QStringLiteral("LOOP ")) + n, panel);
  title->setAlignment(Qt::AlignCenter);
  grid->addWidget(title, 0, 1);
  grid->addWidget(new QLabel(TranslateString(QStringLiteral("Actual/Expected Devices")), panel), 1,
                  0, 1, 2, Qt::AlignCenter);
  for (int row = 0; row < 4; ++row) {
    TRowControls& r = controls.rows[row];
    const QString name = QString::fromLatin1(kRows[row].name) + n;
    r.caption = new QLabel(TranslateString(QString::fromLatin1(kRows[row].caption)), panel);
    r.caption->setObjectName(QStringLiteral("lbl") + name);
    r.gauge = new QProgressBar(panel);
    r.gauge->setObjectName(QStringLiteral("gau") + name);
    r.gauge->setTextVisible(false);
    r.gauge->setFixedSize(80, 25);
    r.gauge->setStyleSheet(QStringLiteral("QProgressBar::chunk { background: lime; }"));
    // The figures are a child of the gauge and have its size, so they lie over the bar and are
    // hidden together with it.
    r.text = new QLabel(QStringLiteral("000/000"), r.gauge);
    r.text->setObjectName(QStringLiteral("lbl") + name + QStringLiteral("_Values"));
    r.text->setAlignment(Qt::AlignCenter);
    r.text->setGeometry(0, 0, 80, 25);
    grid->addWidget(r.caption, row + 2, 0);
    grid->addWidget(r.gauge, row + 2, 1);
  }
  return panel;
}

QProgressBar* TLoopStatusPage::Gauge(int aLoop, TProgressRow aRow) const {
  return fLoops.at(aLoop - 1).rows.at(aRow).gauge;
}

QLabel* TLoopStatusPage::GaugeText(int aLoop, TProgressRow aRow) const {
  return fLoops.at(aLoop - 1).rows.at(aRow).text;
}

bool TLoopStatusPage::RowShown(int aLoop, TProgressRow aRow) const {
  const TRowControls& r = fLoops.at(aLoop - 1).rows.at(aRow);
  // isHidden asks for the control's own flag. isVisible would be false for every row while the
  // page is not on screen, and ArrangeLoopPanels would then report no mapping.
  return !r.caption->isHidden() && !r.gauge->isHidden();
}

// ---- Loop progress ----

void TLoopStatusPage::Refresh_LoopProgress() {
  for (const char* name : kProgressLeds) fPage.Led(QString::fromLatin1(name))->setValue(true);
  const loopprogressdoc::TXMLLoopProgressType progress = TLoopProgress::Instance().XMLLoopProgress();
  if (progress.isNull()) return;
  fLastUpdateLP->setText(lastUpdateText(progress.Get_LastUpdate()));
  for (int i = 0, count = progress.Count(); i < count; ++i) {
    const loopprogressdoc::TXMLLoopProgressItemType item = progress.Get_LoopProgressItem(i);
    const int loop = item.Get_Loop();
    // A loop number outside 1 to 4 has no panel and would index outside fLoops. A loop missing
    // from the document keeps the figures shown before.
    if (loop < 1 || loop > 4) continue;
    std::array<TRowControls, 4>& rows = fLoops[loop - 1].rows;
    fillGauge(rows[Communicating].gauge, rows[Communicating].text, item.Get_ActDevices(),
              item.Get_expDevices());
    fillGauge(rows[DeviceInformation].gauge, rows[DeviceInformation].text, item.Get_ActSerial(),
              item.Get_expDevices());
    fillGauge(rows[Mapping].gauge, rows[Mapping].text, item.Get_actMapping(), item.Get_expMapping());
    fillGauge(rows[CheckingEOL].gauge, rows[CheckingEOL].text, item.Get_ActEOL(), item.Get_expEOL());
  }
}

// ---- Panels and mapping indicators ----

void TLoopStatusPage::HideMappingIndicators() {
  for (int loop = 1; loop <= 4; ++loop) ShowMappingIndicators(false, loop);
  // Read again at each call, so a changed panel is noticed. The callers pass this value to
  // ShowLoopPanels, so the hiding has to come before that.
  fFourLoops = CurrentPanelHasFourLoops();
}

void TLoopStatusPage::ShowMappingIndicators(bool aVisible, int aLoop) {
  if (aLoop < 1 || aLoop > 4) return;
  // Both rows switch together, so ArrangeLoopPanels can ask just one of them.
  for (TProgressRow row : {Mapping, CheckingEOL}) {
    TRowControls& r = fLoops[aLoop - 1].rows[row];
    r.caption->setVisible(aVisible);
    r.gauge->setVisible(aVisible);
  }
  if (OnMappingList) OnMappingList(aLoop, aVisible);
}

// Moves no panel: it only reports whether at least one loop shows its mapping rows. It must follow
// the HonourMappingEnabled calls that decide this.
void TLoopStatusPage::ArrangeLoopPanels() {
  bool any = false;
  for (int loop = 1; loop <= 4; ++loop) any |= RowShown(loop, CheckingEOL);
  if (OnMappingErrorsTab) OnMappingErrorsTab(any);
}

void TLoopStatusPage::ResetLoopPanels() {
  fLoops[0].panel->setVisible(true);
  for (int loop = 2; loop <= 4; ++loop) fLoops[loop - 1].panel->setVisible(false);
}

void TLoopStatusPage::ShowLoopPanels(const std::array<bool, 3>& aAvailable, bool aFourLoops) {
  fLoops[1].panel->setVisible(aAvailable[0]);
  // Without four loops the panels of loops 3 and 4 are left as they are; the callers have hidden
  // them beforehand with ResetLoopPanels.
  if (!aFourLoops) return;
  fLoops[2].panel->setVisible(aAvailable[1]);
  fLoops[3].panel->setVisible(aAvailable[2]);
}

void TLoopStatusPage::HonourMappingEnabled(int aId, bool aSet,
                                           const std::array<bool, 3>& aPresent) {
  // When MappingEnabledLoop gives 0 the condition concerns no loop's mapping, and nothing changes.
  // Loop 1 counts as present; aPresent starts at loop 2, so loop 3 is looked up at index 1. A
  // cleared bit or an absent loop hides the rows.
  const int loop = MappingEnabledLoop(aId);
  if (!loop || !MappingEnabledShown()) return;
  const bool present = loop == 1 || aPresent[static_cast<size_t>(loop - 2)];
  ShowMappingIndicators(aSet && present, loop);
}

// ---- The conditions list ----

std::array<bool, 3> TLoopStatusPage::LoopsAvailable() const {
  // During a connection, or an attempt at one, the live flags count; otherwise the ones that
  // ReloadLoopStatusList took from the newest stored status.
  const TConnectionStatusType state = fHost.DiagnosticsSessionManager().ConnectionStatus();
  if (state == TConnectionStatusType::ctTryingToConnect ||
      state == TConnectionStatusType::ctConnected) {
    const TPanelStatus& status = TPanelStatus::Instance();
    return {status.Loop2Available(), status.Loop3Available(), status.Loop4Available()};
  }
  return fLoopAvailable;
}

std::array<bool, 3> TLoopStatusPage::LoopsPresent(const std::array<bool, 3>& aAvailable) const {
  auto* panel = dynamic_cast<TVexoPanel*>(fHost.Panel());
  // A loop is present when it is available or configured. With three loops configured and only
  // loop 4 available, the result is true for loops 2, 3 and 4. A panel of another type counts as
  // one loop, which adds nothing.
  const int configured = panel ? panel->NumOfLoop() : 1;
  std::array<bool, 3> present = aAvailable;
  for (int loop = 2; loop <= 4; ++loop)
    if (loop <= configured) present[static_cast<size_t>(loop - 2)] = true;
  return present;
}

std::vector<TLoopStatusRecord> TLoopStatusPage::SessionHistory() const {
  const TPanelStatus& status = TPanelStatus::Instance();
  const loopstatusdoc::TXMLLoopStatusType& history = status.XMLLoopStatus();
  std::vector<TLoopStatusRecord> records;
  if (history.isNull()) return records;
  int count = history.Count();
  // Index 0 is the newest status, so the limit drops the oldest: with 10 stored and 3 from this
  // session, records 0 to 2 remain. A session count of 0 leaves the whole history in use. Record k
  // stays item k of the document, which AddActiveLoopStatusItem relies on.
  if (status.SessionStatuses() > 0) count = std::min(count, status.SessionStatuses());
  for (int k = 0; k < count; ++k)
    records.push_back(status.XMLToLoopStatusRecordTo(history.Get_LoopStatusItem(k)));
  return records;
}

void TLoopStatusPage::ReloadLoopStatusList() {
  HideMappingIndicators();
  SetProgressText(QStringLiteral("Loading Loop Status"));
  TPanelStatus& status = TPanelStatus::Instance();
  const loopstatusdoc::TXMLLoopStatusType history = status.XMLLoopStatus();
  fLoopAvailable = {};
  ResetLoopPanels();
  // Built anew when the panel's session starts again: no row of an earlier one stays.
  fList->clear();
  if (!history.isNull()) fLastUpdateLS->setText(lastUpdateText(history.Get_LastUpdate()));
  // Decoded once for the whole loop; AddActiveLoopStatusItem uses it instead of decoding the
  // history for each set bit. It is emptied only after the loop, because newest refers to its
  // first record.
  fHistory = SessionHistory();
  if (!fHistory.empty()) {
    const TLoopStatusRecord& newest = fHistory.front();
    // Set before rows are added, since AddLoopStatusItem reads it through LoopsAvailable when
    // there is no connection.
    fLoopAvailable = LoopsAvailableIn(newest);
    ShowLoopPanels(fLoopAvailable, fFourLoops);
    const std::array<bool, 3> present = LoopsPresent(fLoopAvailable);
    const int bytes = LoopStatusByteCount();
    SetProgressMax(8 * bytes);
    for (int byte = 0; byte < bytes; ++byte) {
      for (int bit = 0; bit < 8; ++bit) {
        const int id = LoopStatusBitId(byte, bit);
        const bool set = TestBit(newest[byte], bit);
        if (set && (!MappingEnabledLoop(id) || MappingEnabledShown()))
          AddActiveLoopStatusItem(byte, bit);
        HonourMappingEnabled(id, set, present);
        // The position counts bits: byte 2, bit 5 gives 21.
        SetProgressPosition(8 * byte + bit);
      }
    }
  }
  fHistory.clear();
  ArrangeLoopPanels();
}

void TLoopStatusPage::AddActiveLoopStatusItem(int aByte, int aBit) {
  TPanelStatus& status = TPanelStatus::Instance();
  const loopstatusdoc::TXMLLoopStatusType history = status.XMLLoopStatus();
  if (history.isNull() || history.Count() == 0) return;
  std::vector<TLoopStatusRecord> decoded;
  const std::vector<TLoopStatusRecord>* records = &fHistory;
  if (fHistory.empty()) {
    decoded = SessionHistory();
    records = &decoded;
  }
  if (records->empty()) return;
  const int onset = LoopStatusOnsetIndex(*records, aByte, aBit);
  // Set since the session began: dated by its first reply, which may have repeated a status
  // stored before.
  const bool sinceStart = status.SessionStatuses() > 0 &&
                          onset == static_cast<int>(records->size()) - 1;
  // The onset is an index into the records and equally into the document. With three session
  // statuses, onset 2 takes the session's start and onset 1 the date of item 1.
  AddLoopStatusItem(LoopStatusBitId(aByte, aBit),
                    sinceStart ? status.SessionStart()
                               : history.Get_LoopStatusItem(onset).Get_DateTime());
}

void TLoopStatusPage::AddLoopStatusItem(int aId, const QString& aWhen) {
  const std::optional<TLoopStatusHistoryRow> row =
      LoopStatusConditionRow(TPanelStatus::Instance(), aId, lastUpdateText(aWhen),
                             LoopsPresent(LoopsAvailable()));
  if (!row) return;
  auto* item = new QTreeWidgetItem(QStringList{row->caption} + row->subItems);
  // RemoveLoopStatusItem finds the row by this id, whatever order the list has been sorted into.
  item->setData(0, Qt::UserRole, aId);
  SetRowImage(item, row->imageIndex);
  fList->addTopLevelItem(item);
}

void TLoopStatusPage::RemoveLoopStatusItem(int aId) {
  for (int i = 0; i < fList->topLevelItemCount(); ++i) {
    if (fList->topLevelItem(i)->data(0, Qt::UserRole).toInt() == aId) {
      // takeTopLevelItem hands the item over to the caller, so it is deleted here. Only the first
      // row with the id goes.
      delete fList->takeTopLevelItem(i);
      return;
    }
  }
}

void TLoopStatusPage::Refresh_LoopStatus() {
  TPanelStatus& status = TPanelStatus::Create();
  fPage.Led(QStringLiteral("ledLoopStatus"))->setValue(true);
  const loopstatusdoc::TXMLLoopStatusType history = status.XMLLoopStatus();
  // The first status of a session, and one with other loops than the status before, may leave
  // no row as it stands: the list is built again from the newest status.
  const bool anew = [&] {
    if (status.NewestOpenedSession()) return true;
    if (history.isNull() || history.Count() < 2) return false;
    return LoopsAvailableIn(status.XMLToLoopStatusRecordTo(history.Get_LoopStatusItem(0))) !=
           LoopsAvailableIn(status.XMLToLoopStatusRecordTo(history.Get_LoopStatusItem(1)));
  }();
  if (anew) {
    ReloadLoopStatusList();
    return;
  }
  HideMappingIndicators();
  ResetLoopPanels();
  if (!history.isNull()) fLastUpdateLS->setText(lastUpdateText(history.Get_LastUpdate()));
  if (!history.isNull() && history.Count() > 1) {
    const TXMLLoopStatusItemType newestItem = history.Get_LoopStatusItem(0);
    const std::array<bool, 3> available{status.Loop2Available(), status.Loop3Available(),
                                        status.Loop4Available()};
    ShowLoopPanels(available, fFourLoops);
    const std::array<bool, 3> present = LoopsPresent(available);
    const TLoopStatusRecord newest = status.XMLToLoopStatusRecordTo(newestItem);
    const TLoopStatusRecord previous = status.XMLToLoopStatusRecordTo(history.Get_LoopStatusItem(1));
    const int bytes = LoopStatusByteCount();
    for (int byte = 0; byte < bytes; ++byte) {
      for (int bit = 0; bit < 8; ++bit) {
        const int id = LoopStatusBitId(byte, bit);
        const bool set = TestBit(newest[byte], bit);
        // Only changed bits touch the list: a bit set now and clear before adds a row dated by the
        // newest status, and the reverse removes the row. The comparison takes items 0 and 1 each
        // time, so this path has to run once per stored status; a repeat would add the same rows
        // again.
        if (set != TestBit(previous[byte], bit)) {
          if (set)
            AddLoopStatusItem(id, newestItem.Get_DateTime());
          else
            RemoveLoopStatusItem(id);
        }
        // Runs for unchanged bits too, because HideMappingIndicators has hidden the mapping rows
        // of all loops above.
        HonourMappingEnabled(id, set, present);
      }
    }
  }
  // With a single status no indicator shows, so neither does the Mapping Errors tab.
  ArrangeLoopPanels();
}

// Leaves the list and the panels alone. aLastUpdate is shown as given, without the conversion that
// the other updates make.
void TLoopStatusPage::ShowLoopStatusUnchanged(const QString& aLastUpdate) {
  fPage.Led(QStringLiteral("ledLoopStatus"))->setValue(true);
  fLastUpdateLS->setText(aLastUpdate);
}

void TLoopStatusPage::btnShowLoopStatusHistoryClick() {
  // The dialog lives on the stack, and exec returns when it is closed. Without a panel it keeps
  // its own title.
  TFormLoopStatus_History history(window());
  if (TPanelBase* panel = fHost.Panel())
    history.setWindowTitle(TranslateString(QStringLiteral("LoopStatus History for ")) +
                           panel->PanelName());
  history.exec();
}
