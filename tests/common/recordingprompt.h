#pragma once

#include <QStringList>
#include <functional>
#include <vector>

#include "foundation/common/prompt.h"

// Installs itself as the prompt for its lifetime: records every text shown, with its kind and
// caption, and counts beeps; questions get `answer` when they offer Yes or that button
// (OK and Cancel are answered so), messages their default button.
class PromptRecorder : public Prompt {
 public:
  PromptRecorder() { setPrompt(this); }
  ~PromptRecorder() override { setPrompt(nullptr); }
  PromptRecorder(const PromptRecorder&) = delete;
  PromptRecorder& operator=(const PromptRecorder&) = delete;

  Button message(Kind kind, const QString& title, const QString& text, int buttons,
                 Button defaultButton) override {
    kinds.push_back(kind);
    titles << title;
    shown << text;
    defaults.push_back(defaultButton);
    // A box the user leaves open while the program goes on.
    if (whileOpen) whileOpen(text);
    return (buttons & (Yes | answer)) ? answer : defaultButton;
  }
  void beep() override { ++beeps; }

  std::vector<Kind> kinds;
  QStringList titles;  // empty: the program's name
  QStringList shown;
  std::vector<Button> defaults;  // each box's default button
  int beeps = 0;
  // Runs while each box is shown, before it is answered.
  std::function<void(const QString& text)> whileOpen;
  Button answer = Yes;
};
