// The diagnostics pages' charts, a module of their own that the program loads when the first
// chart is made (ui/diagnostics/charts/trendchart.h): a start loads no chart library.
#include "ui/diagnostics/charts/trendchart.h"

#include <QCategoryAxis>
#include <QChart>
#include <QDateTimeAxis>
#include <QFontMetricsF>
#include <QLineSeries>
#include <QMouseEvent>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

namespace {

// Labels along the bottom axis, whatever its range.
constexpr int kTicks = 5;

// A day count's wall-clock moment as local time.
QDateTime localMoment(QDateTime (*aDayMoment)(double), double aDays) {
  const QDateTime wallClock = aDayMoment(aDays);
  return QDateTime(wallClock.date(), wallClock.time());
}

}  // namespace

// The chart the pages are given.
class TrendChartView final : public TrendChart {
 public:
  // `aLabelText` turns a stored label into the text shown at a tick; `aDayMoment` a day count
  // into its wall-clock moment (held as UTC).
  TrendChartView(std::function<QString(const QString&)> aLabelText,
                 QDateTime (*aDayMoment)(double), QWidget* parent);

  void SetAxisTitles(const QString& aBottom, const QString& aLeft) override;
  void UseDateTimeAxis(const QString& aFormat) override;
  void AddPoint(double aX, double aY, const QString& aLabel) override;
  void EndUpdate() override;
  void Clear() override;
  QString Label(int aIndex) const override;
  double LargestY() const override;
  QStringList TickLabels() const override;
  void Unzoom() override;
  void SetBottomAxisPlacement(int aLabelSize, int aEndPercent) override;
  void SetBoldTitle(const QString& aTitle, int aPixelSize) override;
  void SetZoomable(bool aZoomable) override;
  void SetBottomLabelsAngle(int aAngle) override;
  void SetLeftRange(double aMin, double aMax) override;
  void SetLeftMax(double aMax) override;
  void SetLeftTickCount(int aCount) override;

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
  QDateTime (*fDayMoment)(double);
  bool fRelabelling = false;
  int fLabelSize = 0;
  int fEndPercent = 0;
  bool fPlacing = false;
  // The chart's margins before SetBottomAxisPlacement first moved them.
  std::optional<QMargins> fOwnMargins;
};


TrendChartView::TrendChartView(std::function<QString(const QString&)> aLabelText,
                               QDateTime (*aDayMoment)(double), QWidget* parent)
    : TrendChart(parent), fLabelText(std::move(aLabelText)), fDayMoment(aDayMoment) {
  // The view's own chart: one handed to setChart would leave this one to no owner.
  QChart* chart = this->chart();
  chart->legend()->hide();
  chart->setBackgroundRoundness(0);
  fSeries = new QLineSeries(chart);
  fSeries->setColor(Qt::red);
  QPen pen(Qt::green);
  pen.setWidth(1);
  fSeries->setPen(pen);
  chart->addSeries(fSeries);
  fAxisX = new QCategoryAxis(chart);
  fAxisX->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
  QFont small = fAxisX->labelsFont();
  small.setPointSize(7);
  fAxisX->setLabelsFont(small);
  fAxisY = new QValueAxis(chart);
  chart->addAxis(fAxisX, Qt::AlignBottom);
  chart->addAxis(fAxisY, Qt::AlignLeft);
  fSeries->attachAxis(fAxisX);
  fSeries->attachAxis(fAxisY);
  fAxisX->setRange(0, 1);
  setRenderHint(QPainter::Antialiasing, false);
  setRubberBand(QChartView::RectangleRubberBand);
  connect(fAxisX, &QValueAxis::rangeChanged, this,
          [this](qreal min, qreal max) { Relabel(min, max); });
}

void TrendChartView::SetAxisTitles(const QString& aBottom, const QString& aLeft) {
  fAxisX->setTitleText(aBottom);
  if (fDateAxis) fDateAxis->setTitleText(aBottom);
  fAxisY->setTitleText(aLeft);
}

