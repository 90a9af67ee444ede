#include "reports/frame/reportengine.h"

#include <QFontMetricsF>
#include <QImage>
#include <QRegularExpression>
#include <functional>
#include <optional>
#include <algorithm>
#include <set>

#include "documents/transforms/dataset.h"
#include "foundation/common/textroutines.h"
#include "reports/frame/reportclock.h"

namespace {

// A device of the page's resolution, to measure texts as the page will hold them.
const QImage& measuringDevice() {
  static const QImage device = [] {
    QImage image(1, 1, QImage::Format_RGB32);
    const int dotsPerMeter = qRound(kReportDpi / 0.0254);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    return image;
  }();
  return device;
}

// Printers and PDF writers lay a text out at their own resolution, a little wider or
// narrower than it measures here: a text of the data fits its place only with this much to
// spare, and a wrapped text is measured this much narrower, so that no device needs a line
// more.
constexpr double kFitSpare = 0.97;

double wrappedHeight(const ReportControl& control, const QString& text) {
  if (text.isEmpty()) return 0;  // an empty memo takes no room
  QFontMetricsF metrics(control.font, &measuringDevice());
  const QRectF bounds(0, 0, control.rect.width() * kFitSpare, 1e7);
  return metrics.boundingRect(bounds, control.align | Qt::TextWordWrap, text).height();
}

// The widest of the parts of a text, split where `separator` matches.
double widest(const QFontMetricsF& metrics, const QString& text, const QRegularExpression& separator) {
  double width = 0;
  for (const QString& part : text.split(separator, Qt::SkipEmptyParts))
    width = std::max(width, metrics.horizontalAdvance(part));
  return width;
}

// How a text that is wider than its place prints: wrapped at its blanks inside its place (its
// line grows), or, when a single word is wider than the place, shortened with an ellipsis.
// A text never runs into the text beside it. A caption (a label's own text) was given its
// place for itself, often measured to the unit: it needs no spare, and prints whole as long
// as it measures within its place.
enum class Fit { AsIs, Wrap, Elide };
Fit fitOf(const ReportControl& control, const QString& text) {
  if (control.wordWrap) return Fit::Wrap;
  if (text.isEmpty()) return Fit::AsIs;
  static const QRegularExpression lineBreak(QStringLiteral("\\r\\n|\\r|\\n"));
  static const QRegularExpression blank(QStringLiteral("\\s+"));
  QFontMetricsF metrics(control.font, &measuringDevice());
  const bool caption = control.kind == ReportControl::Kind::Label && text == control.text;
  const double room = control.rect.width() * (caption ? 1.0 : kFitSpare);
  if (widest(metrics, text, lineBreak) <= room) return Fit::AsIs;
  return widest(metrics, text, blank) <= room ? Fit::Wrap : Fit::Elide;
}

QString elided(const ReportControl& control, const QString& text) {
  QFontMetricsF metrics(control.font, &measuringDevice());
  QString flat = text.simplified();
  return metrics.elidedText(flat, Qt::ElideRight, control.rect.width() * kFitSpare);
}

}  // namespace

// The state of one preparation.
class ReportEngine::Run {
 public:
  explicit Run(ReportEngine& engine) : engine_(engine) {
    result_.title = engine.title;
    result_.orientation = engine.orientation;
    std::set<const ReportBand*> owned;
    for (const auto& band : engine.bands_) {
      for (ReportBand* sub : band->subDetails) owned.insert(sub);
      owned.insert(band->header);
      owned.insert(band->footer);
      owned.insert(band->child);
    }
    for (const auto& band : engine.bands_) {
      if (owned.count(band.get())) continue;
      switch (band->type) {
        case BandType::Title: titles_.push_back(band.get()); break;
        case BandType::PageHeader: pageHeaders_.push_back(band.get()); break;
        case BandType::Detail: details_.push_back(band.get()); break;
        case BandType::PageFooter: pageFooters_.push_back(band.get()); break;
        case BandType::Summary: summaries_.push_back(band.get()); break;
        case BandType::Child: break;  // printed only after its parent
      }
    }
  }

  PreparedReport run() {
    if (!engine_.printIfEmpty && nothingToPrint()) return std::move(result_);
    startPage();
    for (ReportBand* band : titles_) printBand(*band);
    for (ReportBand* band : details_) printDetail(*band);
    for (ReportBand* band : summaries_) printBand(*band);
    // A page that holds nothing but its headers (what was to come on it printed nothing) is
    // no page of the report; the one before it was finished when it began.
    if (!pageHasBody_ && result_.pages.size() > 1) {
      result_.pages.pop_back();
      --pageNumber_;
    } else {
      finishPage();
    }
    return std::move(result_);
  }

