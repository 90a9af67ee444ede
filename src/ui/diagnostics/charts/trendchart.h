#pragma once

#include <QChartView>
#include <QDateTime>
#include <QList>
#include <QPointF>
#include <QString>
#include <functional>

class QCategoryAxis;
class QDateTimeAxis;
class QLineSeries;
class QValueAxis;

// A line chart of one series for the diagnostics pages: points in ascending X, each with a label
// that the bottom axis shows at its ticks, a left axis the page scales itself, at most a given
// number of points (the oldest goes for each one beyond), zooming by dragging a rectangle and
// undoing it by a double click. No legend, no title.
//
// Labels are kept as the page stores them and made into text only where the axis shows one, so
// that a series of many thousand points loads without formatting each.
//
// The charts are drawn by a module of their own beside the program (src/app/charts), loaded
// when the first chart is made (MakeTrendChart): a start loads no chart library. The program
// reaches a chart through its virtual functions and the inline ones only; the module's class
// draws it.
class TrendChart : public QChartView {
 public:
  QLineSeries* Series() const { return fSeries; }
  QValueAxis* AxisY() const { return fAxisY; }
  QCategoryAxis* AxisX() const { return fAxisX; }

  virtual void SetAxisTitles(const QString& aBottom, const QString& aLeft) = 0;
  // Makes the bottom axis a date-time axis showing local time in the Qt date-time format: the X
  // values are then day counts (days since 30 December 1899, the fraction the time of day) of
  // wall-clock moments, and the series holds them as milliseconds since the epoch. The labels of
  // the points then serve Label() only.
  virtual void UseDateTimeAxis(const QString& aFormat) = 0;
  // The date-time bottom axis; nullptr until UseDateTimeAxis.
  QDateTimeAxis* DateTimeAxis() const { return fDateAxis; }
  // Points kept before each new one makes the oldest go.
  void SetPointCap(int aCap) { fCap = aCap; }
  int PointCap() const { return fCap; }

  virtual void AddPoint(double aX, double aY, const QString& aLabel) = 0;
  // Points added between the two calls reach the series together at the end.
  void BeginUpdate() { ++fUpdating; }
  virtual void EndUpdate() = 0;
  // Removes every point; the axes stay as they are.
  virtual void Clear() = 0;

  int Count() const { return static_cast<int>(fPoints.size()); }
  // The text of the point's label; "" outside the points.
  virtual QString Label(int aIndex) const = 0;
  // The largest Y value; 0 without points.
  virtual double LargestY() const = 0;
  // The texts at the bottom axis's ticks, left to right.
  virtual QStringList TickLabels() const = 0;

  // Undoes any zoom (the double click).
  virtual void Unzoom() = 0;

  // Gives the bottom axis's labels at least `aLabelSize` pixels of height and makes the axis
  // end at `aEndPercent` % of the chart's width, at any size of the chart; the room on the
  // right stays empty. 0 for `aEndPercent` lets the chart place the axis itself again.
  virtual void SetBottomAxisPlacement(int aLabelSize, int aEndPercent) = 0;

  // The chart's title in bold at a size in pixels.
  virtual void SetBoldTitle(const QString& aTitle, int aPixelSize) = 0;
  // Dragging a rectangle zooms (the default) or does nothing.
  virtual void SetZoomable(bool aZoomable) = 0;
  // The bottom axis's labels turned by the angle in degrees.
  virtual void SetBottomLabelsAngle(int aAngle) = 0;
  // The left axis's range, its top alone, and its number of ticks.
  virtual void SetLeftRange(double aMin, double aMax) = 0;
  virtual void SetLeftMax(double aMax) = 0;
  virtual void SetLeftTickCount(int aCount) = 0;

 protected:
  // Made by the module only.
  explicit TrendChart(QWidget* parent) : QChartView(parent) {}

  QLineSeries* fSeries = nullptr;
  QValueAxis* fAxisY = nullptr;
  QCategoryAxis* fAxisX = nullptr;
  QDateTimeAxis* fDateAxis = nullptr;
  QList<QPointF> fPoints;
  QList<QString> fLabels;
  int fCap = 0;  // 0: no cap
  int fUpdating = 0;
};

// A new chart from the charts' module; a QuenbyError when the module cannot be loaded.
TrendChart* MakeTrendChart(std::function<QString(const QString&)> aLabelText,
                           QWidget* parent = nullptr);

// The module's entry, "quenby_trend_charts", returns this table.
constexpr int kTrendChartsVersion = 1;
struct TTrendCharts {
  int version;
  TrendChart* (*make)(std::function<QString(const QString&)> labelText,
                      QDateTime (*dayMoment)(double), QWidget* parent);
};
inline constexpr char kTrendChartsModule[] = "libquenby_charts.so";
// Its entry function, `extern "C"`, returning the table.
inline constexpr char kTrendChartsEntry[] = "quenby_trend_charts";
