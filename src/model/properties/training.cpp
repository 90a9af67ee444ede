/*
 * Plays a training macro by turning each stored command into a call to an assigned handler, and
 * edits that same macro command by command. Both work on one current document, reached through
 * macro(), which throws until OpenMacro has bound one. Playback loads the named file as the
 * current macro, then alternates between running a command and letting pending events in. A stop
 * request is a shared flag that the loop reads between commands.
 */
#include "model/properties/training.h"

#include <QCoreApplication>
#include <climits>

#include "documents/builtin/smalltemplates.h"
#include "foundation/files/filewriters.h"
#include "foundation/quenbyerror.h"
#include "model/properties/proptable.h"

namespace {

// Nothing is trimmed: "true" counts as true, " True" does not.
bool isTrue(const QString& text) { return text.toUpper() == QLatin1String("TRUE"); }

}  // namespace

TLedShow BlinkParamShow(const QString& param) {
  if (isTrue(param)) return TLedShow::Blinking;
  return param.toUpper() == QLatin1String("OFF") ? TLedShow::Off : TLedShow::Steady;
}

// The inverse of BlinkParamShow: each text returned here is read back there as the same choice,
// "False" by falling through to Steady.
QString BlinkParamText(TLedShow show) {
  switch (show) {
    case TLedShow::Blinking: return QStringLiteral("True");
    case TLedShow::Steady: return QStringLiteral("False");
    case TLedShow::Off: break;
  }
  return QStringLiteral("Off");
}

// Events processed here can run other handlers in the middle of a playback, which is how a call to
// StopMacro gets in on the same thread.
TTraining::TTraining() : ProcessPendingMessages([] { QCoreApplication::processEvents(); }) {}

const trainingdoc::TXMLTrainingType& TTraining::macro() const {
  if (fXMLTraining.isNull()) throw QuenbyError(QStringLiteral("No macro is open"));
  return fXMLTraining;
}

void TTraining::CreateMacro(const QString& macroName) {
  WriteFileIfMissing(macroName, NewTrainingDocument());
  OpenMacro(macroName);
}

void TTraining::OpenMacro(const QString& macroName) {
  fXMLTraining = trainingdoc::LoadTraining(macroName);
}

void TTraining::SaveMacro() {
  macro().Refresh();
  macro().OwnerDocument().saveToFile();
}

// Only tells the handler; the document stays bound and macro() keeps returning it.
void TTraining::CloseMacro() {
  if (OnCloseMacro) OnCloseMacro(*this);
}

// The flag is set before the handler runs, and the playback loop sees it only once the command in
// progress has returned.
void TTraining::StopMacro() {
  fStopMacro = true;
  if (OnStopMacro) OnStopMacro(*this);
}

// Parameters are read only when the handler is assigned, so a command without a handler is passed
// over even if its parameters are missing or malformed.
void TTraining::playCommand(int commandNum) {
  const auto command = macro().Get_Command(commandNum);
  const QString word = command.Get_Name();
  const auto param = [&](int paramNum) { return command.Get_Param(paramNum).Get_value(); };
  if (word == QLatin1String("Blink")) {
    if (!OnBlinkCommand) return;
    OnBlinkCommand(command.Get_ControlName(), BlinkParamShow(param(0)));
  } else if (word == QLatin1String("Delay")) {
    // The limits passed are those of int, so the cast loses nothing.
    if (OnDelayCommand)
      OnDelayCommand(static_cast<int>(proptext::toSigned(param(0), INT_MIN, INT_MAX, "integer")));
  } else if (word == QLatin1String("DisplayLine1") || word == QLatin1String("DisplayLine2")) {
    if (OnDisplayLineCommand) OnDisplayLineCommand(word.endsWith(u'1') ? 1 : 2, param(0));
  } else if (word == QLatin1String("PlaySoundFile")) {
    if (!OnPlaySoundFileCommand) return;
    const bool wait = isTrue(param(1));
    OnPlaySoundFileCommand(param(0), wait);
  } else if (word == QLatin1String("PressButton")) {
    if (OnPressButtonCommand) OnPressButtonCommand(command.Get_ControlName());
  } else if (word == QLatin1String("Narrate")) {
    if (!OnNarrateCommand) return;
    const bool sync = isTrue(param(1));
    OnNarrateCommand(param(0), sync);
  }
}

