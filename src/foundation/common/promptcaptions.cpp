/*
 * Picks the captioned box by a sideways dynamic_cast, which succeeds only when the installed
 * prompt's class derives from both Prompt and CaptionedPrompt.
 */
#include "foundation/common/promptcaptions.h"

Prompt::Button AskWithCaptions(Prompt::Kind kind, const QString& text, int buttons,
                               Prompt::Button defaultButton,
                               const CaptionedPrompt::Captions& captions) {
  Prompt& current = prompt();
  if (auto* captioned = dynamic_cast<CaptionedPrompt*>(&current))
    return captioned->messageWithCaptions(kind, {}, text, buttons, defaultButton, captions);
  return current.message(kind, {}, text, buttons, defaultButton);
}
