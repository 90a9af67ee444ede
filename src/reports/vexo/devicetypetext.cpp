/*
 * Parses the loop and address, asks the panel object for that device and returns its display text,
 * with empty text when a step gives nothing usable.
 */
#include "reports/vexo/devicetypetext.h"

#include "foundation/quenbyerror.h"
#include "model/panels/vexo/vexopanel.h"
#include "model/properties/vexo/propdevice.h"

QString GetDevicetype(TVexoPanel* panel, const QString& loop, const QString& address) {
  bool loopOk = false, addressOk = false;
  const int loopNumber = loop.trimmed().toInt(&loopOk);
  const int addressNumber = address.trimmed().toInt(&addressOk);
  if (!panel || !loopOk || !addressOk) return {};
  // Catches QuenbyError alone; another exception type goes on to the caller.
  try {
    TPropDevice* device = panel->GetDeviceByAddr(loopNumber, addressNumber);
    if (!device) return {};
    const QString name = QStringLiteral("Device_Type");
    return device->DisplayValue(name, device->GetPropValue(name));
  } catch (const QuenbyError&) {
    // A loop the panel does not have: the report prints no type for it.
    return {};
  }
}
