// The Analog Status page loading a full analog document (14,401 samples, one beyond what a chart
// keeps) into its three charts, against reading the same samples through the document binding
// alone: the charts should cost little more than the reading. Run from the release build.

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>
#include <memory>

#include "diagnostics/advanced/analogstatus.h"
#include "foundation/common/textroutines.h"
#include "ui/diagnostics/pages/analogstatuspage.h"
#include "ui/diagnostics/pages/diagnosticspage.h"

namespace {

constexpr int kSamples = 14401;

// A data folder holding one analog document of kSamples samples, bound to the analog status.
struct FullAnalogDocument {
  QTemporaryDir home;
  bool ready = false;

  FullAnalogDocument() {
    qputenv("QUENBY_HOME", home.path().toLocal8Bit());
    QByteArray text = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><AnalogStatus LastUpdate=\"46000.5\">";
    for (int k = 0; k < kSamples; ++k)
      text += "<AnalogStatusItem DateTime=\"" + FloatToStrUS(46000.5 - k / 86400.0).toLatin1() +
              "\" AC=\"" + QByteArray::number(11000 + k % 1500) + "\" BV=\"" +
              QByteArray::number(2600 + k % 200) + "\" CC=\"" + QByteArray::number(k % 70) +
              "\" GI=\"0\"/>";
    text += "</AnalogStatus>";
    const QString file = home.filePath(QStringLiteral("Panel1.DAS"));
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly)) return;
    out.write(text);
    out.close();
    TAnalogStatus::Create().SetFilename(file);
    ready = TAnalogStatus::Instance().XMLAnalogStatus().Count() == kSamples;
  }
};

FullAnalogDocument& document() {
  static FullAnalogDocument full;
  return full;
}

const TDiagnosticsPageLayout& analogLayout() {
  for (const TDiagnosticsPageLayout& layout : DiagnosticsPageLayouts())
    if (QLatin1String(layout.name) == QLatin1String("tbsAnalogStatus")) return layout;
  return DiagnosticsPageLayouts().front();
}

void BM_LoadAnalogCharts(benchmark::State& state) {
  if (!document().ready) {
    state.SkipWithError("the analog document could not be written");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    auto frame = std::make_unique<TDiagnosticsPage>(analogLayout());
    auto* page = new TAnalogStatusPage(*frame);
    page->FormShow();
    state.ResumeTiming();
    page->LoadAnalogCharts();
    benchmark::DoNotOptimize(page->SampleCounter());
    state.PauseTiming();
    frame.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kSamples);
}
BENCHMARK(BM_LoadAnalogCharts)->Unit(benchmark::kMillisecond);

// What every load has to do anyway: each sample's moment and three values from the binding.
void BM_ReadAnalogSamples(benchmark::State& state) {
  if (!document().ready) {
    state.SkipWithError("the analog document could not be written");
    return;
  }
  const analogstatusdoc::TXMLAnalogStatusType samples = TAnalogStatus::Instance().XMLAnalogStatus();
  for (auto _ : state) {
    double sum = 0;
    for (int index = samples.Count() - 1; index >= 0; --index) {
      const analogstatusdoc::TXMLAnalogStatusItemType sample = samples.Get_AnalogStatusItem(index);
      sum += sample.Get_DateTime().size() + sample.Get_AC() + sample.Get_BV() + sample.Get_CC();
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kSamples);
}
BENCHMARK(BM_ReadAnalogSamples)->Unit(benchmark::kMillisecond);

}  // namespace
