#pragma once

// The parts of a banded report: bands of controls printed once (title, page header, page
// footer), once per row of a dataset (detail, and sub-detail over a nested row set), or after
// another band (child). Every band has a print decision, every control a print handler that
// may change its text and colours before it is drawn. Positions are page units (96 per
// inch) inside the band.

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>
#include <functional>
#include <memory>
#include <deque>
#include <vector>

class Dataset;

enum class BandType {
  Title,       // once, on the first page, after the page header
  PageHeader,  // at the top of every page; its children are the continuation headers
  Detail,      // once per row of its dataset (once when it has none)
  Child,       // after its parent band, when the parent printed
  PageFooter,  // at the bottom of every page, the last one included
  Summary,     // once, after every detail
};

// What a control is about to print; its print handler may change any of it.
struct PrintText {
  QString text;
  QColor color;       // text (or frame) colour
  QColor background;  // the fill of a shape, the background of a text; invalid for none
  bool visible = true;
};
using PrintHandler = std::function<void(PrintText&)>;

// Where a field control takes its rows from: the band's dataset when not given.
using DatasetSource = std::function<Dataset*()>;

struct ReportControl {
  enum class Kind {
    Label,       // its caption
    Field,       // the text of a field of the current row
    Shape,       // a filled rectangle, or a frame when it has no fill
    DateTime,    // the report clock's date and time
    PageNumber,  // the number of the page being printed
  };
  Kind kind = Kind::Label;
  QRectF rect;
  QString text;  // the caption, or the field's name
  QFont font;
  int align = Qt::AlignLeft | Qt::AlignVCenter;
  QColor color = Qt::black;
  QColor fill;  // shapes; texts with a background
  double lineWidth = 1;
  // Word-wraps the text, which may then stretch the band downwards to hold it all.
  bool wordWrap = false;
  bool visible = true;
  bool exported = true;  // hands its text to the spreadsheet export
  // A code: the spreadsheet keeps it as text even when it reads as a number ("7" beside "B").
  bool code = false;
  DatasetSource dataSet;
  PrintHandler onPrint;
};

class ReportBand {
 public:
  ReportBand(BandType type, double height) : type(type), height(height) {}

  const BandType type;
  double height;
  // The print decision, asked each time the band is about to print; it may also change the
  // band (its height, its controls). Empty prints.
  std::function<bool()> beforePrint;
  // Starts on a fresh page (unless the page has had nothing but its headers).
  bool newPage = false;
  // A heading: never the last thing on a page. When what prints next goes to a new page, the
  // heading goes with it (unless it already stands at the top of its page).
  bool keepWithNext = false;
  // Detail bands: the rows it prints, asked when the band's turn comes, so that a sub-detail
  // can name the nested set of its master's current row. Empty prints the band once.
  DatasetSource dataSet;
  // Detail bands: printed once before the first row and again at the top of every page the
  // rows continue on; and once after the last row. Both are printed even without rows.
  ReportBand* header = nullptr;
  ReportBand* footer = nullptr;
  // Detail bands printed for each row of this one, in order (sub-details over nested sets).
  std::vector<ReportBand*> subDetails;
  // The band printed right after this one, when this one printed.
  ReportBand* child = nullptr;
  std::deque<ReportControl> controls;  // a deque: controls handed out stay where they are

  // Adds a control and returns it for further settings.
  ReportControl& addLabel(const QRectF& rect, const QString& caption, const QFont& font);
  // A caption as wide as its text (its place made for it), its top left corner at `at`.
  ReportControl& addCaption(const QPointF& at, double height, const QString& caption,
                            const QFont& font);
  ReportControl& addField(const QRectF& rect, const QString& field, const QFont& font);
  ReportControl& addShape(const QRectF& rect, const QColor& fill);
  ReportControl& addDateTime(const QRectF& rect, const QFont& font);
  ReportControl& addPageNumber(const QRectF& rect, const QFont& font);

 private:
  ReportControl& add(ReportControl::Kind kind, const QRectF& rect, const QString& text,
                     const QFont& font);
};

// A report font: family and point size, bold or not.
QFont ReportFont(double pointSize, bool bold = false, const QString& family = "Arial");
