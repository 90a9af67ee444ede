/*
 * Routes messages and questions to one replaceable prompt, which starts as a logger that answers
 * by itself. Yes/No questions go through confirm, which looks the text up among the loss questions
 * before the prompt sees it.
 */
#include "foundation/common/prompt.h"

#include <QtGlobal>

#include "foundation/translation/resstrings.h"

namespace {

class LoggingPrompt : public Prompt {
 public:
  Button message(Kind kind, const QString& title, const QString& text, int,
                 Button defaultButton) override {
    if (kind == Kind::Error || kind == Kind::Warning)
      qWarning("%s %s", qPrintable(title), qPrintable(text));
    else
      qInfo("%s %s", qPrintable(title), qPrintable(text));
    // With nobody to ask, the default is the answer; a loss question put through confirm therefore
    // comes back as false here.
    return defaultButton;
  }
  void beep() override {}
};

LoggingPrompt loggingPrompt;
// Never null: setPrompt turns nullptr into the logging prompt, so prompt() can dereference it
// unchecked.
Prompt* current = &loggingPrompt;

}  // namespace

Prompt& prompt() { return *current; }

void setPrompt(Prompt* replacement) { current = replacement ? replacement : &loggingPrompt; }

bool Prompt::confirm(const QString& text, Button defaultButton) {
  // Must come before message(), since a prompt may answer with the default alone.
  if (IsLossQuestion(text)) defaultButton = No;
  return message(Kind::Confirmation, {}, text, Yes | No, defaultButton) == Yes;
}

const std::vector<const char*>& LossQuestions() {
  static const std::vector<const char*> questions = {
      "Are you sure you want to delete project ",
      "Are you sure to delete version %1?",
      "Are you sure to delete the region?",
      "Are you sure to delete the site?",
      "Are you sure to delete the panel?",
      "Overwrite existing template ",
      "Overwrite existing export file ",
      "Do you want to overwrite the existing project?",
      "Are you sure to delete user ",
      "Are you sure to remove project ",
      "Are you sure to remove selected projects?",
      "Are you sure to remove user \"%1\"?",
      "Are you sure to remove selected users?",
      "Are you sure to erase existing file?",
      "Overwrite CU data with panel data?",
      "Go on without saving? The changes are lost.",
  };
  return questions;
}

bool IsLossQuestion(const QString& text) {
  for (const char* question : LossQuestions()) {
    const QString english = QString::fromLatin1(question);
    // Both forms are tried because the caller's text may or may not have been translated.
    for (const QString& form : {english, TranslateString(english)}) {
      // The part before the first name put in is enough to know the question by.
      const QString known = form.left(form.indexOf(u'%')).trimmed();
      // Every text contains an empty one, so a form that starts with its placeholder would
      // otherwise match everything.
      if (!known.isEmpty() && text.contains(known)) return true;
    }
  }
  return false;
}
