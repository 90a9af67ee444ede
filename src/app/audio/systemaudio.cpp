// The program's sound and speech, in a module of their own that the program loads on the
// first sound or narration: a start that plays none loads no audio or speech library.
#include <QAudioOutput>
#include <QDebug>
#include <QEventLoop>
#include <QFileInfo>
#include <QAudioDevice>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QSoundEffect>
#include <QTextToSpeech>
#include <QTimer>
#include <QUrl>

#include "ui/shell/training/narratorform.h"
#include "ui/shell/training/soundplayer.h"
#include "ui/shell/training/systemaudio.h"

namespace {

// A voice that has not started this long after being asked to speak is taken as silent, so
// that a missing audio output cannot hold a macro for ever.
constexpr int kStartTimeoutMs = 5000;

// Wave files (the click and the ding the program ships) play as a sound effect, which needs
// no media framework; other files through the media player. Each is made on its first sound,
// so a run that plays none opens no audio device.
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

// The system's text-to-speech voice (the Flite engine when it is installed).
class TSpeechVoice : public TNarratorVoice {
 public:
  TSpeechVoice();
  ~TSpeechVoice() override;
  void Speak(const QString& text) override;
  bool Speaking() const override { return fSpeaking; }
  bool Failed() const override { return fFailed; }

 private:
  // Ends the speech; `failed` when it was not heard.
  void finish(bool failed);

  std::unique_ptr<QTextToSpeech> SpVoice;
  bool fSpeaking = false;
  bool fStarted = false;  // the engine has reported speaking since the last Speak
  bool fFailed = false;   // the last speech was not heard
};

TMediaSoundPlayer::TMediaSoundPlayer() = default;

TMediaSoundPlayer::~TMediaSoundPlayer() { Stop(); }

void TMediaSoundPlayer::playEffect(const QString& fileName, bool wait) {
  if (!fEffect) fEffect = std::make_unique<QSoundEffect>();
  fEffect->stop();
  fEffect->setSource(QUrl::fromLocalFile(QFileInfo(fileName).absoluteFilePath()));
  if (!wait) {
    fEffect->play();
    return;
  }
  // The wait ends with the sound, with a stop, with an error (a file that cannot be decoded),
  // which is logged, or after the longest a shipped sound lasts.
  QEventLoop loop;
  QSoundEffect* effect = fEffect.get();
  QObject::connect(effect, &QSoundEffect::playingChanged, &loop, [&loop, effect] {
    if (!effect->isPlaying()) loop.quit();
  });
  QObject::connect(effect, &QSoundEffect::statusChanged, &loop, [&loop, effect, fileName] {
    if (effect->status() != QSoundEffect::Error) return;
    qWarning().noquote() << "Sound" << fileName << "cannot be played";
    loop.quit();
  });
  QTimer::singleShot(kLongestEffectMs, &loop, &QEventLoop::quit);
  effect->play();
  if (effect->status() != QSoundEffect::Error) loop.exec();
}

void TMediaSoundPlayer::Play(const QString& fileName, bool wait) {
  if (fileName.isEmpty() || !QFileInfo(fileName).isFile()) return;
  if (fileName.endsWith(QLatin1String(".wav"), Qt::CaseInsensitive)) {
    playEffect(fileName, wait);
    return;
  }
  if (!MediaPlayer) {
    fOutput = std::make_unique<QAudioOutput>();
    MediaPlayer = std::make_unique<QMediaPlayer>();
    MediaPlayer->setAudioOutput(fOutput.get());
  }
  MediaPlayer->stop();
  MediaPlayer->setSource(QUrl::fromLocalFile(QFileInfo(fileName).absoluteFilePath()));
  if (!wait) {
    MediaPlayer->play();
    return;
  }
  // The wait ends with the sound, with a stop, or with an error of the media (a file that
  // cannot be decoded, no audio device), which is logged: the macro goes on without it.
  QEventLoop loop;
  const auto done = [&loop] { loop.quit(); };
  QObject::connect(MediaPlayer.get(), &QMediaPlayer::playbackStateChanged, &loop,
                   [&loop](QMediaPlayer::PlaybackState state) {
                     if (state == QMediaPlayer::StoppedState) loop.quit();
                   });
  QObject::connect(MediaPlayer.get(), &QMediaPlayer::errorOccurred, &loop,
                   [done, fileName](QMediaPlayer::Error, const QString& text) {
                     qWarning().noquote() << "Sound" << fileName << "cannot be played:" << text;
                     done();
                   });
  MediaPlayer->play();
  if (MediaPlayer->playbackState() == QMediaPlayer::PlayingState ||
      MediaPlayer->mediaStatus() == QMediaPlayer::LoadingMedia)
    loop.exec();
}

void TMediaSoundPlayer::Stop() {
  if (fEffect) fEffect->stop();
  if (MediaPlayer) MediaPlayer->stop();
}

TSpeechVoice::TSpeechVoice() {
  const QStringList engines = QTextToSpeech::availableEngines();
  SpVoice = engines.contains(QStringLiteral("flite"))
                ? std::make_unique<QTextToSpeech>(QStringLiteral("flite"))
                : std::make_unique<QTextToSpeech>();
  QObject::connect(SpVoice.get(), &QTextToSpeech::stateChanged, SpVoice.get(),
                   [this](QTextToSpeech::State state) {
                     if (state == QTextToSpeech::Speaking) {
                       fStarted = true;
                     } else if (state == QTextToSpeech::Error) {
                       finish(true);
                     } else if (state == QTextToSpeech::Ready && fStarted) {
                       finish(false);
                     }
                   });
  QObject::connect(SpVoice.get(), &QTextToSpeech::errorOccurred, SpVoice.get(),
                   [this](QTextToSpeech::ErrorReason, const QString& text) {
                     qWarning().noquote() << "The narrator cannot speak:" << text;
                     finish(true);
                   });
}

TSpeechVoice::~TSpeechVoice() = default;

void TSpeechVoice::Speak(const QString& text) {
  fFailed = false;
  if (SpVoice->state() == QTextToSpeech::Error) {
    qWarning().noquote() << "The narrator cannot speak:" << SpVoice->errorString();
    fFailed = true;
    return;
  }
  // The engine speaks into the default audio output: without one nobody hears it, though
  // the engine may report a speech gone by.
  if (QMediaDevices::audioOutputs().isEmpty()) {
    qWarning("The narrator cannot speak: there is no audio output");
    fFailed = true;
    return;
  }
  fSpeaking = true;
  fStarted = false;
  SpVoice->say(text);
  QTimer::singleShot(kStartTimeoutMs, SpVoice.get(), [this] {
    if (fSpeaking && !fStarted) {
      qWarning() << "The narrator's voice did not start";
      finish(true);
    }
  });
}

void TSpeechVoice::finish(bool failed) {
  const bool wasSpeaking = fSpeaking;
  fSpeaking = false;
  fStarted = false;
  if (wasSpeaking) fFailed = failed;
  if (wasSpeaking && OnFinished) OnFinished();
}

TSoundPlayer* makeSoundPlayer() { return new TMediaSoundPlayer(); }
TNarratorVoice* makeVoice() { return new TSpeechVoice(); }

}  // namespace

extern "C" __attribute__((visibility("default"))) const TSystemAudio* quenby_system_audio() {
  static const TSystemAudio audio{kSystemAudioVersion, makeSoundPlayer, makeVoice};
  return &audio;
}