void TTraining::ExecuteMacro(const QString& macroName, int initCommandNum) {
  OpenMacro(macroName);
  // The null test comes first because CommandCount throws when no macro is bound.
  if (fXMLTraining.isNull() || CommandCount() == 0) return;
  if (OnInitMacro) OnInitMacro(*this);
  try {
    // Clears a stop left from an earlier playback, which would otherwise end this one before its
    // first command.
    fStopMacro = false;
    int commandNum = initCommandNum;
    while (!fStopMacro) {
      playCommand(commandNum);
      ++commandNum;
      // Tested before OnNextCommand, so no index past the end is announced. With 3 commands and a
      // start at 1, command 1 plays, 2 is announced and plays, then 3 ends the loop. The count is
      // read again on each pass.
      if (commandNum >= CommandCount()) break;
      if (OnNextCommand) OnNextCommand(commandNum);
      if (ProcessPendingMessages) ProcessPendingMessages();
    }
  } catch (...) {
    // What OnInitMacro put on screen is taken away; the command's error, not one of the exit
    // handler, is what the caller gets.
    try {
      if (OnExitMacro) OnExitMacro(*this);
    } catch (...) {
      // Dropped on purpose: the command's error, rethrown below, is the one to report.
    }
    throw;
  }
  // Outside the try, so an error raised by this handler reaches the caller without the handler
  // being run a second time.
  if (OnExitMacro) OnExitMacro(*this);
}

int TTraining::CommandCount() const { return macro().Count(); }

QString TTraining::Command(int commandNum) const {
  return macro().Get_Command(commandNum).Get_Name();
}

QString TTraining::ControlName(int commandNum) const {
  return macro().Get_Command(commandNum).Get_ControlName();
}

int TTraining::ParamCount(int commandNum) const { return macro().Get_Command(commandNum).Count(); }

QString TTraining::ParamName(int commandNum, int paramNum) const {
  return macro().Get_Command(commandNum).Get_Param(paramNum).Get_Name();
}

QString TTraining::ParamValue(int commandNum, int paramNum) const {
  return macro().Get_Command(commandNum).Get_Param(paramNum).Get_value();
}

void TTraining::AddCommand(int commandNum, const QString& command, const QString& controlName) {
  const auto added = macro().Insert(commandNum);
  added.Set_Name(command);
  added.Set_ControlName(controlName);
  macro().Refresh();
}

void TTraining::AddParam(int commandNum, const QString& paramName, const QString& paramValue) {
  const auto param = macro().Get_Command(commandNum).Add();
  param.Set_Name(paramName);
  param.Set_value(paramValue);
}

void TTraining::SetParamValue(int commandNum, int paramNum, const QString& paramValue) {
  macro().Get_Command(commandNum).Get_Param(paramNum).Set_value(paramValue);
  SaveMacro();
}

// Does not call SaveMacro; later commands move down by one index.
void TTraining::DeleteCommand(int commandNum) { macro().Delete(commandNum); }

void TTraining::MoveCommand(int fromIdx, int toIdx) {
  const auto moved = macro().Insert(toIdx);
  // The insert pushed the source down by one. Moving 3 to 1 puts the blank at 1 and the source at
  // 4, so 4 is copied and deleted. Moving 1 to 3 leaves the source at 1. With equal indexes the
  // blank itself is copied and deleted, and the list stays as it was.
  if (fromIdx > toIdx) ++fromIdx;
  const auto source = macro().Get_Command(fromIdx);
  moved.Set_Name(source.Get_Name());
  moved.Set_ControlName(source.Get_ControlName());
  for (int i = 0; i < source.Count(); ++i) {
    const auto param = source.Get_Param(i);
    const auto copy = moved.Add();
    copy.Set_Name(param.Get_Name());
    copy.Set_value(param.Get_value());
  }
  macro().Delete(fromIdx);
}

QString TTraining::MacroFileName() const { return macro().OwnerDocument().fileName(); }
