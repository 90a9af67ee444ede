#pragma once

#include <QString>

// The sounds the windows play for events, named by system sound alias ("SystemAsterisk",
// "DeviceConnect", ...). The program has no sound files of its own: the default player
// beeps for every alias. Tests install a recorder.
class SystemSounds {
 public:
  virtual ~SystemSounds() = default;
  // Plays the sound of `alias` without waiting for it to end.
  virtual void Play(const QString& alias) = 0;
};

// The player in use.
SystemSounds& systemSounds();
// Installs `replacement` (not owned; it must outlive its use); nullptr puts the beeping
// player back.
void setSystemSounds(SystemSounds* replacement);