 private:
  struct Evaluated {
    const ReportControl* control;
    PrintText print;
    double height;
    bool wrap = false;
    double top = 0;  // inside the band, once the lines above it have grown
  };

  bool nothingToPrint() {
    for (ReportBand* band : details_) {
      Dataset* rows = band->dataSet ? band->dataSet() : nullptr;
      if (!rows || !rows->isEmpty()) return false;
    }
    return true;
  }

  QSizeF page() const { return result_.pageSize(); }

  double footerTop() const {
    double height = 0;
    for (const ReportBand* band : pageFooters_) height += band->height;
    return page().height() - engine_.margins.bottom() - height;
  }

  void startPage() {
    result_.pages.emplace_back();
    ++pageNumber_;
    y_ = engine_.margins.top();
    for (ReportBand* band : pageHeaders_) printBand(*band, Place::Top);
    // The headers of the details whose rows go on from the previous page.
    for (ReportBand* header : openHeaders_) printBand(*header, Place::Top);
    bodyTop_ = y_;
    pageHasBody_ = false;
  }

  void finishPage() {
    y_ = footerTop();
    for (ReportBand* band : pageFooters_) printBand(*band, Place::Bottom);
  }

  void newPage() {
    finishPage();
    startPage();
  }

  // The height a band takes at least: its own, or that of its lowest control.
  static double nominalHeight(const ReportBand& band) {
    double height = band.height;
    for (const ReportControl& control : band.controls)
      if (control.visible) height = std::max(height, control.rect.bottom());
    return height;
  }

  void printDetail(ReportBand& band) {
    Dataset* rows = band.dataSet ? band.dataSet() : nullptr;
    // A heading never ends a page alone: it goes to the next page with its first row.
    const bool firstRow = !rows || !rows->isEmpty();
    if (band.header) printBand(*band.header, Place::Flow, firstRow ? nominalHeight(band) : 0);
    if (band.header) {
      openHeaders_.push_back(band.header);
      // Every page the rows go on to prints the header again: a row's own heading that has
      // to go to the next page goes there without it.
      heading_.reset();
    }
    if (rows) {
      datasets_.push_back(rows);
      for (rows->first(); !rows->eof(); rows->next()) {
        // The last row keeps its footer (a closing rule) on its page.
        const bool last = rows->recNo() == rows->recordCount() - 1;
        printRow(band, last && band.footer && band.subDetails.empty() ? nominalHeight(*band.footer) : 0);
      }
      datasets_.pop_back();
    } else {
      printRow(band);
    }
    if (band.header) openHeaders_.pop_back();
    if (band.footer) printBand(*band.footer);
  }

  void printRow(ReportBand& band, double keepWith = 0) {
    printBand(band, Place::Flow, keepWith);
    for (ReportBand* sub : band.subDetails) printDetail(*sub);
  }

  QString fieldText(const ReportControl& control) const {
    Dataset* rows = control.dataSet ? control.dataSet()
                                    : (datasets_.empty() ? nullptr : datasets_.back());
    if (!rows || rows->isEmpty() || rows->eof()) return {};
    return rows->text(control.text);
  }

  // A control's text and colours before its handler; the page number is known only where
  // the band lands.
  PrintText initialText(const ReportControl& control) const {
    PrintText print;
    print.color = control.color;
    print.background = control.fill;
    switch (control.kind) {
      case ReportControl::Kind::Label: print.text = control.text; break;
      case ReportControl::Kind::Field: print.text = fieldText(control); break;
      case ReportControl::Kind::DateTime:
        print.text = FormatDateTime(QStringLiteral("c"), engine_.moment.isValid()
                                                             ? engine_.moment
                                                             : ReportNow());
        break;
      case ReportControl::Kind::Shape:
      case ReportControl::Kind::PageNumber: break;
    }
    return print;
  }

  // Where a band prints: in the flow of the page's body, where it fits, or in its place at
  // the top (page headers, continuation headers) or the bottom (page footers) of a page.
  enum class Place { Flow, Top, Bottom };

