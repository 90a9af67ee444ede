#pragma once

#include "foundation/common/prompt.h"
#include "foundation/common/promptcaptions.h"

// The prompt of the running program: every message and question of every layer as a modal
// message box, every beep as the system's beep. Messages are logged too, so a user's fault
// report holds them.
class TMessageBoxPrompt : public Prompt, public CaptionedPrompt {
 public:
  Button message(Kind kind, const QString& title, const QString& text, int buttons,
                 Button defaultButton) override;
  Button messageWithCaptions(Kind kind, const QString& title, const QString& text, int buttons,
                             Button defaultButton, const Captions& captions) override;
  void beep() override;

 private:
  Button show(Kind kind, const QString& title, const QString& text, int buttons,
              Button defaultButton, const Captions& captions);
};
