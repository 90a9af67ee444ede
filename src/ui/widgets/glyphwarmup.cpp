/*
 * Renders a label that is never shown into a scratch image, filling the glyph cache.
 */
#include "ui/widgets/glyphwarmup.h"

#include <QFont>
#include <QImage>
#include <QLabel>

void WarmGlyphs(const QFont& font) {
  QString text;
  // Leaves out 0x7F to 0xA0: delete, the C1 controls and the no-break space have no ink.
  for (char16_t code = 0x21; code <= 0xFF; ++code)
    if (code < 0x7F || code > 0xA0) text += QChar(code);
  QLabel label(text);
  label.setFont(font);
  label.adjustSize();
  QImage frame(label.size(), QImage::Format_ARGB32_Premultiplied);
  label.render(&frame);
}
