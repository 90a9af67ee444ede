#include "ui/widgets/mavrocolorstringgrid.h"

#include <QApplication>
#include <QHeaderView>
#include <QIcon>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyleOptionFrame>
#include <QStyleOptionHeaderV2>
#include <QStyledItemDelegate>
#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "ui/widgets/keptframe.h"
#include "ui/widgets/keptpicture.h"
#include "ui/widgets/keptscrollbar.h"

QSet<int> ParseCheckBoxColumns(const QString& text) {
  QSet<int> columns;
  long number = -1;  // -1: no digit since the last separator
  auto endNumber = [&] {
    if (number >= 0 && number <= 255) columns.insert(static_cast<int>(number));
    number = -1;
  };
  for (const QChar c : text) {
    if (c >= u'0' && c <= u'9') {
      // Past 255 the number is dropped anyway; stop growing it so it cannot overflow.
      number = number < 0 ? c.digitValue() : qMin(number * 10 + c.digitValue(), 1000L);
    } else {
      endNumber();
    }
  }
  endNumber();
  return columns;
}

namespace {

// A data cell set through setCells: the item holds its text itself, as a plain string, rather
// than in the item's list of role values (a list and a variant made for each of a map's
// thousand cells, and searched for the text on every paint). It answers as a plain item with
// that text does: a text set on it later, or any other role, goes to the item's own values,
// and its copies, its written form and its reading back keep the text.
class HeldTextItem : public QTableWidgetItem {
 public:
  explicit HeldTextItem(const QString& text) : fText(text) {}

  QVariant data(int role) const override {
    if (fHeld && (role == Qt::DisplayRole || role == Qt::EditRole)) return fText;
    return QTableWidgetItem::data(role);
  }
  void setData(int role, const QVariant& value) override {
    // The text moves to the item's values, which tell the table of the change.
    if (role == Qt::DisplayRole || role == Qt::EditRole) release();
    QTableWidgetItem::setData(role, value);
  }
  QTableWidgetItem* clone() const override { return new HeldTextItem(*this); }
  void read(QDataStream& in) override {
    fHeld = false;
    fText.clear();
    QTableWidgetItem::read(in);
  }
  void write(QDataStream& out) const override {
    if (!fHeld) {
      QTableWidgetItem::write(out);
      return;
    }
    QTableWidgetItem written(*this);
    written.setData(Qt::DisplayRole, fText);
    written.write(out);
  }

 private:
  HeldTextItem(const HeldTextItem&) = default;
  // Hands the held text to the item's values without telling anyone: it is the same text.
  void release() {
    if (!fHeld) return;
    fHeld = false;
    if (fText.isEmpty()) return;
    QTableWidgetItem plain(*this);
    plain.setData(Qt::DisplayRole, std::exchange(fText, QString()));
    static_cast<QTableWidgetItem&>(*this) = plain;
  }

  QString fText;
  bool fHeld = true;
};

}  // namespace

// Paints every cell through the grid's DrawCell.
class TMavroColorStringGrid::Delegate : public QStyledItemDelegate {
 public:
  explicit Delegate(TMavroColorStringGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    TGridDrawState state;
    state.selected = option.state.testFlag(QStyle::State_Selected);
    state.focused = index == grid_->currentIndex() && grid_->hasFocus();
    state.fixed = index.column() < grid_->FixedCols();
    painter->save();
    grid_->DrawCell(*painter, index.column(), index.row() + grid_->FixedRows(), option.rect, state);
    painter->restore();
  }

 private:
  TMavroColorStringGrid* grid_;
};

namespace {

// A caption row that one sheet alone styles, for each sheet in use (a few; the one made longest
// ago dropped first), kept until the application ends. Never shown: the caption rows of the
// grids are drawn and measured through it.
const QHeaderView* SheetStyledHeader(const QString& sheet) {
  struct Styled {
    QString sheet;
    QHeaderView* header;
  };
  static std::vector<Styled>* kept = [] {
    qAddPostRoutine([] {
      for (const Styled& styled : *kept) delete styled.header;
      kept->clear();
    });
    return new std::vector<Styled>;
  }();
  for (const Styled& styled : *kept)
    if (styled.sheet == sheet) return styled.header;
  if (kept->size() >= 4) {
    delete kept->front().header;
    kept->erase(kept->begin());
  }
  auto* header = new QHeaderView(Qt::Horizontal);
  header->setStyleSheet(sheet);
  header->ensurePolished();
  kept->push_back({sheet, header});
  return header;
}

}  // namespace

// The caption row. The grid asks for its height at every layout (a change of the rows, a
// current cell scrolled into view) and the header measures every caption to answer; the
// answer is kept until what it is made of changes: the captions, how many there are, which
// are shown, the sort mark, the font or the style. The sections' pictures are kept likewise
// (paintSection).
class TMavroColorStringGrid::Header : public QHeaderView {
 public:
  explicit Header(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
    const auto forget = [this] { fHint = QSize(); };
    connect(this, &QHeaderView::sectionCountChanged, this, forget);
    connect(this, &QHeaderView::sortIndicatorChanged, this, forget);
    // A section hidden or shown again goes to or comes from no width.
    connect(this, &QHeaderView::sectionResized, this, [this](int, int oldSize, int newSize) {
      if (oldSize == 0 || newSize == 0) fHint = QSize();
    });
  }

  void setModel(QAbstractItemModel* model) override {
    for (const QMetaObject::Connection& connection : fModelConnections) disconnect(connection);
    fModelConnections.clear();
    QHeaderView::setModel(model);
    fHint = QSize();
    if (!model) return;
    fModelConnections = {
        connect(model, &QAbstractItemModel::headerDataChanged, this,
                [this](Qt::Orientation changed) {
                  if (changed == orientation()) fHint = QSize();
                }),
        connect(model, &QAbstractItemModel::modelReset, this, [this] { fHint = QSize(); }),
        connect(model, &QAbstractItemModel::layoutChanged, this, [this] { fHint = QSize(); })};
  }

  QSize sizeHint() const override {
    if (!fHint.isValid()) fHint = measuredHint();
    return fHint;
  }

 protected:
  // Answering its size, the header measures every caption through the style (the caption
  // row's style sheet) again; a map's captions are a few texts in many columns, and a map made
  // again measures the same ones. The size of each text is kept while the header's look stays
  // (forgetOnLookChange). Where nothing styles the header but the sheet the grid gave it (no
  // sheet of the application or of a window around it, no style set on any of them), its
  // sizes follow from that sheet, the application's style, the font and the screen's
  // resolution, and are shared by the caption rows of all grids in that look. A section the
  // model gives its own size, font or picture is measured each time.
  QSize sectionSizeFromContents(int logicalIndex) const override {
    if (!model()) return QHeaderView::sectionSizeFromContents(logicalIndex);
    ensurePolished();
    const std::optional<QString> text = sharedCaption(logicalIndex);
    if (!text) return measureSection(logicalIndex);
    const SizeLook look = sizeLook();
    {
      const QHash<QString, QSize>& kept = sizesFor(look);
      if (const auto found = kept.constFind(*text); found != kept.cend()) return *found;
    }
    // Measured first: measuring may polish the header, which forgets what it kept.
    const QSize measured = measureSection(logicalIndex);
    sizesFor(look).insert(*text, measured);
    return measured;
  }

 private:
  // The caption's text where its size is that of every caption of the same text in the header's
  // look: none where the model gives the section a size, font or picture of its own.
  std::optional<QString> sharedCaption(int logicalIndex) const {
    const QAbstractItemModel* captions = model();
    const Qt::Orientation along = orientation();
    for (const int role : {Qt::SizeHintRole, Qt::FontRole, Qt::DecorationRole})
      if (captions->headerData(logicalIndex, along, role).isValid()) return std::nullopt;
    return captions->headerData(logicalIndex, along, Qt::DisplayRole).toString();
  }

