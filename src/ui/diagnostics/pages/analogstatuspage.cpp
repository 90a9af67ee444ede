/*
 * Plots three analog measurements against a running sample number and shows the newest values as
 * text. PrepareCharts loads the stored samples from oldest to newest, and Refresh_AnalogStatus
 * later appends the newest one of a reply. Both go through AddAnalogPoint, which advances the
 * counter the three charts share. FormShow resets that counter, so it has to run before the
 * samples are loaded; otherwise later points would start again at X 0. The panels are in no layout
 * and are placed by hand on show and on resize.
 */
#include "ui/diagnostics/pages/analogstatuspage.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <exception>

#include "diagnostics/advanced/analogstatus.h"
#include "diagnostics/advanced/analogvalues.h"
#include "foundation/common/prompt.h"
#include "foundation/common/textroutines.h"
#include "foundation/translation/resstrings.h"
#include "ui/diagnostics/charts/trendchart.h"
#include "ui/diagnostics/pages/diagnosticspage.h"
#include "ui/widgets/aled.h"
#include "ui/widgets/exceptiontext.h"
#include "ui/widgets/progressform.h"

namespace {

// These values index fCharts, fValues, kInitialAxisTop and the plotted array in AddAnalogPoint, so
// the order must be the same in all of them.
enum { kAC, kBattery, kCharge };

// Each chart's axis when the window opens, before the newest sample rescales it.
constexpr double kInitialAxisTop[] = {260, 40, 726};

// Points are added with the sample's date as stored, a day count in text form; this function,
// handed to each chart, turns it into a time of day.
QString pointLabel(const QString& stored) {
  return FloatStrToDateTimeStr(stored, QStringLiteral("hh:mm:ss"));
}

}  // namespace

TAnalogStatusPage::TAnalogStatusPage(TDiagnosticsPage& aPage)
    : QWidget(aPage.Body()), fPage(aPage) {
  setObjectName(QStringLiteral("AnalogStatusBody"));
  aPage.SetContent(this);

  fPanels[0] = MakePanel("pnlACVoltage", "AC Voltage", "Volt", kAC);
  fPanels[1] = MakePanel("pnlBatteryVoltage", "Battery Voltage", "Volt", kBattery);
  fPanels[2] = MakePanel("pnlChargeCurrent", "Charge Current", "mA", kCharge);
  auto* ground = new QWidget(this);
  ground->setObjectName(QStringLiteral("pnlGroundImpedance"));
  auto* groundRow = new QHBoxLayout(ground);
  groundRow->setSpacing(5);
  groundRow->addWidget(new QLabel(TranslateString(QStringLiteral("Last Update:")), ground));
  fLastUpdate = new QLabel(QStringLiteral(" N/A"), ground);
  fLastUpdate->setObjectName(QStringLiteral("lblLastUpdateAS_Value"));
  groundRow->addWidget(fLastUpdate);
  groundRow->addStretch();
  groundRow->setAlignment(Qt::AlignTop);
  fPanels[3] = ground;

  TALed* led = aPage.Led(QStringLiteral("ledAnalogStatus"));
  aPage.TopBar()->removeWidget(led);
  led->setParent(fPanels[0]);
  // Item 0 of the panel's layout is the header row, because MakePanel adds it before the chart. If
  // the chart came first, layout() would return nullptr here.
  static_cast<QHBoxLayout*>(fPanels[0]->layout()->itemAt(0)->layout())->insertWidget(0, led);

  // Created after the panels, the button is stacked above them where they overlap.
  fClear = new QPushButton(TranslateString(QStringLiteral("&Clear")), this);
  fClear->setObjectName(QStringLiteral("btnClear"));
  connect(fClear, &QPushButton::clicked, this, [this] { btnClearClick(); });
}

QWidget* TAnalogStatusPage::MakePanel(const char* aName, const char* aCaption, const char* aUnit,
                                      int aChart) {
  auto* panel = new QWidget(this);
  panel->setObjectName(QString::fromLatin1(aName));
  auto* column = new QVBoxLayout(panel);
  column->setContentsMargins(0, 0, 0, 0);
  auto* header = new QHBoxLayout;
  header->setSpacing(10);
  header->addWidget(new QLabel(TranslateString(QString::fromLatin1(aCaption)), panel));
  fValues[aChart] = new QLabel(QStringLiteral("0"), panel);
  header->addWidget(fValues[aChart]);
  header->addWidget(new QLabel(TranslateString(QString::fromLatin1(aUnit)), panel));
  header->addStretch();
  column->addLayout(header);
  TrendChart* chart = MakeTrendChart(pointLabel, panel);
  chart->SetPointCap(kMostPoints);
  chart->SetAxisTitles(TranslateString(QStringLiteral("Time(hh:mm:ss)")),
                       TranslateString(aChart == kCharge ? QStringLiteral("Current(mA)")
                                                         : QStringLiteral("Voltage(V)")));
  chart->SetLeftRange(0, kInitialAxisTop[aChart]);
  fCharts[aChart] = chart;
  column->addWidget(chart, 1);
  return panel;
}

