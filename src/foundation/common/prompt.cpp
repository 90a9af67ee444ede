#include "foundation/common/prompt.h"

#include <QtGlobal>

namespace {

class LoggingPrompt : public Prompt {
 public:
  Button message(Kind kind, const QString& title, const QString& text, int,
                 Button defaultButton) override {
    if (kind == Kind::Error || kind == Kind::Warning)
      qWarning("%s %s", qPrintable(title), qPrintable(text));
    else
      qInfo("%s %s", qPrintable(title), qPrintable(text));
    return defaultButton;
  }
  void beep() override {}
};

LoggingPrompt loggingPrompt;
Prompt* current = &loggingPrompt;

}  // namespace

Prompt& prompt() { return *current; }

void setPrompt(Prompt* replacement) { current = replacement ? replacement : &loggingPrompt; }