  // `keepWith`: the height of what must follow on the same page.
  void printBand(ReportBand& band, Place place = Place::Flow, double keepWith = 0) {
    if (band.beforePrint && !band.beforePrint()) return;
    std::vector<Evaluated> controls;
    for (const ReportControl& control : band.controls) {
      if (!control.visible) continue;
      Evaluated each{&control, initialText(control), control.rect.height()};
      if (control.kind != ReportControl::Kind::PageNumber && control.onPrint)
        control.onPrint(each.print);
      if (!each.print.visible) continue;
      if (control.kind != ReportControl::Kind::Shape &&
          control.kind != ReportControl::Kind::PageNumber) {
        switch (fitOf(control, each.print.text)) {
          case Fit::AsIs: break;
          case Fit::Wrap:
            each.wrap = true;
            each.height = std::max(each.height, wrappedHeight(control, each.print.text));
            break;
          case Fit::Elide: each.print.text = elided(control, each.print.text); break;
        }
      }
      controls.push_back(std::move(each));
    }
    const double height = growLines(band, controls);
    if (place == Place::Flow) {
      const bool breakHere = band.newPage || y_ + height + keepWith > footerTop();
      if (breakHere && controls.empty() && !band.newPage) {
        // Nothing to show: its room at the foot of the page is no reason for a new page.
        y_ = footerTop();
        if (band.child) printBand(*band.child, place);
        return;
      }
      if (breakHere && y_ > bodyTop_) {
        if (heading_ && heading_->page == result_.pages.size() && heading_->top > bodyTop_)
          carryHeading();
        else
          newPage();
      }
      if (!controls.empty()) pageHasBody_ = true;
    }
    // The spreadsheet holds the headers once and no footers.
    const bool exported =
        place == Place::Flow || (place == Place::Top && pageNumber_ == 1);
    if (place == Place::Flow && !controls.empty()) {
      if (!band.keepWithNext)
        heading_.reset();
      else if (!heading_ || heading_->page != result_.pages.size())
        heading_ = Heading{result_.pages.size(), result_.pages.back().items.size(), y_, y_};
    }
    placeControls(controls, exported);
    y_ += height;
    if (heading_ && band.keepWithNext && place == Place::Flow) heading_->bottom = y_;
    if (band.child) printBand(*band.child, place);
  }

  // Ends the page above the headings that were to stand over what comes next, and prints
  // them again at the top of the next page.
  void carryHeading() {
    std::vector<ReportItem>& items = result_.pages.back().items;
    std::vector<ReportItem> carried(items.begin() + qsizetype(heading_->firstItem), items.end());
    items.erase(items.begin() + qsizetype(heading_->firstItem), items.end());
    const double top = heading_->top, bottom = heading_->bottom;
    heading_.reset();
    y_ = top;
    engine_.carryingHeading_ = true;
    newPage();
    engine_.carryingHeading_ = false;
    const double offset = y_ - top;
    for (ReportItem& item : carried) {
      item.rect.translate(0, offset);
      result_.pages.back().items.push_back(std::move(item));
    }
    y_ += bottom - top;
    pageHasBody_ = true;
  }

  // A text that grows to hold its wrapped lines moves down what lies under it (below it and
  // across its width, and so on down), and stretches what holds it (a line's shading, a box's
  // frame), keeping the room under it; what stands beside it stays where it is, also where a
  // shading that reaches across both grows behind it. The band grows as far as its lowest
  // control has moved, keeping its room under it. Sets every control's top and height;
  // returns the band's height.
  static double growLines(const ReportBand& band, std::vector<Evaluated>& controls) {
    constexpr double kNear = 0.5;
    const size_t count = controls.size();
    const bool grows = std::any_of(controls.begin(), controls.end(), [](const Evaluated& each) {
      return each.height > each.control->rect.height() + kNear;
    });
    if (!grows) {
      double height = band.height;
      for (Evaluated& each : controls) {
        each.top = each.control->rect.top();
        height = std::max(height, each.control->rect.bottom());
      }
      return height;
    }
    const auto rectOf = [&controls](size_t i) -> const QRectF& { return controls[i].control->rect; };
    const auto across = [&](size_t a, size_t b) {
      return std::min(rectOf(a).right(), rectOf(b).right()) -
                 std::max(rectOf(a).left(), rectOf(b).left()) > kNear;
    };
    // `a` lies under `b`'s bottom edge; `a` lies inside `b`'s height.
    const auto under = [&](size_t a, size_t b) {
      return a != b && rectOf(b).bottom() <= rectOf(a).top() + kNear && across(a, b);
    };
    const auto within = [&](size_t a, size_t b) {
      return rectOf(a).top() >= rectOf(b).top() - kNear &&
             rectOf(a).bottom() <= rectOf(b).bottom() + kNear;
    };
    const auto shape = [&controls](size_t i) {
      return controls[i].control->kind == ReportControl::Kind::Shape;
    };
    // Of two in the same lines, the shape holds the text.
    const auto inside = [&](size_t a, size_t b) {
      return a != b && within(a, b) && across(a, b) && (!within(b, a) || (shape(b) && !shape(a)));
    };
    enum class State { Open, Busy, Done };
    std::vector<State> state(count, State::Open);
    std::vector<double> moved(count, 0);  // how far its bottom went down
    // Each control's place, from those above and inside it; a control met again while its
    // place is worked out (a loop of zero-height controls) counts as not moved.
    std::function<double(size_t)> bottomMoved = [&](size_t i) -> double {
      if (state[i] == State::Busy) return 0;
      if (state[i] == State::Done) return moved[i];
      state[i] = State::Busy;
      Evaluated& each = controls[i];
      const QRectF& rect = rectOf(i);
      double down = 0;
      for (size_t above = 0; above < count; ++above)
        if (!shape(above) && under(i, above)) down = std::max(down, bottomMoved(above));
      double bottom = rect.top() + down + each.height;  // its own height, grown when it wraps
      double lowest = rect.top();
      for (size_t held = 0; held < count; ++held)
        if (inside(held, i)) lowest = std::max(lowest, rectOf(held).bottom());
      for (size_t held = 0; held < count; ++held)
        if (inside(held, i))
          bottom = std::max(bottom, rectOf(held).bottom() + bottomMoved(held) + rect.bottom() - lowest);
      each.top = rect.top() + down;
      each.height = bottom - each.top;
      moved[i] = bottom - rect.bottom();
      state[i] = State::Done;
      return moved[i];
    };
    double lowest = 0, height = band.height;
    for (size_t i = 0; i < count; ++i) lowest = std::max(lowest, rectOf(i).bottom());
    const double room = std::max(0.0, band.height - lowest);
    for (size_t i = 0; i < count; ++i)
      height = std::max(height, rectOf(i).bottom() + bottomMoved(i) + room);
    return height;
  }

