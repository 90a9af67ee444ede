// The Analog Status page: volts and milliamperes from the stored hundredths, the axes, the cap of
// points per chart, Clear, zoom, and the layout of its four panels.

#include <gtest/gtest.h>

#include <QCategoryAxis>
#include <QLabel>
#include <QLineSeries>
#include <QTabWidget>
#include <QTest>
#include <QValueAxis>

#include "foundation/common/textroutines.h"
#include "ui/diagnostics/charts/trendchart.h"
#include "ui/diagnostics/diagnosticswindowfixture.h"
#include "ui/diagnostics/pages/analogstatuspage.h"
#include "ui/diagnostics/pages/diagnosticspage.h"
#include "ui/widgets/aled.h"

namespace {

// Feeds the page in two ways: writeSamples() leaves a file for open() to load, so it has to come
// first, while receive() puts one live reply through the shared TAnalogStatus and refreshes the
// open window.
class AnalogStatusPage : public DiagnosticsWindowFixture {
 protected:
  TAnalogStatusPage& page() { return *form->AnalogStatusPage(); }
  // An analog-status file of `count` samples, newest first: sample k taken at day 45000 + k
  // seconds back, with AC 10000 + k.
  void writeSamples(int count, int newestAC = 10000) {
    QByteArray text = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><AnalogStatus LastUpdate=\"45000.5\">";
    // Sample 0 is the newest and the only one whose AC can be chosen. Dividing k by 86400, the
    // seconds in a day, turns seconds into the day fraction the file stores.
    for (int k = 0; k < count; ++k)
      text += "<AnalogStatusItem DateTime=\"" + FloatToStrUS(45000.5 - k / 86400.0).toLatin1() +
              "\" AC=\"" + QByteArray::number(k == 0 ? newestAC : 10000 + k) +
              "\" BV=\"2700\" CC=\"50\" GI=\"0\"/>";
    text += "</AnalogStatus>";
    QFile out(home.file("Panel1.DAS"));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(text);
  }
  // A reply of the analog status as the session hands it on: AC, BV, CC, GI big-endian.
  void receive(quint16 ac, quint16 bv, quint16 cc) {
    // High byte first: 12050 is 0x2F12, so bytes 0 and 1 become 0x2F and 0x12. The bytes after CC
    // stay zero.
    QByteArray reply(10, '\0');
    reply[0] = char(ac >> 8), reply[1] = char(ac & 0xFF);
    reply[2] = char(bv >> 8), reply[3] = char(bv & 0xFF);
    reply[4] = char(cc >> 8), reply[5] = char(cc & 0xFF);
    TAnalogStatus::Instance().FromStream(reply);
    form->Refresh_AnalogStatus();
  }
  static QList<QPointF> points(TrendChart* chart) { return chart->Series()->points(); }
};

TEST_F(AnalogStatusPage, ShowsVoltsAndMilliamperesAndScalesEachAxisToItsLargestValue) {
  open();
  struct Axis {
    TrendChart* chart;
    double top;
  };
  // Before any sample.
  for (const Axis& a : {Axis{page().ACVoltageChart(), 260}, Axis{page().BatteryVoltageChart(), 40},
                        Axis{page().ChargeCurrentChart(), 726}}) {
    EXPECT_EQ(a.chart->AxisY()->min(), 0);
    EXPECT_EQ(a.chart->AxisY()->max(), a.top);
    EXPECT_TRUE(points(a.chart).isEmpty());
  }
  // AC and BV are hundredths, so 12050 shows as 120.5 and 2710 as 27.1; CC counts in tens of
  // milliamperes, so 35 shows as 350.
  receive(12050, 2710, 35);
  EXPECT_EQ(page().ACVoltageValue()->text(), "120.5");
  EXPECT_EQ(page().BatteryVoltageValue()->text(), "27.1");
  EXPECT_EQ(page().ChargeCurrentValue()->text(), "350");
  // The top of each axis is a tenth above the largest value: 120.5 gives 132.55, 27.1 gives 29.81
  // and 350 gives 385.
  EXPECT_DOUBLE_EQ(page().ACVoltageChart()->AxisY()->max(), 132.55);
  EXPECT_DOUBLE_EQ(page().BatteryVoltageChart()->AxisY()->max(), 29.81);
  EXPECT_DOUBLE_EQ(page().ChargeCurrentChart()->AxisY()->max(), 385);
  EXPECT_EQ(points(page().ACVoltageChart()), QList<QPointF>{QPointF(0, 120.5)});
  EXPECT_TRUE(form->Page("tbsAnalogStatus")->Led("ledAnalogStatus")->Value());

  // A smaller value later keeps the axis at the largest one plotted; all zero still has a range.
  receive(11000, 0, 0);
  EXPECT_DOUBLE_EQ(page().ACVoltageChart()->AxisY()->max(), 132.55);
  EXPECT_EQ(page().ChargeCurrentValue()->text(), "0");
  // Clear also forgets the largest value. With only zeros after it, a tenth on top would still
  // give an empty range, so the axis ends at 1.
  page().btnClearClick();
  receive(0, 0, 0);
  EXPECT_EQ(page().ACVoltageChart()->AxisY()->max(), 1);
}

TEST_F(AnalogStatusPage, LoadsOldestFirstAndKeepsAtMost14400PointsWhileXKeepsRising) {
  // One sample more than a chart holds. They take x 0 to 14400, and the one at 0 is dropped.
  writeSamples(14401, 12050);
  open();
  for (TrendChart* chart : {page().ACVoltageChart(), page().BatteryVoltageChart(),
                            page().ChargeCurrentChart()}) {
    const QList<QPointF> plotted = points(chart);
    ASSERT_EQ(plotted.size(), 14400);
    EXPECT_EQ(plotted.first().x(), 1);  // the oldest sample went
    EXPECT_EQ(plotted.last().x(), 14400);
  }
  // Sample 14400 was the oldest and is gone, so the first point is sample 14399 with AC 24399, or
  // 243.99 volts.
  EXPECT_DOUBLE_EQ(points(page().ACVoltageChart()).first().y(), (10000 + 14399) / 100.0);
  EXPECT_EQ(points(page().ACVoltageChart()).last().y(), 120.5);
  EXPECT_EQ(page().ACVoltageValue()->text(), "120.5");
  // The counter includes dropped samples, which is why x can go on rising once the chart is full.
  EXPECT_EQ(page().SampleCounter(), 14401);
  EXPECT_EQ(page().LastUpdate()->text(), FloatStrToDateTimeStr("45000.5", QString()));
  // The label is looked up by position among the kept points: the newest is at 14399 although its
  // x is 14400.
  EXPECT_EQ(page().ACVoltageChart()->Label(14399), FloatStrToDateTimeStr("45000.5", "hh:mm:ss"));

  receive(12100, 2700, 50);
  const QList<QPointF> plotted = points(page().ACVoltageChart());
  ASSERT_EQ(plotted.size(), 14400);
  EXPECT_EQ(plotted.first().x(), 2);
  EXPECT_EQ(plotted.last(), QPointF(14401, 121));
}

TEST_F(AnalogStatusPage, ClearEmptiesTheChartsAndTheNextSampleTakesTheNextX) {
  writeSamples(3);
  open();
  page().btnClearClick();
  // Clear empties the stored document as well as the charts.
  EXPECT_EQ(TAnalogStatus::Instance().XMLAnalogStatus().Count(), 0);
  for (TrendChart* chart : {page().ACVoltageChart(), page().BatteryVoltageChart(),
                            page().ChargeCurrentChart()})
    EXPECT_TRUE(points(chart).isEmpty());
  EXPECT_EQ(page().ACVoltageValue()->text(), "100");  // the labels stay
  receive(12050, 2710, 35);
  // The three loaded samples took x 0, 1 and 2, and Clear does not set the counter back.
  EXPECT_EQ(points(page().BatteryVoltageChart()), QList<QPointF>{QPointF(3, 27.1)});
}

TEST_F(AnalogStatusPage, PanelsHalveThePageRoundingToEven) {
  open();
  form->PageControl()->setCurrentWidget(form->Page("tbsAnalogStatus"));
  // Both halves end in .5: 480.5 rounds to 480 and 300.5 to 300, the even neighbours. Rounding up
  // would move the right and lower panels by one pixel.
  page().resize(961, 601);
  page().tbsAnalogStatusResize();
  EXPECT_EQ(page().Panel(0)->geometry(), QRect(0, 0, 470, 280));
  EXPECT_EQ(page().Panel(1)->geometry(), QRect(480, 0, 470, 280));
  EXPECT_EQ(page().Panel(2)->geometry(), QRect(0, 290, 470, 280));
  EXPECT_EQ(page().Panel(3)->geometry(), QRect(480, 290, 470, 280));
}

TEST_F(AnalogStatusPage, ARectangleZoomsInAndADoubleClickZoomsOut) {
  writeSamples(50);
  open();
  form->PageControl()->setCurrentWidget(form->Page("tbsAnalogStatus"));
  TrendChart* chart = page().ACVoltageChart();
  // Lets the pending layout run before the plot area is read, since the mouse positions below are
  // derived from it.
  QCoreApplication::processEvents();
  EXPECT_EQ(chart->AxisX()->min(), 0);
  EXPECT_EQ(chart->AxisX()->max(), 49);
  EXPECT_FALSE(chart->TickLabels().isEmpty());
  const QRectF area = chart->chart()->plotArea();
  // The drag starts a little inside the plot area, so the zoomed range must begin above 0.
  QTest::mousePress(chart->viewport(), Qt::LeftButton, {}, area.topLeft().toPoint() + QPoint(20, 10));
  QTest::mouseMove(chart->viewport(), area.center().toPoint());
  QTest::mouseRelease(chart->viewport(), Qt::LeftButton, {}, area.center().toPoint());
  EXPECT_TRUE(chart->chart()->isZoomed());
  EXPECT_GT(chart->AxisX()->min(), 0);
  // Back to the full range, 0 to 49 for the 50 samples, rather than a partial step out.
  QTest::mouseDClick(chart->viewport(), Qt::LeftButton, {}, area.center().toPoint());
  EXPECT_FALSE(chart->chart()->isZoomed());
  EXPECT_EQ(chart->AxisX()->min(), 0);
  EXPECT_EQ(chart->AxisX()->max(), 49);
}

}  // namespace
