#pragma once

#include <QStringList>

#include "foundation/common/prompt.h"

// Installs itself as the prompt for its lifetime: records every text shown and counts beeps;
// questions get `answer`, messages their default button.
class PromptRecorder : public Prompt {
 public:
  PromptRecorder() { setPrompt(this); }
  ~PromptRecorder() override { setPrompt(nullptr); }
  PromptRecorder(const PromptRecorder&) = delete;
  PromptRecorder& operator=(const PromptRecorder&) = delete;

  Button message(Kind, const QString&, const QString& text, int buttons,
                 Button defaultButton) override {
    shown << text;
    return (buttons & Yes) ? answer : defaultButton;
  }
  void beep() override { ++beeps; }

  QStringList shown;
  int beeps = 0;
  Button answer = Yes;
};
