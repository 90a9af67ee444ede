#include "diagnostics/mapping/mappicture.h"

#include <QStringLiteral>
#include <cstring>

#include "diagnostics/mapping/storedelement.h"
#include "documents/xml/xmlelement.h"
#include "model/panels/vexo/vexobridgetables.h"
#include "model/properties/vexo/propdetector.h"
#include "model/properties/vexo/propdevice.h"

namespace {

// The attributes a detector's and a module's type, and a detector's base, are read from as
// the stored text alone; nullptr where they are read otherwise.
struct PictureAttributes {
  const char* type[2];  // by detector
  const char* base;
};
const PictureAttributes& pictureAttributes() {
  static const PictureAttributes attributes = [] {
    const QString type = QStringLiteral("Device_Type");
    return PictureAttributes{
        {vexobridge::DeviceAttributeReadAsStored(false, type).attribute,
         vexobridge::DeviceAttributeReadAsStored(true, type).attribute},
        vexobridge::DeviceAttributeReadAsStored(true, QStringLiteral("Base")).attribute};
  }();
  return attributes;
}

// The device's stored text of the attribute, where its reads ask its panel's document; nullptr
// otherwise, for no attribute, and where the element lacks it.
const char* storedTextOf(TPropDevice& device, const char* attribute) {
  if (!attribute) return nullptr;
  const XmlElement* binding = StoredBinding(device);
  if (!binding || binding->isNull()) return nullptr;
  const pugi::xml_attribute found = binding->existingAttribute(attribute);
  return found ? found.value() : nullptr;
}

}  // namespace

template <class T>
const TMapPictureTexts::Learned<T>* TMapPictureTexts::find(const std::vector<Learned<T>>& learned,
                                                           const void* table,
                                                           std::string_view text) {
  // A loop's devices store a few types and bases: a short list is searched fastest.
  for (const Learned<T>& entry : learned)
    if (entry.table == table && entry.text == text) return &entry;
  return nullptr;
}

bool TMapPictureTexts::knownType(TPropDevice& device, TDeviceTypes& type) {
  if (types_.empty()) return false;
  // An empty text leaves the value as it is, whatever it is: never taken as a read.
  const char* text = storedTextOf(device, pictureAttributes().type[device.IsDetector() ? 1 : 0]);
  if (!text || !*text) return false;
  const Learned<TDeviceTypes>* learned = find(types_, &device.Props(), text);
  if (!learned || device.HeldDevice_Type() != learned->value) return false;
  type = learned->value;
  return true;
}

bool TMapPictureTexts::knownBase(TPropDevice& device, TDroskBaseType& base) {
  auto* detector = dynamic_cast<TPropDetector*>(&device);
  if (bases_.empty() || !detector) return false;
  const char* text = storedTextOf(device, pictureAttributes().base);
  if (!text || !*text) return false;
  const Learned<TDroskBaseType>* learned = find(bases_, &device.Props(), text);
  if (!learned || !detector->HoldsBaseAsRead(learned->value)) return false;
  base = learned->value;
  return true;
}

void TMapPictureTexts::noteType(TPropDevice& device, TDeviceTypes value) {
  const char* text = storedTextOf(device, pictureAttributes().type[device.IsDetector() ? 1 : 0]);
  if (!text || !*text || find(types_, &device.Props(), text)) return;
  types_.push_back({&device.Props(), text, value});
}

void TMapPictureTexts::noteBase(TPropDevice& device, TDroskBaseType value) {
  const char* text = storedTextOf(device, pictureAttributes().base);
  if (!text || !*text || find(bases_, &device.Props(), text)) return;
  bases_.push_back({&device.Props(), text, value});
}

TMapPicture MapPictureOf(TPropDevice& device, TMapPictureReads* reads, TMapPictureTexts* texts) {
  TNotedRead<TDeviceTypes> deviceType{};
  if (!texts || !texts->knownType(device, deviceType.value)) {
    deviceType = ReadNotingFailure(device, [&] { return device.Device_Type(); });
    if (texts && deviceType.clean) texts->noteType(device, deviceType.value);
  } else {
    deviceType.clean = true;
  }
  if (reads && deviceType.clean) {
    reads->typeRead = true;
    reads->type = deviceType.value;
  }
  const QString type = enumToStr(deviceType.value);
  if (device.IsDetector()) {
    if (auto* detector = dynamic_cast<TPropDetector*>(&device)) {
      TNotedRead<TDroskBaseType> base{};
      if (!texts || !texts->knownBase(device, base.value)) {
        base = ReadNotingFailure(*detector, [&] { return detector->Base(); });
        if (texts && base.clean) texts->noteBase(device, base.value);
      } else {
        base.clean = true;
      }
      if (reads && base.clean) {
        reads->baseRead = true;
        reads->base = base.value;
      }
      if (base.value == TDroskBaseType::Sounder) return TMapPicture::Sounder;
    }
    // Heat alone; a combined smoke and heat detector is drawn as a detector.
    if (type.startsWith(QLatin1String("dtHeat"))) return TMapPicture::Heat;
    return TMapPicture::Detector;
  }
  if (device.IsModule()) {
    // "dtRealy_Silence" is a relay too, as the catalogue spells it.
    for (const char* relay : {"dtRelay", "dtRealy"})
      if (type.startsWith(QLatin1String(relay))) return TMapPicture::Relay;
    // The outputs that drive horns, bells and strobes.
    for (const char* sounder : {"dtSupervised_Output", "dtContinuous", "dtSorvane", "dtTemporal",
                                "dtCoder", "dtAuto_Synch"})
      if (type.startsWith(QLatin1String(sounder))) return TMapPicture::Sounder;
    return TMapPicture::Module;
  }
  return TMapPicture::Panel;
}
