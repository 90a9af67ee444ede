#pragma once

#include <QString>
#include <memory>

class QMediaPlayer;
class QAudioOutput;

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

// The sound player of the program, on the system's default audio output. The media player
// is made on the first sound, so a run that plays none opens no audio device.
class TMediaSoundPlayer : public TSoundPlayer {
 public:
  TMediaSoundPlayer();
  ~TMediaSoundPlayer() override;
  void Play(const QString& fileName, bool wait) override;
  void Stop() override;

 private:
  std::unique_ptr<QAudioOutput> fOutput;
  std::unique_ptr<QMediaPlayer> MediaPlayer;
};
