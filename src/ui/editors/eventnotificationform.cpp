/*
 * Shows notifications as a grid in which row r stands for item r - 1 and the first bound list
 * supplies columns and texts. AddProps binds lists; selecting a cell runs selectCell, which clears
 * the cell's warning, reports a help topic and lets ShowCellEditor bind one shared editor to that
 * row's notification in every bound list. Edited values come back without a signal: an event
 * filter reads the cell texts again before each paint of the viewport. The grid only borrows the
 * notifications, so Clear must run before they are freed.
 */
#include "ui/editors/eventnotificationform.h"

#include <QEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QMoveEvent>
#include <QVBoxLayout>
#include <algorithm>

#include "foundation/files/vexofiles.h"
#include "foundation/translation/resstrings.h"
#include "model/properties/proptable.h"
#include "model/properties/vexo/propnotification.h"
#include "model/properties/vexo/propvexonotifications.h"
#include "ui/editors/objectinspectorform.h"
#include "ui/widgets/mavrocolorstringgrid.h"
#include "ui/widgets/propenumeditor.h"
#include "ui/widgets/propeditor.h"
#include "ui/widgets/propframecoder.h"
#include "ui/widgets/propframeipaccounts.h"

namespace {

// The setting a column's warning mark stands for; noEventType for a column without one.
TNotificationProp warningOf(const QString& propName) {
  struct Row {
    const char* name;
    TNotificationProp mark;
  };
  static const Row kMarks[] = {{"Printer", TNotificationProp::noPrinter},
                               {"Telco_Account", TNotificationProp::noTelcoAccount},
                               {"IP_Account", TNotificationProp::noIPAccount},
                               {"CID", TNotificationProp::noCID}};
  for (const Row& row : kMarks)
    if (propName.compare(QLatin1String(row.name), Qt::CaseInsensitive) == 0) return row.mark;
  return TNotificationProp::noEventType;
}

// The width the IP-accounts frame needs beyond a default column.
constexpr int kIPFrameExtraWidth = 241;

}  // namespace

TNotificationList NotificationsOf(const TPropVexoNotifications& owner) {
  TNotificationList list;
  // The list holds raw pointers, valid only while the owner keeps these notifications.
  for (const auto& notification : owner.Event_Notifications()) list << notification.get();
  return list;
}

QColor TFormEventNotification::WarningColor() { return QColor(0xFF, 0xFF, 0x55); }

TFormEventNotification::TFormEventNotification(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FormEventNotification"));
  setWindowTitle(QStringLiteral("Event Notification"));
  if (!parent)
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                   Qt::MSWindowsFixedSizeDialogHint);

  sgEventNotification = new TMavroColorStringGrid(this);
  sgEventNotification->setObjectName(QStringLiteral("sgEventNotification"));
  sgEventNotification->setFixedColor(QColor(Qt::lightGray));
  sgEventNotification->setFixedRows(1);
  sgEventNotification->setFixedCols(0);
  sgEventNotification->setRowCount(1);
  sgEventNotification->setColCount(1);
  sgEventNotification->setEditTriggers(QAbstractItemView::NoEditTriggers);
  sgEventNotification->setShowGrid(true);
  sgEventNotification->setTabKeyNavigation(false);
  sgEventNotification->verticalHeader()->setDefaultSectionSize(kDefaultRowHeight);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(sgEventNotification);

  sgEventNotification->OnGetCellColor = [this](TMavroColorStringGrid*, int row, int col,
                                               TGridDrawState, QColor& brush, QFont&, QColor&) {
    // Row 0 is the caption, and the grid can have more rows than the first list, so both ends are
    // checked before at(row - 1).
    if (row < 1 || !hasRows() || row > fPropNotifications.size()) return;
    const TNotificationProp mark = warningOf(GetPropName(col));
    if (mark != TNotificationProp::noEventType && fPropNotifications.at(row - 1)->GetWarning(mark))
      brush = WarningColor();
  };
  sgEventNotification->OnSelectCell = [this](TMavroColorStringGrid*, int col, int row, bool&) {
    selectCell(col, row);
  };
  // Every paint shows the values as they are now: the grid reads them just before.
  sgEventNotification->viewport()->installEventFilter(this);
  sgEventNotification->installEventFilter(this);

  // The editors are children of the viewport, so the geometry placeEditor gives them is relative
  // to it and they lie over the cells.
  QWidget* host = sgEventNotification->viewport();
  fPropStringEditor = new TPropStringEditor(host);
  fPropIntegerEditor = new TPropIntegerEditor(host);
  fPropHexEditor = new TPropHexEditor(host);
  fPropEnumEditor = new TPropEnumEditor(host);
  fPropEnumEditor->OnTranslate = [](const QString& text) { return TranslateString(text); };
  fPropCIDEditor = new TPropCIDEditor(host);
  fPropFrameCoder = new TPropFrameCoder(host);
  fPropFrameCoder->OnMoveUp = [](QObject*) {};
  fPropFrameCoder->OnMoveDown = [](QObject*) {};
  fPropIPAddressSelector = new TPropFrameIPAccounts(host);
  // Closing the account selection hides the frame.
  fPropIPAddressSelector->OnCustomExit = [this](QObject*) { fPropIPAddressSelector->hide(); };
  // HideEditors and OpenEditor work from this list alone, while Clear unbinds the editors one by
  // one: a new editor has to be added in both places.
  fEditors = {fPropStringEditor, fPropIntegerEditor, fPropHexEditor,         fPropEnumEditor,
              fPropCIDEditor,    fPropFrameCoder,    fPropIPAddressSelector};
  for (QWidget* editor : fEditors) editor->hide();
  resize(600, (kDefaultRowHeight + 15) * 2);
}

