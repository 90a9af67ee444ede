#pragma once

// The print handlers the reports share: vocabulary words translated, stored day counts shown
// as local dates, long comments broken into lines, and alternate row colours.

#include <QColor>
#include <QString>

#include "reports/frame/reportband.h"

class TResStrings;

// Every "_" becomes a blank, then the text is translated; a text without a translation
// prints with its blanks only. `strings` is the program's translation when not given.
QString TranslateReportText(const QString& text, const TResStrings* strings = nullptr);
PrintHandler OnTranslate(const TResStrings* strings = nullptr);

// A stored day count ("43831.5") becomes the local short date; "N/A" prints unchanged.
PrintHandler OnDateFormat();

// A comment for a report line width of `lineWidth` characters: the character reference
// "&#13;&#10;" becomes a line break wherever it stands, and a text that holds line breaks
// already (the reference read back from a document) keeps them; any other text gets a line
// break after every run of `lineWidth` characters, so a text of exactly that length ends with
// one. Line breaks are CR LF.
QString BreakCommentLines(const QString& text, int lineWidth);
PrintHandler CommentBreaks(int lineWidth);

// The system's button-face colour, the fill of column headings and shaded rows.
QColor ButtonFaceColor();

// Alternate row colours for a detail band's row rectangle: the first row printed in a
// preparation is button-face, the second white, and so on. The report resets it at the start
// of every preparation, so a print from the preview shades as the preview did.
class RowShading {
 public:
  void reset() { counter_ = 0; }
  int counter() const { return counter_; }
  // The handler of the row's rectangle.
  PrintHandler handler();

 private:
  int counter_ = 0;
};
