#pragma once

#include <QList>
#include <QString>
#include <utility>

#include "foundation/common/prompt.h"

// Questions whose buttons carry captions of their own ("Continue" on the OK button). The
// program's prompt shows them; any other prompt shows the standard captions and answers as
// it always does.
class CaptionedPrompt {
 public:
  using Captions = QList<std::pair<Prompt::Button, QString>>;

  virtual ~CaptionedPrompt() = default;
  virtual Prompt::Button messageWithCaptions(Prompt::Kind kind, const QString& title,
                                             const QString& text, int buttons,
                                             Prompt::Button defaultButton,
                                             const Captions& captions) = 0;
};

// Asks through the prompt in use, with the captions where it can show them.
Prompt::Button AskWithCaptions(Prompt::Kind kind, const QString& text, int buttons,
                               Prompt::Button defaultButton, const CaptionedPrompt::Captions& captions);
