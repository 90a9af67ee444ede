// The serial ports of this machine and what opening one says: the list holds the system's
// ports and the extra ones a test names, a user's picked device goes before the COM number,
// a port that may not be opened or is not there says how to mend that, and a line that breaks
// while open is reported lost at once.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QDir>
#include <QSerialPortInfo>
#include <QTemporaryDir>

#include "common/ordinaryuser.h"
#include "common/temphome.h"
#include "foundation/settings/inifile.h"
#include "foundation/settings/reginiobj.h"
#include "sim/simpty.h"
#include "sim/socatpty.h"
#include "wire/linkfakes.h"
#include "wire/port/comportpaths.h"
#include "wire/port/seriallinkport.h"
#include "wire/port/serialports.h"

namespace {

LinkPortSettings serialLine(const QString& device) {
  LinkPortSettings settings;
  settings.device = device;
  settings.baudRate = 115200;
  return settings;
}

// The text an open of `device` fails with; empty when it opened.
QString openFailure(const QString& device) {
  SerialLinkPort port;
  port.setSettings(serialLine(device));
  QString failure;
  QObject::connect(&port, &ILinkPort::openFailed, [&](const QString& text) { failure = text; });
  port.open();
  port.close();
  return failure;
}

TEST(SerialPorts, TheSystemsPortsAndTheExtraOnesSortedByDevice) {
  SetExtraSerialPorts({{"/tmp/x/ttyUSB0", "FT232R USB UART", "A600XK2B"},
                       {"/tmp/x/ttyACM0", "Pelm Modem", ""}});
  const QList<SerialPortEntry> ports = AvailableSerialPorts();
  SetExtraSerialPorts({});
  QStringList devices;
  for (const SerialPortEntry& port : ports) devices << port.device;
  QStringList sorted = devices;
  sorted.sort();
  EXPECT_EQ(devices, sorted);
  // Every port the system lists is there (on most machines a built-in /dev/ttyS0).
  for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
    EXPECT_TRUE(devices.contains(info.systemLocation())) << info.systemLocation().toStdString();
  const auto adapter = std::find_if(ports.begin(), ports.end(), [](const SerialPortEntry& p) {
    return p.device == "/tmp/x/ttyUSB0";
  });
  ASSERT_NE(adapter, ports.end());
  EXPECT_EQ(adapter->description, "FT232R USB UART");
  EXPECT_EQ(adapter->serialNumber, "A600XK2B");
  EXPECT_TRUE(devices.contains("/tmp/x/ttyACM0"));
  EXPECT_FALSE(AvailableSerialPorts().contains(*adapter));
}

TEST(SerialPorts, APickedDeviceGoesBeforeTheComNumber) {
  TempHome home;
  TIniFile ini(home.file("Zorvik.INI"));
  ini.WriteString("Ports", "COM3", "/dev/ttyUSB4");
  ini.UpdateFile();
  struct Case {
    TSerialPortUse use;
    QString picked;
    int com;
    QString device;
  };
  const Case cases[] = {
      {TSerialPortUse::Conventional, "", 1, "/dev/ttyS0"},
      {TSerialPortUse::Conventional, "", 3, "/dev/ttyUSB4"},  // the settings file's own entry
      {TSerialPortUse::Conventional, " /dev/ttyACM0 ", 1, "/dev/ttyACM0"},
      {TSerialPortUse::VexoComPort, "/dev/ttyUSB1", 3, "/dev/ttyUSB1"},
      {TSerialPortUse::VexoModem, "", 2, "/dev/ttyS1"},
  };
  for (const Case& c : cases) {
    RegIniObj().SetSerialDevice(c.use, c.picked);
    EXPECT_EQ(SerialDevicePath(c.use, c.com), c.device) << c.picked.toStdString() << c.com;
    RegIniObj().SetSerialDevice(c.use, {});
  }
  // Each line keeps its own choice.
  RegIniObj().SetSerialDevice(TSerialPortUse::VexoModem, "/dev/ttyACM0");
  EXPECT_EQ(SerialDevicePath(TSerialPortUse::VexoComPort, 1), "/dev/ttyS0");
  EXPECT_EQ(SerialDevicePath(TSerialPortUse::VexoModem, 2), "/dev/ttyACM0");
}

TEST(SerialPorts, APortThatIsNotThereSaysSo) {
  QTemporaryDir folder;
  const QString device = folder.filePath("ttyUSB7");
  EXPECT_EQ(openFailure(device),
            "No serial port " + device + ": plug the adapter in or choose another port");
}

// An adapter's pseudo-terminal that the user may not open (made unreadable, opened by an
// ordinary user): the message names the device and the group that grants serial ports.
TEST(SerialPorts, APortThatMayNotBeOpenedSaysHowToMendIt) {
  QTemporaryDir folder;
  SocatPty adapter(folder.filePath("ttyACM0"), "PTY,rawer,echo=0");
  ASSERT_TRUE(adapter.started());
  ASSERT_TRUE(openFailure(adapter.link()).isEmpty()) << "the pseudo-terminal opens at first";
  ASSERT_EQ(::chmod(QFile::encodeName(adapter.target()).constData(), 0), 0);
  const QString expected = "Permission denied on " + adapter.link() +
                           ": add your user to the dialout group and log in again";
  const int result = asOrdinaryUser(folder.path(), [&] {
    return openFailure(adapter.link()) == expected ? 0 : 1;
  });
  if (result == kNoOrdinaryUser) GTEST_SKIP() << "no ordinary user to open the port as";
  EXPECT_EQ(result, 0) << "expected: " << expected.toStdString();
}

TEST(SerialPorts, ALineThatBreaksWhileOpenIsLostAtOnce) {
  SimPty far;
  const QString device = far.open();
  ASSERT_FALSE(device.isEmpty());
  SerialLinkPort port;
  port.setSettings(serialLine(device));
  QStringList lost;
  QObject::connect(&port, &ILinkPort::lost, [&](const QString& text) { lost << text; });
  port.open();
  ASSERT_TRUE(port.isOpen());
  far.write("\x7E");
  far.close();
  ASSERT_TRUE(waitUntil([&] { return !lost.isEmpty(); }, 10000));
  drainEvents();
  EXPECT_EQ(lost, QStringList{"the serial port " + device +
                              " went away (adapter unplugged or line closed)"});
  EXPECT_FALSE(port.isOpen());
}

}  // namespace
