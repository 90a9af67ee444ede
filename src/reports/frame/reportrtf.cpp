#include "reports/frame/reportrtf.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kTwipsPerUnit = 15;   // 1440 twips an inch, 96 page units an inch
constexpr int kEmuPerUnit = 9525;   // line widths of shapes
constexpr double kPageMargin = 24;  // page units; every band lies inside it

int twips(double units) { return int(std::lround(units * kTwipsPerUnit)); }

// A text of the document: control words and groups escaped, line breaks as line breaks,
// anything beyond ASCII as a Unicode escape with "?" for readers without Unicode.
QByteArray escaped(const QString& text) {
  QByteArray out;
  out.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t ch = text[i].unicode();
    if (ch == u'\r') {
      if (i + 1 < text.size() && text[i + 1] == u'\n') ++i;
      out += "\\line ";
    } else if (ch == u'\n') {
      out += "\\line ";
    } else if (ch == u'\t') {
      out += "\\tab ";
    } else if (ch == u'\\' || ch == u'{' || ch == u'}') {
      out += '\\';
      out += char(ch);
    } else if (ch < 0x20) {
      continue;
    } else if (ch < 0x80) {
      out += char(ch);
    } else {
      out += "\\u" + QByteArray::number(qint16(ch)) + '?';
    }
  }
  return out;
}

// The tables of fonts and colours, numbered as they are first used.
class Tables {
 public:
  int font(const QFont& font) {
    const QString family = font.family().isEmpty() ? QStringLiteral("Arial") : font.family();
    qsizetype index = fonts_.indexOf(family);
    if (index < 0) {
      index = fonts_.size();
      fonts_ << family;
    }
    return int(index);
  }
  // Colour 0 is the reader's automatic colour: numbers start at 1.
  int color(const QColor& color) {
    const QRgb rgb = color.rgb() & 0xFFFFFF;
    auto found = std::find(colors_.begin(), colors_.end(), rgb);
    if (found == colors_.end()) found = colors_.insert(colors_.end(), rgb);
    return int(found - colors_.begin()) + 1;
  }
  QByteArray header() const {
    QByteArray out = "{\\fonttbl";
    for (qsizetype i = 0; i < fonts_.size(); ++i)
      out += "{\\f" + QByteArray::number(i) + "\\fswiss\\fcharset0 " + escaped(fonts_[i]) + ";}";
    out += "}\n{\\colortbl;";
    for (QRgb rgb : colors_)
      out += "\\red" + QByteArray::number(qRed(rgb)) + "\\green" + QByteArray::number(qGreen(rgb)) +
             "\\blue" + QByteArray::number(qBlue(rgb)) + ';';
    out += "}\n";
    return out;
  }

 private:
  QStringList fonts_;
  std::vector<QRgb> colors_;
};

// A fill or a frame as a drawing shape placed on the page, behind the text.
QByteArray shape(const ReportItem& item, int z) {
  const auto property = [](const char* name, qint64 value) {
    return QByteArray("{\\sp{\\sn ") + name + "}{\\sv " + QByteArray::number(value) + "}}";
  };
  // Shape colours are written blue, green, red from the most significant byte.
  const qint64 bgr = item.color.red() | (item.color.green() << 8) | (item.color.blue() << 16);
  const bool filled = item.kind == ReportItem::Kind::Fill;
  QByteArray out = "{\\shp{\\*\\shpinst\\shpleft" + QByteArray::number(twips(item.rect.left())) +
                   "\\shptop" + QByteArray::number(twips(item.rect.top())) + "\\shpright" +
                   QByteArray::number(twips(item.rect.right())) + "\\shpbottom" +
                   QByteArray::number(twips(item.rect.bottom())) +
                   "\\shpfhdr0\\shpbxpage\\shpbxignore\\shpbypage\\shpbyignore\\shpwr3\\shpwrk0"
                   "\\shpfblwtxt1\\shpz" +
                   QByteArray::number(z);
  out += property("shapeType", 1);
  out += property("posrelh", 1);  // placed from the page's edges
  out += property("posrelv", 1);
  out += property("fBehindDocument", 1);
  out += property("fFilled", filled ? 1 : 0);
  if (filled) out += property("fillColor", bgr);
  out += property("fLine", filled ? 0 : 1);
  if (!filled) {
    out += property("lineColor", bgr);
    out += property("lineWidth", qint64(item.lineWidth * kEmuPerUnit));
  }
  out += "}}";
  return out;
}

// The texts of a page that share a printed line: those whose middle lies within the first
// one's height, left to right.
struct Line {
  double top = 0, bottom = 0;
  std::vector<const ReportItem*> texts;
};

