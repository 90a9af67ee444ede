#include "ui/shell/training/systemaudio.h"

#include <QString>

#include "foundation/modules/programmodule.h"
#include "ui/shell/training/narratorform.h"
#include "ui/shell/training/soundplayer.h"

namespace {

class TSilentSoundPlayer : public TSoundPlayer {
 public:
  void Play(const QString&, bool) override {}
  void Stop() override {}
};

// Loads the module on the first sound: the form makes its player when it is made.
class TSystemSoundPlayer : public TSoundPlayer {
 public:
  void Play(const QString& fileName, bool wait) override {
    if (!fPlayer) {
      const TSystemAudio* audio = SystemAudio();
      // The player belongs to this object from here on, and the choice is not made again.
      fPlayer.reset(audio ? audio->soundPlayer() : new TSilentSoundPlayer());
    }
    fPlayer->Play(fileName, wait);
  }
  void Stop() override {
    // A stop before the first sound has nothing to end and does not load the module.
    if (fPlayer) fPlayer->Stop();
  }

 private:
  std::unique_ptr<TSoundPlayer> fPlayer;
};

class TMuteVoice : public TNarratorVoice {
 public:
  void Speak(const QString&) override {
    qWarning("The narrator cannot speak: the sound and speech module is missing");
  }
  bool Speaking() const override { return false; }
  // Tells a voice that cannot speak from one that has finished, as Speaking() is false for both.
  bool Failed() const override { return true; }
};

const TSystemAudio* loadSystemAudio() {
  QString failure;
  const TSystemAudio* audio = LoadProgramModuleTable<TSystemAudio>(
      kSystemAudioModule, kSystemAudioEntry, kSystemAudioVersion, failure);
  if (!audio)
    qWarning("No sound and speech (%s): the training plays no sound and the narrator does not "
             "speak",
             qPrintable(failure));
  return audio;
}

}  // namespace

const TSystemAudio* SystemAudio() {
  // Loading is tried once; a null result is kept too, so the warning is not repeated.
  static const TSystemAudio* const audio = loadSystemAudio();
  return audio;
}

std::unique_ptr<TSoundPlayer> MakeSystemSoundPlayer() {
  return std::make_unique<TSystemSoundPlayer>();
}

std::unique_ptr<TNarratorVoice> MakeSystemVoice() {
  if (const TSystemAudio* audio = SystemAudio())
    return std::unique_ptr<TNarratorVoice>(audio->voice());
  return std::make_unique<TMuteVoice>();
}
