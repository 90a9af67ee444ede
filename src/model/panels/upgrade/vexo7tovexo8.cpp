#include "foundation/common/displaymsg.h"
#include "model/panels/base/panelbase.h"
#include "model/panels/upgrade/converterdoc.h"
#include "model/panels/upgrade/vexoconverters.h"
#include "model/properties/deviceenums.h"
#include "model/properties/vexo/propdevice.h"

using namespace vexoupgrade;

namespace {

// A photo-heat detector may no longer be configured as verified smoke: it becomes the
// smoke-heat type of its model, at the least sensitivity, without pre-alarm or verification.
// True when the detector was changed.
bool remapDetector(pugi::xml_node detector) {
  bool known = false;
  const TDeviceTypes type =
      strToEnum(QStringLiteral("dt") + attr(detector, "DeviceType"), TDeviceTypes{}, &known);
  if (known && IsSupervisorySmokeType(type)) {
    setAttr(detector, "PreAlarm", QStringLiteral("None"));
    setAttr(detector, "AltPreAlarm", QStringLiteral("None"));
  }
  if (!known) return false;
  bool modelKnown = false;
  const TDeviceModel model = strToEnum(attr(detector, "Model"), TDeviceModel{}, &modelKnown);
  if (!modelKnown) return false;

  if ((model == TDeviceModel::Drosk_PHS || model == TDeviceModel::Tarn_PHD) &&
      type == TDeviceTypes::dtSmoke_Verified) {
    setAttr(detector, "DeviceType", QStringLiteral("Smoke_Heat"));
    setAttr(detector, "Operation", QStringLiteral("Smoke_Heat"));
    setAttr(detector, "AltOperation", QStringLiteral("None"));
  } else if ((model == TDeviceModel::Drosk2_PHCOS || model == TDeviceModel::Tarn_PHCD) &&
             IsVerifiedSmokeType(type)) {
    setAttr(detector, "DeviceType", QStringLiteral("SmokeHeat_CO_Supv_Latching"));
  } else {
    return false;
  }
  setAttr(detector, "Sensitivity", QStringLiteral("Least"));
  setAttr(detector, "AltSensitivity", QStringLiteral("Least"));
  setAttr(detector, "PreAlarm", QStringLiteral("None"));
  setAttr(detector, "AltPreAlarm", QStringLiteral("None"));
  setAttr(detector, "Verification", QStringLiteral("No"));
  setAttr(detector, "AltVerification", QStringLiteral("No"));
  return true;
}

// The two-loop models whose loops take no RZI modules.
bool refusesRZI(const QString& model) {
  for (const TPanelType type : {TPanelType::Tarn254, TPanelType::Pelm500, TPanelType::Olvar2})
    if (model.compare(PanelTypeToStr(type), Qt::CaseInsensitive) == 0) return true;
  return false;
}

}  // namespace

void TVexo7ToVexo8::Execute() {
  const vexodoc::TXMLVexoPanelType& panel = fXMLVexoPanel;
  // The configuration as read from the panel, as mapped and for diagnostics shows what the
  // panel holds; only the project's own configuration is brought into line.
  if (panel.OwnerDocument().fileName().endsWith(QLatin1String(".XML"))) {
    const bool dropRZI = refusesRZI(attr(panel.node(), "Model"));
    for (const pugi::xml_node loop : loops(panel)) {
      for (const pugi::xml_node detector : detectors(loop)) {
        if (remapDetector(detector)) DisplayMsg().SetShowVerifiedDeviceInfo(true);
      }
      if (!dropRZI) continue;
      for (const pugi::xml_node module : modules(loop)) {
        if (attr(module, "Model").contains(QLatin1String("RZI")))
          module.parent().remove_child(module);
      }
    }
    panel.Refresh();
  }
  finish();
}
