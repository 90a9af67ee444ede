// The training's sound player and voice come from the sound and speech module beside the
// program, loaded on the first sound or narration.
#include <gtest/gtest.h>

#include <QFile>

#include "ui/shell/training/narratorform.h"
#include "ui/shell/training/soundplayer.h"
#include "ui/shell/training/systemaudio.h"

namespace {

QByteArray loadedObjects() {
  QFile maps(QStringLiteral("/proc/self/maps"));
  return maps.open(QIODevice::ReadOnly) ? maps.readAll() : QByteArray("(unreadable)");
}

// The module is found beside the program and brings the audio and speech libraries with it;
// its player and voice are its own, not the silent ones of a program without it.
TEST(SystemAudio, TheModuleBesideTheProgramMakesThePlayerAndTheVoice) {
  const TSystemAudio* audio = SystemAudio();
  ASSERT_TRUE(audio);
  EXPECT_EQ(audio->version, kSystemAudioVersion);
  const QByteArray loaded = loadedObjects();
  EXPECT_TRUE(loaded.contains(kSystemAudioModule));
  EXPECT_TRUE(loaded.contains("libQt6Multimedia.so"));
  EXPECT_TRUE(loaded.contains("libQt6TextToSpeech.so"));
  EXPECT_EQ(SystemAudio(), audio);  // loaded once

  // A file that does not exist plays nothing and returns at once, whatever the audio device.
  std::unique_ptr<TSoundPlayer> player = MakeSystemSoundPlayer();
  player->Play(QStringLiteral("/nonexistent/click.wav"), true);
  player->Stop();
  std::unique_ptr<TNarratorVoice> voice = MakeSystemVoice();
  ASSERT_TRUE(voice);
  EXPECT_FALSE(voice->Speaking());
}

}  // namespace
