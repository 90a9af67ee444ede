#pragma once

class QFont;

// Draws every printable Latin-1 character once in `font`, the way a widget paints its text,
// and throws the picture away: the glyphs are rendered and cached for the first window that
// later paints text in that font. Nothing shown changes.
void WarmGlyphs(const QFont& font);