// This body runs while the child editors still exist; the QWidget destructor deletes them
// afterwards.
TFormEventNotification::~TFormEventNotification() {
  // The editors let go of the lists before they go.
  Clear();
}

// A column number is the property index in the first notification. The result is empty when
// nothing is bound or the index is out of range, and callers take that as a column without a
// property.
QString TFormEventNotification::GetPropName(int Idx) const {
  if (!hasRows() || Idx < 0) return {};
  TPropNotification* first = fPropNotifications.first();
  return Idx < first->PropCount() ? first->PropName(Idx) : QString();
}

// isVisible also needs every ancestor to be shown, so a hidden window reports no open editor.
QWidget* TFormEventNotification::OpenEditor() const {
  for (QWidget* editor : fEditors)
    if (editor->isVisible()) return editor;
  return nullptr;
}

void TFormEventNotification::HideEditors() {
  for (QWidget* editor : fEditors) editor->hide();
}

void TFormEventNotification::AddProps(const TNotificationList& aNotifications) {
  const int rows = static_cast<int>(aNotifications.size()) + 1;
  sgEventNotification->setRowCount(rows);
  fProps.append(aNotifications);
  // Only the first list feeds the cells; later ones are reached through CurrentRowNotifications
  // when an editor opens. An empty first list takes the place too, and then no rows are shown
  // until Clear.
  if (fProps.size() == 1) {
    fPropNotifications = aNotifications;
    setUpColumns();
  }
  // A layout of the parent that holds this widget decides its size, so the height is set only
  // outside one: four notifications make five rows, (20 + 15) * 5 = 175 pixels.
  if (!parentWidget() || !parentWidget()->layout() ||
      parentWidget()->layout()->indexOf(this) < 0)
    resize(width(), (kDefaultRowHeight + 15) * rows);
  Repaint();
  if (hasRows()) sgEventNotification->setCurrentCellAt(0, 1);
}

void TFormEventNotification::setUpColumns() {
  if (!hasRows()) return;
  TPropNotification* first = fPropNotifications.first();
  const int n = first->PropCount();
  sgEventNotification->setColCount(std::max(1, n));
  QStringList captions;
  for (int k = 0; k < n; ++k) {
    const QString name = first->PropName(k);
    // Captions are translated, so code that needs the property asks GetPropName and never reads
    // the caption back.
    captions << TranslateString(first->DisplayDesc(name));
  }
  for (int k = 0; k < n; ++k) sgEventNotification->setCells(k, 0, captions.at(k));
  sizeColumns();
}

void TFormEventNotification::sizeColumns() {
  const int n = sgEventNotification->ColCount();
  if (n <= 0) return;
  // The grid's own width, not its viewport's: the viewport follows a resize only later.
  const int width = sgEventNotification->contentsRect().width();
  // With 5 columns in 600 pixels each gets 600 / 5 - 3 = 117 and the first 117 + 5 + 2 = 124,
  // together 592, which leaves a little room at the right. In very narrow grids the floor of 20
  // wins.
  const int defaultWidth = std::max(20, width / n - 3);
  sgEventNotification->horizontalHeader()->setDefaultSectionSize(defaultWidth);
  for (int k = 1; k < n; ++k) sgEventNotification->setColumnWidth(k, defaultWidth);
  sgEventNotification->setColumnWidth(0, defaultWidth + n + 2);
}

void TFormEventNotification::Clear() {
  // Hidden while still bound, so that whatever an open editor writes on closing still has its
  // properties.
  HideEditors();
  fPropStringEditor->setProp(nullptr);
  fPropIntegerEditor->setProp(nullptr);
  fPropHexEditor->setProp(nullptr);
  fPropEnumEditor->setProp(nullptr);
  fPropCIDEditor->setProp(nullptr);
  fPropFrameCoder->setProp(nullptr);
  fPropIPAddressSelector->setProp(nullptr);
  fProps.clear();
  fPropNotifications.clear();
  fNotifications.clear();
  // The fPanelObjectsGo listener takes a non-null fProp as a sign that something is still bound.
  fProp = nullptr;
  sgEventNotification->setRowCount(1);
  sgEventNotification->viewport()->update();
}

