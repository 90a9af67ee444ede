#pragma once

#include <QString>
#include <atomic>
#include <memory>

class QSettings;

// The serial lines the program opens, each with a device of its own the user may pick.
enum class TSerialPortUse {
  Conventional,  // the conventional panels' cable (the "COM Port Setting" window)
  ConventionalModem,  // the modem that calls a conventional panel (the same window)
  VexoComPort,   // an addressable panel's serial cable
  VexoModem,     // the modem that calls an addressable panel
};

// The user's own settings that outlive a run: the last user name typed at logon, the relation
// last selected in each relation editor, the firmware folder, the folder of the last report
// export, and six switches that turn on tracing and hidden parts of the interface.
//
// They live under the key Software\Mavro\Lumbra, section "Settings", every value stored as
// text: the native settings store of the user, or, when QUENBY_HOME is set, the file
// Mavro/Lumbra.conf inside that folder, so a separate data folder carries its own settings.
// A read goes to the store again whenever one of its files changed since the last one (its
// size, times or identity), so a value written elsewhere, by another object or by hand, is
// read at once. A reader on a hot path (the link's tracing switches, looked at for every
// packet) keeps the values it read and reads again only when WriteCount moved. A store that
// cannot be read gives the defaults; a write that cannot be stored is dropped.
class TRegIniObj {
 public:
  TRegIniObj();
  ~TRegIniObj();
  TRegIniObj(const TRegIniObj&) = delete;
  TRegIniObj& operator=(const TRegIniObj&) = delete;

  QString LastUser() const;
  void SetLastUser(const QString& value);
  bool Debug() const;
  void SetDebug(bool value);
  bool DisplayPacket() const;
  void SetDisplayPacket(bool value);
  bool Firmware() const;
  void SetFirmware(bool value);
  // Defaults to the folder "Firmware" in the data folder.
  QString FirmwarePath() const;
  void SetFirmwarePath(const QString& value);
  // The folder a report was last saved to from its preview; empty until one was.
  QString ReportExportPath() const;
  void SetReportExportPath(const QString& value);
  // The UDP port the firmware server listens on; 69, the TFTP port, by default (a port
  // below 1024 needs a privilege on Linux).
  int TftpPort() const;
  void SetTftpPort(int value);
  bool Diagnostics() const;
  void SetDiagnostics(bool value);
  bool HelpLinks() const;
  void SetHelpLinks(bool value);
  // Shows the Help menu's training commands (macros, Show-Me Help, the training speed).
  bool Training() const;
  void SetTraining(bool value);
  int LastSelCorr() const;
  void SetLastSelCorr(int value);
  int LastSelZone() const;
  void SetLastSelZone(int value);
  int LastSelUserKey() const;
  void SetLastSelUserKey(int value);
  // The serial device the user picked for a line ("/dev/ttyUSB0"); empty when none was, and
  // the line's COM number says which port it opens.
  QString SerialDevice(TSerialPortUse use) const;
  void SetSerialDevice(TSerialPortUse use, const QString& device);

  // The file behind the store (for a native store, whatever the platform reports).
  QString FileName() const;

  // How many values were written through this object so far.
  quint64 WriteCount() const { return writes_; }
  // How many reads looked at the store's files so far (each such look costs a system call
  // per file): what a reader that keeps its values saves is counted here.
  quint64 StoreLooks() const;

 private:
  class ReadValues;

  QString readText(const QString& name, const QString& def) const;
  // Switches are read as numbers: any number but 0 is true; a text that is no number
  // reads as the default.
  bool readBool(const QString& name, bool def) const;
  int readInteger(const QString& name, int def) const;
  void writeText(const QString& name, const QString& value);

  std::unique_ptr<ReadValues> read_;
  std::atomic<quint64> writes_ = 0;
};

// The program's one settings object.
TRegIniObj& RegIniObj();