  void placeControls(std::vector<Evaluated>& controls, bool exported) {
    ReportPage& out = result_.pages.back();
    const QPointF origin(engine_.margins.left(), y_);
    for (Evaluated& each : controls) {
      const ReportControl& control = *each.control;
      if (control.kind == ReportControl::Kind::PageNumber) {
        each.print.text = QString::number(pageNumber_);
        if (control.onPrint) control.onPrint(each.print);
        if (!each.print.visible) continue;
      }
      QRectF rect = control.rect.translated(origin);
      rect.moveTop(origin.y() + each.top);
      rect.setHeight(each.height);
      ReportItem item;
      item.rect = rect;
      if (control.kind == ReportControl::Kind::Shape) {
        const bool filled = each.print.background.isValid();
        item.kind = filled ? ReportItem::Kind::Fill : ReportItem::Kind::Frame;
        item.color = filled ? each.print.background : each.print.color;
        item.lineWidth = control.lineWidth;
      } else {
        item.kind = ReportItem::Kind::Text;
        item.text = each.print.text;
        item.font = control.font;
        item.flags = control.align | (each.wrap ? Qt::TextWordWrap : 0);
        item.color = each.print.color;
        item.background = each.print.background;
        item.exported = exported && control.exported;
        item.code = control.code;
      }
      out.items.push_back(std::move(item));
    }
  }

  ReportEngine& engine_;
  PreparedReport result_;
  std::vector<ReportBand*> titles_, pageHeaders_, details_, pageFooters_, summaries_;
  std::vector<ReportBand*> openHeaders_;
  std::vector<Dataset*> datasets_;
  int pageNumber_ = 0;
  double y_ = 0;
  double bodyTop_ = 0;
  bool pageHasBody_ = false;  // a band of the body printed something on the page
  // The headings printed last on the page (bands kept with what follows): the page (counted
  // from 1), where their items start, and where they start and end down the page.
  struct Heading {
    size_t page;
    size_t firstItem;
    double top, bottom;
  };
  std::optional<Heading> heading_;
};

ReportEngine::ReportEngine(QString title, QPageLayout::Orientation orientation)
    : title(std::move(title)), orientation(orientation) {}

ReportEngine::~ReportEngine() = default;

ReportBand& ReportEngine::addBand(BandType type, double height) {
  bands_.push_back(std::make_unique<ReportBand>(type, height));
  return *bands_.back();
}

double ReportEngine::contentWidth() const {
  PreparedReport paper;
  paper.orientation = orientation;
  return paper.pageSize().width() - margins.left() - margins.right();
}

PreparedReport ReportEngine::prepare() {
  ++preparations_;
  if (beforePrint) beforePrint();
  return Run(*this).run();
}

double ReportTextWidth(const QFont& font, const QString& text) {
  return QFontMetricsF(font, &measuringDevice()).horizontalAdvance(text);
}
