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

// Told by the length first: a comparison asks this of every row of every device, and a text
// of another length never equals the name, letter case ignored or not.
bool is(const QString& name, QLatin1String what) {
  return name.size() == what.size() && name.compare(what, Qt::CaseInsensitive) == 0;
}

// Properties whose difference makes the identity of the device differ.
bool isIdentity(const QString& name) {
  return is(name, QLatin1String("Device_Address")) || is(name, QLatin1String("Model")) ||
         is(name, QLatin1String("Device_Type"));
}

// A device's type, read when first asked for and then kept for the rest of one comparison: a
// map compares every property of every device, and only a few names depend on the type.
class DeviceTypeOnce {
 public:
  explicit DeviceTypeOnce(TPropDevice& device) : device_(device) {}
  TDeviceTypes get() {
    if (!read_) {
      type_ = device_.Device_Type();
      read_ = true;
    }
    return type_;
  }

 private:
  TPropDevice& device_;
  bool read_ = false;
  TDeviceTypes type_{};
};

// The names whose text the comparison adjusts to the device's type; told once per name, and
// used for both devices of a pair.
enum class TypeAdjustment { None, AltOperation, Verification };

TypeAdjustment adjustmentOf(const QString& PropName) {
  if (is(PropName, QLatin1String("AltOperation"))) return TypeAdjustment::AltOperation;
  if (is(PropName, QLatin1String("Verification")) ||
      is(PropName, QLatin1String("Alt_Verification")))
    return TypeAdjustment::Verification;
  return TypeAdjustment::None;
}

// Whether the device's type makes the setting meaningless, so that it reads "No".
bool adjusts(DeviceTypeOnce& type, TypeAdjustment adjustment) {
  switch (adjustment) {
    case TypeAdjustment::None:
      break;
    case TypeAdjustment::AltOperation:
      return isOneOf(type.get(), {TDeviceTypes::dtHeat_Supv_Smoke_Latching,
                                  TDeviceTypes::dtHeat_Supv_Smoke_Non_Latching});
    case TypeAdjustment::Verification:
      return type.get() == TDeviceTypes::dtSmoke_Verified;
  }
  return false;
}

QString comparisonAdjustedFor(DeviceTypeOnce& type, TypeAdjustment adjustment,
                              const QString& Text) {
  return adjusts(type, adjustment) ? QStringLiteral("No") : Text;
}

// Whether the property reads the device type: its row and the names adjusted to the type
// then share one read of it in a comparison.
bool readsDeviceType(const TPropDesc& property) {
  static const auto read = TPropDevice::StaticProps().find(QStringLiteral("Device_Type"))->read;
  return property.read == read;
}

// The stored text of a property the device has, as the property reads it.
QString storedTextOf(TPropDevice& Device, DeviceTypeOnce& type, const TPropDesc& property) {
  return readsDeviceType(property) ? TPropText<TDeviceTypes>::toText(type.get())
                                   : property.read(Device);
}

QString comparisonTextOf(TPropDevice* Device, DeviceTypeOnce* type, const QString& PropName,
                         TypeAdjustment adjustment) {
  // The property found once, for whether the device has it and to read it by name.
  const TPropDesc* property = Device ? Device->Props().find(PropName) : nullptr;
  if (!property) return {};
  return comparisonAdjustedFor(*type, adjustment,
                               Device->DisplayValue(PropName, storedTextOf(*Device, *type, *property)));
}

// The texts a property of a device and its counterpart are compared by, as comparisonTextOf
// makes each; `alike` when they are known to be equal without being made. A value stored alike
// in both is shown alike when both show values from one list of value texts, and compares
// alike when the types of both adjust it alike: most properties of most pairs on a loop are
// so, and making their texts is most of the cost of colouring a map.
struct TextPair {
  QString actual, expected;
  bool alike = false;
};
TextPair comparisonTextsOf(TPropDevice& Actual, DeviceTypeOnce& actualType, TPropDevice& Expected,
                           DeviceTypeOnce& expectedType, const QString& PropName,
                           TypeAdjustment adjustment) {
  const TPropDesc* actualProperty = Actual.Props().find(PropName);
  const TPropDesc* expectedProperty = &Expected.Props() == &Actual.Props()
                                          ? actualProperty
                                          : Expected.Props().find(PropName);
  TextPair texts;
  const QString actualStored =
      actualProperty ? storedTextOf(Actual, actualType, *actualProperty) : QString();
  const QString expectedStored =
      expectedProperty ? storedTextOf(Expected, expectedType, *expectedProperty) : QString();
  if (actualProperty && expectedProperty && expectedStored == actualStored &&
      Expected.SharedMeta()->valueTexts.sharesEntriesWith(Actual.SharedMeta()->valueTexts) &&
      adjusts(actualType, adjustment) == adjusts(expectedType, adjustment)) {
    texts.alike = true;
    return texts;
  }
  if (actualProperty)
    texts.actual = comparisonAdjustedFor(actualType, adjustment,
                                         Actual.DisplayValue(PropName, actualStored));
  if (expectedProperty)
    texts.expected = comparisonAdjustedFor(expectedType, adjustment,
                                           Expected.DisplayValue(PropName, expectedStored));
  return texts;
}

}  // namespace

QString ComparisonAdjusted(TPropDevice* Device, const QString& PropName, const QString& Text) {
  if (!Device) return Text;
  DeviceTypeOnce type(*Device);
  return comparisonAdjustedFor(type, adjustmentOf(PropName), Text);
}

QString PropertyComparisonText(TPropDevice* Device, const QString& PropName) {
  if (!Device) return {};
  DeviceTypeOnce type(*Device);
  return comparisonTextOf(Device, &type, PropName, adjustmentOf(PropName));
}

TPropertyDifference ComparePropertyTexts(const QString& PropName, const QString& ActualText,
                                         const QString& ExpectedText) {
  if (ActualText == ExpectedText) return TPropertyDifference::None;
  // A relay base found where a sounder base is configured is the same hardware.
  if (is(PropName, QLatin1String("Base")) && ActualText == QStringLiteral("Relay") &&
      ExpectedText == QStringLiteral("Sounder"))
    return TPropertyDifference::None;
  if (is(PropName, QLatin1String("Serial_Number"))) return TPropertyDifference::SerialNumber;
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

  DeviceTypeOnce actualType(*Actual), expectedType(*Expected);
  const int count = Actual->PropCount();
  for (int i = 0; i < count && color != mapcolor::Error; ++i) {
    const QString name = Actual->PropName(i);
    const TypeAdjustment adjustment = adjustmentOf(name);
    const TextPair texts =
        comparisonTextsOf(*Actual, actualType, *Expected, expectedType, name, adjustment);
    if (texts.alike) continue;
    switch (ComparePropertyTexts(name, texts.actual, texts.expected)) {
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
