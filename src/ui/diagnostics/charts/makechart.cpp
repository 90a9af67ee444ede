/*
 * Makes a trend chart through the function table of the separately loaded charts module, handing
 * it the day-count conversion, and throws the load failure's text when no table comes back.
 */
#include "foundation/common/textroutines.h"
#include "foundation/modules/programmodule.h"
#include "foundation/quenbyerror.h"
#include "ui/diagnostics/charts/trendchart.h"

TrendChart* MakeTrendChart(std::function<QString(const QString&)> aLabelText, QWidget* parent) {
  const auto& charts = ProgramModuleTableOnce<TTrendCharts>(
      kTrendChartsModule, kTrendChartsEntry, kTrendChartsVersion);
  if (!charts.table)
    throw QuenbyError(QStringLiteral("Cannot draw the charts: %1").arg(charts.failure));
  return charts.table->make(std::move(aLabelText), DayCountToDateTime, parent);
}