  // What QHeaderView::sizeHint answers: the largest size of the first hundred shown sections
  // and of the last hundred, with the header's look taken once for all sections whose size is
  // kept rather than once for each; a section missing from what is kept is measured as
  // sectionSizeFromContents measures it. As there, nothing is polished without a section.
  QSize measuredHint() const {
    if (!model()) return QHeaderView::sizeHint();
    const int sections = count();
    std::vector<int> shown;
    int first = 0;
    for (int checked = 0; checked < 100 && first < sections; ++first)
      if (!isSectionHidden(first)) {
        ++checked;
        shown.push_back(first);
      }
    const int lastFrom = std::max(first, sections - 100);
    for (int j = sections - 1, checked = 0; j >= lastFrom && checked < 100; --j)
      if (!isSectionHidden(j)) {
        ++checked;
        shown.push_back(j);
      }
    QSize hint(0, 0);
    std::optional<SizeLook> look;
    const QHash<QString, QSize>* kept = nullptr;
    for (const int section : shown) {
      const std::optional<QString> text = sharedCaption(section);
      if (text) {
        if (!look) {
          ensurePolished();
          look = sizeLook();
          kept = &sizesFor(*look);
        }
        if (const auto found = kept->constFind(*text); found != kept->cend()) {
          hint = hint.expandedTo(*found);
          continue;
        }
      }
      hint = hint.expandedTo(sectionSizeFromContents(section));
      // Measuring may have polished the header, and what is kept may have moved.
      look.reset();
    }
    return hint;
  }

 public:
  // The title font and the style sheet the grid gives the header. Setting a sheet on a widget
  // is costly (a style of its own, the header and its children polished again), and the sheet
  // weighs on every question the header asks its style. Where the header would look the same
  // with the sheet as without it but for its sections (nothing else styles it: no sheet of the
  // application or of a window around it, no style set; and its colours and font are those a
  // header under a sheet takes, which follow the application's rather than the grid's), the
  // sheet is not set on it: its sections are drawn and measured through a header that this
  // sheet alone styles (SheetStyledHeader), as the sheet set on this header draws and measures
  // them. Once that no longer holds, the header takes the sheet itself, for good.
  void setGridLook(const QFont& title, const QString& sheet) {
    fTitleFont = title;
    setFont(title);
    fGridSheet = sheet;
    if (fSheetSet || !asUnderSheet()) {
      takeSheet();
      return;
    }
    fSections.Clear();
    viewport()->update();
  }

 protected:
  // Every paint of the grid draws its captions again, each through the style sheet of the
  // caption row; the captions mostly stay as they were (a map shows the same columns for every
  // loop). Each section is drawn once into a picture, kept under everything it was drawn from,
  // and the picture put in its place from then on. Where that would not put every pixel as
  // the section itself would (a scaled painter, a section not wholly opaque, a patterned
  // ground), the section is drawn as it always was.
  void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override {
    if (!rect.isValid()) return;
    if (!PutsPicturesAsDrawn(*painter)) {
      drawSection(painter, rect, logicalIndex);
      return;
    }
    QStyleOptionHeaderV2 option;
    initStyleOption(&option);
    initStyleOptionForIndex(&option, logicalIndex);
    const QPalette& colors = option.palette;
    if (colors.brush(QPalette::Button).style() != Qt::SolidPattern ||
        colors.brush(QPalette::Window).style() != Qt::SolidPattern) {
      drawSection(painter, rect, logicalIndex);
      return;
    }
    SectionLook look{option.text,
                     rect.size(),
                     int(option.state),
                     int(option.position),
                     int(option.selectedPosition),
                     int(option.sortIndicator),
                     int(option.textAlignment),
                     int(option.iconAlignment),
                     int(option.textElideMode),
                     option.isSectionDragTarget,
                     option.icon.cacheKey(),
                     colors.cacheKey(),
                     PainterLook::of(*painter)};
    const PainterLook drawnWith = look.painter;
    const auto draw = [&] {
      return DrawnOpaque(rect.size(), drawnWith, [&](QPainter& alone) {
        drawSection(&alone, QRect(QPoint(0, 0), rect.size()), logicalIndex);
      });
    };
    // A map made again draws the same captions in the same look: where nothing but the grid's
    // sheet styles the header, the pictures are kept for the caption rows of all grids, under
    // the header's look and its colours (compared by value: each header has palettes of its own).
    const QImage& kept = [&]() -> const QImage& {
      if (!stylesAlone()) return fSections.FindOrDraw(std::move(look), draw);
      look.palette = 0;
      return ProgramPictures<SharedSection>(256, KeptPictures<SharedSection>::Forget::All)
          .FindOrDraw(SharedSection{std::move(look), colors, headerLook()}, draw);
    }();
    if (kept.isNull())
      drawSection(painter, rect, logicalIndex);
    else
      painter->drawImage(rect.topLeft(), kept);
  }

  bool event(QEvent* e) override {
    forgetOnLookChange(e);
    const bool done = QHeaderView::event(e);
    // A sheet of the application or of a window around the grid now styles the header as well
    // (the style it inherits changed), or the header took colours or a font a header under a
    // sheet does not take: the grid's sheet goes on the header, as it would have had the header
    // carried it from the start.
    const QEvent::Type type = e->type();
    if ((type == QEvent::StyleChange || type == QEvent::PaletteChange ||
         type == QEvent::FontChange) &&
        !fSheetSet && !fGridSheet.isEmpty() && !asUnderSheet())
      takeSheet();
    return done;
  }
  bool viewportEvent(QEvent* e) override {
    forgetOnLookChange(e);
    return QHeaderView::viewportEvent(e);
  }

 private:
  // Everything a section's picture is drawn from beside the header's own state.
  struct SectionLook {
    QString text;
    QSize size;
    int state, position, selectedPosition, sortIndicator, textAlignment, iconAlignment, elide;
    bool dragTarget;
    qint64 icon, palette;
    PainterLook painter;
    bool operator==(const SectionLook&) const = default;
  };

  void forgetOnLookChange(const QEvent* e) {
    switch (e->type()) {
      case QEvent::FontChange:
      case QEvent::StyleChange:
      case QEvent::LayoutDirectionChange:
      case QEvent::Polish:
        fHint = QSize();
        fSizes.clear();
        fSections.Clear();
        break;
      case QEvent::PaletteChange:
        fSections.Clear();
        break;
      default:
        break;
    }
  }

  // What a caption's size is measured from beside its text.
  struct SizeLook {
    int state = 0, textAlignment = 0, iconAlignment = 0, elide = 0;
    bool sortIndicator = false;
    bool operator==(const SizeLook&) const = default;
  };
  // What a caption's size is measured from beside its text, as the header stands.
  SizeLook sizeLook() const {
    QStyleOptionHeaderV2 option;
    initStyleOption(&option);
    return {int(option.state), int(option.textAlignment), int(option.iconAlignment),
            int(option.textElideMode), isSortIndicatorShown()};
  }
  // What a header that nothing but the grid's sheet styles looks like beside its own state: the
  // sheet, font and resolution and the application's style (null once gone: then it matches no
  // header).
  struct HeaderLook {
    QString sheet;
    QFont font;
    int dpiX = 0, dpiY = 0;
    qreal pixelRatio = 1;
    Qt::LayoutDirection direction = Qt::LeftToRight;
    QPointer<QStyle> style;
    bool operator==(const HeaderLook& other) const {
      return style && style == other.style && sheet == other.sheet && font == other.font &&
             dpiX == other.dpiX && dpiY == other.dpiY && pixelRatio == other.pixelRatio &&
             direction == other.direction;
    }
  };
  HeaderLook headerLook() const {
    return {fGridSheet,        font(),           logicalDpiX(), logicalDpiY(), devicePixelRatio(),
            layoutDirection(), QApplication::style()};
  }
  // The same where the sizes are shared.
  struct SharedLook {
    SizeLook look;
    HeaderLook header;
    bool operator==(const SharedLook&) const = default;
  };
  struct SharedSizes {
    SharedLook look;
    QHash<QString, QSize> sizes;
  };
  // A section's picture where the pictures are shared.
  struct SharedSection {
    SectionLook section;
    QPalette colors;
    HeaderLook header;
    bool operator==(const SharedSection&) const = default;
  };

