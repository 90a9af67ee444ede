#pragma once

// TMavroColorStringGrid, the owner-drawn string grid behind the loop device grids, the
// event-notification grid and the loop map.
//
// Everything a cell shows comes from its text and from the answers of the owner's hooks: brush
// and font, a picture (from the image list or as a pixmap) with multi-line text beside it,
// the loop map's wire shapes and box marks, and check boxes in the check-box columns, which a
// click toggles between "X" and empty. Even rows may take an alternating colour.
//
// Rows and columns are counted as the owner sees them: with a caption row (FixedRows 1) row 0
// is that caption row, shown in the header so that it stays in view, and data rows start at 1.
// The first FixedCols columns are drawn as fixed cells (title font, fixed colour).

#include <QColor>
#include <QFlags>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPixmap>
#include <QSet>
#include <QStaticText>
#include <QString>
#include <QTableWidget>
#include <climits>
#include <functional>
#include <vector>

#include "ui/widgets/keptlines.h"
#include "ui/widgets/keptpicture.h"

class QPainter;

// Where a picture sits in its cell.
enum class TMavroAlign {
  bLeft,
  bRight,
  bTop,
  bBottom,
  bLeftCenter,
  bRightCenter,
  bTopCenter,
  bBottomCenter,
  bTopLeft,
  bTopRight,
  bBottomLeft,
  bBottomRight
};

enum class TTextAlign { tLeft, tCenter, tRight };

// The loop map's wire shapes.
enum class TPlimWireStyle {
  wsNONE,
  wsT,
  wsVERT_BAR,
  wsSIDEWAYS_T,
  wsSIDEWAYS_L,
  wsHORI_BAR,
  wsMULTI_LINK,
  wsEXPAND,
  wsSQUARE,
  wsT_NO_RIGHT,
  wsT_NO_BOTTOM,
  wsSIDEWAYS_T_NO_RIGHT,
  wsSIDEWAYS_T_NO_BOTTOM
};

// The box and end-of-line marks of a cell.
enum TPlimBindMark { bsBOX_TOP = 0x1, bsBOX_MIDDLE = 0x2, bsBOX_BOTTOM = 0x4, bsEOL = 0x8 };
Q_DECLARE_FLAGS(TPlimBindStyle, TPlimBindMark)
Q_DECLARE_OPERATORS_FOR_FLAGS(TPlimBindStyle)

// The state of a cell as it is drawn.
struct TGridDrawState {
  bool selected = false;
  bool focused = false;
  bool fixed = false;
};

// The columns a check-box column text names: numbers separated by any non-digit characters;
// numbers above 255 are dropped.
QSet<int> ParseCheckBoxColumns(const QString& text);

class TMavroColorStringGrid : public QTableWidget {
 public:
  using Grid = TMavroColorStringGrid;
  // Brush and font of a cell; the font colour is the text colour of the cell.
  using TColorEvent = std::function<void(Grid* sender, int ARow, int ACol, TGridDrawState AState,
                                         QColor& ABrush, QFont& AFont, QColor& AFontColor)>;
  using TImageIndexEvent = std::function<void(Grid* sender, int ARow, int ACol,
                                              TGridDrawState AState, int& AImageIndex,
                                              TMavroAlign& ABitmapAlign)>;
  // The cell's picture: the handler fills (or replaces) the pixmap it is handed, which the grid
  // owns for the drawing of this one cell.
  using TBitmapEvent = std::function<void(Grid* sender, int ARow, int ACol, TGridDrawState AState,
                                          QPixmap& ABitmap, TMavroAlign& ABitmapAlign,
                                          bool& ADrawBackGround, QColor& ABackGroundColor)>;
  using TWireStyleEvent = std::function<void(Grid* sender, int ARow, int ACol,
                                             TPlimWireStyle& AWireStyle, QColor& AWireColor)>;
  using TBindingEvent = std::function<void(Grid* sender, int ARow, int ACol,
                                           TPlimBindStyle& ABindStyle, QColor& ABindColor)>;
  using TTextInfoEvent = std::function<void(Grid* sender, int ARow, int ACol,
                                            TTextAlign& ATextAlign, int& AIndent,
                                            QColor& ATextColor)>;
  using TCheckableEvent = std::function<void(Grid* sender, int ARow, int ACol, bool& Checkable)>;
  using TSelectCellEvent = std::function<void(Grid* sender, int ACol, int ARow, bool& CanSelect)>;
  using TNotifyEvent = std::function<void(Grid* sender)>;

  // fixedColor: FixedColor from the start (the caption row's style is set once).
  explicit TMavroColorStringGrid(QWidget* parent = nullptr,
                                 const QColor& fixedColor = Qt::darkCyan);
  ~TMavroColorStringGrid() override;

