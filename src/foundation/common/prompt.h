#pragma once

#include <QString>
#include <vector>

// What code without windows asks of the user: messages, questions and beeps. The shell
// installs an implementation with message boxes; until then (and in tests that install
// nothing) messages are logged and every question takes its default answer.
class Prompt {
 public:
  enum class Kind { Information, Warning, Error, Confirmation };
  enum Button {
    NoButton = 0,
    Ok = 0x1,
    Cancel = 0x2,
    Yes = 0x4,
    No = 0x8,
    Abort = 0x10,
    Retry = 0x20,
    Ignore = 0x40,
    YesToAll = 0x80,
    NoToAll = 0x100,
  };

  virtual ~Prompt() = default;

  // Shows `text` with a title (empty: the program's name) and the buttons given as an OR of
  // Button values; returns the button chosen.
  virtual Button message(Kind kind, const QString& title, const QString& text, int buttons,
                         Button defaultButton) = 0;
  virtual void beep() = 0;
  // The same box with a hint (a tooltip) on its first button; a prompt without hints shows
  // the plain box.
  virtual Button messageWithHint(Kind kind, const QString& title, const QString& text,
                                 int buttons, Button defaultButton, const QString& firstButtonHint) {
    (void)firstButtonHint;
    return message(kind, title, text, buttons, defaultButton);
  }

  void information(const QString& text) { message(Kind::Information, {}, text, Ok, Ok); }
  void warning(const QString& text) { message(Kind::Warning, {}, text, Ok, Ok); }
  void error(const QString& text) { message(Kind::Error, {}, text, Ok, Ok); }
  // A Yes/No question; true for Yes. A question whose Yes deletes or overwrites
  // (IsLossQuestion) has No as its default, whatever the caller gives.
  bool confirm(const QString& text, Button defaultButton = Yes);
};

// The questions whose Yes deletes or overwrites what the user keeps, by their English texts
// ("%1" where a name goes), in the order they were listed. No is their default, so that a
// Return meant for something else loses nothing.
const std::vector<const char*>& LossQuestions();
// Whether `text` asks one of them (in English or in the language in use).
bool IsLossQuestion(const QString& text);

// The prompt in use.
Prompt& prompt();
// Installs `replacement` (not owned; it must outlive its use) as the prompt in use; nullptr
// puts the logging prompt back.
void setPrompt(Prompt* replacement);