  // The sizes measured in this look: shared where nothing but the grid's sheet styles the
  // header, the header's own otherwise.
  QHash<QString, QSize>& sizesFor(const SizeLook& look) const {
    if (stylesAlone()) {
      SharedLook shared{look, headerLook()};
      // A few looks, the one used longest ago dropped first; kept until the program ends.
      static auto* kept = new std::vector<SharedSizes>;
      auto in = std::find_if(kept->begin(), kept->end(),
                             [&shared](const SharedSizes& each) { return each.look == shared; });
      if (in == kept->end()) {
        if (kept->size() >= 4) kept->erase(kept->begin());
        kept->push_back({std::move(shared), {}});
        in = std::prev(kept->end());
      }
      if (in->sizes.size() > 1024) in->sizes.clear();
      return in->sizes;
    }
    if (look != fSizeLook || fSizes.size() > 1024) {
      fSizes.clear();
      fSizeLook = look;
    }
    return fSizes;
  }
  // Whether nothing but the grid's sheet styles the header (or would, where the header does not
  // carry it).
  bool stylesAlone() const {
    if (fGridSheet.isEmpty() || styleSheet() != (fSheetSet ? fGridSheet : QString()) ||
        !qApp->styleSheet().isEmpty() || testAttribute(Qt::WA_SetStyle))
      return false;
    for (const QWidget* around = parentWidget(); around; around = around->parentWidget())
      if (!around->styleSheet().isEmpty() || around->testAttribute(Qt::WA_SetStyle)) return false;
    return true;
  }
  // Whether the header, without the sheet, looks as it would with it but for its sections.
  bool asUnderSheet() const {
    return stylesAlone() && palette() == QApplication::palette(this) &&
           font() == fTitleFont.resolve(QApplication::font(this));
  }
  void takeSheet() {
    fSheetSet = true;
    setStyleSheet(fGridSheet);
  }
  // The header the grid's sheet alone styles, where this header is drawn and measured through
  // it; none where the header carries the sheet itself.
  const QHeaderView* sheetStyled() const {
    if (fSheetSet || !asUnderSheet()) return nullptr;
    return SheetStyledHeader(fGridSheet);
  }
  // A section drawn as QHeaderView::paintSection draws it, in the sheet's look.
  void drawSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    const QHeaderView* styled = sheetStyled();
    if (!styled) {
      QHeaderView::paintSection(painter, rect, logicalIndex);
      return;
    }
    QStyleOptionHeaderV2 option;
    const QPointF origin = painter->brushOrigin();
    initStyleOption(&option);
    const QBrush button = option.palette.brush(QPalette::Button);
    const QBrush window = option.palette.brush(QPalette::Window);
    initStyleOptionForIndex(&option, logicalIndex);
    option.rect = rect;
    // A section in colours of its own has its brushes start at its corner.
    if (option.palette.brush(QPalette::Button) != button ||
        option.palette.brush(QPalette::Window) != window)
      painter->setBrushOrigin(option.rect.topLeft());
    styled->style()->drawControl(QStyle::CE_Header, &option, painter, styled);
    painter->setBrushOrigin(origin);
  }
  // A section's size measured as QHeaderView::sectionSizeFromContents measures it, in the
  // sheet's look.
  QSize measureSection(int logicalIndex) const {
    const QHeaderView* styled = sheetStyled();
    if (!styled) return QHeaderView::sectionSizeFromContents(logicalIndex);
    ensurePolished();
    const QAbstractItemModel* captions = model();
    const Qt::Orientation along = orientation();
    if (const QVariant size = captions->headerData(logicalIndex, along, Qt::SizeHintRole);
        size.isValid())
      return qvariant_cast<QSize>(size);
    QStyleOptionHeaderV2 option;
    initStyleOption(&option);
    option.section = logicalIndex;
    const QVariant ownFont = captions->headerData(logicalIndex, along, Qt::FontRole);
    QFont bold =
        ownFont.isValid() && ownFont.canConvert<QFont>() ? qvariant_cast<QFont>(ownFont) : font();
    bold.setBold(true);
    option.fontMetrics = QFontMetrics(bold);
    option.text = captions->headerData(logicalIndex, along, Qt::DisplayRole).toString();
    const QVariant picture = captions->headerData(logicalIndex, along, Qt::DecorationRole);
    option.icon = qvariant_cast<QIcon>(picture);
    if (option.icon.isNull()) option.icon = qvariant_cast<QPixmap>(picture);
    if (isSortIndicatorShown()) option.sortIndicator = QStyleOptionHeader::SortDown;
    return styled->style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), styled);
  }

  QFont fTitleFont;
  QString fGridSheet;
  bool fSheetSet = false;  // the header carries the grid's sheet itself
  mutable SizeLook fSizeLook;
  mutable QHash<QString, QSize> fSizes;
  mutable QSize fHint;
  // A map's captions take a few looks; a change of them all (a new font) forgets them all.
  mutable KeptPictures<SectionLook> fSections{256, KeptPictures<SectionLook>::Forget::All};
  QList<QMetaObject::Connection> fModelConnections;
};

TMavroColorStringGrid::TMavroColorStringGrid(QWidget* parent, const QColor& fixedColor)
    : QTableWidget(parent), fTitleFont(font()), fFixedColor(fixedColor) {
  setHorizontalHeader(new Header(this));
  setItemDelegate(new Delegate(this));
  // The bars keep what they drew: a map is painted again and again while its bars stay put.
  // A bar put in place is tied to the scrolling of the area, not to the view's own handling of
  // its actions and moves (fetching more rows, the item under the pointer): tied here as the
  // view ties the bars it made.
  auto* rowsBar = new KeptScrollBar(Qt::Vertical);
  auto* colsBar = new KeptScrollBar(Qt::Horizontal);
  setVerticalScrollBar(rowsBar);
  setHorizontalScrollBar(colsBar);
  connect(rowsBar, &QScrollBar::actionTriggered, this, &Grid::verticalScrollbarAction);
  connect(colsBar, &QScrollBar::actionTriggered, this, &Grid::horizontalScrollbarAction);
  connect(rowsBar, &QScrollBar::valueChanged, this, &Grid::verticalScrollbarValueChanged);
  connect(colsBar, &QScrollBar::valueChanged, this, &Grid::horizontalScrollbarValueChanged);
  verticalHeader()->hide();
  verticalHeader()->setDefaultSectionSize(20);
  verticalHeader()->setMinimumSectionSize(1);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setWordWrap(false);
  horizontalHeader()->setSectionsClickable(false);
  horizontalHeader()->setHighlightSections(false);
  applyHeaderLook();
  keepBackgroundToGrid();
  // A window of the grid opened again (a loop map, loop after loop) shows the same addresses
  // and model names: their pictures outlive the window.
  fKeptLines.setPicturesShared(true);
}

TMavroColorStringGrid::~TMavroColorStringGrid() = default;