  // ---- The string grid ----
  // Rows and columns including the caption row.
  int RowCount() const { return rowCount() + fFixedRows; }
  void setRowCount(int rows);
  int ColCount() const { return columnCount(); }
  void setColCount(int cols) { setColumnCount(cols); }
  int FixedRows() const { return fFixedRows; }
  // 0 or 1: with 1, row 0 is the caption row.
  void setFixedRows(int rows);
  int FixedCols() const { return fFixedCols; }
  void setFixedCols(int cols);
  QString Cells(int ACol, int ARow) const;
  void setCells(int ACol, int ARow, const QString& text);
  // Cells set while an update is under way (BeginUpdate, nested, until the last EndUpdate) are
  // told to the view once, at the end, as one change of every cell, rather than one by one: a
  // map sets a thousand at once. Captions set meanwhile are told to the header once, at the end
  // too, as one change of the columns from the first caption set to the last: each caption told
  // on its own has the header lay its sections out again.
  void BeginUpdate() { ++fUpdating; }
  void EndUpdate();
  // BeginUpdate for its lifetime.
  class Updating {
   public:
    explicit Updating(TMavroColorStringGrid& grid) : grid_(grid) { grid_.BeginUpdate(); }
    ~Updating() { grid_.EndUpdate(); }
    Updating(const Updating&) = delete;
    Updating& operator=(const Updating&) = delete;

   private:
    TMavroColorStringGrid& grid_;
  };
  // The current cell; -1 when there is none.
  int Row() const;
  int Col() const { return currentColumn(); }
  void setRow(int ARow) { setCurrentCell(ARow - fFixedRows, qMax(0, currentColumn())); }
  void setCol(int ACol) { setCurrentCell(qMax(0, currentRow()), ACol); }
  void setCurrentCellAt(int ACol, int ARow) { setCurrentCell(ARow - fFixedRows, ACol); }
  // The first data row in view, and how many data rows fit in view.
  int TopRow() const;
  void setTopRow(int ARow);
  int VisibleRowCount() const;
  // The cell's rectangle in the viewport (the caption row: in the header).
  QRect CellRect(int ACol, int ARow) const;
  // The row and column at a point of the viewport; -1 outside the cells.
  void MouseToCell(QPoint at, int& ACol, int& ARow) const;
  // Lays the header, the view and the scroll bars out at once for the rows and columns as they
  // stand, as a change of their count does.
  void LayOut() { updateGeometries(); }
  // Lays them out once, as a change of the row count does: when the view next looks at a cell's
  // place (a current cell set), is painted, or at the event loop's next turn.
  void LayOutLater() { scheduleDelayedItemsLayout(); }

  // ---- Added properties ----
  QString CheckBoxColumns() const { return fCheckColStr; }
  void setCheckBoxColumns(const QString& text);
  bool IsCheckColumn(int ACol) const { return fCheckColumns.contains(ACol); }
  QFont TitleFont() const { return fTitleFont; }
  void setTitleFont(const QFont& font);
  const QList<QPixmap>& Images() const { return fImages; }
  void setImages(const QList<QPixmap>& images);
  // Background of even rows; invalid means no alternation.
  QColor AlternatingRowColor() const { return fAlternatingRowColor; }
  void setAlternatingRowColor(const QColor& color);
  QColor FixedColor() const { return fFixedColor; }
  void setFixedColor(const QColor& color);
  // The background of data cells.
  QColor Color() const;
  // Draw options: the focused cell drawn selected, whole-row selection; a raised (3-D) look.
  bool DrawFocusSelected = false;
  bool RowSelect = false;
  bool Ctl3D = true;

  // ---- Hooks ----
  TColorEvent OnGetCellColor;
  TImageIndexEvent OnGetImageIndex;
  TBitmapEvent OnGetBitmap;
  TWireStyleEvent OnGetWireStyle;
  TBindingEvent OnGetBindStyle;
  TTextInfoEvent OnGetTextInfo;
  TCheckableEvent OnIsCheckable;
  // Asked before a cell becomes current (by the mouse, the keys or the program).
  TSelectCellEvent OnSelectCell;
  // A click in the current cell that no check box took.
  TNotifyEvent OnClick;
  // A mouse press in the viewport, before the grid handles it; Handled ends its handling.
  std::function<void(Grid* sender, QMouseEvent* e, bool& Handled)> OnMouseDown;

  // A click in the current cell: toggles a check box, or fires OnClick.
  void Click();
  // Draws one cell as the delegate does (rect: the cell's rectangle, as passed to the painter).
  void DrawCell(QPainter& painter, int ACol, int ARow, const QRect& ARect, TGridDrawState AState);

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
  void paintEvent(QPaintEvent* event) override;
  bool viewportEvent(QEvent* e) override;
  bool event(QEvent* e) override;

