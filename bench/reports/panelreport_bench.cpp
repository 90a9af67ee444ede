// The configuration report of the largest addressable panel (every address of four loops,
// every device in a zone and in a correlation group), from setting its panel file (the
// correlations work document included) to its PDF file, against a bare PDF writer loop
// drawing the same texts on the same pages (counter "ratio_bare", target: under 3) and against
// the same report of one loop of 250 devices (counter "ratio_one_loop", target: under 4.5, so
// the time grows with the devices). Run from the release build with
// --benchmark_counters_tabular=true. Then the same report saved in each export format.

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QFileInfo>
#include <pugixml.hpp>

#include "common/fixedfolder.h"
#include "documents/builtin/builtinfiles.h"
#include "fixtures/barepdf.h"
#include "fixtures/largestpanel.h"
#include "foundation/files/filewriters.h"
#include "foundation/files/vexofiles.h"
#include "reports/vexo/panelreport.h"

namespace {

// Every device of the file in a zone (1 to 32) and an input of a correlation group (1 to 199)
// by its address; with `oneLoop`, only loop 1 keeps its devices.
QString writeVariant(const QString& from, const QString& to, bool oneLoop) {
  pugi::xml_document document;
  document.load_file(from.toLocal8Bit().constData());
  for (pugi::xpath_node node : document.select_nodes("//Loop")) {
    pugi::xml_node loop = node.node();
    const int number = loop.attribute("Num").as_int();
    for (const char* kind : {"Detectors", "Modules"}) {
      pugi::xml_node devices = loop.child(kind);
      if (oneLoop && number != 1) {
        while (devices.first_child()) devices.remove_child(devices.first_child());
        continue;
      }
      for (pugi::xml_node device : devices.children()) {
        const int address = device.attribute("Address").as_int();
        const int zone = (address - 1) % 32;
        const int group = (address - 1) % 199;
        device.attribute("Zone").set_value(QString::number(qint64(1) << zone).toLatin1().constData());
        QString hex = QString::number(1 << (group % 4), 16);
        hex += QString(group / 4, u'0');
        device.attribute("CorrelationIN1").set_value(hex.toLatin1().constData());
      }
    }
  }
  if (oneLoop) document.child("VexoPanel").attribute("NumberOfLoop").set_value("1");
  document.save_file(to.toLocal8Bit().constData(), "  ", pugi::format_default,
                     pugi::encoding_latin1);
  return to;
}

struct Setup {
  FixedFolder folder;
  QString fourLoops, oneLoop;
  std::unique_ptr<TVexoPanel> fourLoopPanel, oneLoopPanel;
  PreparedReport layout;
  int pages = 0;

  Setup() : folder(LargestPanel::get().home.path() + u'/') {
    VexoFiles().SetPropProject(&folder);
    WriteStartupFiles(TChannel::Vexo_Mavro, ProgramFileStamp());
    const QString source = LargestPanel::get().file;
    fourLoops = writeVariant(source, LargestPanel::get().home.filePath("Four.XML"), false);
    oneLoop = writeVariant(source, LargestPanel::get().home.filePath("One.XML"), true);
    fourLoopPanel = open(fourLoops);
    oneLoopPanel = open(oneLoop);
    TFormReportVexoPanel report;
    report.SetExpectedPanel(fourLoopPanel.get());
    report.SetPanelFileName(fourLoops);
    layout = report.Prepare();
  }

  static std::unique_ptr<TVexoPanel> open(const QString& file) {
    auto panel = CreateVexoPanel(LargestPanel::kType);
    panel->OpenPanel(file);
    panel->Initialize();
    return panel;
  }

  static Setup& get() {
    static Setup* made = new Setup;
    return *made;
  }
};

// The report from its panel file to its PDF file; its page count.
int reportToPdf(TVexoPanel& panel, const QString& file, const QString& pdf) {
  TFormReportVexoPanel report;
  report.SetExpectedPanel(&panel);
  report.SetProjectName(QStringLiteral("Benchmark"));
  report.SetPanelFileName(file);
  const PreparedReport prepared = report.Prepare();
  SaveReportPdf(prepared, pdf);
  return int(prepared.pages.size());
}

void BM_PanelReportToPdf(benchmark::State& state) {
  Setup& setup = Setup::get();
  const QString pdf = LargestPanel::get().home.filePath("Panel.pdf");
  int pages = 0, oneLoopPages = 0;
  double reportNs = 0, bareNs = 0, oneLoopNs = 0;
  for (auto _ : state) {
    QElapsedTimer timer;
    timer.start();
    pages = reportToPdf(*setup.fourLoopPanel, setup.fourLoops, pdf);
    reportNs += double(timer.nsecsElapsed());
    state.PauseTiming();
    timer.restart();
    benchmark::DoNotOptimize(BarePdfLoop(setup.layout));
    bareNs += double(timer.nsecsElapsed());
    timer.restart();
    oneLoopPages = reportToPdf(*setup.oneLoopPanel, setup.oneLoop, pdf);
    oneLoopNs += double(timer.nsecsElapsed());
    state.ResumeTiming();
  }
  state.counters["pages"] = pages;
  state.counters["one_loop_pages"] = oneLoopPages;
  state.counters["ratio_bare"] = bareNs > 0 ? reportNs / bareNs : 0;
  state.counters["ratio_one_loop"] = oneLoopNs > 0 ? reportNs / oneLoopNs : 0;
}
BENCHMARK(BM_PanelReportToPdf)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same report to each export format, from its panel file to the saved file (the time of
// the benchmark), and the save alone from the prepared pages (counter "save_ms"), beside the
// PDF. No target: the figures are recorded as they are.
enum class ExportFormat { Pdf, Rtf, Xlsx };

void saveAs(const PreparedReport& prepared, ExportFormat format, const QString& file) {
  switch (format) {
    case ExportFormat::Pdf: SaveReportPdf(prepared, file); break;
    case ExportFormat::Rtf: SaveReportRtf(prepared, file); break;
    case ExportFormat::Xlsx: SaveReportXlsx(prepared, file); break;
  }
}

void BM_PanelReportAs(benchmark::State& state, ExportFormat format, const char* extension) {
  Setup& setup = Setup::get();
  const QString file = LargestPanel::get().home.filePath(QStringLiteral("Panel.") + extension);
  double saveNs = 0;
  for (auto _ : state) {
    TFormReportVexoPanel report;
    report.SetExpectedPanel(setup.fourLoopPanel.get());
    report.SetProjectName(QStringLiteral("Benchmark"));
    report.SetPanelFileName(setup.fourLoops);
    const PreparedReport prepared = report.Prepare();
    QElapsedTimer timer;
    timer.start();
    saveAs(prepared, format, file);
    saveNs += double(timer.nsecsElapsed());
  }
  state.counters["pages"] = double(setup.layout.pages.size());
  state.counters["save_ms"] = saveNs / 1e6 / double(state.iterations());
  state.counters["bytes"] = double(QFileInfo(file).size());
}
BENCHMARK_CAPTURE(BM_PanelReportAs, pdf, ExportFormat::Pdf, "pdf")
    ->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_PanelReportAs, rtf, ExportFormat::Rtf, "rtf")
    ->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_PanelReportAs, xlsx, ExportFormat::Xlsx, "xlsx")
    ->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