void TMavroColorStringGrid::paintEvent(QPaintEvent* event) {
  // The table's own painting where it adds something of its own to the cells: grid lines,
  // alternate rows, hidden or moved sections, right-to-left, drops. Otherwise the grid draws
  // the cells in view itself, in the table's order (row by row, each cell once), without the
  // style option, the panel and the painter state the table sets up around every cell: each
  // cell fills its whole rectangle and sets the pen and the font it draws with.
  //
  // Where the viewport's background is a plain opaque fill, Qt leaves it to the grid
  // (keepBackgroundToGrid): the grid fills it where no cell covers it, and under the cells only
  // where a cell lets it through (a see-through colour); a map's cells cover nearly all its
  // viewport, and filling it all first would write every pixel twice.
  const bool ownGround = viewport()->testAttribute(Qt::WA_OpaquePaintEvent);
  keepBackgroundToGrid();
  QHeaderView* rows = verticalHeader();
  QHeaderView* cols = horizontalHeader();
  if (showGrid() || alternatingRowColors() || isRightToLeft() || rows->sectionsHidden() ||
      cols->sectionsHidden() || rows->sectionsMoved() || cols->sectionsMoved() ||
      dragDropMode() != QAbstractItemView::NoDragDrop) {
    if (ownGround) {
      QPainter ground(viewport());
      fillBackground(ground, event->region());
    }
    QTableWidget::paintEvent(event);
    return;
  }
  QPainter painter(viewport());
  const KeptTextLines::Painting lines(fKeptLines, painter);
  const int rowCount = rows->count();
  const int colCount = cols->count();
  if (rowCount == 0 || colCount == 0) {
    if (ownGround) fillBackground(painter, event->region());
    return;
  }
  const int right = cols->length() - cols->offset() - 1;
  const int bottom = rows->length() - rows->offset() - 1;
  // The cells in view, as the table counts them for drawing each once.
  const int firstRow = qMax(rows->visualIndexAt(0), 0);
  int lastRow = rows->visualIndexAt(rows->viewport()->height());
  if (lastRow == -1) lastRow = rowCount - 1;
  int firstCol = cols->visualIndexAt(0);
  int lastCol = cols->visualIndexAt(cols->viewport()->width());
  if (firstCol == -1) firstCol = 0;
  if (lastCol == -1) lastCol = colCount - 1;
  const int inViewCols = lastCol - firstCol + 1;
  std::vector<bool> drawn;

  const CellLook look = Look();
  const QModelIndex current = currentIndex();
  const bool focus = hasFocus();
  const QItemSelectionModel* selection = selectionModel();
  // Whether the cells' fills may be joined (drawRow).
  const bool joinFills = PutsPicturesAsDrawn(painter);
  // The background is left out under the cells only where each fill covers what lies under it.
  bool groundUnderCells = !ownGround || !joinFills;
  if (ownGround) {
    fillBackground(painter, groundUnderCells ? event->region()
                                             : event->region() - QRect(0, 0, right + 1, bottom + 1));
  }
  // The cells of one row in view, as the row is drawn.
  struct RowCell {
    CellParts cell;
    QRect rect;
    TGridDrawState state;
    QModelIndex index;
  };
  std::vector<RowCell> rowCells;
  // Whether a cell's fill may be joined with its neighbours' (see drawRow).
  const auto joins = [&](const RowCell& each) {
    return joinFills && !each.state.selected &&
           (each.cell.fillOnly() ||
            (each.cell.brush.alpha() == 255 && each.cell.wireStyle == TPlimWireStyle::wsNONE));
  };
  // Cells side by side in a row and in one colour are filled at once, then each draws what it
  // shows over its fill: a fill puts each pixel as the cell's own would where the painter
  // neither scales nor mixes otherwise (most of a map's cells and all of its narrow ones are
  // such). A cell draws over what lies beside it only where that was filled before it: where a
  // cell's drawing may reach out of its rectangle (a wire, a mark, a line of text not put from a
  // picture), the rest of the run is filled again after it, as the cells' own fills would. A
  // see-through colour is filled once under the cells that show nothing else, as before.
  const auto drawRow = [&] {
    for (size_t first = 0; first < rowCells.size();) {
      const RowCell& start = rowCells[first];
      if (!joins(start)) {
        if (start.state.selected) {
          // What the style lays under a selected cell, in case its colour lets it through.
          QStyleOptionViewItem option;
          initViewItemOption(&option);
          option.rect = start.rect;
          option.state |= QStyle::State_Selected;
          if (start.index == current && (focus || viewport()->hasFocus()))
            option.state |= QStyle::State_HasFocus;
          style()->drawPrimitive(QStyle::PE_PanelItemViewRow, &option, &painter, this);
        }
        DrawParts(painter, start.cell, start.rect);
        ++first;
        continue;
      }
      const QColor& brush = start.cell.brush;
      const bool opaque = brush.alpha() == 255;
      QRect run = start.rect;
      size_t end = first + 1;
      for (; end < rowCells.size(); ++end) {
        const RowCell& next = rowCells[end];
        if (!joins(next) || !(next.cell.brush == brush) || !(opaque || next.cell.fillOnly()) ||
            next.rect.top() != run.top() || next.rect.height() != run.height() ||
            next.rect.left() != run.right() + 1)
          break;
        run.setRight(next.rect.right());
      }
      painter.fillRect(run, brush);
      for (size_t each = first; each < end; ++each) {
        const RowCell& cell = rowCells[each];
        if (cell.cell.fillOnly()) continue;
        if (!DrawParts(painter, cell.cell, cell.rect, true) && each + 1 < end)
          painter.fillRect(QRect(QPoint(cell.rect.right() + 1, run.top()), run.bottomRight()),
                           brush);
      }
      first = end;
    }
    rowCells.clear();
  };
  // False where a cell would let through the background left out under it (a see-through
  // colour, a cell not drawn): the cells are then drawn again over the background filled first,
  // as the table draws them, whatever was drawn of them so far.
  const auto drawCells = [&]() -> bool {
    drawn.assign(size_t(qMax(0, (lastRow - firstRow + 1) * inViewCols)), false);
    for (QRect dirty : event->region()) {
      dirty.setBottom(qMin(dirty.bottom(), bottom));
      dirty.setRight(qMin(dirty.right(), right));
      if (!dirty.isValid()) continue;
      int left = cols->visualIndexAt(dirty.left());
      int last = cols->visualIndexAt(dirty.right());
      if (left == -1) left = 0;
      if (last == -1) last = colCount - 1;
      int lowest = rows->visualIndexAt(dirty.bottom());
      if (lowest == -1) lowest = rowCount - 1;
      const int top = rows->visualIndexAt(dirty.top());
      if (top == -1 || top > lowest) {
        if (!groundUnderCells) return false;
        continue;
      }
      for (int row = top; row <= lowest; ++row) {
        const int y = rowViewportPosition(row);
        const int height = rowHeight(row);
        for (int col = left; col <= last; ++col) {
          const qsizetype bit = qsizetype(row - firstRow) * inViewCols + col - firstCol;
          if (bit < 0 || bit >= qsizetype(drawn.size())) {
            if (!groundUnderCells) return false;
            continue;
          }
          if (drawn[size_t(bit)]) continue;
          drawn[size_t(bit)] = true;
          const QModelIndex index = model()->index(row, col);
          const QRect rect(columnViewportPosition(col), y, columnWidth(col), height);
          TGridDrawState state;
          state.selected = selection && selection->isSelected(index);
          state.focused = focus && index == current;
          state.fixed = col < fFixedCols;
          CellParts cell = PartsOf(look, col, row + fFixedRows, state);
          if (!groundUnderCells && cell.brush.alpha() != 255) return false;
          rowCells.push_back({std::move(cell), rect, state, index});
        }
        drawRow();
      }
    }
    return true;
  };
  if (!drawCells()) {
    rowCells.clear();
    groundUnderCells = true;
    fillBackground(painter, event->region());
    drawCells();
  }
}

void TMavroColorStringGrid::keepBackgroundToGrid() {
  // As Qt would fill it: the viewport's own opaque fill of one colour, nothing styled.
  QWidget* area = viewport();
  const QBrush& ground = area->palette().brush(area->backgroundRole());
  const bool own = area->autoFillBackground() && !area->testAttribute(Qt::WA_StyledBackground) &&
                   ground.style() == Qt::SolidPattern && ground.color().alpha() == 255;
  if (area->testAttribute(Qt::WA_OpaquePaintEvent) != own)
    area->setAttribute(Qt::WA_OpaquePaintEvent, own);
}

