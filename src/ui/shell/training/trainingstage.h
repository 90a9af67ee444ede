#pragma once

#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QTabWidget;
class QTimer;
class QWidget;
class TALed;
class TFormNarrator;
class TFormPointer;
class TSoundPlayer;
class TTraining;
enum class TLedShow;

// Performs the commands of a training macro on the front page shown: the pointer glides to
// a button and shows it pressed, LEDs blink, the display lines show texts, sounds play and
// the narrator speaks. Controls are found by name on the page; a name that is not there, or
// a sound file that is not there, does nothing and the macro goes on.
class TTrainingStage {
 public:
  // `host` is the main window (the pointer and the narrator stay above it); `inc` the
  // pointer's step in pixels per tick, read at every move; `appFolder` the folder of the
  // built-in click and ding sounds ("Sound/Clicker.wav", "Sound/Ding.wav").
  TTrainingStage(QWidget* host, const int& inc, TSoundPlayer& sounds, const QString& appFolder);
  ~TTrainingStage();

  // The page control shown; nullptr when none.
  std::function<QTabWidget*()> ShownPage;
  // Display line 1 or 2 of the page shown; nullptr when it has none.
  std::function<QLabel*(int lineNum)> DisplayLine;
  // The narrator window, made when there is none.
  std::function<TFormNarrator*()> Narrator;

  // Installs the playback events of the engine: the pointer window from the first command to
  // the end of the run, the command handlers and the stop.
  void InstallHandlers(TTraining& training);

  // The control of that name (ignoring case) inside a panel of a tab of the page shown: the
  // tabs in order, the panels directly on each tab in order, each searched through its
  // children and their panels; nullptr when none.
  QWidget* FindControlByName(const QString& name) const;
  static QWidget* FindControlInPanel(QWidget* panel, const QString& name);

  void DoPressButton(const QString& controlName);
  // Moves the pointer towards the screen point; returns when it has arrived (within a step).
  void MovePointerTo(int x, int y);
  // The LED lit in its own colour, blinking or steady, or put out. The training page has no
  // panel status to light its LEDs, so the lesson's command lights them.
  void DoBlink(const QString& controlName, TLedShow show);
  void DoDelay(int milliseconds);
  void DoDisplayLine(int lineNum, const QString& text);
  void DoPlaySoundFile(const QString& fileName, bool wait);
  void DoNarrate(const QString& text, bool sync);
  // The blink tick of an alarm LED: a blinking one dings.
  void LEDAlarmTimer(TALed* led);

  // Puts the page shown at rest for the lessons: every LED of it out. The page is kept so
  // that ClearTheStage finds it after it is hidden.
  void SetTheStage();
  // Puts out every LED of the page the lessons played on, so that nothing a lesson lit goes
  // on blinking (and dinging) after training, and gives each LED back the blinking and the
  // colour it had before.
  void ClearTheStage();

  // The pointer window during a run; nullptr outside one.
  TFormPointer* Pointer() const { return fPointer.get(); }

 private:
  void OnTrainingInitMacro();
  void OnTrainingExitMacro();
  void TimerMoveTimer();

  QWidget* fHost;
  const int& fInc;
  TSoundPlayer& fSounds;
  QString fAppFolder;
  std::unique_ptr<TFormPointer> fPointer;
  std::unique_ptr<QTimer> TimerMove;
  struct Move;
  std::unique_ptr<Move> fMove;
  QPointer<QTabWidget> fStage;
  struct LedLook;
  std::vector<LedLook> fLooks;
};
