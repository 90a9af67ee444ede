/*
 * Makes PrintHandler closures that rewrite a control's PrintText before it is placed on the page.
 * The text handlers keep no count between calls; the shading handler counts its calls in the
 * RowShading it came from.
 */
#include "reports/frame/printhandlers.h"

#include <QPalette>
#include <QGuiApplication>

#include "foundation/common/textroutines.h"
#include "foundation/translation/resstrings.h"

namespace {
const QString kLineBreakReference = QStringLiteral("&#13;&#10;");
const QString kLineBreak = QStringLiteral("\r\n");
}  // namespace

QString TranslateReportText(const QString& text, const TResStrings* strings) {
  QString blanks = text;
  blanks.replace(u'_', u' ');
  return (strings ? *strings : ResStrings()).Translate(blanks);
}

PrintHandler OnTranslate(const TResStrings* strings) {
  return [strings](PrintText& print) { print.text = TranslateReportText(print.text, strings); };
}

PrintHandler OnDateFormat() {
  return [](PrintText& print) { print.text = FloatStrToDateStr(print.text, {}); };
}

QString BreakCommentLines(const QString& text, int lineWidth) {
  if (text.contains(kLineBreakReference)) {
    QString broken = text;
    return broken.replace(kLineBreakReference, kLineBreak);
  }
  // A width of 0 would divide by zero in reserve(), and a negative one would never bring the loop
  // to the end of the text.
  if (text.contains(kLineBreak) || lineWidth <= 0) return text;
  QString broken;
  broken.reserve(text.size() + 2 * (text.size() / lineWidth));
  // Ten characters at width 4 become runs of 4, 4 and 2, and only the two full runs get a break.
  for (qsizetype start = 0; start < text.size(); start += lineWidth) {
    const QString line = text.mid(start, lineWidth);
    broken += line;
    if (line.size() == lineWidth) broken += kLineBreak;
  }
  return broken;
}

PrintHandler CommentBreaks(int lineWidth) {
  return [lineWidth](PrintText& print) { print.text = BreakCommentLines(print.text, lineWidth); };
}

QColor ButtonFaceColor() { return QGuiApplication::palette().color(QPalette::Button); }

PrintHandler RowShading::handler() {
  // Captures a pointer to this RowShading, which must therefore outlive the handler.
  return [this](PrintText& print) {
    ++counter_;
    print.background = counter_ % 2 ? ButtonFaceColor() : QColor(Qt::white);
  };
}
