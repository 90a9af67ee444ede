#pragma once

#include <QString>
#include <functional>

#include "documents/training/trainingdoc.h"

// The engine of the training mode: it holds the current macro document, gives the macro
// editor access to it command by command, and plays a macro back by handing each command
// to the event that the main window implements. It knows nothing of windows: controls are
// named by text and everything visible happens in the handlers. An unassigned event is not
// called.
//
// Command words, matched exactly, with their parameters taken by position:
//   "Blink"          ControlName the LED; 0 "True" blinking, "Off" dark, any other text
//                    (as "False") lit steadily
//   "Delay"          0 milliseconds
//   "DisplayLine1"   0 the text of display line 1      ("DisplayLine2": of line 2)
//   "PlaySoundFile"  0 the sound file; 1 "True" to wait for its end
//   "PressButton"    ControlName the button
//   "Narrate"        0 the message; 1 "True" to speak synchronously
// A Boolean parameter is true when its text, upper-cased, is "TRUE". Any other word is
// skipped.
// What a "Blink" command shows on its LED: the three choices of the recorder. An alarm
// blinks until it is acknowledged, then stays lit; a reset puts the light out.
enum class TLedShow { Blinking, Steady, Off };
// The LED shown by the command's first parameter, and the parameter that shows it.
TLedShow BlinkParamShow(const QString& param);
QString BlinkParamText(TLedShow show);

class TTraining {
 public:
  using TNotifyEvent = std::function<void(TTraining& sender)>;

  TNotifyEvent OnCloseMacro;
  // Fired before the first command of a playback, and OnExitMacro after the last one, after a
  // stop, and also when a command fails (the failure then still reaches the caller), so
  // whatever the first put on screen is always taken away.
  TNotifyEvent OnInitMacro;
  std::function<void(int commandNum)> OnNextCommand;
  TNotifyEvent OnExitMacro;
  std::function<void(const QString& controlName, TLedShow show)> OnBlinkCommand;
  std::function<void(int delay)> OnDelayCommand;
  std::function<void(int displayLineNum, const QString& text)> OnDisplayLineCommand;
  std::function<void(const QString& controlName)> OnPressButtonCommand;
  std::function<void(const QString& soundFileName, bool wait)> OnPlaySoundFileCommand;
  std::function<void(const QString& message, bool sync)> OnNarrateCommand;
  TNotifyEvent OnStopMacro;

  // Runs between two commands of a playback so that a stop button can be pressed; by
  // default it lets the application process its pending events.
  std::function<void()> ProcessPendingMessages;

  TTraining();

  // Writes an empty macro to the file when there is none, then opens it; an existing file
  // is opened unchanged.
  void CreateMacro(const QString& macroName);
  // Makes the file the current macro; on failure the previous one stays current.
  void OpenMacro(const QString& macroName);
  // Saves the current macro to its own file.
  void SaveMacro();
  void CloseMacro();
  // Asks a running playback to stop after the command in progress.
  void StopMacro();
  // Plays the macro saved in the file from command `initCommandNum` on.
  void ExecuteMacro(const QString& macroName, int initCommandNum);

  // The editing and query operations need a current macro and fail without one; indexes
  // count from 0 and an index outside the list fails.
  int CommandCount() const;
  QString Command(int commandNum) const;
  QString ControlName(int commandNum) const;
  int ParamCount(int commandNum) const;
  QString ParamName(int commandNum, int paramNum) const;
  QString ParamValue(int commandNum, int paramNum) const;
  // Inserts a command at `commandNum` (the count appends); does not save.
  void AddCommand(int commandNum, const QString& command, const QString& controlName);
  // Appends a parameter to the command; does not save.
  void AddParam(int commandNum, const QString& paramName, const QString& paramValue);
  // Overwrites a parameter's value and saves the macro.
  void SetParamValue(int commandNum, int paramNum, const QString& paramValue);
  void DeleteCommand(int commandNum);
  // Moves a command so that it stands before the command that was at `toIdx` (the count:
  // at the end); does not save.
  void MoveCommand(int fromIdx, int toIdx);
  QString MacroFileName() const;

 private:
  const trainingdoc::TXMLTrainingType& macro() const;
  void playCommand(int commandNum);

  trainingdoc::TXMLTrainingType fXMLTraining;
  bool fStopMacro = false;
};