void TFormEventNotification::Repaint() {
  // Filled at once, not only by the paint that update() schedules, so the cell texts are current
  // as soon as this returns.
  fillCells();
  sgEventNotification->viewport()->update();
}

// Needs a row from 1 to the size of the first list, since at() does not tolerate less or more. The
// property name comes from the first notification and is used for every row.
QString TFormEventNotification::cellText(int col, int row) const {
  TPropNotification* notification = fPropNotifications.at(row - 1);
  const QString name = GetPropName(col);
  if (name.isEmpty()) return {};
  switch (notification->BaseType(name)) {
    case TBaseType::btCoder:
      return QStringLiteral("%1-%2-%3-%4")
          .arg(notification->Coder1())
          .arg(notification->Coder2())
          .arg(notification->Coder3())
          .arg(notification->Coder4());
    case TBaseType::btIPAddress:
      return TranslateString(notification->IP_Account());
    default:
      return TranslateString(notification->DisplayValue(name, notification->GetPropValue(name)));
  }
}

void TFormEventNotification::fillCells() {
  // Writing a cell may lead back here through a paint, so a nested call returns at once. Release
  // clears the flag on every way out.
  if (fFilling || !hasRows()) return;
  fFilling = true;
  struct Release {
    bool& flag;
    ~Release() { flag = false; }
  } release{fFilling};
  // The row count follows the list bound last: with 3 notifications in the first list and 5 in the
  // second there are 5 event rows, and only the first 3 are filled.
  const int rows = std::min<int>(static_cast<int>(fPropNotifications.size()),
                                 sgEventNotification->RowCount() - 1);
  for (int r = 1; r <= rows; ++r) {
    for (int c = 0; c < sgEventNotification->ColCount(); ++c) {
      const QString text = cellText(c, r);
      // Unchanged texts are not written: this runs just before painting, and a write on every pass
      // could ask for another paint each time.
      if (sgEventNotification->Cells(c, r) != text) sgEventNotification->setCells(c, r, text);
    }
  }
}

// Lists are paired by position, not by event name, so lists bound together need the same order. A
// shorter list adds nothing for rows past its end: with 8 and 6 items, row 7 yields one
// notification.
void TFormEventNotification::CurrentRowNotifications(int row) {
  fNotifications.clear();
  for (const TNotificationList& list : fProps)
    if (row >= 1 && row <= list.size()) fNotifications << list.at(row - 1);
}

void TFormEventNotification::selectCell(int col, int row) {
  if (row < 1 || !hasRows() || row > fPropNotifications.size()) return;
  // The editor of the previous cell closes before fProp moves to the new row.
  HideEditors();
  fProp = fPropNotifications.at(row - 1);
  const QString name = GetPropName(col);
  const TNotificationProp mark = warningOf(name);
  // Selecting is enough to clear the mark, even if no editor opens below. The multi-select dialog
  // copies only settings without a mark, so this step releases the value for copying.
  if (mark != TNotificationProp::noEventType) fProp->SetWarning(mark, false);
  showHelp(col, row);
  // A disabled setting (the event's own name, or a read-only window's) opens no editor.
  if (!name.isEmpty() && !fProp->IsDisable(name) && isEnabled()) ShowCellEditor(name, col, row);
  sgEventNotification->viewport()->update();
}

void TFormEventNotification::showHelp(int col, int row) {
  TFormObjectInspector* main = MainObjectInspector();
  // After this test main is non-null whenever no handler is set, which the last branch relies on.
  if (!fOnHelpUpdateNotifyEvent && !main) return;
  QString topic;
  if (col != 0) {
    topic = fProp->HelpFileName(GetPropName(col));
  } else {
    // The prefix and the event are joined without a separator: with the default prefix, "Low
    // Battery" ends in "System_EventLow_Battery.HTM".
    QString event = fProp->Event();
    event.replace(u' ', u'_');
    topic = QStringLiteral("its:") + VexoFiles().EmbbedTopic() + QStringLiteral("Vexo\\") +
            HelpPrefix + event + QStringLiteral(".HTM");
  }
  if (fOnHelpUpdateNotifyEvent)
    fOnHelpUpdateNotifyEvent(this, topic);
  else
    main->ShowHelp(topic);
}

void TFormEventNotification::placeEditor(QWidget* editor, int col, int row, int width, int height) {
  const QRect cell = sgEventNotification->CellRect(col, row);
  editor->setGeometry(cell.left() + 2, cell.top() + 2, width, height);
}