void TrendChartView::UseDateTimeAxis(const QString& aFormat) {
  if (!fDateAxis) {
    fDateAxis = new QDateTimeAxis(chart());
    fDateAxis->setLabelsFont(fAxisX->labelsFont());
    fDateAxis->setTitleText(fAxisX->titleText());
    fDateAxis->setLabelsAngle(fAxisX->labelsAngle());
    fDateAxis->setTickCount(kTicks);
    // The category axis stays as an object, off the chart, so that AxisX() remains valid.
    fSeries->detachAxis(fAxisX);
    chart()->removeAxis(fAxisX);
    fAxisX->setParent(this);  // the chart gives up its ownership
    chart()->addAxis(fDateAxis, Qt::AlignBottom);
    fSeries->attachAxis(fDateAxis);
    fSeries->replace(SeriesPoints());
  }
  fDateAxis->setFormat(aFormat);
  FitXAxis();
}

QPointF TrendChartView::SeriesPoint(const QPointF& aPoint) const {
  if (!fDateAxis) return aPoint;
  return {static_cast<qreal>(localMoment(fDayMoment, aPoint.x()).toMSecsSinceEpoch()), aPoint.y()};
}

QList<QPointF> TrendChartView::SeriesPoints() const {
  if (!fDateAxis) return fPoints;
  QList<QPointF> points;
  points.reserve(fPoints.size());
  for (const QPointF& point : fPoints) points.append(SeriesPoint(point));
  return points;
}

void TrendChartView::AddPoint(double aX, double aY, const QString& aLabel) {
  const QPointF point(aX, aY);
  fPoints.append(point);
  fLabels.append(aLabel);
  const bool dropFirst = fCap > 0 && fPoints.size() > fCap;
  if (dropFirst) {
    fPoints.removeFirst();
    fLabels.removeFirst();
  }
  if (fUpdating) return;
  fSeries->append(SeriesPoint(point));
  if (dropFirst) fSeries->remove(0);
  FitXAxis();
}

void TrendChartView::EndUpdate() {
  if (fUpdating == 0 || --fUpdating > 0) return;
  fSeries->replace(SeriesPoints());
  FitXAxis();
}

void TrendChartView::Clear() {
  fPoints.clear();
  fLabels.clear();
  fSeries->clear();
  Relabel(fAxisX->min(), fAxisX->max());
}

QString TrendChartView::Label(int aIndex) const {
  if (aIndex < 0 || aIndex >= fLabels.size()) return {};
  return fLabelText(fLabels.at(aIndex));
}

double TrendChartView::LargestY() const {
  if (fPoints.isEmpty()) return 0;
  return std::max_element(fPoints.cbegin(), fPoints.cend(),
                          [](const QPointF& a, const QPointF& b) { return a.y() < b.y(); })
      ->y();
}

QStringList TrendChartView::TickLabels() const { return fAxisX->categoriesLabels(); }

void TrendChartView::Unzoom() {
  chart()->zoomReset();
  FitXAxis();
}

void TrendChartView::SetBottomAxisPlacement(int aLabelSize, int aEndPercent) {
  fLabelSize = std::max(0, aLabelSize);
  fEndPercent = std::clamp(aEndPercent, 0, 100);
  if (!fOwnMargins) fOwnMargins = chart()->margins();
  if (fEndPercent == 0) {
    chart()->setMargins(*fOwnMargins);
    return;
  }
  static_cast<void>(connect(chart(), &QChart::plotAreaChanged, this,
                            &TrendChartView::PlaceBottomAxis, Qt::UniqueConnection));
  PlaceBottomAxis();
}

qreal TrendChartView::NaturalLabelHeight() const {
  const QAbstractAxis* axis = fDateAxis ? static_cast<QAbstractAxis*>(fDateAxis) : fAxisX;
  const QFontMetricsF metrics(axis->labelsFont());
  // The widest text the axis shows stands for all of them.
  QString widest;
  if (fDateAxis) {
    widest = fDateAxis->max().toString(fDateAxis->format());
  } else {
    for (const QString& label : fAxisX->categoriesLabels())
      if (label.size() > widest.size()) widest = label;
  }
  const qreal angle = std::abs(axis->labelsAngle()) * std::numbers::pi / 180.0;
  return metrics.horizontalAdvance(widest) * std::sin(angle) + metrics.height() * std::cos(angle);
}