void TMavroColorStringGrid::fillBackground(QPainter& painter, const QRegion& region) const {
  const QBrush ground = viewport()->palette().brush(viewport()->backgroundRole());
  for (const QRect& rect : region) painter.fillRect(rect, ground);
}

bool TMavroColorStringGrid::viewportEvent(QEvent* e) {
  const bool handled = QTableWidget::viewportEvent(e);
  // A style may change how the viewport fills itself when it polishes the grid (a style sheet
  // giving the table a background of its own); the viewport is polished after the grid.
  if (e->type() == QEvent::PaletteChange || e->type() == QEvent::StyleChange ||
      e->type() == QEvent::Polish)
    keepBackgroundToGrid();
  return handled;
}

bool TMavroColorStringGrid::event(QEvent* e) {
  if (e->type() == QEvent::Paint && putFrame()) return true;
  return QTableWidget::event(e);
}

bool TMavroColorStringGrid::putFrame() {
  // Between two scroll bars the scroll area paints a corner of its own before the frame: where
  // the two bars meet, as wide as the one and as high as the other (each bar stands in a box of
  // its own). Where a bar may lie over the cells or a widget takes the corner, or right to left,
  // Qt paints it all.
  QRect corner;
  const QWidget* rows = verticalScrollBar()->parentWidget();
  const QWidget* cols = horizontalScrollBar()->parentWidget();
  if (verticalScrollBar()->isVisibleTo(this) && horizontalScrollBar()->isVisibleTo(this)) {
    if (cornerWidget() || isRightToLeft() || !rows || !cols || rows->parentWidget() != this ||
        cols->parentWidget() != this ||
        style()->styleHint(QStyle::SH_ScrollBar_Transient, nullptr, this))
      return false;
    corner = QRect(rows->x(), cols->y(), rows->width(), cols->height());
  }
  QStyleOptionFrame option;
  initStyleOption(&option);
  QPainter painter(this);
  return KeptFrame::Put(*this, painter, option, corner, [this, corner](QPainter& alone) {
    if (corner.isValid()) {
      // On a painter of its own, as the scroll area paints it.
      QStyleOption cornerOption;
      cornerOption.initFrom(this);
      cornerOption.rect = corner;
      alone.save();
      style()->drawPrimitive(QStyle::PE_PanelScrollAreaCorner, &cornerOption, &alone, this);
      alone.restore();
    }
    drawFrame(&alone);
  });
}

void TMavroColorStringGrid::setRowCount(int rows) {
  QTableWidget::setRowCount(qMax(0, rows - fFixedRows));
}

void TMavroColorStringGrid::setFixedRows(int rows) {
  const int total = RowCount();
  fFixedRows = qBound(0, rows, 1);
  horizontalHeader()->setVisible(fFixedRows == 1);
  setRowCount(total);
}

void TMavroColorStringGrid::setFixedCols(int cols) {
  fFixedCols = qMax(0, cols);
  viewport()->update();
}

QString TMavroColorStringGrid::Cells(int ACol, int ARow) const {
  if (ACol < 0 || ACol >= columnCount()) return {};
  if (ARow < fFixedRows) {
    const QTableWidgetItem* caption = horizontalHeaderItem(ACol);
    return caption ? caption->text() : QString();
  }
  const QTableWidgetItem* cell = item(ARow - fFixedRows, ACol);
  return cell ? cell->text() : QString();
}

void TMavroColorStringGrid::setCells(int ACol, int ARow, const QString& text) {
  if (ACol < 0 || ACol >= columnCount() || ARow < 0 || ARow >= RowCount()) return;
  if (ARow < fFixedRows) {
    QTableWidgetItem* caption = horizontalHeaderItem(ACol);
    // The same caption again changes nothing; set, it would have the header measure all its
    // captions again.
    if (caption && caption->text() == text) return;
    // During an update the header hears nothing of the caption; EndUpdate tells of all.
    const bool quiet = fUpdating > 0;
    const QSignalBlocker silence(quiet ? model() : nullptr);
    if (quiet) {
      fCaptionsFirst = std::min(fCaptionsFirst, ACol);
      fCaptionsLast = std::max(fCaptionsLast, ACol);
    }
    if (caption)
      caption->setText(text);
    else
      setHorizontalHeaderItem(ACol, new QTableWidgetItem(text));
    return;
  }
  QTableWidgetItem* cell = item(ARow - fFixedRows, ACol);
  if (cell ? cell->text() == text : text.isEmpty()) return;
  // During an update the table tells nothing of the cell; EndUpdate tells of all. A sorted
  // table moves the cell it is told of: it is told at once.
  const bool quiet = fUpdating > 0 && !isSortingEnabled();
  const QSignalBlocker silence(quiet ? model() : nullptr);
  fUpdated = fUpdated || quiet;
  if (!cell) {
    // Made whole before the table takes it: the table tells its view of the new cell once.
    cell = new HeldTextItem(text);
    cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    setItem(ARow - fFixedRows, ACol, cell);
    return;
  }
  cell->setText(text);
}

void TMavroColorStringGrid::EndUpdate() {
  if (fUpdating == 0 || --fUpdating > 0) return;
  QAbstractItemModel* cells = model();
  // Of the columns told, those that still stand (columns may have gone since).
  const int firstCaption = std::exchange(fCaptionsFirst, INT_MAX);
  const int lastCaption = std::min(std::exchange(fCaptionsLast, -1), cells->columnCount() - 1);
  if (firstCaption <= lastCaption)
    emit cells->headerDataChanged(Qt::Horizontal, firstCaption, lastCaption);
  if (!std::exchange(fUpdated, false)) return;
  const int rows = cells->rowCount();
  const int cols = cells->columnCount();
  if (rows > 0 && cols > 0)
    emit cells->dataChanged(cells->index(0, 0), cells->index(rows - 1, cols - 1));
}

int TMavroColorStringGrid::Row() const {
  const int row = currentRow();
  return row < 0 ? -1 : row + fFixedRows;
}

int TMavroColorStringGrid::TopRow() const {
  const int row = rowAt(0);
  return row < 0 ? fFixedRows : row + fFixedRows;
}

void TMavroColorStringGrid::setTopRow(int ARow) {
  verticalScrollBar()->setValue(qMax(0, ARow - fFixedRows));
}

int TMavroColorStringGrid::VisibleRowCount() const {
  const int height = verticalHeader()->defaultSectionSize();
  return height > 0 ? viewport()->height() / height : 0;
}

QRect TMavroColorStringGrid::CellRect(int ACol, int ARow) const {
  if (ARow < fFixedRows) {
    return QRect(horizontalHeader()->sectionViewportPosition(ACol), 0,
                 horizontalHeader()->sectionSize(ACol), horizontalHeader()->height());
  }
  return visualRect(model()->index(ARow - fFixedRows, ACol));
}

void TMavroColorStringGrid::MouseToCell(QPoint at, int& ACol, int& ARow) const {
  const QModelIndex index = indexAt(at);
  ACol = index.isValid() ? index.column() : -1;
  ARow = index.isValid() ? index.row() + fFixedRows : -1;
}

void TMavroColorStringGrid::setCheckBoxColumns(const QString& text) {
  fCheckColStr = text;
  fCheckColumns = ParseCheckBoxColumns(text);
  viewport()->update();
}

void TMavroColorStringGrid::setTitleFont(const QFont& font) {
  fTitleFont = font;
  applyHeaderLook();
}

void TMavroColorStringGrid::setImages(const QList<QPixmap>& images) {
  fImages = images;
  viewport()->update();
}

void TMavroColorStringGrid::setAlternatingRowColor(const QColor& color) {
  fAlternatingRowColor = color;
  viewport()->update();
}

void TMavroColorStringGrid::setFixedColor(const QColor& color) {
  fFixedColor = color;
  applyHeaderLook();
}

