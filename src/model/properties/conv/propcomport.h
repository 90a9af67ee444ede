#pragma once

#include <memory>

#include "foundation/settings/inifile.h"
#include "model/properties/propbase.h"

// The program's choice of serial port and network use, kept in section "Communication" of
// "Zorvik.INI" in the data folder. It relays nothing: every read comes from the file and
// every write goes to it at once. One instance serves the whole program.
class TPropComPort : public TPropBase {
 public:
  // The program's port settings, for whoever may communicate.
  bool heldByUserRights() const override { return false; }
  explicit TPropComPort(QObject* owner = nullptr);
  ~TPropComPort() override;

  // clang-format off
  QUENBY_PROPERTIES(TPropComPort, TPropBase,
      (TNoYes, UseComPort, custom),
      (TNoYes, UseNetwork, custom),
      (TComPort, ComPort, custom))
  // clang-format on
  QUENBY_DECLARES_META(TPropComPort)

  // The INI file, on the path chosen when the object was created.
  QString IniFileName() const { return ZorvikIni->FileName(); }

 private:
  // The INI file as it is on disk now.
  TIniFile& file();
  TNoYes readNoYes(const char* key, TNoYes& field);
  void writeText(const char* key, const QString& value);

  std::unique_ptr<TIniFile> ZorvikIni;
};
