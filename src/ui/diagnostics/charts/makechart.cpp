#include "foundation/common/textroutines.h"
#include "foundation/modules/programmodule.h"
#include "foundation/quenbyerror.h"
#include "ui/diagnostics/charts/trendchart.h"

TrendChart* MakeTrendChart(std::function<QString(const QString&)> aLabelText, QWidget* parent) {
  static QString missing;
  static const TTrendCharts* const charts = LoadProgramModuleTable<TTrendCharts>(
      kTrendChartsModule, "quenby_trend_charts", kTrendChartsVersion, missing);
  if (!charts) throw QuenbyError(QStringLiteral("Cannot draw the charts: %1").arg(missing));
  return charts->make(std::move(aLabelText), DayCountToDateTime, parent);
}