QColor TMavroColorStringGrid::Color() const { return palette().color(QPalette::Base); }

void TMavroColorStringGrid::applyHeaderLook() {
  const QString sheet =
      QStringLiteral("QHeaderView::section { background-color: %1; border: 1px solid %2; }")
          .arg(fFixedColor.name(), palette().color(QPalette::Mid).name());
  if (auto* captions = dynamic_cast<Header*>(horizontalHeader())) {
    captions->setGridLook(fTitleFont, sheet);
  } else {
    horizontalHeader()->setFont(fTitleFont);
    horizontalHeader()->setStyleSheet(sheet);
  }
  viewport()->update();
}

bool TMavroColorStringGrid::askSelect(int ACol, int ARow) {
  bool canSelect = true;
  if (OnSelectCell) OnSelectCell(this, ACol, ARow, canSelect);
  return canSelect;
}

void TMavroColorStringGrid::mousePressEvent(QMouseEvent* e) {
  bool handled = false;
  if (OnMouseDown) OnMouseDown(this, e, handled);
  if (handled) return;
  const QModelIndex index = indexAt(e->position().toPoint());
  fPressed = index;
  if (index.isValid() && e->button() == Qt::LeftButton) {
    fAsking = true;
    const bool canSelect = askSelect(index.column(), index.row() + fFixedRows);
    if (canSelect) QTableWidget::mousePressEvent(e);
    fAsking = false;
    return;
  }
  QTableWidget::mousePressEvent(e);
}

void TMavroColorStringGrid::mouseReleaseEvent(QMouseEvent* e) {
  QTableWidget::mouseReleaseEvent(e);
  const QModelIndex index = indexAt(e->position().toPoint());
  if (e->button() == Qt::LeftButton && index.isValid() && index == fPressed &&
      index == currentIndex())
    Click();
  fPressed = QModelIndex();
}

void TMavroColorStringGrid::currentChanged(const QModelIndex& current,
                                           const QModelIndex& previous) {
  QTableWidget::currentChanged(current, previous);
  // A move by the keys or the program; a mouse press asked before it moved.
  if (!fAsking && current.isValid()) askSelect(current.column(), current.row() + fFixedRows);
}

void TMavroColorStringGrid::Click() {
  const int row = Row();
  const int col = Col();
  bool checkable = true;
  if (OnIsCheckable) OnIsCheckable(this, row, col, checkable);
  if (IsCheckColumn(col) && checkable && row >= fFixedRows) {
    setCells(col, row, Cells(col, row) == QLatin1String("X") ? QString() : QStringLiteral("X"));
  } else if (OnClick) {
    OnClick(this);
  }
  viewport()->update();
}

namespace {

// The picture's corner in a cell of that size, and which edge it takes from the text.
QPoint pictureOffset(TMavroAlign align, QSize cell, QSize picture) {
  using A = TMavroAlign;
  switch (align) {
    case A::bLeftCenter:
    case A::bRightCenter:
      return {0, (cell.height() - picture.height()) / 2};
    case A::bTopCenter:
    case A::bBottomCenter:
      return {(cell.width() - picture.width()) / 2, 0};
    case A::bTopRight:
    case A::bBottomRight:
      return {cell.width() - picture.width(), 0};
    default:
      return {0, 0};
  }
}

enum class Edge { Left, Right, Top, Bottom };

Edge edgeOf(TMavroAlign align) {
  using A = TMavroAlign;
  switch (align) {
    case A::bLeft:
    case A::bLeftCenter:
      return Edge::Left;
    case A::bRight:
    case A::bRightCenter:
      return Edge::Right;
    case A::bTop:
    case A::bTopCenter:
    case A::bTopLeft:
    case A::bTopRight:
      return Edge::Top;
    default:
      return Edge::Bottom;
  }
}

// A line between two points given as the grid's coordinates (right and bottom exclusive).
void line(QPainter& p, int x1, int y1, int x2, int y2) { p.drawLine(x1, y1, x2, y2); }

}  // namespace

TMavroColorStringGrid::CellLook TMavroColorStringGrid::Look() const {
  const QPalette& colors = palette();
  return {font(), colors.color(QPalette::Base), colors.color(QPalette::Text),
          colors.color(QPalette::Highlight), colors.color(QPalette::HighlightedText)};
}

void TMavroColorStringGrid::DrawCell(QPainter& painter, int ACol, int ARow, const QRect& ARect,
                                     TGridDrawState AState) {
  const KeptTextLines::Painting lines(fKeptLines, painter);
  DrawCell(painter, Look(), ACol, ARow, ARect, AState);
}

void TMavroColorStringGrid::DrawCell(QPainter& painter, const CellLook& look, int ACol, int ARow,
                                     const QRect& ARect, TGridDrawState AState) {
  DrawParts(painter, PartsOf(look, ACol, ARow, AState), ARect);
}

TMavroColorStringGrid::CellParts TMavroColorStringGrid::PartsOf(const CellLook& look, int ACol,
                                                                int ARow, TGridDrawState AState) {
  // 1. Font and brush (the font copied from the look, not made from the application's first).
  CellParts cell{.brush = look.base, .font = look.font, .fontColor = look.text};
  if (AState.fixed || ARow < fFixedRows) {
    AState.fixed = true;
    cell.font = fTitleFont;
    cell.brush = fFixedColor;
  } else if (AState.selected && (!AState.focused || DrawFocusSelected || RowSelect)) {
    cell.brush = look.highlight;
    cell.fontColor = look.highlightedText;
  } else if (ARow % 2 == 0 && fAlternatingRowColor.isValid()) {
    cell.brush = fAlternatingRowColor;
  }
  cell.fixed = AState.fixed;

  // 2. The owner's answers; every output starts from a defined value.
  if (OnGetCellColor)
    OnGetCellColor(this, ARow, ACol, AState, cell.brush, cell.font, cell.fontColor);
  cell.backGroundColor = cell.brush;
  if (OnGetImageIndex && !fImages.isEmpty()) {
    int imageIndex = -1;
    OnGetImageIndex(this, ARow, ACol, AState, imageIndex, cell.bitmapAlign);
    if (imageIndex >= 0 && imageIndex < fImages.size()) {
      cell.bitmap = fImages.at(imageIndex);
      // Drawn transparent: the colour of the bottom-left pixel is the transparent one.
      const QImage image = cell.bitmap.toImage();
      if (!image.isNull())
        cell.bitmap.setMask(
            cell.bitmap.createMaskFromColor(image.pixelColor(0, image.height() - 1)));
    }
  }
  if (OnGetBitmap)
    OnGetBitmap(this, ARow, ACol, AState, cell.bitmap, cell.bitmapAlign, cell.drawBackGround,
                cell.backGroundColor);
  if (OnGetWireStyle) OnGetWireStyle(this, ARow, ACol, cell.wireStyle, cell.wireColor);
  if (OnGetBindStyle) OnGetBindStyle(this, ARow, ACol, cell.bindStyle, cell.bindColor);
  QColor textColor = cell.fontColor;  // handed for the owner's use; the text keeps the font colour
  if (OnGetTextInfo) OnGetTextInfo(this, ARow, ACol, cell.textAlign, cell.indent, textColor);
  cell.text = Cells(ACol, ARow);
  cell.checkBox = !cell.fixed && IsCheckColumn(ACol);
  return cell;
}

bool TMavroColorStringGrid::CellParts::fillOnly() const {
  return !checkBox && bitmap.isNull() && wireStyle == TPlimWireStyle::wsNONE && text.isEmpty() &&
         !bindStyle;
}

