/*
 * Rewrites a panel document of data version 3 into version 4 by giving each detector and module on
 * the loops in use the settings of a third input, all neutral, and one more notification.
 * NumberOfLoop decides how many loops are converted; loops beyond it keep their devices unchanged.
 */
#include "foundation/quenbyerror.h"
#include "model/panels/upgrade/converterdoc.h"
#include "model/panels/upgrade/vexoconverters.h"

using namespace vexoupgrade;

namespace {

const Notification kActive3{"Active3", "Yes", "No", "0", "None", "000"};

void addThirdInput(const vexodoc::TXMLVexoPanelType& panel, pugi::xml_node device) {
  for (const char* name : {"Input3Type", "AltInputType", "AltPersonality", "AltInput3Type"})
    setAttr(device, name, QStringLiteral("0"));
  setAttr(device, "AltOperation", QStringLiteral("No"));
  setAttr(device, "SecZone", QStringLiteral("0"));
  appendNotification(eventsOf(panel, device), kActive3);
}

}  // namespace

void TVexo3ToVexo4::Execute() {
  const vexodoc::TXMLVexoPanelType& panel = fXMLVexoPanel;
  const int loopsInUse = intAttr(panel.node(), "NumberOfLoop");
  const std::vector<pugi::xml_node> loopList = loops(panel);
  // Checked before the first device is touched, since the loop below indexes the list unchecked.
  // Two loops in use with one present raises with index 1.
  if (loopsInUse > static_cast<int>(loopList.size()))
    throw QuenbyError(QStringLiteral("List index out of bounds (%1)").arg(loopList.size()));
  for (int l = 0; l < loopsInUse; ++l) {
    const std::vector<pugi::xml_node> detectorList = detectors(loopList[l]);
    for (auto d = detectorList.rbegin(); d != detectorList.rend(); ++d) addThirdInput(panel, *d);
    const std::vector<pugi::xml_node> moduleList = modules(loopList[l]);
    for (auto m = moduleList.rbegin(); m != moduleList.rend(); ++m) addThirdInput(panel, *m);
  }
  finish();
}
