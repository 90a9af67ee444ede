#pragma once

#include <QString>
#include <memory>

// Plays the sound files of the training mode: the macros' own sounds, the click of a pressed
// button and the ding of a blinking alarm LED.
class TSoundPlayer {
 public:
  virtual ~TSoundPlayer() = default;
  // Plays the file; with `wait` the call returns when the sound has ended (window events keep
  // being handled meanwhile). A file that does not exist plays nothing.
  virtual void Play(const QString& fileName, bool wait) = 0;
  // Stops what is playing; a wait in progress returns.
  virtual void Stop() = 0;
};

// The sound player of the program, on the system's default audio output, from the sound and
// speech module loaded on its first sound; it plays nothing when the module cannot be loaded
// (systemaudio.h).
std::unique_ptr<TSoundPlayer> MakeSystemSoundPlayer();
