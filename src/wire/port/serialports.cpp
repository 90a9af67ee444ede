#include "wire/port/serialports.h"

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <algorithm>
#include <cerrno>

#include "wire/commtext.h"
#include "wire/port/serialdevices.h"

namespace {

QList<SerialPortEntry>& extraPorts() {
  static QList<SerialPortEntry> ports;
  return ports;
}

// The group whose members may read and write the device, when its mode grants one that; else
// the group Debian gives serial devices.
QString serialGroup(const QByteArray& device) {
  struct stat info {};
  if (::stat(device.constData(), &info) == 0 && info.st_gid != 0 &&
      (info.st_mode & (S_IRGRP | S_IWGRP)) == (S_IRGRP | S_IWGRP))
    if (const group* found = ::getgrgid(info.st_gid)) return QString::fromLocal8Bit(found->gr_name);
  return QStringLiteral("dialout");
}

}  // namespace

QList<SerialPortEntry> AvailableSerialPorts() {
  QList<SerialPortEntry> ports = extraPorts();
  QString failure;
  const serialdevices::SerialDevices* devices = serialdevices::Library(failure);
  // Without the module the system's ports cannot be listed: the list holds the extra ones, and
  // an open of any port says why.
  if (!devices) qWarning("The serial ports cannot be listed: %s", qPrintable(failure));
  for (const SerialPortEntry& system : devices ? devices->systemPorts() : QList<SerialPortEntry>()) {
    if (std::any_of(ports.cbegin(), ports.cend(),
                    [&](const SerialPortEntry& port) { return port.device == system.device; }))
      continue;
    ports.append(system);
  }
  std::sort(ports.begin(), ports.end(), [](const SerialPortEntry& a, const SerialPortEntry& b) {
    return a.device < b.device;
  });
  return ports;
}

void SetExtraSerialPorts(const QList<SerialPortEntry>& ports) { extraPorts() = ports; }

QString SerialOpenFailureText(const QString& device, const QString& systemText) {
  const QByteArray path = QFile::encodeName(device);
  if (::access(path.constData(), R_OK | W_OK) == 0) return systemText;
  if (errno == EACCES)
    return sysText("Permission denied on %1: add your user to the %2 group and log in again")
        .arg(device, serialGroup(path));
  if (errno == ENOENT || errno == ENOTDIR)
    return sysText("No serial port %1: plug the adapter in or choose another port").arg(device);
  return systemText;
}