// The first list's notification decides which editor fits, but the editor is bound to the whole
// row's fNotifications. Simple editors go through `shown` to the common end; the two frames place
// themselves and return early, because the focus belongs in one of their inner fields.
void TFormEventNotification::ShowCellEditor(const QString& propName, int col, int row) {
  CurrentRowNotifications(row);
  if (fNotifications.isEmpty()) return;
  TPropNotification* first = fPropNotifications.at(row - 1);
  const QRect cell = sgEventNotification->CellRect(col, row);
  const int width = cell.width() + 2;
  const int height = cell.height();
  QWidget* shown = nullptr;
  switch (first->BaseType(propName)) {
    case TBaseType::btNormal: {
      const TPropDesc* desc = first->Props().find(propName);
      // Leaving `shown` null opens no editor for an unknown or read-only property.
      if (!desc || desc->isReadOnly()) break;
      if (desc->kind == TPropKind::Integer) {
        fPropIntegerEditor->AddProps(fNotifications, propName);
        fPropIntegerEditor->selectAll();
        shown = fPropIntegerEditor;
      } else if (desc->kind == TPropKind::Enumeration || desc->kind == TPropKind::Boolean) {
        fPropEnumEditor->AddProps(fNotifications, propName);
        shown = fPropEnumEditor;
      } else {
        fPropStringEditor->AddProps(fNotifications, propName);
        fPropStringEditor->setReadOnly(false);
        shown = fPropStringEditor;
      }
      break;
    }
    case TBaseType::btHex:
    case TBaseType::btZone:
      // One editor serves both types, so the flag is set on each opening and not left over from
      // the last cell.
      fPropHexEditor->ZoneType = first->BaseType(propName) == TBaseType::btZone;
      fPropHexEditor->AddProps(fNotifications, propName);
      shown = fPropHexEditor;
      break;
    case TBaseType::btCoder:
      fPropFrameCoder->AddProps(fNotifications, propName);
      placeEditor(fPropFrameCoder, col, row, width, kDefaultRowHeight);
      fPropFrameCoder->show();
      fPropFrameCoder->edCoders[0]->setFocus();
      return;
    case TBaseType::btCID:
      fPropCIDEditor->AddProps(fNotifications, propName);
      shown = fPropCIDEditor;
      break;
    case TBaseType::btIPAddress: {
      fPropIPAddressSelector->AddProps(fNotifications, propName);
      const int defaultWidth = sgEventNotification->horizontalHeader()->defaultSectionSize();
      // In a column of the default width the first two terms cancel and the frame is 241 wide; a
      // column 7 pixels wider gives 248.
      placeEditor(fPropIPAddressSelector, col, row,
                  cell.width() - defaultWidth + kIPFrameExtraWidth,
                  fPropIPAddressSelector->sizeHint().height());
      fPropIPAddressSelector->show();
      fPropIPAddressSelector->raise();
      fPropIPAddressSelector->fPropStringEditor->setFocus();
      return;
    }
    default:
      break;
  }
  if (!shown) return;
  placeEditor(shown, col, row, width, height);
  shown->show();
  shown->raise();
  shown->setFocus();
  // Selecting the text lets the first key replace the old value; editors that are no QLineEdit
  // skip this.
  if (auto* edit = qobject_cast<QLineEdit*>(shown)) edit->selectAll();
}

bool TFormEventNotification::eventFilter(QObject* watched, QEvent* e) {
  if (watched == sgEventNotification->viewport() && e->type() == QEvent::Paint) fillCells();
  if (watched == sgEventNotification && e->type() == QEvent::Resize) sizeColumns();
  return QWidget::eventFilter(watched, e);
}

void TFormEventNotification::changeEvent(QEvent* e) {
  QWidget::changeEvent(e);
  // Only a top-level window closes its editor on losing activation; embedded in a dialog it keeps
  // it.
  if (e->type() == QEvent::ActivationChange && isWindow() && !isActiveWindow()) HideEditors();
  if (e->type() == QEvent::EnabledChange && !isEnabled()) HideEditors();
}

void TFormEventNotification::moveEvent(QMoveEvent* e) {
  QWidget::moveEvent(e);
  keepInsideParent();
}

void TFormEventNotification::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  sizeColumns();
}

void TFormEventNotification::keepInsideParent() {
  QWidget* parent = parentWidget();
  if (!parent || isWindow()) return;
  if (parent->layout() && parent->layout()->indexOf(this) >= 0) return;
  QPoint at = pos();
  // When this widget is larger than the parent the upper bound is negative and 0 wins, so the top
  // left corner stays visible: parent 500, width 600 gives min(x, -100), then 0.
  at.setX(std::max(0, std::min(at.x(), parent->width() - width())));
  at.setY(std::max(0, std::min(at.y(), parent->height() - height())));
  // move() sends another moveEvent that comes back here; the second pass finds the position
  // already right and ends.
  if (at != pos()) move(at);
}
