#include "diagnostics/mapping/mappicture.h"

#include "model/properties/vexo/propdetector.h"
#include "model/properties/vexo/propdevice.h"

TMapPicture MapPictureOf(TPropDevice& device) {
  const QString type = enumToStr(device.Device_Type());
  if (device.IsDetector()) {
    if (auto* detector = dynamic_cast<TPropDetector*>(&device))
      if (detector->Base() == TDroskBaseType::Sounder) return TMapPicture::Sounder;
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
