#include "ui/shell/training/soundplayer.h"

#include <QAudioOutput>
#include <QEventLoop>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QUrl>

#include <QDebug>

TMediaSoundPlayer::TMediaSoundPlayer() = default;

TMediaSoundPlayer::~TMediaSoundPlayer() {
  if (MediaPlayer) MediaPlayer->stop();
}

void TMediaSoundPlayer::Play(const QString& fileName, bool wait) {
  if (fileName.isEmpty() || !QFileInfo(fileName).isFile()) return;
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
  if (MediaPlayer) MediaPlayer->stop();
}
