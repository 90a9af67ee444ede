#include "ui/shell/training/soundplayer.h"

#include <QAudioOutput>
#include <QEventLoop>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QSoundEffect>
#include <QTimer>
#include <QUrl>

#include <QDebug>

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
