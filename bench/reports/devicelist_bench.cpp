// A device list of the largest addressable panel (every address of four loops), read through
// the panel's transformation file, laid out by the band engine and written as PDF, against a
// bare PDF writer loop that draws the same texts at the same places with the same page
// breaks. The counter "ratio" is the report's time over the bare loop's (target: under 2);
// "pages_per_s" the report's pages per second. Run from the release build.

#include <benchmark/benchmark.h>

#include <QElapsedTimer>

#include "documents/builtin/builtinfiles.h"
#include "fixtures/barepdf.h"
#include "fixtures/largestpanel.h"
#include "foundation/files/filewriters.h"
#include "foundation/files/vexofiles.h"
#include "reports/frame/reportdatafeed.h"
#include "reports/frame/reportform.h"
#include "reports/frame/reportheader.h"

namespace {

// Loop heading, then one line per detector and module.
class DeviceListReport : public ReportForm {
 public:
  DeviceListReport()
      : ReportForm(QStringLiteral("Device List"), QPageLayout::Portrait),
        feed_(VexoFiles().VexoPanelTransformFile()) {
    ReportEngine& report = engine();
    const double width = report.contentWidth();
    ReportHeader header = AddReportHeader(report, title());
    panelName_ = header.panelName;
    const std::vector<ReportColumn> columns = {{4, 60, "Address"},    {70, 120, "Model"},
                                               {195, 120, "Type"},    {320, 280, "Message"},
                                               {605, 110, "Zone"}};
    AddColumnHeadings(*header.band, width, columns);
    ReportBand& panel = report.addBand(BandType::Detail, 0);
    panel.dataSet = [this] { return feed_.rowsOrNull(); };
    ReportBand& loop = report.addBand(BandType::Detail, 24);
    loop.dataSet = [this] { return &feed_.rows().nested("Loop"); };
    loop.addLabel(QRectF(0, 4, 50, 18), "Loop", ReportFont(10, true));
    loop.addField(QRectF(50, 4, 50, 18), "Num", ReportFont(10, true));
    panel.subDetails = {&loop};
    for (const char* kind : {"Detector", "Module"}) {
      ReportBand& device = report.addBand(BandType::Detail, 16);
      device.dataSet = [this, kind] {
        return &feed_.rows().nested("Loop").nested(QLatin1String(kind));
      };
      device.addShape(QRectF(0, 0, width, 16), Qt::white).onPrint = shading.handler();
      const char* fields[] = {"Address", "Model", "DeviceType", "MessageLine1", "Zone"};
      for (size_t i = 0; i < columns.size(); ++i)
        device.addField(QRectF(columns[i].left, 0, columns[i].width, 16),
                        QLatin1String(fields[i]), ReportFont(8));
      loop.subDetails.push_back(&device);
    }
    AddPageFooter(report);
  }

  void SetPanelFileName(const QString& fileName) {
    feed_.SetDataFile(fileName);
    panelName_->text = feed_.PanelNameLabel();
  }

 private:
  ReportDataFeed feed_;
  ReportControl* panelName_ = nullptr;
};

QByteArray reportToPdf(const QString& panelFile, int* pages) {
  DeviceListReport report;
  report.SetPanelFileName(panelFile);
  const PreparedReport prepared = report.Prepare();
  *pages = int(prepared.pages.size());
  return PreparedReportPdf(prepared);
}

struct Setup {
  QString panelFile;
  PreparedReport layout;
  Setup() {
    panelFile = LargestPanel::get().file;
    WriteStartupFiles(TChannel::Vexo_Mavro, ProgramFileStamp());
    DeviceListReport report;
    report.SetPanelFileName(panelFile);
    layout = report.Prepare();
  }
  static Setup& get() {
    static Setup* made = new Setup;
    return *made;
  }
};

void BM_DeviceListToPdf(benchmark::State& state) {
  Setup& setup = Setup::get();
  int pages = 0;
  double reportNs = 0, bareNs = 0;
  for (auto _ : state) {
    QElapsedTimer timer;
    timer.start();
    benchmark::DoNotOptimize(reportToPdf(setup.panelFile, &pages));
    reportNs += double(timer.nsecsElapsed());
    state.PauseTiming();
    timer.restart();
    benchmark::DoNotOptimize(BarePdfLoop(setup.layout));
    bareNs += double(timer.nsecsElapsed());
    state.ResumeTiming();
  }
  state.counters["pages"] = pages;
  state.counters["pages_per_s"] =
      benchmark::Counter(double(pages) * double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["ratio"] = bareNs > 0 ? reportNs / bareNs : 0;
}
BENCHMARK(BM_DeviceListToPdf)->Unit(benchmark::kMillisecond);

void BM_BarePdfLoop(benchmark::State& state) {
  Setup& setup = Setup::get();
  for (auto _ : state) benchmark::DoNotOptimize(BarePdfLoop(setup.layout));
  state.counters["pages"] = double(setup.layout.pages.size());
}
BENCHMARK(BM_BarePdfLoop)->Unit(benchmark::kMillisecond);

}  // namespace
