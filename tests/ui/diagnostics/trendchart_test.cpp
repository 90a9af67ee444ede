// Where a chart puts its bottom axis when the page asks for a fixed label room and axis end.

#include "ui/diagnostics/charts/trendchart.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QChart>
#include <QDateTimeAxis>
#include <QTest>
#include <memory>

namespace {

// The chart laid out at the given size, shown offscreen.
void layOut(TrendChart& chart, int width, int height) {
  chart.resize(width, height);
  chart.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&chart));
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

TEST(TrendChart, TheBottomAxisEndsAtItsShareOfTheWidthAndKeepsItsLabelRoomAtAnySize) {
  // Made by the charts' module, as the pages make theirs.
  const std::unique_ptr<TrendChart> made(
      MakeTrendChart([](const QString& label) { return label; }));
  TrendChart& chart = *made;
  chart.SetAxisTitles("Date Time", "Quality");
  chart.UseDateTimeAxis("yyyy-MM-dd hh:mm:ss");
  chart.DateTimeAxis()->setLabelsAngle(-5);
  chart.AddPoint(46000.5, 40, "a");
  chart.AddPoint(46001.5, 60, "b");
  layOut(chart, 400, 200);
  const QRectF natural = chart.chart()->plotArea();
  chart.SetBottomAxisPlacement(25, 70);

  struct Size {
    int width, height;
  };
  for (const Size size : {Size{312, 149}, Size{600, 300}, Size{400, 200}}) {
    layOut(chart, size.width, size.height);
    const QRectF whole = chart.chart()->rect();
    const QRectF plot = chart.chart()->plotArea();
    EXPECT_NEAR(plot.right(), whole.left() + whole.width() * 0.7, 1.0) << size.width;
    // Below the plot area: at least the label room and the axis title.
    EXPECT_GE(whole.bottom() - plot.bottom(), 25.0) << size.width;
    EXPECT_GT(plot.width(), 0) << size.width;
  }
  // The left side is the chart's own placement.
  EXPECT_NEAR(chart.chart()->plotArea().left(), natural.left(), 1.0);

  // A label room larger than the labels need moves the plot area's bottom up by the difference.
  const auto gapBelow = [&chart] {
    return chart.chart()->rect().bottom() - chart.chart()->plotArea().bottom();
  };
  chart.SetBottomAxisPlacement(0, 70);
  layOut(chart, 400, 200);
  const qreal ownRoom = gapBelow();
  chart.SetBottomAxisPlacement(60, 70);
  layOut(chart, 400, 200);
  EXPECT_GT(gapBelow(), ownRoom + 20);
  EXPECT_GE(gapBelow(), 60.0);

  chart.SetBottomAxisPlacement(0, 0);
  layOut(chart, 400, 200);
  EXPECT_NEAR(chart.chart()->plotArea().right(), natural.right(), 1.0);
}

}  // namespace