bool TMavroColorStringGrid::DrawParts(QPainter& painter, const CellParts& cell, const QRect& ARect,
                                      bool filled) {
  const QColor& brush = cell.brush;
  const QFont& cellFont = cell.font;
  const QColor& fontColor = cell.fontColor;
  const QPixmap& bitmap = cell.bitmap;
  const TMavroAlign bitmapAlign = cell.bitmapAlign;
  const bool drawBackGround = cell.drawBackGround;
  const QColor& backGroundColor = cell.backGroundColor;
  const TPlimWireStyle wireStyle = cell.wireStyle;
  const TTextAlign textAlign = cell.textAlign;
  const QString& text = cell.text;

  // 3. Check boxes.
  if (cell.checkBox) {
    if (!filled) painter.fillRect(ARect, brush);
    const int left = (ARect.left() + ARect.left() + ARect.width() - 10) / 2;
    const int top = (ARect.top() + ARect.top() + ARect.height() - 10) / 2;
    DrawCheckBox(painter, QRect(left, top, 10, 10),
                 text.compare(QLatin1String("X"), Qt::CaseInsensitive) == 0);
    return false;
  }
  // Whether all that was drawn stayed within the cell.
  bool inside = true;

  if (bitmap.isNull()) {
    // 4. No picture: a wire, or the text as the plain grid draws it.
    if (wireStyle != TPlimWireStyle::wsNONE) {
      DrawWire(painter, ARect, wireStyle, cell.wireColor, textAlign, brush);
      inside = false;
    } else {
      if (!filled) painter.fillRect(ARect, brush);
      // An empty text draws nothing; the pen and the font are set for the text alone (most map
      // cells, the narrow ones between devices, have none). A text of one line (a map's row
      // numbers, in every loop) is put from its kept picture where that lands as drawText
      // would draw it; any other is drawn by drawText itself.
      if (!text.isEmpty()) {
        painter.setFont(cellFont);
        painter.setPen(fontColor);
        const bool opaque = brush.alpha() == 255;
        QRect plain = opaque ? ARect : QRect();
        inside = DrawTextLine(painter, ARect.adjusted(2, 2, 0, 0), Qt::AlignLeft, text,
                              opaque ? brush : QColor(), plain, false);
      }
    }
  } else {
    // 5. A picture, with the text beside it.
    const QPoint offset = pictureOffset(bitmapAlign, ARect.size(), bitmap.size());
    if (!filled) painter.fillRect(ARect, brush);
    QRect textArea = ARect;
    QPoint at;
    switch (edgeOf(bitmapAlign)) {
      case Edge::Left:
        at = QPoint(ARect.left(), ARect.top() + offset.y());
        textArea.setLeft(ARect.left() + bitmap.width());
        break;
      case Edge::Right:
        at = QPoint(ARect.left() + ARect.width() - bitmap.width(), ARect.top() + offset.y());
        textArea.setRight(at.x() - 1);
        break;
      case Edge::Top:
        at = QPoint(ARect.left() + offset.x(), ARect.top());
        textArea.setTop(ARect.top() + bitmap.height());
        break;
      case Edge::Bottom:
        at = QPoint(ARect.left() + offset.x(), ARect.top() + ARect.height() - bitmap.height());
        textArea.setBottom(at.y() - 1);
        break;
    }
    if (drawBackGround) {
      // The picture is ANDed onto its background colour: the same few pictures and colours in
      // every cell, so each pair is ANDed once and the result put in place, where that puts
      // the same pixels.
      if (backGroundColor.alpha() == 255 && bitmap.devicePixelRatio() == 1.0 &&
          PutsPicturesAsDrawn(painter)) {
        painter.drawImage(at, AndedPicture(bitmap, backGroundColor));
      } else {
        painter.fillRect(QRect(at, bitmap.size()), backGroundColor);
        painter.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
        painter.drawPixmap(at, bitmap);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
      }
    } else {
      painter.drawPixmap(at, bitmap);
    }
    inside = bitmap.devicePixelRatio() == 1.0 && ARect.contains(QRect(at, bitmap.size()));
    painter.setFont(cellFont);
    painter.setPen(fontColor);
    inside = DrawTextLines(painter, textArea, text, textAlign, cell.indent,
                           brush.alpha() == 255 ? brush : QColor()) &&
             inside;
  }

  // 6. Bind marks, over the cell's full rectangle (and a little beyond).
  if (!cell.bindStyle) return inside;
  DrawBindMarks(painter, ARect, cell.bindStyle, cell.bindColor);
  return false;
}

const QImage& TMavroColorStringGrid::AndedPicture(const QPixmap& picture, const QColor& ground) {
  return fAnded.FindOrDraw({picture.cacheKey(), ground.rgba()}, [&] {
    // Opaque from the fill on, whatever the picture's own alpha: the AND keeps it opaque.
    QImage anded(picture.size(), QImage::Format_RGB32);
    QPainter alone(&anded);
    alone.fillRect(anded.rect(), ground);
    alone.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
    alone.drawPixmap(0, 0, picture);
    return anded;
  });
}

bool TMavroColorStringGrid::DrawTextLines(QPainter& painter, const QRect& area, const QString& text,
                                          TTextAlign align, int indent, const QColor& ground) {
  const int height = QFontMetrics(painter.font()).height();
  const qsizetype blanks = qMax(0, indent) + 1;
  const QLatin1String lineBreak("\r\n");
  int y = area.top();
  // What of the area still holds nothing but its ground.
  QRect plain = ground.isValid() ? area : QRect();
  bool inside = true;
  for (qsizetype from = 0;;) {
    const qsizetype end = text.indexOf(lineBreak, from);
    const QStringView line = QStringView(text).mid(from, end < 0 ? -1 : end - from);
    const QRect lineRect(area.left(), y, area.width(), height);
    // Each line is put together in the one buffer: a cell's lines are drawn on every paint.
    fLine.resize(0);
    Qt::Alignment lineAlign = Qt::AlignHCenter;
    switch (align) {
      case TTextAlign::tLeft:
        fLine.resize(blanks, u' ');
        fLine += line;
        lineAlign = Qt::AlignLeft;
        break;
      case TTextAlign::tRight:
        fLine += line;
        fLine.resize(line.size() + blanks, u' ');
        lineAlign = Qt::AlignRight;
        break;
      default:
        fLine += line;
        break;
    }
    inside = DrawTextLine(painter, lineRect, lineAlign, fLine, ground, plain, end < 0) && inside;
    y += height;
    if (end < 0) break;
    from = end + lineBreak.size();
  }
  return inside;
}

namespace {

// A line drawn from its kept layout puts every pixel where QPainter::drawText puts it: plain
// left-to-right text without control characters or combining marks (which the kept layout
// places otherwise), on a painter that does not scale or turn. Anything else takes drawText
// itself.
bool drawnFromLayout(const QPainter& painter, const QString& line) {
  if (painter.deviceTransform().type() > QTransform::TxTranslate) return false;
  for (const QChar c : line)
    if (c.unicode() < 0x20 || c.unicode() >= 0x0590 || (c.unicode() >= 0x0300 && c.isMark()))
      return false;
  return true;
}

// The line laid out in the font, kept for every grid (LaidOutLines).
const QStaticText& laidOutLine(const QFont& font, const QString& line) {
  static auto* kept = new LaidOutLines<QStaticText>;
  return kept->Find(font, line, [](const QFont& in, const QString& text) {
    QStaticText laidOut(text);
    laidOut.setTextFormat(Qt::PlainText);
    laidOut.prepare(QTransform(), in);
    return laidOut;
  });
}

}  // namespace

