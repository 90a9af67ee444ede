/*
 * Turns a panel type into an object of its model class and holds the model steps too long for the
 * header. The 64-device steps run the brand's own step first and then narrow its result.
 * CompleteNewVexoPanel uses the same factory to open and initialize each file of a new panel in
 * turn.
 */
#include "model/panels/vexo/vexomodels.h"

#include <QFileInfo>

#include "foundation/common/globals.h"
#include "foundation/files/vexofiles.h"
#include "model/properties/vexo/propvexopanel.h"

// Surplus elements go from the last one down, so zones 1 and 2 keep their places: of four, index 3
// and then index 2 is deleted.
template <class Brand>
void T64DevicePanel<Brand>::CreatePropNACZones() {
  Brand::CreatePropNACZones();
  // A document written for a larger model keeps only the NAC zones this model has.
  const vexodoc::TXMLNACZonesType nacs = this->XMLVexoPanel().Get_NACZones();
  while (nacs.Count() > 2) nacs.Delete(nacs.Count() - 1);
}

template <class Brand>
void T64DevicePanel<Brand>::EnableUpdate(bool aEnable) {
  Brand::EnableUpdate(aEnable);
  for (int n = 1; n <= 2 && n <= this->GetNumNACZones(); ++n)
    this->GetPropNACZone(n)->EnableUpdate = aEnable;
}

template <class Brand>
void T64DevicePanel<Brand>::CreatePropPanel() {
  // The brand's step creates the PANEL object, so it must come before the hiding. PutBackLoopCount
  // also reads the hidden setting, as meaning a one-loop model.
  Brand::CreatePropPanel();
  this->PropPanel()->Hidden(QStringLiteral("Number_of_Loops"));
}

// The member definitions stand in this source file, so a further brand used with T64DevicePanel
// needs its own line here to link.
template class T64DevicePanel<TPanelTarn>;
template class T64DevicePanel<TPanelMavro>;
template class T64DevicePanel<TPanelYorl>;
template class T64DevicePanel<TPanelFennic>;

bool TPanelTarn::NextAddress(int aLoop, int& aAddr) {
  const TLoopDevices& devices = LoopDevices(aLoop);
  // The last key is the highest address: with 1, 2 and 5 in use, 6 is proposed. On a 64-device
  // model, 64 in use gives 65 and true.
  aAddr = devices.empty() ? 1 : devices.rbegin()->first + 1;
  return aAddr > MaxDevicePerLoop();
}

namespace {

std::unique_ptr<TVexoPanel> makeVexoPanel(TPanelType panelType, QObject* owner) {
  switch (panelType) {
    case TPanelType::Tarn64:
      return std::make_unique<TPanelTarn64>(owner);
    case TPanelType::Tarn254:
      return std::make_unique<TPanelTarn254>(owner);
    case TPanelType::Tarn1000:
      return std::make_unique<TPanelTarn1000>(owner);
    case TPanelType::Pelm64:
      return std::make_unique<TPanelPelm64>(owner);
    case TPanelType::Pelm500:
      return std::make_unique<TPanelPelm500>(owner);
    case TPanelType::Pelm1000:
      return std::make_unique<TPanelPelm1000>(owner);
    case TPanelType::Olvar1:
      return std::make_unique<TPanelOlvar1>(owner);
    case TPanelType::Olvar2:
      return std::make_unique<TPanelOlvar2>(owner);
    case TPanelType::Olvar4:
      return std::make_unique<TPanelOlvar4>(owner);
    case TPanelType::Quarn64:
      return std::make_unique<TPanelQuarn64>(owner);
    case TPanelType::Quarn250:
      return std::make_unique<TPanelQuarn250>(owner);
    default:
      return nullptr;
  }
}

}  // namespace

std::unique_ptr<TVexoPanel> CreateVexoPanel(TPanelType panelType, QObject* owner) {
  std::unique_ptr<TVexoPanel> panel = makeVexoPanel(panelType, owner);
  // PutBackModel falls back on the type a panel was made as when the stored model is not
  // recognised.
  if (panel) panel->SetCreatedAs(panelType);
  return panel;
}

void CompleteNewVexoPanel(TPanelType panelType, const QString& panelName) {
  // This trial object rejects other types before the process-wide flag is changed, and means the
  // creation in the loop cannot give nullptr.
  if (!CreateVexoPanel(panelType)) return;
  const TVexoFiles& files = VexoFiles();
  // Each file is opened as the panel's open opens it, with the model's four-loop flag: its
  // Initialize fills in and keeps what the document lacks.
  const bool fourLoop = FourLoopPanel;
  SetFourLoopPanel(panelType);
  for (const QString& file :
       {files.PanelFileName(panelName), files.ActualPanelFileName(panelName),
        files.ActualMapPanelFileName(panelName), files.DiagnosticPanelFileName(panelName)}) {
    if (!QFileInfo::exists(file)) continue;
    // Each file gets a fresh panel, freed before the next file is opened.
    const std::unique_ptr<TVexoPanel> panel = CreateVexoPanel(panelType);
    if (panel->OpenPanel(file, true)) panel->Initialize();
  }
  FourLoopPanel = fourLoop;
}
