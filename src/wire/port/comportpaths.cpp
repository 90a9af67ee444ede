/*
 * Resolves a port number to a device path: the user's pick wins, then the INI entry, then a
 * computed default.
 */
#include "wire/port/comportpaths.h"

#include "foundation/settings/datafolder.h"
#include "foundation/settings/inifile.h"
#include "foundation/settings/reginiobj.h"

QString ComPortDevicePath(int portNumber) {
  const TIniFile ini(QuenbyDataFolder() + QStringLiteral("/Zorvik.INI"));
  const QString fallback = QStringLiteral("/dev/ttyS%1").arg(portNumber - 1);
  const QString path =
      ini.ReadString(QStringLiteral("Ports"), QStringLiteral("COM%1").arg(portNumber), fallback)
          .trimmed();
  // A key that is present but blank also yields the fallback, so COM1 gives /dev/ttyS0.
  return path.isEmpty() ? fallback : path;
}

QString SerialDevicePath(TSerialPortUse use, int portNumber) {
  const QString picked = RegIniObj().SerialDevice(use);
  return picked.isEmpty() ? ComPortDevicePath(portNumber) : picked;
}
