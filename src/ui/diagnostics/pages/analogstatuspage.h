#pragma once

#include <QWidget>
#include <array>

class QLabel;
class QPushButton;
class TDiagnosticsPage;
class TrendChart;

// The Analog Status page of the diagnostics window: mains voltage, battery voltage and charge
// current, each on a chart of its own with the newest value beside the chart's caption. X is a
// sample counter that starts at 0 with each window; every sample added moves it on by one.
class TAnalogStatusPage : public QWidget {
 public:
  explicit TAnalogStatusPage(TDiagnosticsPage& aPage);

  // Samples a chart keeps before each new one makes the oldest go.
  static constexpr int kMostPoints = 14400;

  // The window showing: the counter starts at 0 and the panels are laid out.
  void FormShow();
  // The initialisation: hints and axes, then every stored sample.
  void PrepareCharts();
  void LoadAnalogCharts();
  // Adds the sample at that index of the analog document (0 the newest).
  void AddAnalogPoint(int aIndex);
  // The newest sample of a reply.
  void Refresh_AnalogStatus();
  void btnClearClick();
  // Lays the four panels out in two rows of two over the page's client area.
  void tbsAnalogStatusResize();

  double SampleCounter() const { return fSampleCounter; }
  TrendChart* ACVoltageChart() const { return fCharts[0]; }
  TrendChart* BatteryVoltageChart() const { return fCharts[1]; }
  TrendChart* ChargeCurrentChart() const { return fCharts[2]; }
  QLabel* ACVoltageValue() const { return fValues[0]; }
  QLabel* BatteryVoltageValue() const { return fValues[1]; }
  QLabel* ChargeCurrentValue() const { return fValues[2]; }
  QLabel* LastUpdate() const { return fLastUpdate; }
  QWidget* Panel(int aIndex) const { return fPanels.at(aIndex); }
  QPushButton* ClearButton() const { return fClear; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  QWidget* MakePanel(const char* aName, const char* aCaption, const char* aUnit, int aChart);

  TDiagnosticsPage& fPage;
  double fSampleCounter = 0;
  std::array<QWidget*, 4> fPanels{};
  std::array<TrendChart*, 3> fCharts{};
  std::array<QLabel*, 3> fValues{};
  QLabel* fLastUpdate = nullptr;
  QPushButton* fClear = nullptr;
};
