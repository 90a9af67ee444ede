#pragma once

#include <QChartView>
#include <QList>
#include <QPointF>
#include <QString>
#include <functional>
#include <optional>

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
class TrendChart : public QChartView {
 public:
  // `aLabelText` turns a stored label into the text shown at a tick.
  explicit TrendChart(std::function<QString(const QString&)> aLabelText, QWidget* parent = nullptr);

  QLineSeries* Series() const { return fSeries; }
  QValueAxis* AxisY() const { return fAxisY; }
  QCategoryAxis* AxisX() const { return fAxisX; }

  void SetAxisTitles(const QString& aBottom, const QString& aLeft);
  // Makes the bottom axis a date-time axis showing local time in the Qt date-time format: the X
  // values are then day counts (days since 30 December 1899, the fraction the time of day) of
  // wall-clock moments, and the series holds them as milliseconds since the epoch. The labels of
  // the points then serve Label() only.
  void UseDateTimeAxis(const QString& aFormat);
  // The date-time bottom axis; nullptr until UseDateTimeAxis.
  QDateTimeAxis* DateTimeAxis() const { return fDateAxis; }
  // Points kept before each new one makes the oldest go.
  void SetPointCap(int aCap) { fCap = aCap; }
  int PointCap() const { return fCap; }

  void AddPoint(double aX, double aY, const QString& aLabel);
  // Points added between the two calls reach the series together at the end.
  void BeginUpdate() { ++fUpdating; }
  void EndUpdate();
  // Removes every point; the axes stay as they are.
  void Clear();

  int Count() const { return static_cast<int>(fPoints.size()); }
  // The text of the point's label; "" outside the points.
  QString Label(int aIndex) const;
  // The largest Y value; 0 without points.
  double LargestY() const;
  // The texts at the bottom axis's ticks, left to right.
  QStringList TickLabels() const;

  // Undoes any zoom (the double click).
  void Unzoom();

  // Gives the bottom axis's labels at least `aLabelSize` pixels of height and makes the axis
  // end at `aEndPercent` % of the chart's width, at any size of the chart; the room on the
  // right stays empty. 0 for `aEndPercent` lets the chart place the axis itself again.
  void SetBottomAxisPlacement(int aLabelSize, int aEndPercent);

 protected:
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  void FitXAxis();
  // Moves the chart's right and bottom margins so that the plot area ends where
  // SetBottomAxisPlacement asked; runs after each layout of the chart.
  void PlaceBottomAxis();
  // The height the bottom axis's labels take when the chart places them itself.
  qreal NaturalLabelHeight() const;
  void Relabel(qreal aMin, qreal aMax);
  // The point as the series holds it.
  QPointF SeriesPoint(const QPointF& aPoint) const;
  QList<QPointF> SeriesPoints() const;

  std::function<QString(const QString&)> fLabelText;
  QLineSeries* fSeries = nullptr;
  QValueAxis* fAxisY = nullptr;
  QCategoryAxis* fAxisX = nullptr;
  QDateTimeAxis* fDateAxis = nullptr;
  QList<QPointF> fPoints;
  QList<QString> fLabels;
  int fCap = 0;  // 0: no cap
  int fUpdating = 0;
  bool fRelabelling = false;
  int fLabelSize = 0;
  int fEndPercent = 0;
  bool fPlacing = false;
  // The chart's margins before SetBottomAxisPlacement first moved them.
  std::optional<QMargins> fOwnMargins;
};
