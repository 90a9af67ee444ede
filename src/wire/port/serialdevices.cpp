/*
 * Fetches the serial module's function table by module name, entry and version.
 */
#include "wire/port/serialdevices.h"

#include "foundation/modules/programmodule.h"

namespace serialdevices {

const SerialDevices* Library(QString& failure) {
  const auto& loaded = ProgramModuleTableOnce<SerialDevices>(
      kSerialDevicesModule, kSerialDevicesEntry, kSerialDevicesVersion);
  // Written on every call, whether or not a table came back.
  failure = loaded.failure;
  return loaded.table;
}

}  // namespace serialdevices