bool TMavroColorStringGrid::DrawTextLine(QPainter& painter, const QRect& rect, Qt::Alignment align,
                                         const QString& line, const QColor& ground, QRect& plain,
                                         bool last) {
  if (line.isEmpty()) return true;
  if (!drawnFromLayout(painter, line)) {
    plain = QRect();
    painter.drawText(rect, align | Qt::AlignTop, line);
    return false;
  }
  // A line kept from an earlier paint is put without its layout; the last line, seldom drawn
  // twice, is put glyph by glyph from the glyphs' pictures.
  QRect inked;
  if (last ? fKeptLines.PutGlyphs(painter, rect, int(align), line, ground, plain, inked)
           : fKeptLines.Put(painter, rect, int(align), line, ground, plain, inked)) {
    if (inked.isValid()) plain.setTop(inked.bottom() + 1);
    return true;
  }
  const QStaticText& found = laidOutLine(painter.font(), line);
  const QSizeF size = found.size();
  qreal x = rect.x();
  if (align == Qt::AlignRight) x += rect.width() - size.width();
  if (align == Qt::AlignHCenter) x += (rect.width() - size.width()) / 2;
  // As drawText: clipped to its rectangle only where the text reaches out of it.
  const bool clip = !QRectF(rect).contains(QRectF(QPointF(x, rect.y()), size));
  if (!clip && !last &&
      fKeptLines.Keep(painter, rect, int(align), line, ground, QPointF(x, rect.y()), found) &&
      fKeptLines.Put(painter, rect, int(align), line, ground, plain, inked)) {
    if (inked.isValid()) plain.setTop(inked.bottom() + 1);
    return true;
  }
  // Where its ink goes is not known.
  plain = QRect();
  if (clip) {
    painter.save();
    painter.setClipRect(rect, Qt::IntersectClip);
  }
  painter.drawStaticText(QPointF(x, rect.y()), found);
  if (clip) painter.restore();
  return false;
}

void TMavroColorStringGrid::DrawBindMarks(QPainter& p, const QRect& ARect, TPlimBindStyle style,
                                          const QColor& color) {
  if (!style) return;
  const int L = ARect.left();
  const int T = ARect.top();
  const int R = ARect.left() + ARect.width();
  const int B = ARect.top() + ARect.height();
  p.setRenderHint(QPainter::Antialiasing, false);
  QPen pen(color, 1);
  pen.setCapStyle(Qt::SquareCap);
  if (style.testFlag(bsBOX_TOP)) {
    p.setPen(pen);
    for (int inset = 0; inset <= 1; ++inset) {
      p.drawPolyline(QPolygon({QPoint(L + inset, B), QPoint(L + inset, T - 4),
                               QPoint(R - 1 - inset, T - 4), QPoint(R - 1 - inset, B)}));
    }
  }
  if (style.testFlag(bsBOX_MIDDLE)) {
    p.setPen(QPen(color, 2));
    line(p, L + 1, T, L + 1, B + 1);
    line(p, R - 1, T, R - 1, B + 1);
  }
  if (style.testFlag(bsBOX_BOTTOM)) {
    p.setPen(pen);
    for (int inset = 0; inset <= 1; ++inset) {
      p.drawPolyline(QPolygon({QPoint(L + inset, T), QPoint(L + inset, B - 1),
                               QPoint(R - 1 - inset, B - 1), QPoint(R - 1 - inset, T - 1)}));
    }
  }
  if (style.testFlag(bsEOL)) {
    p.setPen(pen);
    QPolygon zigzag;
    for (int i = 0; i < 9; ++i) zigzag << QPoint(L + 5 + 5 * i, i % 2 == 0 ? B - 11 : B - 1);
    p.drawPolyline(zigzag);
  }
}

void TMavroColorStringGrid::DrawWire(QPainter& p, const QRect& ARect, TPlimWireStyle style,
                                     const QColor& color, TTextAlign align, const QColor& brush) {
  using W = TPlimWireStyle;
  const int L = ARect.left();
  const int T = ARect.top();
  const int R = ARect.left() + ARect.width();
  const int B = ARect.top() + ARect.height();
  const int h = (B - T) / 2;
  const int x = align == TTextAlign::tLeft    ? 8
                : align == TTextAlign::tRight ? 200
                                              : (R - L) / 2;
  const int r = qMin(h, x);
  const int cx = L + x;
  const int cy = T + h;
  p.fillRect(ARect, brush);
  p.setRenderHint(QPainter::Antialiasing, false);
  const QPen wire(color, 2);
  const QPen dead(Qt::black, 2);
  const QPen thin(color, 1);
  p.setPen(wire);
  switch (style) {
    case W::wsNONE:
      break;
    case W::wsT:
    case W::wsT_NO_RIGHT:
    case W::wsT_NO_BOTTOM:
      line(p, L - 1, cy, R, cy);
      if (style == W::wsT_NO_RIGHT) {
        p.setPen(dead);
        line(p, R - x, cy, R, cy);
        p.setPen(wire);
      }
      if (style == W::wsT_NO_BOTTOM) p.setPen(dead);
      line(p, cx, cy, cx, B);
      break;
    case W::wsVERT_BAR:
      line(p, cx, T, cx, B);
      break;
    case W::wsSIDEWAYS_T:
    case W::wsSIDEWAYS_T_NO_RIGHT:
    case W::wsSIDEWAYS_T_NO_BOTTOM:
      line(p, cx, T, cx, cy);
      if (style == W::wsSIDEWAYS_T_NO_BOTTOM) p.setPen(dead);
      line(p, cx, cy, cx, B);
      p.setPen(style == W::wsSIDEWAYS_T_NO_RIGHT ? dead : wire);
      line(p, cx, cy, R, cy);
      break;
    case W::wsSIDEWAYS_L:
      line(p, L - 1, cy, cx, cy);
      line(p, cx, cy, cx, B);
      break;
    case W::wsHORI_BAR:
      line(p, L - 1, cy, R, cy);
      break;
    case W::wsMULTI_LINK:
      line(p, cx - 2, T, cx - 2, B);
      line(p, cx + 2, T, cx + 2, B);
      break;
    case W::wsEXPAND:
      p.setPen(thin);
      p.drawEllipse(QPoint(cx, cy), r, r);
      line(p, cx - r, cy, cx + r, cy);
      line(p, cx, cy - r, cx, cy + r);
      break;
    case W::wsSQUARE:
      p.setPen(thin);
      p.drawRect(L + 2, T + 2, R - L - 5, B - T - 5);
      line(p, L + 2, cy, R - 3, cy);
      line(p, cx, T + 2, cx, B - 3);
      break;
  }
}

void TMavroColorStringGrid::DrawCheckBox(QPainter& p, const QRect& box, bool crossed) {
  const QColor window = palette().color(QPalette::Window);
  p.setRenderHint(QPainter::Antialiasing, false);
  const int l = box.left();
  const int t = box.top();
  const int r = box.left() + box.width();
  const int b = box.top() + box.height();
  if (Ctl3D && Color() != QColor(Qt::white)) {
    // Sunken: grey outer top and left, black inner top and left, white bottom and right.
    p.fillRect(box, window);
    p.setPen(palette().color(QPalette::Mid));
    line(p, l, b - 1, l, t);
    line(p, l, t, r - 1, t);
    p.setPen(Qt::black);
    line(p, l + 1, b - 2, l + 1, t + 1);
    line(p, l + 1, t + 1, r - 2, t + 1);
    p.setPen(palette().color(QPalette::PlaceholderText));
    line(p, l + 1, b - 2, r - 2, b - 2);
    p.setPen(Qt::white);
    line(p, l, b - 1, r - 1, b - 1);
    line(p, r - 1, b - 1, r - 1, t);
    if (crossed) {
      p.setPen(QPen(Qt::black, 3));
      line(p, l + 3, t + 3, r - 4, b - 4);
      line(p, l + 3, b - 4, r - 4, t + 3);
    }
    return;
  }
  // Flat: the box grown by one pixel, framed in black one pixel outside it.
  p.fillRect(QRect(l, t, box.width() + 1, box.height() + 1), window);
  p.setPen(Qt::black);
  p.drawRect(l - 1, t - 1, box.width() + 2, box.height() + 2);
  if (crossed) {
    line(p, l + 1, t + 1, r - 1, b - 1);
    line(p, l + 1, b - 1, r - 1, t + 1);
  }
}
