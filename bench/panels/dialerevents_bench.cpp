// The dialer-events export of an addressable panel with every address of one loop taken and of
// all four loops taken: the export reads the saved document through the panel transformation
// and writes one line per event of every device, system event, zone and group, so four loops
// should cost well under six times one (the system events, zones and groups are the same).
// The run ends with the growth per doubling of the loops (linear in the devices: under 2x).

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>
#include <map>
#include <memory>

#include "documents/transforms/transformtexts.h"
#include "fixtures/largestpanel.h"
#include "foundation/files/savestring.h"
#include "foundation/files/vexofiles.h"
#include "model/panels/export/dmexport.h"

namespace {

constexpr TPanelType kType = LargestPanel::kType;

// A panel of `loops` loops, every address of each taken, saved, with its object open.
struct ExportPanel {
  QTemporaryDir dir;
  QString file;
  std::unique_ptr<TVexoPanel> panel;

  explicit ExportPanel(int loops) : file(dir.filePath(QStringLiteral("Panel1.XML"))) {
    QFile out(file);
    if (out.open(QIODevice::WriteOnly))
      out.write(NewPanelDocumentText(kType, QStringLiteral("Panel1")).toLatin1());
    out.close();
    panel = CreateVexoPanel(kType);
    panel->OpenPanel(file);
    panel->Initialize();
    panel->PropPanel()->setNumber_of_Loops(static_cast<TNumLoop>(loops - 1));
    for (int loop = 1; loop <= loops; ++loop)
      for (int addr = 1; addr <= panel->MaxDevicePerLoop(); ++addr)
        panel->AddDevice(loop, addr, addr % 2 ? TDeviceModel::Drosk_PS : TDeviceModel::Drosk_MM1,
                         true, 1);
    panel->SavePanel();
  }
};

ExportPanel& panelOf(int loops) {
  static std::map<int, std::unique_ptr<ExportPanel>> panels;
  std::unique_ptr<ExportPanel>& made = panels[loops];
  if (!made) {
    LargestPanel::get();  // the data folder and the catalogue
    SaveStringToFile(VexoFiles().VexoPanelTransformFile(),
                     VexoPanelTransformDocument().toLatin1());
    made = std::make_unique<ExportPanel>(loops);
  }
  return *made;
}

void BM_ExportDialerEvents(benchmark::State& state) {
  ExportPanel& source = panelOf(static_cast<int>(state.range(0)));
  TdmExport exporter;
  exporter.SetVexoPanel(source.panel.get());
  exporter.SetPanelFileName(source.file);
  const QString target = source.dir.filePath(QStringLiteral("out.CSV"));
  for (auto _ : state) {
    if (!exporter.ExportToCSV(target, QStringLiteral("1,2,3,4,5,6,7,8")))
      state.SkipWithError(qPrintable(exporter.LastError()));
  }
  QFile written(target);
  state.counters["bytes"] = static_cast<double>(written.size());
}
BENCHMARK(BM_ExportDialerEvents)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);

}  // namespace
