#pragma once

// Stand-ins for the sound output and the narrator's voice of the training mode, and a macro
// written command by command.

#include <QStringList>
#include <QTimer>
#include <functional>
#include <utility>
#include <vector>

#include "model/properties/training.h"
#include "ui/shell/training/narratorform.h"
#include "ui/shell/training/soundplayer.h"

// Records the sounds asked for; `onPlay` runs while a sound "plays".
class RecordingSoundPlayer : public TSoundPlayer {
 public:
  void Play(const QString& fileName, bool wait) override {
    played.push_back({fileName, wait});
    if (onPlay) onPlay();
  }
  void Stop() override { ++stops; }

  std::vector<std::pair<QString, bool>> played;
  std::function<void()> onPlay;
  int stops = 0;
};

// A voice that speaks for `ms` milliseconds of the event loop, running `onEnd` as it ends.
class TimedVoice : public TNarratorVoice {
 public:
  explicit TimedVoice(int ms, std::function<void()> onEnd = {}) : ms_(ms), onEnd_(std::move(onEnd)) {}
  void Speak(const QString& text) override {
    spoken << text;
    speaking_ = true;
    QTimer::singleShot(ms_, [this] {
      speaking_ = false;
      if (onEnd_) onEnd_();
      if (OnFinished) OnFinished();
    });
  }
  bool Speaking() const override { return speaking_; }

  QStringList spoken;

 private:
  int ms_;
  std::function<void()> onEnd_;
  bool speaking_ = false;
};

struct MacroCommand {
  QString word;
  QString control;
  QStringList params;
};

// Writes the macro file with the commands (their parameters named "P0", "P1", ...).
inline void writeMacro(const QString& file, const std::vector<MacroCommand>& commands) {
  TTraining training;
  training.CreateMacro(file);
  for (int i = 0; i < int(commands.size()); ++i) {
    training.AddCommand(i, commands[size_t(i)].word, commands[size_t(i)].control);
    for (int p = 0; p < commands[size_t(i)].params.size(); ++p)
      training.AddParam(i, QStringLiteral("P%1").arg(p), commands[size_t(i)].params[p]);
  }
  training.SaveMacro();
}
