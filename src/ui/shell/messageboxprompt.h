#pragma once

#include "foundation/common/prompt.h"

// The prompt of the running program: every message and question of every layer as a modal
// message box, every beep as the system's beep. Messages are logged too, so a user's fault
// report holds them.
class TMessageBoxPrompt : public Prompt {
 public:
  Button message(Kind kind, const QString& title, const QString& text, int buttons,
                 Button defaultButton) override;
  void beep() override;
};
