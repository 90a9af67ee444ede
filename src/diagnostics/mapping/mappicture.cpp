#include "diagnostics/mapping/mappicture.h"

#include <QStringList>
#include <QStringLiteral>
#include <initializer_list>
#include <vector>

#include "diagnostics/mapping/storedelement.h"
#include "model/properties/vexo/propdetector.h"
#include "model/properties/vexo/propdevice.h"

namespace {

// Where each kind stores its type, its base and its model as the panel reads them.
const TStoredAttribute& typeAttribute() {
  static const TStoredAttribute attribute(QStringLiteral("Device_Type"));
  return attribute;
}
const TStoredAttribute& baseAttribute() {
  static const TStoredAttribute attribute(QStringLiteral("Base"));
  return attribute;
}
const TStoredAttribute& modelAttribute() {
  static const TStoredAttribute attribute(QStringLiteral("Model"));
  return attribute;
}

// What the name of each device type says of its picture, by ordinal, as the name begins: a heat
// detector alone ("dtHeat"), a relay ("dtRealy_Silence" is a relay too, as the catalogue spells
// it), or an output that drives horns, bells and strobes. Made once from the type names.
struct TypePicture {
  bool heat = false;
  bool relay = false;
  bool sounder = false;
};
const std::vector<TypePicture>& typePictures() {
  static const std::vector<TypePicture> pictures = [] {
    const QStringList& names = enumType<TDeviceTypes>().names();
    std::vector<TypePicture> made(static_cast<size_t>(names.size()));
    const auto begins = [](const QString& name, std::initializer_list<const char*> starts) {
      for (const char* start : starts)
        if (name.startsWith(QLatin1String(start))) return true;
      return false;
    };
    for (qsizetype ordinal = 0; ordinal < names.size(); ++ordinal) {
      const QString& name = names[ordinal];
      TypePicture& picture = made[static_cast<size_t>(ordinal)];
      picture.heat = begins(name, {"dtHeat"});
      picture.relay = begins(name, {"dtRelay", "dtRealy"});
      picture.sounder = begins(name, {"dtSupervised_Output", "dtContinuous", "dtSorvane",
                                      "dtTemporal", "dtCoder", "dtAuto_Synch"});
    }
    return made;
  }();
  return pictures;
}
TypePicture typePicture(TDeviceTypes type) {
  const auto ordinal = static_cast<size_t>(static_cast<int>(type));
  const std::vector<TypePicture>& pictures = typePictures();
  return ordinal < pictures.size() ? pictures[ordinal] : TypePicture{};
}

}  // namespace

template <class T>
const TMapStoredTexts::Learned<T>* TMapStoredTexts::find(const std::vector<Learned<T>>& learned,
                                                         const void* table, std::string_view text) {
  // A loop's devices store a few types, bases and models: a short list is searched fastest.
  for (const Learned<T>& entry : learned)
    if (entry.table == table && entry.text == text) return &entry;
  return nullptr;
}

template <class T>
void TMapStoredTexts::note(std::vector<Learned<T>>& learned, TPropDevice& device, const char* text,
                           T value) {
  // An empty text leaves the value as it is, whatever it is: never taken as a read.
  if (!text || !*text || find(learned, &device.Props(), text)) return;
  learned.push_back({&device.Props(), text, value});
}

bool TMapStoredTexts::knownType(TPropDevice& device, TDeviceTypes& type) {
  if (types_.empty()) return false;
  const char* text = typeAttribute().textOf(device);
  if (!text || !*text) return false;
  const Learned<TDeviceTypes>* learned = find(types_, &device.Props(), text);
  if (!learned || device.HeldDevice_Type() != learned->value) return false;
  type = learned->value;
  return true;
}

bool TMapStoredTexts::knownBase(TPropDevice& device, TDroskBaseType& base) {
  auto* detector = dynamic_cast<TPropDetector*>(&device);
  if (bases_.empty() || !detector) return false;
  const char* text = baseAttribute().textOf(device);
  if (!text || !*text) return false;
  const Learned<TDroskBaseType>* learned = find(bases_, &device.Props(), text);
  if (!learned || !baseRows_.held(*detector, learned->value)) return false;
  base = learned->value;
  return true;
}

void TMapStoredTexts::noteType(TPropDevice& device, TDeviceTypes value) {
  note(types_, device, typeAttribute().textOf(device), value);
}

void TMapStoredTexts::noteBase(TPropDevice& device, TDroskBaseType value) {
  note(bases_, device, baseAttribute().textOf(device), value);
}

QString TMapStoredTexts::modelText(TPropDevice& device) {
  const char* text = modelAttribute().textOf(device);
  if (text && *text && !models_.empty())
    if (const Learned<TDeviceModel>* learned = find(models_, &device.Props(), text);
        learned && device.HeldModel() == learned->value)
      return TPropText<TDeviceModel>::toText(learned->value);
  const TNotedRead<QString> read =
      ReadNotingFailure(device, [&] { return device.GetPropValue(QStringLiteral("Model")); });
  // The read stored the model its text gave; the text is looked at again, as it stands.
  if (read.clean) note(models_, device, modelAttribute().textOf(device), device.HeldModel());
  return read.value;
}

QString TMapStoredTexts::modelShown(TPropDevice& device) {
  const QString model = modelText(device);
  for (const Shown& shown : shown_)
    if (shown.model == model && shown.texts.sharesEntriesWith(device.SharedMeta()->valueTexts))
      return shown.shown;
  // Showing a text with an underscore adds the text shown for it: then the device's texts are
  // its own copy, no longer those held here, and what it showed is not taken for another.
  TPropTextList texts = device.SharedMeta()->valueTexts;
  QString shown = device.DisplayValue(QStringLiteral("Model"), model);
  if (texts.sharesEntriesWith(device.SharedMeta()->valueTexts))
    shown_.push_back({std::move(texts), model, shown});
  return shown;
}

TMapPicture MapPictureOf(TPropDevice& device, TMapPictureReads* reads, TMapStoredTexts* texts) {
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
  const TypePicture type = typePicture(deviceType.value);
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
    return type.heat ? TMapPicture::Heat : TMapPicture::Detector;
  }
  if (device.IsModule()) {
    if (type.relay) return TMapPicture::Relay;
    if (type.sounder) return TMapPicture::Sounder;
    return TMapPicture::Module;
  }
  return TMapPicture::Panel;
}
