#pragma once

#include <QString>
#include <memory>

class QMediaPlayer;
class QAudioOutput;
class QSoundEffect;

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

// The sound player of the program, on the system's default audio output. Wave files (the
// click and the ding the program ships) play as a sound effect, which needs no media
// framework; other files through the media player. Each is made on its first sound, so a run
// that plays none opens no audio device.
class TMediaSoundPlayer : public TSoundPlayer {
 public:
  TMediaSoundPlayer();
  ~TMediaSoundPlayer() override;
  void Play(const QString& fileName, bool wait) override;
  void Stop() override;

  // A wait for a sound effect that never reports its end (no audio device) ends after this.
  static constexpr int kLongestEffectMs = 3000;

 private:
  void playEffect(const QString& fileName, bool wait);

  std::unique_ptr<QSoundEffect> fEffect;
  std::unique_ptr<QAudioOutput> fOutput;
  std::unique_ptr<QMediaPlayer> MediaPlayer;
};
