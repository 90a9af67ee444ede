#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

class QEventLoop;
class QPlainTextEdit;
class TFormRecordMacro;
class TTraining;

// The voice that speaks the narrations.
class TNarratorVoice {
 public:
  virtual ~TNarratorVoice() = default;
  // Starts speaking the text and returns at once.
  virtual void Speak(const QString& text) = 0;
  // True from Speak until the voice has ended (or failed).
  virtual bool Speaking() const = 0;
  // Whether the last speech could not be heard: no speech engine, no audio device, or a voice
  // that failed. False while it speaks.
  virtual bool Failed() const { return false; }
  // Called when a speech ends.
  std::function<void()> OnFinished;
};

// The narrator of the training mode: a speech bubble that stays on top, shows the text of a
// narration and speaks it. The user drags it by its outline. While a macro is recorded the
// bubble's text is editable and every key released in it stores the text into the selected
// narration of the recorder.
class TFormNarrator : public QWidget {
 public:
  // Makes the voice of every narrator made afterwards; by default the system's voice.
  using VoiceFactory = std::function<std::unique_ptr<TNarratorVoice>()>;
  static void SetVoiceFactory(VoiceFactory factory);

  explicit TFormNarrator(QWidget* parent = nullptr);
  ~TFormNarrator() override;

  // Shows the message and speaks it; with `sync` the call returns when the voice has ended
  // (window events are handled meanwhile), else at once. A synchronous narration that cannot
  // be spoken stays for its reading time instead, or until the user clicks the bubble; the
  // first one says that speech is not available.
  void Narrate(const QString& message, bool sync);
  // How long a narration that cannot be spoken stays: about 60 ms a character at the
  // training's usual speed, never less than 3 s. A faster training reads faster.
  static int ReadingTimeMs(const QString& message, int trainingSpeed);
  // The training's speed (1 slow .. 10 fast); the usual one when unset.
  std::function<int()> TrainingSpeed;
  // The note that speech is not available, shown in the bubble with the first silent narration.
  QWidget* NoVoiceNote() const { return fNoVoice; }
  QPlainTextEdit* Memo() const { return fMemo; }
  // The voice, made on the first narration.
  TNarratorVoice& Voice();

  TTraining* Training = nullptr;
  // The macro recorder while a macro is recorded.
  QPointer<TFormRecordMacro> Recorder;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  void MemoKeyUp();
  // Waits the reading time of a narration not heard, or until the bubble is clicked.
  void waitToBeRead(const QString& message);

  QPlainTextEdit* fMemo = nullptr;
  QWidget* fNoVoice = nullptr;
  bool fNoVoiceSaid = false;
  // The wait for a reader; a click on the bubble ends it.
  QEventLoop* fReading = nullptr;
  std::unique_ptr<TNarratorVoice> SpVoice;
  QPoint fDragOffset;
};
