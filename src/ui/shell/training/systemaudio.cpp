#include "ui/shell/training/systemaudio.h"

#include <dlfcn.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>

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
      fPlayer.reset(audio ? audio->soundPlayer() : new TSilentSoundPlayer());
    }
    fPlayer->Play(fileName, wait);
  }
  void Stop() override {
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
};

const TSystemAudio* loadSystemAudio() {
  const QDir program(QCoreApplication::applicationDirPath());
  QStringList tried;
  for (const QString& folder : {QStringLiteral("."), QStringLiteral(QUENBY_AUDIO_MODULE_DIR)}) {
    const QString path =
        QDir::cleanPath(program.filePath(folder + u'/' + QLatin1String(kSystemAudioModule)));
    tried << path;
    if (!QFile::exists(path)) continue;
    // Never closed: the objects it makes live until the program ends.
    void* module = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
      qWarning("The sound and speech module %s cannot be loaded: %s", qPrintable(path), dlerror());
      continue;
    }
    using Entry = const TSystemAudio* (*)();
    const auto entry = reinterpret_cast<Entry>(dlsym(module, "quenby_system_audio"));
    const TSystemAudio* audio = entry ? entry() : nullptr;
    if (audio && audio->version == kSystemAudioVersion) return audio;
    qWarning("The sound and speech module %s is not this program's", qPrintable(path));
  }
  qWarning(
      "No sound and speech module (%s): the training plays no sound and the narrator "
      "does not speak",
      qPrintable(tried.join(QStringLiteral(", "))));
  return nullptr;
}

}  // namespace

const TSystemAudio* SystemAudio() {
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