 private:
  class Delegate;
  class Header;
  // What every cell of one paint starts from.
  struct CellLook {
    QFont font;
    QColor base, text, highlight, highlightedText;
  };
  CellLook Look() const;
  // What a cell is drawn from: the look and the owner's answers.
  struct CellParts {
    QColor brush;
    QFont font;
    QColor fontColor;
    QPixmap bitmap = {};
    TMavroAlign bitmapAlign = TMavroAlign::bLeft;
    bool drawBackGround = false;
    QColor backGroundColor = {};
    TPlimWireStyle wireStyle = TPlimWireStyle::wsNONE;
    QColor wireColor = Qt::black;
    TPlimBindStyle bindStyle = {};
    QColor bindColor = Qt::black;
    TTextAlign textAlign = TTextAlign::tLeft;
    int indent = 0;
    QString text = {};
    bool fixed = false;
    bool checkBox = false;
    // The cell draws nothing but its fill.
    bool fillOnly() const;
  };
  CellParts PartsOf(const CellLook& look, int ACol, int ARow, TGridDrawState AState);
  // Draws the cell; `filled`: its rectangle holds its brush already. Whether all it drew stayed
  // within its rectangle (false where that is not known).
  bool DrawParts(QPainter& painter, const CellParts& cell, const QRect& ARect, bool filled = false);
  void DrawCell(QPainter& painter, const CellLook& look, int ACol, int ARow, const QRect& ARect,
                TGridDrawState AState);
  void DrawWire(QPainter& painter, const QRect& ARect, TPlimWireStyle style, const QColor& color,
                TTextAlign align, const QColor& brush);
  void DrawCheckBox(QPainter& painter, const QRect& box, bool crossed);
  void DrawBindMarks(QPainter& painter, const QRect& ARect, TPlimBindStyle style,
                     const QColor& color);
  // ground: the colour the area was filled with, where it is opaque (invalid otherwise).
  // Whether all the lines' ink is known to lie within the area.
  bool DrawTextLines(QPainter& painter, const QRect& area, const QString& text, TTextAlign align,
                     int indent, const QColor& ground);
  // One line of a cell drawn as QPainter::drawText(rect, align | AlignTop) draws it, its layout
  // kept while the text and the font stay the same; put from its picture where `plain`, the
  // part of the cell still all of the colour `ground`, holds its ink (plain is then narrowed to
  // what lies below the ink; it is made empty where the line is drawn otherwise). last: the
  // cell's last line (a serial number or a value: seldom the same twice), put from its glyphs'
  // pictures where they land as it is drawn, else drawn as it stands.
  // Whether its ink is known to lie within `plain` as it stood.
  bool DrawTextLine(QPainter& painter, const QRect& rect, Qt::Alignment align, const QString& line,
                    const QColor& ground, QRect& plain, bool last);
  // The picture ANDed onto the colour, made once for each picture and colour.
  const QImage& AndedPicture(const QPixmap& picture, const QColor& ground);
  void applyHeaderLook();
  // Whether Qt leaves the viewport's background to the grid's paint: where it is a plain opaque
  // fill of one colour (WA_OpaquePaintEvent on the viewport; Qt counts the viewport opaque
  // either way).
  void keepBackgroundToGrid();
  // The viewport's background as Qt fills it.
  void fillBackground(QPainter& painter, const QRegion& region) const;
  bool askSelect(int ACol, int ARow);
  // Paints the grid's frame from its kept picture (KeptFrame); false where Qt is to paint it.
  bool putFrame();

  int fFixedRows = 1;
  int fFixedCols = 0;
  QString fCheckColStr;
  QSet<int> fCheckColumns;
  QFont fTitleFont;
  QList<QPixmap> fImages;
  QColor fAlternatingRowColor;
  QColor fFixedColor;
  QModelIndex fPressed;   // the cell the mouse was pressed on
  bool fAsking = false;   // a selection the grid already asked about is under way
  int fUpdating = 0;      // BeginUpdate calls not yet ended
  bool fUpdated = false;  // a cell was set during the update, not yet told to the view
  // The columns whose captions were set during the update, not yet told to the header (none
  // where the first is past the last).
  int fCaptionsFirst = INT_MAX;
  int fCaptionsLast = -1;
  QString fLine;          // the line DrawTextLines draws, its buffer kept from line to line
  struct AndedLook {
    qint64 picture;
    QRgb ground;
    bool operator==(const AndedLook&) const = default;
  };
  KeptPictures<AndedLook> fAnded{64, KeptPictures<AndedLook>::Forget::All};
  // The cells' lines of text drawn into pictures, shared with the other grids.
  KeptTextLines fKeptLines;
};