void TrendChartView::PlaceBottomAxis() {
  if (fEndPercent == 0 || fPlacing) return;
  const QRectF whole = chart()->rect();
  const QRectF plot = chart()->plotArea();
  if (whole.width() <= 0 || plot.width() <= 0) return;
  fPlacing = true;
  QMargins margins = chart()->margins();
  // Each side of the plot area follows its own margin one for one.
  const qreal end = whole.left() + whole.width() * fEndPercent / 100.0;
  margins.setRight(
      std::max(0, margins.right() + static_cast<int>(std::lround(plot.right() - end))));
  margins.setBottom(fOwnMargins->bottom() + static_cast<int>(std::lround(std::max<qreal>(
                                                0, fLabelSize - NaturalLabelHeight()))));
  if (margins != chart()->margins()) chart()->setMargins(margins);
  fPlacing = false;
}

void TrendChartView::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    Unzoom();
    event->accept();
    return;
  }
  QChartView::mouseDoubleClickEvent(event);
}

// The bottom axis spans the points, unless the user zoomed in.
void TrendChartView::FitXAxis() {
  if (chart()->isZoomed()) return;
  if (fPoints.isEmpty()) {
    Relabel(fAxisX->min(), fAxisX->max());
    return;
  }
  const qreal first = fPoints.first().x();
  const qreal last = std::max(fPoints.last().x(), first + 1);
  if (fDateAxis) {
    fDateAxis->setRange(localMoment(fDayMoment, first), localMoment(fDayMoment, last));
    return;
  }
  if (fAxisX->min() == first && fAxisX->max() == last)
    Relabel(first, last);
  else
    fAxisX->setRange(first, last);
}

// Puts the labels of the points nearest to evenly spread ticks along the axis.
void TrendChartView::Relabel(qreal aMin, qreal aMax) {
  if (fRelabelling) return;
  fRelabelling = true;
  for (const QString& label : fAxisX->categoriesLabels()) fAxisX->remove(label);
  fAxisX->setStartValue(aMin);
  if (!fPoints.isEmpty()) {
    const qreal step = (aMax - aMin) / (kTicks - 1);
    for (int t = 0; t < kTicks; ++t) {
      const qreal at = aMin + t * step;
      const auto found = std::lower_bound(fPoints.cbegin(), fPoints.cend(), at,
                                          [](const QPointF& p, qreal x) { return p.x() < x; });
      if (found == fPoints.cend()) break;
      const int index = static_cast<int>(found - fPoints.cbegin());
      if (found->x() > aMax) break;
      const QString text = Label(index);
      // An axis keeps each text once and its ticks in ascending order.
      if (text.isEmpty() || fAxisX->categoriesLabels().contains(text)) continue;
      if (!fAxisX->categoriesLabels().isEmpty() &&
          found->x() <= fAxisX->endValue(fAxisX->categoriesLabels().last()))
        continue;
      fAxisX->append(text, found->x());
    }
  }
  fRelabelling = false;
}

void TrendChartView::SetBoldTitle(const QString& aTitle, int aPixelSize) {
  chart()->setTitle(aTitle);
  QFont bold = chart()->titleFont();
  bold.setBold(true);
  bold.setPixelSize(aPixelSize);
  chart()->setTitleFont(bold);
}

void TrendChartView::SetZoomable(bool aZoomable) {
  setRubberBand(aZoomable ? QChartView::RectangleRubberBand : QChartView::NoRubberBand);
}

void TrendChartView::SetBottomLabelsAngle(int aAngle) { fAxisX->setLabelsAngle(aAngle); }

void TrendChartView::SetLeftRange(double aMin, double aMax) { fAxisY->setRange(aMin, aMax); }

void TrendChartView::SetLeftMax(double aMax) { fAxisY->setMax(aMax); }

void TrendChartView::SetLeftTickCount(int aCount) { fAxisY->setTickCount(aCount); }

namespace {

TrendChart* makeChart(std::function<QString(const QString&)> labelText,
                      QDateTime (*dayMoment)(double), QWidget* parent) {
  return new TrendChartView(std::move(labelText), dayMoment, parent);
}

}  // namespace

extern "C" __attribute__((visibility("default"))) const TTrendCharts* quenby_trend_charts() {
  static const TTrendCharts table{kTrendChartsVersion, makeChart};
  return &table;
}
