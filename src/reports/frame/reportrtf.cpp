#include "reports/frame/reportrtf.h"

#include <algorithm>
#include <cmath>

#include "reports/frame/reportengine.h"

namespace {

constexpr int kTwipsPerUnit = 15;   // 1440 twips an inch, 96 page units an inch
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

// What lies behind the texts: fills and text backgrounds (drawn in page order, a later one
// over an earlier one) and frames, read as the shading and the borders of table cells.
struct Ground {
  QRectF rect;
  QColor color;
  bool frame = false;
  double lineWidth = 1;
};

std::vector<Ground> groundOf(const ReportPage& page) {
  std::vector<Ground> grounds;
  for (const ReportItem& item : page.items) {
    if (item.kind == ReportItem::Kind::Text) {
      if (item.background.isValid()) grounds.push_back({item.rect, item.background});
    } else {
      grounds.push_back({item.rect, item.color, item.kind == ReportItem::Kind::Frame,
                         item.lineWidth});
    }
  }
  return grounds;
}

constexpr double kNear = 0.5;  // page units: edges closer than this are one

// The widest line of a text in its font, in page units.
double textWidth(const ReportItem& text) {
  double widest = 0;
  QString flat = text.text;
  flat.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
  for (const QString& line : flat.split(u'\n')) widest = std::max(widest, ReportTextWidth(text.font, line));
  return widest;
}

// A text's cell on its line: its own place, widened where its text is wider than that place
// (the page draws it whole) as far as the next text allows.
struct TextCell {
  double left, right;
  const ReportItem* text;
};

std::vector<TextCell> textCells(const PageLine& line, double contentRight) {
  std::vector<TextCell> cells;
  for (const ReportItem* text : line.texts) {
    const QRectF rect = text->rect;
    const double needed =
        (text->flags & Qt::TextWordWrap) ? rect.width() : textWidth(*text) * 1.08 + 2;
    double left = rect.left(), right = rect.right();
    if (needed > rect.width()) {
      if (text->flags & Qt::AlignRight) {
        left = rect.right() - needed;
      } else if (text->flags & Qt::AlignHCenter) {
        left = rect.center().x() - needed / 2;
        right = rect.center().x() + needed / 2;
      } else {
        right = rect.left() + needed;
      }
    }
    cells.push_back({left, right, text});
  }
  // Cells neither overlap nor leave the content.
  for (size_t i = 0; i < cells.size(); ++i) {
    if (i > 0) cells[i].left = std::max(cells[i].left, cells[i - 1].right);
    if (i + 1 < cells.size())
      cells[i].right = std::min(cells[i].right, std::max(cells[i + 1].text->rect.left(), cells[i].left + 1));
    cells[i].left = std::max(cells[i].left, kPageMargin);
    cells[i].right = std::min(std::max(cells[i].right, cells[i].left + 1), contentRight);
    if (cells[i].right <= cells[i].left) cells[i].right = cells[i].left + 1;
  }
  return cells;
}

// One text in a cell: alignment, font, size, weight, colour.
QByteArray cellText(const ReportItem& text, Tables& tables) {
  QByteArray out = "\\pard\\plain\\intbl";
  if (text.flags & Qt::AlignRight)
    out += "\\qr";
  else if (text.flags & Qt::AlignHCenter)
    out += "\\qc";
  else
    out += "\\ql";
  out += "{\\f" + QByteArray::number(tables.font(text.font)) + "\\fs" +
         QByteArray::number(std::lround(text.font.pointSizeF() * 2)) +
         (text.font.bold() ? "\\b" : "") + "\\cf" + QByteArray::number(tables.color(text.color)) +
         ' ' + escaped(text.text) + "}\\cell\n";
  return out;
}

// One strip of the page, from `top` to `bottom`, as a table row of exact height: the texts
// of its line (if any) in cells at their places, and cells between them and around the
// grounds that cover the strip, each shaded and bordered as the page is there. A text that
// reaches below its strip (wrapped onto more lines than the texts beside it) starts a cell
// merged down through the strips it reaches into: `spanning` are those cells of the strips
// above that reach into this one.
QByteArray stripRow(double top, double bottom, std::vector<TextCell> texts,
                    const std::vector<TextCell>& spanning, const std::vector<Ground>& grounds,
                    double contentRight, Tables& tables) {
  // The fills over the strip's middle and the frames that reach into it: a strip of a line
  // may hold an edge of a ground that starts or ends within the line.
  const double middle = (top + bottom) / 2;
  std::vector<const Ground*> covering;
  for (const Ground& ground : grounds) {
    const bool over = ground.frame ? ground.rect.top() < bottom - kNear &&
                                         ground.rect.bottom() > top + kNear
                                   : ground.rect.top() <= middle && ground.rect.bottom() >= middle;
    if (over && ground.rect.right() > kPageMargin && ground.rect.left() < contentRight)
      covering.push_back(&ground);
  }
  // The line's texts keep out of the cells merged down from above.
  for (TextCell& cell : texts)
    for (const TextCell& above : spanning) {
      if (cell.right <= above.left + kNear || cell.left >= above.right - kNear) continue;
      if (cell.left < above.left)
        cell.right = above.left;
      else
        cell.left = std::min(above.right, cell.right - 1);
    }
  std::vector<TextCell> cells = texts;
  cells.insert(cells.end(), spanning.begin(), spanning.end());

  // Cell edges: the texts' cells, and the grounds' edges that fall between texts.
  std::vector<double> edges;
  for (const TextCell& cell : cells) edges.insert(edges.end(), {cell.left, cell.right});
  for (const Ground* ground : covering)
    for (double x : {ground->rect.left(), ground->rect.right()}) {
      x = std::clamp(x, kPageMargin, contentRight);
      const bool inText = std::any_of(cells.begin(), cells.end(), [x](const TextCell& cell) {
        return x > cell.left + kNear && x < cell.right - kNear;
      });
      if (!inText) edges.push_back(x);
    }
  // Every row spans the content from margin to margin: the rows of a page make one table.
  edges.insert(edges.end(), {kPageMargin, contentRight});
  std::sort(edges.begin(), edges.end());
  std::vector<double> kept;
  for (double x : edges)
    if (kept.empty() || x - kept.back() >= kNear) kept.push_back(x);

  QByteArray row = "\\trowd\\trgaph0\\trleft0\\trrh-" + QByteArray::number(std::max(1, twips(bottom - top))) +
                   "\\trpaddl0\\trpaddr0\\trpaddt0\\trpaddb0\\trpaddfl3\\trpaddfr3\\trpaddft3"
                   "\\trpaddfb3\n";
  QByteArray contents;
  for (size_t i = 0; i + 1 < kept.size(); ++i) {
    const double left = kept[i], right = kept[i + 1], centre = (left + right) / 2;
    const TextCell* text = nullptr;
    for (const TextCell& cell : texts)
      if (std::abs(cell.left - left) < kNear) text = &cell;
    bool merged = false;  // the lower part of a cell above
    for (const TextCell& cell : spanning)
      if (std::abs(cell.left - left) < kNear) {
        text = &cell;
        merged = true;
      }
    QByteArray cell;
    if (merged)
      cell += "\\clvmrg";
    else if (text && text->text->rect.bottom() > bottom + kNear)
      cell += "\\clvmgf";
    if (text) {
      const int flags = text->text->flags;
      cell += (flags & Qt::AlignVCenter) ? "\\clvertalc" : (flags & Qt::AlignBottom) ? "\\clvertalb" : "\\clvertalt";
      // A wrapped text keeps a blank's width clear of the next cell: the word processor
      // measures text a hair narrower than the page does, fills the line to the cell's edge
      // where the page wrapped, and its last word would run into the next cell's first.
      if (flags & Qt::TextWordWrap)
        cell += "\\clpadr" +
                QByteArray::number(std::max(1, twips(ReportTextWidth(text->text->font, QStringLiteral(" "))))) +
                "\\clpadfr3";
    }
    // The shading: the last fill drawn over the cell's middle.
    for (auto it = covering.rbegin(); it != covering.rend(); ++it) {
      const Ground& ground = **it;
      if (!ground.frame && ground.rect.left() <= centre && ground.rect.right() >= centre) {
        cell += "\\clcbpat" + QByteArray::number(tables.color(ground.color)) + "\\clshdng0";
        break;
      }
    }
    // The borders: the frames whose edges run along the cell.
    for (const Ground* ground : covering) {
      if (!ground->frame || ground->rect.left() > centre || ground->rect.right() < centre) continue;
      const QByteArray border = "\\brdrs\\brdrw" +
                                QByteArray::number(std::clamp(twips(ground->lineWidth), 1, 75)) +
                                "\\brdrcf" + QByteArray::number(tables.color(ground->color));
      if (ground->rect.top() >= top - kNear) cell += "\\clbrdrt" + border;
      if (ground->rect.bottom() <= bottom + kNear) cell += "\\clbrdrb" + border;
      if (std::abs(ground->rect.left() - left) < 2) cell += "\\clbrdrl" + border;
      if (std::abs(ground->rect.right() - right) < 2) cell += "\\clbrdrr" + border;
    }
    row += cell + "\\cellx" + QByteArray::number(twips(right - kPageMargin)) + '\n';
    contents += text && !merged ? cellText(*text->text, tables)
                                : QByteArray("\\pard\\plain\\intbl\\fs2\\cell\n");
  }
  return row + contents + "\\row\n";
}

// A page: a spacer paragraph down to its first strip (breaking the page before it on every
// page but the first), then a table of strips down the page: a strip per line of texts and
// per stretch between them where the grounds change.
QByteArray pageRtf(const ReportPage& page, bool first, double contentRight, Tables& tables) {
  const std::vector<PageLine> lines = PageLines(page);
  const std::vector<Ground> grounds = groundOf(page);
  // Where each line's strip ends: at its lowest text, or where the next line starts.
  std::vector<double> lineBottoms;
  for (size_t i = 0; i < lines.size(); ++i) {
    double bottom = lines[i].bottom;
    for (const ReportItem* text : lines[i].texts) bottom = std::max(bottom, text->rect.bottom());
    if (i + 1 < lines.size()) bottom = std::min(bottom, lines[i + 1].top);
    lineBottoms.push_back(std::max(bottom, lines[i].top + 1));
  }
  std::vector<double> edges;
  for (size_t i = 0; i < lines.size(); ++i) edges.insert(edges.end(), {lines[i].top, lineBottoms[i]});
  for (const Ground& ground : grounds) {
    for (double y : {ground.rect.top(), ground.rect.bottom()}) {
      bool inLine = false;
      for (size_t i = 0; i < lines.size() && !inLine; ++i)
        inLine = y > lines[i].top + kNear && y < lineBottoms[i] - kNear;
      if (!inLine) edges.push_back(y);
    }
  }
  std::sort(edges.begin(), edges.end());
  std::vector<double> kept;
  for (double y : edges)
    if (y >= kPageMargin && (kept.empty() || y - kept.back() >= kNear)) kept.push_back(y);

  const double firstTop = kept.empty() ? kPageMargin + 1 : kept.front();
  QByteArray out = "\\pard\\plain";
  if (!first) out += "\\pagebb";
  out += "\\sb0\\sa0\\sl-" + QByteArray::number(std::max(1, twips(firstTop - kPageMargin))) +
         "\\slmult0{\\fs2 }\\par\n";
  size_t next = 0;
  std::vector<TextCell> spanning;  // cells of the strips above that reach further down
  for (size_t i = 0; i + 1 < kept.size(); ++i) {
    const double top = kept[i], bottom = kept[i + 1];
    while (next < lines.size() && lineBottoms[next] <= top + kNear) ++next;
    const PageLine* line =
        next < lines.size() && std::abs(lines[next].top - top) < kNear ? &lines[next] : nullptr;
    std::erase_if(spanning, [top](const TextCell& cell) { return cell.text->rect.bottom() <= top + kNear; });
    const std::vector<TextCell> texts = line ? textCells(*line, contentRight) : std::vector<TextCell>();
    out += stripRow(top, bottom, texts, spanning, grounds, contentRight, tables);
    for (const TextCell& cell : texts)
      if (cell.text->rect.bottom() > bottom + kNear) spanning.push_back(cell);
  }
  return out;
}

}  // namespace

QByteArray PreparedReportRtf(const PreparedReport& report) {
  Tables tables;
  tables.font(QFont(QStringLiteral("Arial")));
  tables.color(Qt::black);
  QByteArray body;
  const QSizeF page = report.pageSize();
  const double contentRight = page.width() - kPageMargin;
  for (size_t index = 0; index < report.pages.size(); ++index)
    body += pageRtf(report.pages[index], index == 0, contentRight, tables);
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