// The layout is done here as well as in resizeEvent, so the panels have their places even if no
// resize arrives after the show.
void TAnalogStatusPage::FormShow() {
  fSampleCounter = 0;
  tbsAnalogStatusResize();
}

void TAnalogStatusPage::PrepareCharts() {
  for (int i = 0; i < 3; ++i) {
    fCharts[i]->setToolTip(TranslateString(QStringLiteral("Create rectangle to zoom. Double click to unzoom")));
    fCharts[i]->SetLeftRange(0, kInitialAxisTop[i]);
  }
  LoadAnalogCharts();
}

void TAnalogStatusPage::LoadAnalogCharts() {
  const analogstatusdoc::TXMLAnalogStatusType samples = TAnalogStatus::Instance().XMLAnalogStatus();
  if (samples.isNull()) return;
  SetProgressText(QStringLiteral("Loading Analog Status..."));
  const int count = samples.Count();
  SetProgressMax(count);
  fLastUpdate->setText(FloatStrToDateTimeStr(samples.Get_LastUpdate(), QString()));
  for (TrendChart* chart : fCharts) chart->BeginUpdate();
  // Index 0 is the newest sample, so counting down makes X rise with time. With three samples,
  // indexes 2, 1 and 0 land on X 0, 1 and 2 while the progress goes 1, 2, 3. Ending on 0 also
  // triggers the rescaling in AddAnalogPoint.
  for (int index = count - 1; index >= 0; --index) {
    AddAnalogPoint(index);
    SetProgressPosition(count - index);
  }
  for (TrendChart* chart : fCharts) chart->EndUpdate();
}

void TAnalogStatusPage::AddAnalogPoint(int aIndex) {
  const analogstatusdoc::TXMLAnalogStatusItemType sample =
      TAnalogStatus::Instance().XMLAnalogStatus().Get_AnalogStatusItem(aIndex);
  const TAnalogValues values = AnalogValues(sample);
  const double plotted[] = {values.acVolts, values.batteryVolts, values.chargeMilliamps};
  const QString label = sample.Get_DateTime();
  // All three charts get the same X, so a sample lines up across them; the counter moves on only
  // afterwards.
  for (int i = 0; i < 3; ++i) fCharts[i]->AddPoint(fSampleCounter, plotted[i], label);
  fSampleCounter += 1;
  // Older samples stop here. Only the newest sets the axes and the value labels, which saves that
  // work for each stored sample during a load.
  if (aIndex != 0) return;
  // The axis follows the largest value the chart holds, not just the newest sample, so earlier
  // peaks stay in view.
  for (int i : {kCharge, kAC, kBattery})
    fCharts[i]->SetLeftMax(AnalogAxisMaximum(fCharts[i]->LargestY()));
  for (int i = 0; i < 3; ++i) fValues[i]->setText(FloatToStrUS(plotted[i]));
}

void TAnalogStatusPage::Refresh_AnalogStatus() {
  fPage.Led(QStringLiteral("ledAnalogStatus"))->setValue(true);
  const analogstatusdoc::TXMLAnalogStatusType samples = TAnalogStatus::Instance().XMLAnalogStatus();
  if (samples.isNull()) return;
  fLastUpdate->setText(FloatStrToDateTimeStr(samples.Get_LastUpdate(), QString()));
  // Nothing checks whether this sample is already plotted, so a second call for the same reply
  // adds it again at the next X.
  if (samples.Count() > 0) AddAnalogPoint(0);
}

void TAnalogStatusPage::btnClearClick() {
  try {
    TAnalogStatus::Instance().ClearXML();
  } catch (const std::exception& error) {
    // The charts keep what the document may still hold.
    prompt().error(ExceptionText(error));
    return;
  }
  // The sample counter is not reset, so the next point continues at the following X instead of at
  // 0.
  for (TrendChart* chart : fCharts) chart->Clear();
}

// Neighbouring panels are 10 pixels apart: a size of 300 by 200 puts them at (0,0), (310,0),
// (0,210) and (310,210). The button keeps 8 pixels to the right edge and 4 to the bottom, so on a
// page of 800 by 600 a button of 80 by 24 sits at (712,572).
void TAnalogStatusPage::tbsAnalogStatusResize() {
  const TAnalogPanelSize size = AnalogPanelSize(width(), height());
  const int w = size.width;
  const int h = size.height;
  fPanels[0]->setGeometry(0, 0, w, h);
  fPanels[1]->setGeometry(w + 10, 0, w, h);
  fPanels[2]->setGeometry(0, h + 10, w, h);
  fPanels[3]->setGeometry(w + 10, h + 10, w, h);
  const QSize button = fClear->sizeHint();
  fClear->setGeometry(width() - button.width() - 8, height() - button.height() - 4, button.width(),
                      button.height());
}

void TAnalogStatusPage::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  tbsAnalogStatusResize();
}