std::vector<Line> linesOf(const ReportPage& page) {
  std::vector<const ReportItem*> texts;
  for (const ReportItem& item : page.items)
    if (item.kind == ReportItem::Kind::Text && !item.text.trimmed().isEmpty())
      texts.push_back(&item);
  std::stable_sort(texts.begin(), texts.end(), [](const ReportItem* a, const ReportItem* b) {
    return a->rect.top() < b->rect.top();
  });
  std::vector<Line> lines;
  for (const ReportItem* text : texts) {
    const double middle = text->rect.center().y();
    if (lines.empty() || middle >= lines.back().bottom) {
      lines.push_back({text->rect.top(), text->rect.bottom(), {}});
    }
    lines.back().texts.push_back(text);
  }
  for (Line& line : lines)
    std::stable_sort(line.texts.begin(), line.texts.end(),
                     [](const ReportItem* a, const ReportItem* b) {
                       return a->rect.left() < b->rect.left();
                     });
  return lines;
}

int textLines(const QString& text) {
  QString flat = text;
  flat.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
  return int(flat.count(u'\n')) + 1;
}

// One line as a paragraph: a tab stop per text where the text is anchored, then each text
// after its tab, in its font and colours.
QByteArray paragraph(const Line& line, double spaceBefore, Tables& tables) {
  double height = 0;
  int rows = 1;
  for (const ReportItem* text : line.texts) {
    height = std::max(height, text->rect.height());
    rows = std::max(rows, textLines(text->text));
  }
  QByteArray out = "\\pard\\plain\\sb" + QByteArray::number(twips(spaceBefore)) + "\\sa0\\sl-" +
         QByteArray::number(std::max(1, twips(height / rows))) + "\\slmult0";
  int lastStop = -1;
  QByteArray runs;
  for (const ReportItem* text : line.texts) {
    const QRectF rect = text->rect.translated(-kPageMargin, 0);
    QByteArray kind;
    double at = rect.left();
    if (text->flags & Qt::AlignRight) {
      kind = "\\tqr";
      at = rect.right();
    } else if (text->flags & Qt::AlignHCenter) {
      kind = "\\tqc";
      at = rect.center().x();
    }
    // Stops stand in increasing order, one position each.
    const int stop = std::max(twips(at), lastStop + 1);
    lastStop = stop;
    out += kind + "\\tx" + QByteArray::number(stop);
    runs += "\\tab{\\f" + QByteArray::number(tables.font(text->font)) + "\\fs" +
            QByteArray::number(std::lround(text->font.pointSizeF() * 2)) +
            (text->font.bold() ? "\\b" : "") + "\\cf" +
            QByteArray::number(tables.color(text->color));
    if (text->background.isValid())
      runs += "\\chcbpat" + QByteArray::number(tables.color(text->background));
    runs += ' ' + escaped(text->text) + '}';
  }
  return out + ' ' + runs + "\\par\n";
}

}  // namespace

QByteArray PreparedReportRtf(const PreparedReport& report) {
  Tables tables;
  tables.font(QFont(QStringLiteral("Arial")));
  tables.color(Qt::black);
  QByteArray body;
  int z = 0;
  const QSizeF page = report.pageSize();
  for (size_t index = 0; index < report.pages.size(); ++index) {
    const ReportPage& each = report.pages[index];
    // An empty first line holds the page's shapes and brings the text to its first line.
    const std::vector<Line> lines = linesOf(each);
    const double firstTop = lines.empty() ? kPageMargin : lines.front().top;
    body += "\\pard\\plain";
    if (index > 0) body += "\\pagebb";
    body += "\\sb0\\sa0\\sl-" + QByteArray::number(std::max(1, twips(firstTop - kPageMargin))) +
            "\\slmult0{\\fs2 ";
    for (const ReportItem& item : each.items)
      if (item.kind != ReportItem::Kind::Text) body += shape(item, ++z);
    body += "}\\par\n";
    double y = firstTop;
    for (const Line& line : lines) {
      body += paragraph(line, std::max(0.0, line.top - y), tables);
      double height = 0;
      for (const ReportItem* text : line.texts) height = std::max(height, text->rect.height());
      y = std::max(y, line.top + height);
    }
  }
  QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n";
  out += tables.header();
  out += "{\\info{\\title " + escaped(report.title) + "}}\n";
  const bool landscape = report.orientation == QPageLayout::Landscape;
  out += QByteArray(landscape ? "\\landscape" : "") + "\\paperw" +
         QByteArray::number(twips(page.width())) + "\\paperh" +
         QByteArray::number(twips(page.height())) + "\\margl" +
         QByteArray::number(twips(kPageMargin)) + "\\margr" +
         QByteArray::number(twips(kPageMargin)) + "\\margt" +
         QByteArray::number(twips(kPageMargin)) + "\\margb0\n";
  out += "\\sectd" + QByteArray(landscape ? "\\lndscpsxn" : "") + "\\pgwsxn" +
         QByteArray::number(twips(page.width())) + "\\pghsxn" +
         QByteArray::number(twips(page.height())) + "\\marglsxn" +
         QByteArray::number(twips(kPageMargin)) + "\\margrsxn" +
         QByteArray::number(twips(kPageMargin)) + "\\margtsxn" +
         QByteArray::number(twips(kPageMargin)) + "\\margbsxn0\n";
  out += body;
  out += "}\n";
  return out;
}
