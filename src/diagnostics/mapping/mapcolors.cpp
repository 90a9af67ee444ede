#include "diagnostics/mapping/mapcolors.h"

#include <QStringLiteral>

#include "diagnostics/mapping/mappingfunctions.h"
#include "model/properties/vexo/propdevice.h"

namespace {

bool isOneOf(TDeviceTypes type, std::initializer_list<TDeviceTypes> types) {
  for (TDeviceTypes t : types)
    if (t == type) return true;
  return false;
}

// Properties whose difference makes the identity of the device differ.
bool isIdentity(const QString& name) {
  return name.compare(QStringLiteral("Device_Address"), Qt::CaseInsensitive) == 0 ||
         name.compare(QStringLiteral("Model"), Qt::CaseInsensitive) == 0 ||
         name.compare(QStringLiteral("Device_Type"), Qt::CaseInsensitive) == 0;
}

bool is(const QString& name, const char* what) {
  return name.compare(QLatin1String(what), Qt::CaseInsensitive) == 0;
}

}  // namespace

QString ComparisonAdjusted(TPropDevice* Device, const QString& PropName, const QString& Text) {
  if (!Device) return Text;
  // The device type is read only for the few names it can change: a map compares every
  // property of every device.
  if (is(PropName, "AltOperation") &&
      isOneOf(Device->Device_Type(), {TDeviceTypes::dtHeat_Supv_Smoke_Latching,
                                      TDeviceTypes::dtHeat_Supv_Smoke_Non_Latching}))
    return QStringLiteral("No");
  if ((is(PropName, "Verification") || is(PropName, "Alt_Verification")) &&
      Device->Device_Type() == TDeviceTypes::dtSmoke_Verified)
    return QStringLiteral("No");
  return Text;
}

QString PropertyComparisonText(TPropDevice* Device, const QString& PropName) {
  if (!Device || !Device->HasProperty(PropName)) return {};
  return ComparisonAdjusted(Device, PropName,
                            Device->DisplayValue(PropName, Device->GetPropValue(PropName)));
}

TPropertyDifference ComparePropertyTexts(const QString& PropName, const QString& ActualText,
                                         const QString& ExpectedText) {
  if (ActualText == ExpectedText) return TPropertyDifference::None;
  // A relay base found where a sounder base is configured is the same hardware.
  if (is(PropName, "Base") && ActualText == QStringLiteral("Relay") &&
      ExpectedText == QStringLiteral("Sounder"))
    return TPropertyDifference::None;
  if (is(PropName, "Serial_Number")) return TPropertyDifference::SerialNumber;
  return isIdentity(PropName) ? TPropertyDifference::Identity : TPropertyDifference::Setting;
}

int MapDeviceColor(TPropDevice* Actual, TPropDevice* Expected, bool SerialNumbersSupported) {
  if (!Actual) return mapcolor::Matched;
  int color = mapcolor::Matched;
  if (Actual->Communicating() == TNoYes::No) color = mapcolor::CommFault;
  if (Actual->Reconciled()) color = mapcolor::Reconciled;
  if (color != mapcolor::Matched) return color;

  if (!Expected)
    return Actual->Model() == TDeviceModel::Drosk_REL ? mapcolor::Releasing
                                                      : mapcolor::Unconfigured;
  if (Actual->IsDetector() != Expected->IsDetector()) return mapcolor::Error;

  const int count = Actual->PropCount();
  for (int i = 0; i < count && color != mapcolor::Error; ++i) {
    const QString name = Actual->PropName(i);
    switch (ComparePropertyTexts(name, PropertyComparisonText(Actual, name),
                                 PropertyComparisonText(Expected, name))) {
      case TPropertyDifference::None:
        break;
      case TPropertyDifference::SerialNumber:
        if (SerialNumbersSupported) color = mapcolor::Error;
        break;
      case TPropertyDifference::Identity:
        color = mapcolor::Error;
        break;
      case TPropertyDifference::Setting:
        color = mapcolor::Warning;
        break;
    }
  }
  return color;
}

int MapCellColor(int LoopNum, TPropDevice* Actual, TVexoPanel* ProjectPanel, TMatchMode MatchMode,
                 bool SerialNumbersSupported) {
  if (!Actual) return mapcolor::Matched;
  return MapDeviceColor(Actual, FindMatchingDevice(LoopNum, Actual, ProjectPanel, MatchMode),
                        SerialNumbersSupported);
}
