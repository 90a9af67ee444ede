#include "diagnostics/mapping/mappicture.h"

#include "model/properties/vexo/propdetector.h"
#include "model/properties/vexo/propdevice.h"

TMapPicture MapPictureOf(TPropDevice& device, TMapPictureReads* reads) {
  const auto deviceType = ReadNotingFailure(device, [&] { return device.Device_Type(); });
  if (reads && deviceType.clean) {
    reads->typeRead = true;
    reads->type = deviceType.value;
  }
  const QString type = enumToStr(deviceType.value);
  if (device.IsDetector()) {
    if (auto* detector = dynamic_cast<TPropDetector*>(&device)) {
      const auto base = ReadNotingFailure(*detector, [&] { return detector->Base(); });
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
