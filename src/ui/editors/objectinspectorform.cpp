/*
 * Shows the properties of one or more objects as a sheet of rows and lays a shared editor widget
 * over the value cell of the current row. setProp binds the first object, whose properties make
 * the rows; AddProp joins further ones and hides the rows they lack. Clicks, arrow keys and the
 * scroll bar all lead to selectRow, which closes the open editor, moves the row and lets
 * ChooseRowEditor bind the next editor. Closing an editor can run its checks and write values, so
 * the order of hiding, detaching and rebinding matters throughout. A help pane below the sheet can
 * be docked or floated.
 */
#include "ui/editors/objectinspectorform.h"

#include "model/panels/base/panelbase.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <array>
#include <exception>
#include <typeinfo>
#include <utility>

#include "foundation/common/prompt.h"
#include "foundation/settings/reginiobj.h"
#include "foundation/translation/resstrings.h"
#include "model/panels/vexo/vexopanel.h"
#include "model/properties/propbase.h"
#include "model/properties/secretprops.h"
#include "model/properties/vexo/propvexodialer.h"
#include "ui/editors/controlobj.h"
#include "ui/editors/ipaccountchecks.h"
#include "ui/editors/propsheetmodel.h"
#include "ui/editors/propsheetview.h"
#include "ui/widgets/aled.h"
#include "ui/widgets/daylightsavingform.h"
#include "ui/widgets/propdatetimepicker.h"
#include "ui/widgets/propenumeditor.h"
#include "ui/widgets/propframecoder.h"
#include "ui/widgets/propmaskeditor.h"

namespace {

constexpr int kScrollPage = 5;
constexpr int kButtonSize = 20;
constexpr int kInitialNameWidth = 140;

// Names whose rows save without the string editor's exit processing: renaming is checked by
// their owners.
bool renamedByOwner(const QString& propName) {
  return propName == QLatin1String("Panel_Name") || propName == QLatin1String("ItemName");
}

// isAncestorOf does not count the widget itself, hence the separate comparison. An object that is
// no widget, such as the QWindow that receives key events before its widgets do, gives false.
bool inside(const QWidget* outer, const QObject* object) {
  const auto* widget = qobject_cast<const QWidget*>(object);
  return widget && (widget == outer || outer->isAncestorOf(widget));
}

// The password button's picture: an open eye, crossed out while the password shows in clear.
QIcon revealIcon(bool shown) {
  QPixmap picture(16, 16);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(Qt::black, 1.5));
  // Two curves that meet at the corners (1,8) and (15,8). A quadratic curve reaches only halfway
  // to its control point, so with controls at y 1 and 15 the lids run from y 4.5 to 11.5 and leave
  // room for the pupil of radius 2.5.
  QPainterPath lids;
  lids.moveTo(1, 8);
  lids.quadTo(8, 1, 15, 8);
  lids.quadTo(8, 15, 1, 8);
  painter.drawPath(lids);
  painter.setBrush(Qt::black);
  painter.drawEllipse(QPointF(8, 8), 2.5, 2.5);
  if (shown) {
    painter.setPen(QPen(Qt::black, 2));
    painter.drawLine(QPointF(2, 14), QPointF(14, 2));
  }
  painter.end();
  return QIcon(picture);
}

// The underscores become blanks before the translation, so the text looked up is the one with
// blanks: an object named Main_Panel is looked up as "Main Panel".
QString objectCaption(const TPropBase* object) {
  QString caption = object->objectName();
  caption.replace(QLatin1Char('_'), QLatin1Char(' '));
  return TranslateString(caption);
}

}  // namespace

// ---- Which editor a row opens ----

enum class TFormObjectInspector::Editor {
  None,
  String,
  SerialNumber,
  Name,
  Integer,
  Hex,
  Enum,
  Phone,
  ModemPhone,
  Memo,
  CID,
  Coder,
  IP,
  Date,
  Time,
};

// The kind is kept beside the editor because several kinds share one: ChooseRowEditor tells an
// address from a subnet mask, or a centred text from a daylight-saving row, by it.
struct TFormObjectInspector::RowEditor {
  TBaseType kind;
  Editor editor;
  Button button;
};

TFormObjectInspector::RowEditor TFormObjectInspector::rowEditorOf(TPropBase& first,
                                                                   const QString& propName) {
  using enum TBaseType;
  // One line per editor kind, in the order of the kinds.
  static constexpr std::array<RowEditor, 19> kRows{{
      {btNormal, Editor::None, Button::None},  // by the property's type, below
      {btMemo, Editor::Memo, Button::Dots},
      {btPhone, Editor::Phone, Button::None},
      {btModemPhone, Editor::ModemPhone, Button::None},
      {btHex, Editor::Hex, Button::None},
      {btDate, Editor::Date, Button::None},
      {btTime, Editor::Time, Button::None},
      {btCoder, Editor::Coder, Button::None},
      {btIP, Editor::IP, Button::None},
      {btSubnetMask, Editor::IP, Button::None},
      {btCorrelationZone, Editor::None, Button::None},
      {btZone, Editor::Hex, Button::None},
      {btCID, Editor::CID, Button::None},
      {btCenter, Editor::String, Button::Center},
      {btDaylightSaving, Editor::String, Button::Dots},
      {btCheckBox, Editor::None, Button::None},
      {btName, Editor::Name, Button::None},
      {btSerialNumber, Editor::SerialNumber, Button::None},
      {btIPAddress, Editor::None, Button::None},
  }};
  const TBaseType kind = first.BaseType(propName);
  // The numeric value of the kind is the index, and the kind written in the table line is not
  // compared with it. A change to the order of TBaseType therefore needs the same change in kRows,
  // or rows open the wrong editor.
  RowEditor row = kRows[static_cast<int>(kind)];
  if (kind == btNormal) {
    static constexpr std::array<Editor, 4> kPlain{Editor::None, Editor::Integer, Editor::Enum,
                                                  Editor::String};
    // The result of PlainPropertyEditor is used as an index as well: 0 gives no editor, 1 the
    // integer, 2 the enum and 3 the string editor.
    row.editor = kPlain[static_cast<size_t>(PlainPropertyEditor(first, propName))];
  }
  return row;
}

// ---- Creation ----

TFormObjectInspector::TFormObjectInspector(QWidget* parent) : QWidget(parent) {
  setWindowTitle(QStringLiteral("Properties"));
  // Its least width is its sheet's: the captions it shows whole beside the values' room.
  setMinimumHeight(300);
  // Only an inspector without a parent is a window of its own: it stays on top and, as
  // CustomizeWindowHint drops the default hints, has a title but no close button.
  if (!parent) {
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint);
  }

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  PnlObjectInspector = new QFrame(this);
  auto* top = new QHBoxLayout(PnlObjectInspector);
  top->setContentsMargins(2, 2, 2, 2);
  cbObjectDesc = new QComboBox(PnlObjectInspector);
  cbObjectDesc->setObjectName(QStringLiteral("cbObjectDesc"));
  top->addWidget(cbObjectDesc);
  layout->addWidget(PnlObjectInspector);

  pnlObjectDesc = new QWidget(this);
  auto* middle = new QVBoxLayout(pnlObjectDesc);
  middle->setContentsMargins(0, 0, 0, 0);
  SplitterHelp = new QSplitter(Qt::Vertical, pnlObjectDesc);
  SplitterHelp->setChildrenCollapsible(false);
  middle->addWidget(SplitterHelp);
  layout->addWidget(pnlObjectDesc, 1);

  pnlDescValue = new QWidget(SplitterHelp);
  auto* sheet = new QHBoxLayout(pnlDescValue);
  sheet->setContentsMargins(0, 0, 0, 0);
  sheet->setSpacing(0);
  GridProps = new TPropSheetView(pnlDescValue);
  GridProps->setObjectName(QStringLiteral("GridProps"));
  fModel = new TPropSheetModel(this);
  GridProps->setModel(fModel);
  sheet->addWidget(GridProps, 1);
  // This bar counts rows, not pixels: its value is the index of the current row, and moving it
  // selects that row. A page step is therefore five rows.
  ScrollBar = new QScrollBar(Qt::Vertical, pnlDescValue);
  ScrollBar->setPageStep(kScrollPage);
  ScrollBar->setRange(0, 0);
  ScrollBar->hide();
  sheet->addWidget(ScrollBar);

  pnlHelpBox = new QWidget(SplitterHelp);
  auto* help = new QVBoxLayout(pnlHelpBox);
  help->setContentsMargins(0, 0, 0, 0);
  help->setSpacing(0);
  pnlHelpDesc = new QFrame(pnlHelpBox);
  pnlHelpDesc->setFrameShape(QFrame::Panel);
  pnlHelpDesc->setFrameShadow(QFrame::Raised);
  auto* caption = new QHBoxLayout(pnlHelpDesc);
  caption->setContentsMargins(4, 0, 0, 0);
  caption->setSpacing(0);
  lblAdvisor = new QLabel(QStringLiteral("Help"), pnlHelpDesc);
  caption->addWidget(lblAdvisor, 1);
  sbMinimize = new QToolButton(pnlHelpDesc);
  sbMinimize->setToolTip(QStringLiteral("Minimize"));
  sbMinimize->setIcon(style()->standardIcon(QStyle::SP_TitleBarMinButton));
  sbMinimize->setAutoRaise(true);
  caption->addWidget(sbMinimize);
  sbMaxRestore = new QToolButton(pnlHelpDesc);
  sbMaxRestore->setToolTip(QStringLiteral("Maximize"));
  sbMaxRestore->setIcon(style()->standardIcon(QStyle::SP_TitleBarMaxButton));
  sbMaxRestore->setAutoRaise(true);
  caption->addWidget(sbMaxRestore);
  help->addWidget(pnlHelpDesc);
  pnlHelp = new QWidget(pnlHelpBox);
  auto* helpPanel = new QVBoxLayout(pnlHelp);
  helpPanel->setContentsMargins(0, 0, 0, 0);
  helpPanel->setSpacing(0);
  // The help window is a child of the inspector but in no layout yet. showEvent puts it into
  // pnlHelp through dockHelp, above the status bar.
  FormWebHelp = new TFormWebHelp(this);
  FormWebHelp->SetDocked(true);
  StatusBar = new QStatusBar(pnlHelp);
  StatusBar->setSizeGripEnabled(false);
  StatusBar->setVisible(RegIniObj().HelpLinks());
  helpPanel->addWidget(StatusBar);
  help->addWidget(pnlHelp, 1);
  // Sheet first, help second: giveSheet and the stretch factors address the two panes by this
  // order.
  SplitterHelp->addWidget(pnlDescValue);
  SplitterHelp->addWidget(pnlHelpBox);
  SplitterHelp->setStretchFactor(0, 1);
  SplitterHelp->setStretchFactor(1, 1);

  // The editors and the button live on the sheet, over the value cell of their row.
  QWidget* cells = GridProps->viewport();
  ButtonInvoke = new QPushButton(QStringLiteral("..."), cells);
  QFont bold = ButtonInvoke->font();
  bold.setBold(true);
  ButtonInvoke->setFont(bold);
  ButtonInvoke->hide();
  fPropStringEditor = new TPropStringEditor(cells);
  fPropSerialNumberEditor = new TPropSerialNumberEditor(cells);
  fPropNameEditor = new TPropNameEditor(cells);
  fPropIntegerEditor = new TPropIntegerEditor(cells);
  fPropHexEditor = new TPropHexEditor(cells);
  fPropEnumEditor = new TPropEnumEditor(cells);
  fPropPhoneEditor = new TPropPhoneEditor(cells);
  fPropModemPhoneEditor = new TPropModemPhoneEditor(cells);
  fPropMemoEditor = new TPropMemoEditor(cells);
  fPropCIDEditor = new TPropCIDEditor(cells);
  fPropFrameCoder = new TPropFrameCoder(cells);
  fPropFrameIP = new TPropFrameIP(cells);
  fPropDatePicker = new TPropDatePicker(cells);
  fPropTimePicker = new TPropTimePicker(cells);
  fPropEnumEditor->OnTranslate = [](const QString& text) { return TranslateString(text); };
  // OnExitName is read when the editor calls, not here, so the owner may set it at any time after
  // construction. Without a handler the new name is accepted.
  fPropNameEditor->OnExitName = [this](QString& oldName, QString& newName) {
    return OnExitName ? OnExitName(oldName, newName) : true;
  };
  ShowEditors(false);

  GridProps->setDividerPos(kInitialNameWidth);
  GridProps->OnCellPressed = [this](int row, int column, QPoint at) {
    cellPressed(row, column, at);
  };
  // The columns are fitted first because ReplaceEditor takes the editor's place from the cell
  // rectangle they produce.
  GridProps->OnDividerMoved = [this] {
    AdjustColumns();
    ReplaceEditor();
  };
  connect(ScrollBar, &QScrollBar::valueChanged, this,
          [this](int position) { ScrollBarChange(position); });
  connect(SplitterHelp, &QSplitter::splitterMoved, this, [this] {
    ShowEditors(false);
    UpdateLayout();
  });
  connect(ButtonInvoke, &QPushButton::clicked, this, [this] { ButtonInvokeClick(); });
  connect(sbMinimize, &QToolButton::clicked, this, [this] { giveSheet(1.0); });
  connect(sbMaxRestore, &QToolButton::clicked, this, [this] { giveSheet(0.5); });
  StatusBar->installEventFilter(this);
  pnlHelpDesc->installEventFilter(this);
  // Sees every key of the window first, and the window's deactivation.
  qApp->installEventFilter(this);
}

// The application-wide filter goes first, since events still arriving during the teardown would
// otherwise reach it. OnVisibleUpdate is cleared before the hidden rows are shown again, so that
// showing them cannot call back into a half-destroyed inspector.
TFormObjectInspector::~TFormObjectInspector() {
  qApp->removeEventFilter(this);
  RestoreControlColors();
  for (const auto& watch : fWatches) disconnect(watch);
  // Nothing an editor does while the window goes may reach the objects.
  DetachEditors();
  if (fProp) fProp->OnVisibleUpdate = nullptr;
  ShowHiddenRows();
}

// ShowEditors works from this list, while DetachEditors names the editors one by one. A new editor
// has to be added to both, or it stays on the sheet or keeps its object after the others have let
// go.
std::vector<QWidget*> TFormObjectInspector::editors() const {
  return {fPropStringEditor, fPropSerialNumberEditor, fPropNameEditor, fPropIntegerEditor,
          fPropHexEditor,    fPropEnumEditor,         fPropPhoneEditor, fPropModemPhoneEditor,
          fPropMemoEditor,   fPropCIDEditor,          fPropFrameCoder, fPropFrameIP,
          fPropDatePicker,   fPropTimePicker};
}

// Hiding an editor that has the focus makes it lose the focus and so run its exit checks.
// fOpenEditor is left as it is, which is why ReplaceEditor and cellPressed also ask whether the
// editor is hidden.
void TFormObjectInspector::ShowEditors(bool ShowIt) {
  for (QWidget* editor : editors()) editor->setVisible(ShowIt);
  ButtonInvoke->hide();
  if (!ShowIt) fInvoke = nullptr;
}

// Where this is called decides what happens to text still being typed. After ShowEditors(false),
// as in setProp, the exit checks have run with the object bound; before it, as in objectGone and
// Refresh, the editors have no object left when they are hidden.
void TFormObjectInspector::DetachEditors() {
  fPropStringEditor->setProp(nullptr);
  fPropSerialNumberEditor->setProp(nullptr);
  fPropNameEditor->setProp(nullptr);
  fPropIntegerEditor->setProp(nullptr);
  fPropHexEditor->setProp(nullptr);
  fPropEnumEditor->setProp(nullptr);
  fPropPhoneEditor->setProp(nullptr);
  fPropModemPhoneEditor->setProp(nullptr);
  fPropMemoEditor->setProp(nullptr);
  fPropCIDEditor->setProp(nullptr);
  fPropFrameCoder->setProp(nullptr);
  fPropFrameIP->setProp(nullptr);
  fPropDatePicker->setProp(nullptr);
  fPropTimePicker->setProp(nullptr);
  fOpenEditor = nullptr;
}

// The address frame is absent here because ChooseRowEditor sets its two handlers whenever it opens
// an address row.
void TFormObjectInspector::EditorProcessArrowKey() {
  const auto up = [this](QObject* sender) { ProcessOnMoveUp(sender); };
  const auto down = [this](QObject* sender) { ProcessOnMoveDown(sender); };
  for (TPropBaseEditor* editor :
       std::initializer_list<TPropBaseEditor*>{fPropStringEditor, fPropSerialNumberEditor,
                                               fPropIntegerEditor, fPropHexEditor,
                                               fPropModemPhoneEditor, fPropMemoEditor,
                                               fPropCIDEditor, fPropNameEditor}) {
    editor->OnMoveUp = up;
    editor->OnMoveDown = down;
  }
  fPropEnumEditor->OnMoveUp = up;
  fPropEnumEditor->OnMoveDown = down;
  fPropPhoneEditor->OnMoveUp = up;
  fPropPhoneEditor->OnMoveDown = down;
  fPropDatePicker->OnMoveUp = up;
  fPropDatePicker->OnMoveDown = down;
  fPropTimePicker->OnMoveUp = up;
  fPropTimePicker->OnMoveDown = down;
  fPropFrameCoder->OnMoveUp = up;
  fPropFrameCoder->OnMoveDown = down;
}

void TFormObjectInspector::setOnShowError(const TShowError& handler) {
  fOnShowError = handler;
  // Every editor that checks a value on leaving reports through it: a refused value (a
  // password of the wrong length, say) is told, not just put back.
  for (TPropBaseEditor* editor :
       std::initializer_list<TPropBaseEditor*>{fPropStringEditor, fPropSerialNumberEditor,
                                               fPropNameEditor, fPropIntegerEditor, fPropHexEditor,
                                               fPropModemPhoneEditor, fPropMemoEditor, fPropCIDEditor})
    editor->OnShowError = handler;
  // ... and so does each field of the address and code editors (an octet above 255, say).
  for (auto* fields : {fPropFrameIP ? &fPropFrameIP->edCoders : nullptr,
                       fPropFrameCoder ? &fPropFrameCoder->edCoders : nullptr})
    if (fields)
      for (TPropIntegerEditor* field : *fields) field->OnShowError = handler;
}

// ---- Binding ----

void TFormObjectInspector::watchObject(TPropBase* object) {
  // The connection is remembered so that a later rebinding can drop it. Otherwise the end of an
  // object no longer on the sheet would still empty the sheet.
  fWatches.push_back(connect(object, &QObject::destroyed, this,
                             [this](QObject* gone) { objectGone(gone); }));
}

// The loss of one bound object empties the whole sheet, whichever object it was. If another than
// the first has gone, the first is still alive and gets its hidden rows back and its callback
// removed before clearSheet forgets it.
void TFormObjectInspector::objectGone(QObject* gone) {
  // The object is half destroyed: it is not asked anything any more.
  DetachEditors();
  ShowEditors(false);
  for (const auto& watch : fWatches) disconnect(watch);
  fWatches.clear();
  if (gone == fProp) {
    fHidden.clear();
    fProp = nullptr;
  } else {
    ShowHiddenRows();
    if (fProp) fProp->OnVisibleUpdate = nullptr;
  }
  clearSheet();
}

void TFormObjectInspector::ShowHiddenRows() {
  // The names are taken out of fHidden even when no object is bound, so they can never be applied
  // to an object bound later.
  const QStringList hidden = std::exchange(fHidden, {});
  if (!fProp) return;
  for (const QString& name : hidden) fProp->Show(name, true);
}

// The order is fixed: the open editor is left while its object is still bound, then detached, and
// the rows hidden for the sake of joined objects are shown again while fProp is still the old
// object. Null and an object without properties both end with an empty sheet.
void TFormObjectInspector::setProp(TPropBase* prop) {
  ShowEditors(false);
  DetachEditors();
  ShowHiddenRows();
  for (const auto& watch : fWatches) disconnect(watch);
  fWatches.clear();
  if (fProp && fProp != prop) fProp->OnVisibleUpdate = nullptr;
  if (prop && prop->PropCount() > 0) {
    bindFirst(prop);
  } else {
    // An object with nothing to show leaves the sheet empty.
    clearSheet();
  }
}

void TFormObjectInspector::bindFirst(TPropBase* prop) {
  fProps.clear();
  RestoreControlColors();
  cbObjectDesc->clear();
  addCaption(prop);
  cbObjectDesc->setCurrentIndex(0);
  fProps.append(prop);
  fProp = prop;
  // OnBind runs before PropCount is read, so rows that the owner shows or hides in its handler are
  // already counted when the model is filled.
  if (OnBind) OnBind(prop);
  watchObject(prop);
  prop->OnVisibleUpdate = [this](TPropBase*) { visibleUpdateArrived(); };
  fModel->setSheet(prop, prop->PropCount());
  setRowCount(prop->PropCount());
  AdjustColumns();
  GridProps->setRow(0);
  {
    // Without the blocker the bar's valueChanged would call selectRow with focus, and merely
    // binding an object would pull the focus to the sheet.
    const QSignalBlocker quiet(ScrollBar);
    ScrollBar->setValue(0);
  }
  UpdateLayout();
  selectRow(0, false);
  settleShownRows();
  GridProps->viewport()->update();
}

void TFormObjectInspector::settleShownRows() {
  // Reading a value may show or hide rows (a setting's getter shows the rows that go with
  // it). The rows the sheet is about to paint are read once here, so that the rows settle
  // before the paint rather than while it reads them, which painted the sheet twice.
  if (!GridProps->viewport()->isVisible()) return;
  const int first = qMax(0, GridProps->rowAt(0));
  // The extra row covers one cut off at the lower edge. With rows 20 pixels high, a viewport of
  // 210 pixels would give 10 + 1 = 11 rows to read.
  const int shown = GridProps->viewport()->height() / kSheetRowHeight + 1;
  // fProp and PropCount are asked again on each turn, because the read just made may have hidden
  // rows or emptied the sheet.
  for (int row = first; fProp && row < qMin(first + shown, fProp->PropCount()); ++row) {
    try {
      fProp->GetPropValue(fProp->PropName(row));
    } catch (const std::exception&) {
      // The paint draws such a value empty; there is nothing to settle.
    }
  }
}

void TFormObjectInspector::visibleUpdateArrived() {
  if (!GridProps->Painting()) {
    ProcessVisibleUpdate();
    return;
  }
  // Rows shown or hidden by a value read for the paint are laid out after it: the sheet's
  // rows are not reset under the painting view, which would draw half of them from the old
  // layout.
  if (std::exchange(fVisibleUpdateQueued, true)) return;
  // The flag lets one paint queue a single update however many of its reads change the rows. With
  // the inspector as context, the call is dropped if the inspector is destroyed first.
  QMetaObject::invokeMethod(
      this,
      [this] {
        // The flag is cleared before the update runs, so that a change arriving during a later
        // paint can queue again.
        fVisibleUpdateQueued = false;
        ProcessVisibleUpdate();
      },
      Qt::QueuedConnection);
}

// This only forgets the objects; it neither shows their hidden rows nor clears the first one's
// callback. Callers with a living object do both beforehand, as setProp and objectGone do.
void TFormObjectInspector::clearSheet() {
  fProp = nullptr;
  fProps.clear();
  fHidden.clear();
  RestoreControlColors();
  cbObjectDesc->clear();
  fModel->setSheet(nullptr, 0);
  {
    const QSignalBlocker quiet(ScrollBar);
    ScrollBar->setRange(0, 0);
    ScrollBar->setValue(0);
  }
  ScrollBar->hide();
  GridProps->setRow(0);
  GridProps->viewport()->update();
}

void TFormObjectInspector::addCaption(TPropBase* object) {
  cbObjectDesc->addItem(objectCaption(object));
  // Sorting means that the position of a caption in the box says nothing about the position of its
  // object in fProps.
  cbObjectDesc->model()->sort(0);
}

// Returns whether the object is now on the sheet. Joining leaves no editor open, so the next
// selected row binds its editor with the longer list of objects.
bool TFormObjectInspector::AddProp(TPropBase* aProp) {
  ShowEditors(false);
  DetachEditors();
  if (!aProp) return false;
  if (fProps.isEmpty()) {
    // The first object takes the setProp path, which refuses one without properties. Comparing
    // fProp afterwards tells the caller whether it was bound.
    RestoreControlColors();
    setProp(aProp);
    return fProp == aProp;
  }
  // typeid compares the exact dynamic classes, so a derived class counts as different from its
  // base. With AllowSameClass set the test is skipped and objects of different classes may share
  // the sheet.
  if (!AllowSameClass && typeid(*aProp) != typeid(*fProp)) return false;
  for (const TPropBase* listed : std::as_const(fProps)) {
    // The component name is the object's identity on the sheet.
    if (listed->objectName().compare(aProp->objectName(), Qt::CaseInsensitive) == 0) return false;
  }
  fProps.append(aProp);
  if (OnBind) OnBind(aProp);
  watchObject(aProp);
  HideUncommonRows(aProp);
  addCaption(aProp);
  return true;
}

void TFormObjectInspector::HideUncommonRows(TPropBase* obj) {
  const QStringList theirs = obj->PropNames();
  // A copy of the names is walked, since hiding a property changes the object's visible rows. If
  // the first object has A, B and C and the joined one A and C, then B is hidden and noted in
  // fHidden for ShowHiddenRows.
  const QStringList ours = fProp->PropNames();
  for (const QString& name : ours) {
    if (theirs.contains(name)) continue;
    fProp->Hidden(name);
    fHidden.append(name);
  }
  ShowEditors(false);
  ProcessVisibleUpdate();
}

// Brings the sheet into line after properties were shown or hidden. The row is found again by the
// name in fRowName: if the current property was row 6 and two rows above it went, it is now row 4,
// and its open editor is moved there without being bound again.
void TFormObjectInspector::ProcessVisibleUpdate() {
  if (!fProp) return;
  setRowCount(fProp->PropCount());
  // The current row stays on its property while that is still shown.
  const int row = fRowName.isEmpty() ? -1 : fProp->PropNames().indexOf(fRowName);
  if (row >= 0) {
    GridProps->setRow(row);
    const QSignalBlocker quiet(ScrollBar);
    ScrollBar->setValue(row);
    ReplaceEditor();
  } else {
    ShowEditors(false);
    fRowName.clear();
    // The current property itself is hidden, so its editor closes and the row is only pulled back
    // into range. With 7 rows left, row 8 becomes row 6, while row 3 stays 3 and now stands on
    // another property.
    const int last = qMax(0, fProp->PropCount() - 1);
    if (Row() > last) GridProps->setRow(last);
  }
  UpdateLayout();
  update();
}

void TFormObjectInspector::setRowCount(int rows) {
  fModel->setRows(rows);
  const QSignalBlocker quiet(ScrollBar);
  // Positions are row indexes, so 12 rows give 0 to 11, and an empty sheet gives 0 to 0. A
  // shrinking range can move the bar's value, which must not select a row, hence the blocker.
  ScrollBar->setRange(0, qMax(0, rows - 1));
}

int TFormObjectInspector::PropCount() const { return fProp ? fProp->PropCount() : 0; }

QString TFormObjectInspector::GetPropName(int Idx) const {
  return fProp ? fProp->PropName(Idx) : QString();
}

int TFormObjectInspector::Row() const { return GridProps->Row(); }

void TFormObjectInspector::setRow(int row) { selectRow(row, false); }

// ---- Selecting rows and opening editors ----

bool TFormObjectInspector::CanFocus() {
  // fFocus carries the wish of the current selectRow call. A handler in OnCanFocus receives it as
  // the default and may change it either way.
  bool focus = fFocus;
  if (OnCanFocus) OnCanFocus(this, focus);
  return focus;
}

void TFormObjectInspector::focusIfAllowed(QWidget* control) {
  // The visibility test matters because Qt remembers setFocus on a hidden widget and gives it the
  // focus when it is shown later.
  if (control && CanFocus() && control->isVisible() && control->isEnabled()) {
    control->setFocus(Qt::OtherFocusReason);
  }
}

// Only the first object is asked whether the property is disabled, even when several are bound.
// fProp must be set unless the whole sheet is read-only.
bool TFormObjectInspector::rowLocked(const QString& propName) const {
  return fReadOnly || fProp->IsDisable(propName);
}

void TFormObjectInspector::setReadOnly(bool readOnly) {
  if (fReadOnly == readOnly) return;
  fReadOnly = readOnly;
  fModel->setReadOnly(readOnly);
  // An editor open on a row now locked goes; one of a row unlocked opens again.
  ShowEditors(false);
  if (fProp && Row() >= 0 && Row() < PropCount()) selectRow(Row(), false);
}

void TFormObjectInspector::DrawGridPropValueSelectCell(int row) { selectRow(row, true); }

// Makes a row current and opens its editor. An index outside the sheet is ignored, and focus tells
// whether the editor may take the keyboard focus, which clicks, arrow keys and the scroll bar ask
// for and a mere rebinding does not.
void TFormObjectInspector::selectRow(int row, bool focus) {
  if (!fProp || row < 0 || row >= PropCount()) return;
  // Leaving the open editor runs its checks, which may change the sheet.
  const bool leavingPhone = fOpenEditor == fPropModemPhoneEditor;
  ShowEditors(false);
  // The bounds are tested a second time because the exit checks just run may have removed rows or
  // the object itself.
  if (!fProp || row >= PropCount()) return;
  // A telephone number left with characters a modem cannot dial keeps its row, the text typed
  // shown to be corrected.
  if (leavingPhone && fPropModemPhoneEditor->HoldsRefusedText()) row = Row();
  GridProps->setRow(row);
  {
    const QSignalBlocker quiet(ScrollBar);
    ScrollBar->setValue(row);
  }
  const QString propName = GetPropName(row);
  // The name outlives a shift of the rows, and ProcessVisibleUpdate uses it to find the property
  // again.
  fRowName = propName;
  // A password read in clear is masked again as soon as its row is left.
  if (fModel->revealed().compare(propName, Qt::CaseInsensitive) != 0) fModel->setRevealed({});
  ShowHelp(fProp->HelpFileName(propName));
  // The focus wish holds for this selection only. The former value is put back at the end, so a
  // selection nested inside another does not alter the outer one's wish.
  const bool previous = std::exchange(fFocus, focus);
  if (rowLocked(propName)) {
    // A locked row opens no editor. The grid takes the focus instead, which keeps the arrow keys
    // arriving inside the inspector, where the event filter looks for them.
    focusIfAllowed(GridProps);
  } else {
    try {
      // A failure here costs only the editor: the row stays selected, and the help and the scroll
      // bar already match it.
      ChooseRowEditor(row);
    } catch (const std::exception& error) {
      qWarning("object inspector: no editor for %s: %s", qPrintable(propName), error.what());
      ShowEditors(false);
    }
  }
  fFocus = previous;
  GridProps->viewport()->update();
}

// Binds the shared editor that fits the row, sets the action of its button and places both over
// the value cell. The editor widgets are reused from row to row, so whatever one row changes on
// them has to be set again or cleared for the next.
void TFormObjectInspector::ChooseRowEditor(int row) {
  ButtonInvoke->hide();
  fInvoke = nullptr;
  TPropBase& first = *fProp;
  const QString propName = GetPropName(row);
  const RowEditor chosen = rowEditorOf(first, propName);
  const TBaseType kind = chosen.kind;
  QWidget* editor = nullptr;
  QWidget* focusTarget = nullptr;
  switch (chosen.editor) {
    case Editor::None:
      // This return comes before fOpenEditor is assigned, so fOpenEditor may still name the editor
      // of the row before, which is hidden by now.
      return;
    case Editor::String: {
      TPropStringEditor* ed = fPropStringEditor;
      ed->show();
      ed->AddProps(fProps, propName);
      // The last row to use this box may have left it read-only, as a daylight-saving row does, or
      // with the short limit of a centred text.
      ed->setReadOnly(false);
      ed->setMaxLength(32767);
      if (kind == TBaseType::btDaylightSaving) {
        // The row only opens the dialog: the box shows a caption, which is never written.
        ed->setReadOnly(true);
        ed->setAllowOnExitProcessing(false);
        ed->setText(QStringLiteral("(Daylight Saving)"));
        fInvoke = [this] { ShowDaylightSavingDialog(); };
      } else {
        ed->setAllowOnExitProcessing(!renamedByOwner(propName));
        if (kind == TBaseType::btCenter) {
          const int longest = first.MaxLength(propName, 0);
          // A length of 0 or less means no limit is known, and the general limit of 32767 stays.
          if (longest > 0) ed->setMaxLength(longest);
          fInvoke = [this] { CenterText(); };
        }
      }
      editor = ed;
      break;
    }
    case Editor::SerialNumber:
      fPropSerialNumberEditor->show();
      fPropSerialNumberEditor->AddProps(fProps, propName);
      editor = fPropSerialNumberEditor;
      break;
    case Editor::Integer: {
      TPropIntegerEditor* ed = fPropIntegerEditor;
      ed->show();
      ed->AddProps(fProps, propName);
      ed->selectAll();
      // Only the port row gets the duplicate check, whatever the case of its name. The other
      // integer rows must clear it, or they would inherit the check from a port row opened
      // earlier.
      if (propName.toUpper() == QLatin1String("TCP_IP_PORT")) {
        ed->IsDupPort = [this](QObject* sender) { return ProcessIsDuplicatePort(sender); };
      } else {
        ed->IsDupPort = nullptr;
      }
      editor = ed;
      break;
    }
    case Editor::Hex:
      fPropHexEditor->show();
      fPropHexEditor->AddProps(fProps, propName);
      fPropHexEditor->ZoneType = kind == TBaseType::btZone;
      editor = fPropHexEditor;
      break;
    case Editor::Name: {
      TPropNameEditor* ed = fPropNameEditor;
      ed->show();
      ed->AddProps(fProps, propName);
      ed->setReadOnly(false);
      const int longest = first.MaxLength(propName, 0);
      ed->setMaxLength(longest > 0 ? longest : 32767);
      ed->selectAll();
      ed->setAllowOnExitProcessing(true);
      editor = ed;
      break;
    }
    case Editor::Enum:
      fPropEnumEditor->show();
      fPropEnumEditor->AddProps(fProps, propName);
      editor = fPropEnumEditor;
      break;
    case Editor::Phone:
      fPropPhoneEditor->show();
      fPropPhoneEditor->AddProps(fProps, propName);
      editor = fPropPhoneEditor;
      break;
    case Editor::ModemPhone:
      fPropModemPhoneEditor->show();
      fPropModemPhoneEditor->AddProps(fProps, propName);
      editor = fPropModemPhoneEditor;
      break;
    case Editor::Memo:
      fPropMemoEditor->show();
      fPropMemoEditor->AddProps(fProps, propName);
      fPropMemoEditor->setReadOnly(true);
      // The box holds only this caption, and the button opens the memo itself in a dialog.
      fPropMemoEditor->setText(QStringLiteral("(Memo)"));
      fInvoke = [this] { fPropMemoEditor->EditInDialog(); };
      editor = fPropMemoEditor;
      break;
    case Editor::CID:
      fPropCIDEditor->show();
      fPropCIDEditor->AddProps(fProps, propName);
      editor = fPropCIDEditor;
      break;
    case Editor::Coder:
      fPropFrameCoder->show();
      // Unlike the editors filled by AddProps, this frame and the address frame are given the
      // first object only, even when several are on the sheet.
      fPropFrameCoder->setProp(&first);
      editor = fPropFrameCoder;
      focusTarget = fPropFrameCoder->edCoders[0];
      break;
    case Editor::IP: {
      TPropFrameIP* frame = fPropFrameIP;
      frame->show();
      // The row's property stands for four: its last character is replaced by 1 to 4, so a row
      // named IP1 yields the base IP and the fields IP1, IP2, IP3 and IP4.
      const QString base = propName.chopped(1);
      frame->PropName1 = base + u'1';
      frame->PropName2 = base + u'2';
      frame->PropName3 = base + u'3';
      frame->PropName4 = base + u'4';
      frame->setProp(&first);
      frame->OnMoveUp = [this](QObject* sender) { ProcessOnMoveUp(sender); };
      frame->OnMoveDown = [this](QObject* sender) { ProcessOnMoveDown(sender); };
      // An address is checked against the other accounts, a mask for its form. Each branch clears
      // the other's handler because both kinds use the same frame.
      if (kind == TBaseType::btIP) {
        frame->OnValidate = nullptr;
        frame->IsDuplicate = [this](QObject* sender) { return ProcessIsDuplicate(sender); };
      } else {
        frame->OnValidate = [this](QObject* sender) { return ProcessOnValidate(sender); };
        frame->IsDuplicate = nullptr;
      }
      editor = frame;
      focusTarget = frame->edCoders[0];
      break;
    }
    case Editor::Date:
      fPropDatePicker->show();
      fPropDatePicker->AddProps(fProps, propName);
      editor = fPropDatePicker;
      break;
    case Editor::Time:
      fPropTimePicker->show();
      fPropTimePicker->AddProps(fProps, propName);
      editor = fPropTimePicker;
      break;
  }
  // A password is typed into a masked box, and read in clear only by a user who may.
  const bool secret = IsSecretProp(first, propName);
  Button button = chosen.button;
  // A secret row that already has a button of its own keeps that button and gets no reveal button.
  // The action toggles: with nothing revealed it shows the password, otherwise it masks it.
  if (secret && CanRevealSecrets && button == Button::None) {
    button = Button::Reveal;
    fInvoke = [this] { RevealSecret(fModel->revealed().isEmpty()); };
  }
  if (auto* box = qobject_cast<QLineEdit*>(editor)) {
    const bool masked = secret && fModel->revealed().compare(propName, Qt::CaseInsensitive) != 0;
    // Normal has to be set explicitly too, since the same box may have been masked for a secret
    // row before.
    box->setEchoMode(masked ? QLineEdit::Password : QLineEdit::Normal);
  }
  fOpenEditor = editor;
  fButton = button;
  PlaceEditor(editor, button);
  // The button is offered the focus first, and for most rows the editor then takes it over below.
  // The reveal button is left out so that typing stays in the box.
  if (button != Button::None && button != Button::Reveal) focusIfAllowed(ButtonInvoke);
  // Centred-text and daylight-saving rows leave the focus on the button; the telephone editor
  // took it when it was bound.
  const bool focusStaysOnButton =
      kind == TBaseType::btCenter || kind == TBaseType::btDaylightSaving;
  if (!focusStaysOnButton && editor != fPropPhoneEditor) {
    focusIfAllowed(focusTarget ? focusTarget : editor);
  }
}

// Lays the editor over the value cell of the current row and the button, if there is one, at its
// right end. It changes only position and looks, so text being typed survives a call.
void TFormObjectInspector::PlaceEditor(QWidget* editor, Button button) {
  if (!editor || !fProp) return;
  QRect place = GridProps->visualRect(fModel->index(Row(), TPropSheetModel::ValueColumn));
  place.setHeight(kSheetRowHeight - 1);
  if (button != Button::None) {
    place.setWidth(place.width() - kButtonSize);
    const bool reveal = button == Button::Reveal;
    const bool shown = reveal && !fModel->revealed().isEmpty();
    ButtonInvoke->setText(reveal                     ? QString()
                          : button == Button::Center ? QStringLiteral("C")
                                                     : QStringLiteral("..."));
    ButtonInvoke->setIcon(reveal ? revealIcon(shown) : QIcon());
    ButtonInvoke->setToolTip(!reveal ? QString()
                             : shown ? QStringLiteral("Hide password")
                                     : QStringLiteral("Show password"));
    // The reveal button shows a picture and no text, so its tooltip doubles as the name for
    // assistive tools.
    ButtonInvoke->setAccessibleName(ButtonInvoke->toolTip());
    // Showing a password leaves the focus in its box, and the typing there goes on.
    ButtonInvoke->setFocusPolicy(reveal ? Qt::NoFocus : Qt::StrongFocus);
    // QRect::right is the last pixel inside. A cell at x 140 and 160 wide leaves the editor 140
    // pixels, from 140 to 279, and the button starts at 280 with its 20.
    ButtonInvoke->setGeometry(place.right() + 1, place.top(), kButtonSize, kButtonSize - 1);
    ButtonInvoke->show();
    ButtonInvoke->raise();
  }
  editor->setGeometry(place);
  editor->raise();
}

// Moves the open editor after a change of layout without binding it again. A hidden editor and a
// locked row are left alone.
void TFormObjectInspector::ReplaceEditor() {
  if (!fProp || !fOpenEditor || fOpenEditor->isHidden()) return;
  if (rowLocked(GetPropName(Row()))) return;
  PlaceEditor(fOpenEditor, fButton);
}

void TFormObjectInspector::RevealSecret(bool reveal) {
  const QString propName = fProp ? GetPropName(Row()) : QString();
  // Showing a password asks again for the permission and for a secret property on the current row;
  // masking is always allowed.
  if (reveal && (!CanRevealSecrets || propName.isEmpty() || !IsSecretProp(*fProp, propName))) return;
  // The model holds one name at most, so revealing one password masks any other. It is set before
  // PlaceEditor, which reads it to choose the picture and the tooltip.
  fModel->setRevealed(reveal ? propName : QString());
  if (auto* box = qobject_cast<QLineEdit*>(fOpenEditor))
    if (fProp && IsSecretProp(*fProp, propName))
      box->setEchoMode(reveal ? QLineEdit::Normal : QLineEdit::Password);
  if (fButton == Button::Reveal) PlaceEditor(fOpenEditor, fButton);
}

void TFormObjectInspector::ButtonInvokeClick() {
  if (!fInvoke) return;
  // The action is copied because running it may select a row or hide the editors, which replaces
  // or clears fInvoke while the call is still in progress.
  const auto invoke = fInvoke;
  try {
    invoke();
  } catch (const std::exception& error) {
    qWarning("object inspector: %s", error.what());
  }
}

void TFormObjectInspector::CenterText() {
  if (!fProp) return;
  TPropStringEditor* ed = fPropStringEditor;
  const QString propName = ed->PropName();
  QString text = ed->text().trimmed();
  // A text of 5 characters in a property of 20 gets (20 - 5) / 2 = 7 blanks in front, the odd one
  // being left at the end. Trimming first keeps repeated centring from adding up, and a text at or
  // over the limit gets no blanks.
  const int blanks = (fProp->MaxLength(propName, 0) - static_cast<int>(text.size())) / 2;
  if (blanks > 0) text.prepend(QString(blanks, u' '));
  ed->setText(text);
  // Written like any other edit: into every object on the sheet, an object that refuses it
  // keeping its own value.
  try {
    ed->CommitValue(propName, text);
  } catch (const std::exception& error) {
    qWarning("object inspector: centring %s: %s", qPrintable(propName), error.what());
  }
}

void TFormObjectInspector::ShowDaylightSavingDialog() {
  TFormDaylightSaving dialog;
  // The dialog receives all bound objects. The values are read again afterwards whatever its
  // result.
  dialog.CompList = fProps;
  dialog.exec();
  fModel->refreshValues();
}

// ---- Mouse, scroll bar and keys ----

void TFormObjectInspector::cellPressed(int row, int column, QPoint at) {
  if (!fProp || row >= PropCount()) return;
  // Check-box rows have no editor, so a click on the value cell is itself the edit. The row is
  // selected afterwards like any other.
  if (column == TPropSheetModel::ValueColumn &&
      fProp->BaseType(GetPropName(row)) == TBaseType::btCheckBox) {
    ToggleCheckBox(row);
  }
  selectRow(row, true);
  // A click on an address edits the octet clicked, not always the first one.
  if (column == TPropSheetModel::ValueColumn && fOpenEditor == fPropFrameIP &&
      !fPropFrameIP->isHidden()) {
    // The click arrives in viewport coordinates, while FieldAt expects a position inside the
    // frame.
    TPropIntegerEditor* field =
        fPropFrameIP->FieldAt(fPropFrameIP->mapFrom(GridProps->viewport(), at).x());
    // Only where the frame took the focus: the sheet may be one that keeps it elsewhere.
    if (fPropFrameIP->isAncestorOf(QApplication::focusWidget()) && field->isEnabled()) {
      field->setFocus(Qt::MouseFocusReason);
      field->selectAll();
    }
  }
}

void TFormObjectInspector::ToggleCheckBox(int row) {
  const QString propName = GetPropName(row);
  // A read-only row is not changed by a click either.
  if (rowLocked(propName)) return;
  // A value that cannot be read counts as unchecked, so the click then writes Yes.
  bool checked = false;
  try {
    checked = PropCellChecked(*fProp, propName);
  } catch (const std::exception&) {
  }
  // The first object alone decides the new value and all of them receive it: with Yes in the first
  // and No in the second, one click sets both to No.
  const QString value = checked ? QStringLiteral("No") : QStringLiteral("Yes");
  for (TPropBase* object : std::as_const(fProps)) {
    try {
      object->SetPropValue(propName, value);
    } catch (const std::exception&) {
      // An object that refuses keeps its value; the others are still written.
    }
  }
  fModel->refreshValues();
}

// selectRow writes the position back to the bar with its signals blocked, so the two do not call
// each other in a loop.
void TFormObjectInspector::ScrollBarChange(int position) { selectRow(position, true); }

void TFormObjectInspector::ProcessOnMoveUp(QObject*) {
  if (!fProp) return;
  // Row 0 and a sheet with no current row both end here with a beep.
  if (Row() <= 0) {
    prompt().beep();
    return;
  }
  selectRow(Row() - 1, true);
}

void TFormObjectInspector::ProcessOnMoveDown(QObject*) {
  if (!fProp) return;
  if (Row() >= PropCount() - 1) {
    prompt().beep();
    return;
  }
  selectRow(Row() + 1, true);
}

// Handles the keys that act on the sheet rather than on the editor. Setting key to 0 marks it as
// used, and eventFilter then keeps the event from the focused widget.
void TFormObjectInspector::FormKeyDown(int& key, Qt::KeyboardModifiers) {
  const bool enumActive = QApplication::focusWidget() == fPropEnumEditor;
  if (key == Qt::Key_Space && enumActive) {
    fPropEnumEditor->showPopup();
    key = 0;
    return;
  }
  if (key != Qt::Key_Up && key != Qt::Key_Down) return;
  const int pressed = std::exchange(key, 0);
  if (enumActive) {
    // The key is already marked as used at this point, so an arrow that reaches the box while its
    // list is open does not change the row.
    if (fPropEnumEditor->view()->isVisible()) return;
    // Leaving the list first, as the focus moving on would.
    focusNextChild();
  }
  if (pressed == Qt::Key_Up) {
    ProcessOnMoveUp(this);
  } else {
    ProcessOnMoveDown(this);
  }
}

bool TFormObjectInspector::eventFilter(QObject* watched, QEvent* e) {
  switch (e->type()) {
    case QEvent::KeyPress:
      // The filter is installed on the whole application, so keys meant for widgets outside this
      // inspector have to be passed on untouched.
      if (inside(this, watched) && isVisible()) {
        auto* keyEvent = static_cast<QKeyEvent*>(e);
        int key = keyEvent->key();
        FormKeyDown(key, keyEvent->modifiers());
        if (key == 0) return true;
      }
      break;
    case QEvent::WindowDeactivate:
      // When docked, the inspector shares its window with other widgets. The checks run only if
      // the focus of that window lies inside the inspector.
      if (watched == window() && inside(this, window()->focusWidget())) deactivated();
      break;
    case QEvent::MouseButtonPress:
      if (watched == StatusBar) {
        // The status bar holds the help topic put there by ShowHelp, so a click copies that topic.
        QApplication::clipboard()->setText(StatusBar->currentMessage());
        return true;
      }
      if (watched == pnlHelpDesc) {
        FloatHelp();
        return true;
      }
      break;
    default:
      break;
  }
  return QWidget::eventFilter(watched, e);
}

// ---- Leaving ----

bool TFormObjectInspector::ValidateValues() {
  // A check that opens a message window deactivates this one, and deactivated would start the
  // checks again. The flag makes that inner call return at once.
  if (fValidating) return NoError;
  fValidating = true;
  try {
    for (TPropBaseEditor* editor : std::initializer_list<TPropBaseEditor*>{
             fPropStringEditor, fPropSerialNumberEditor, fPropIntegerEditor, fPropHexEditor,
             fPropNameEditor, fPropCIDEditor, fPropModemPhoneEditor}) {
      // Editors of other rows are hidden and may be bound to an earlier property, so only a
      // visible one is checked.
      if (!editor->isHidden() && editor->OnExit) editor->OnExit(editor);
    }
  } catch (const std::exception&) {
    // The first failing check ends the checks.
  }
  fValidating = false;
  return NoError;
}

void TFormObjectInspector::deactivated() {
  // Another window taking over: the editors do not see it as leaving, so the checks run here.
  if (QApplication::focusWidget() == fPropNameEditor || window()->focusWidget() == fPropNameEditor) {
    // The name editor is checked here on its own. The return below keeps ValidateValues, which
    // lists it as well, from running the same check a second time.
    if (fPropNameEditor->OnExit) {
      try {
        fPropNameEditor->OnExit(fPropNameEditor);
      } catch (const std::exception&) {
      }
    }
    return;
  }
  ValidateValues();
}

void TFormObjectInspector::closeEvent(QCloseEvent* e) {
  // The sheet is never closed by the user.
  e->ignore();
}

// ---- Marked controls ----

void TFormObjectInspector::setControl(QWidget* control) {
  if (!NoError || !control) return;
  // The mark is kept until RestoreControlColors undoes it. That happens when the sheet is emptied
  // or bound to a new first object, and at the latest in the destructor.
  fControls.push_back(std::make_unique<TControlObj>(control));
  LedsFollowPanelColor(control);
}

void TFormObjectInspector::RestoreControlColors() {
  // The list is emptied before the controls are restored, so each mark is undone once. A mark
  // whose control is null is skipped when the LEDs are adjusted.
  const auto marks = std::exchange(fControls, {});
  for (const auto& mark : marks) {
    mark->Restore();
    if (QWidget* control = mark->Control()) LedsFollowPanelColor(control);
  }
}

// ---- Network checks ----

int TFormObjectInspector::ProcessIsDuplicatePort(QObject* Sender) {
  // Answers with the codes of ipAccountPortConflict for the text now in the box. Without a panel,
  // or when the edited object is no IP account, there is nothing to compare and the port passes as
  // 0.
  auto* editor = dynamic_cast<TPropIntegerEditor*>(Sender);
  if (!editor || !VexoPanel) return 0;
  auto* account = dynamic_cast<TPropVexoIPAccount*>(editor->Prop());
  if (!account) return 0;
  return ipAccountPortConflict(*VexoPanel, *account, editor->text());
}

bool TFormObjectInspector::ProcessOnValidate(QObject* Sender) {
  auto* frame = dynamic_cast<TPropFrameIP*>(Sender);
  if (!frame) return true;
  QStringList octets;
  // The texts of the fields are checked, not the stored octets, so a mask can be judged while it
  // is still only typed.
  for (const TPropIntegerEditor* field : frame->edCoders) octets << field->text();
  return subnetMaskValid(octets);
}

bool TFormObjectInspector::ProcessIsDuplicate(QObject* Sender) {
  auto* frame = dynamic_cast<TPropFrameIP*>(Sender);
  if (!frame || !VexoPanel) return false;
  auto* account = dynamic_cast<TPropVexoIPAccount*>(frame->Prop());
  // This compares the octets the account itself returns, not the texts in the frame's fields.
  return account && ipAccountAddressTaken(*VexoPanel, *account);
}

// ---- Help and layout ----

namespace {
// The QPointer becomes null when the inspector is destroyed, so MainObjectInspector then returns
// null rather than a dangling pointer.
QPointer<TFormObjectInspector>& mainInspector() {
  static QPointer<TFormObjectInspector> inspector;
  return inspector;
}
}  // namespace

TFormObjectInspector* MainObjectInspector() { return mainInspector().data(); }

void setMainObjectInspector(TFormObjectInspector* inspector) { mainInspector() = inspector; }

void TFormObjectInspector::ShowHelp(const QString& HelpTopic) {
  FormWebHelp->ShowHelp(HelpTopic);
  StatusBar->showMessage(HelpTopic);
}

void TFormObjectInspector::giveSheet(double share) {
  const QList<int> sizes = SplitterHelp->sizes();
  const int total = sizes.value(0) + sizes.value(1);
  const int caption = pnlHelpDesc->sizeHint().height();
  // A full share still leaves the help caption, with the buttons that bring the help back. With
  // 400 pixels in all and a caption of 20, share 1.0 gives the sheet 380 and the help 20, and
  // share 0.5 gives 200 each.
  const int sheet = share >= 1.0 ? total - caption : static_cast<int>(total * share);
  SplitterHelp->setSizes({sheet, total - sheet});
  UpdateLayout();
}

void TFormObjectInspector::dockHelp() {
  // showEvent calls this each time the inspector appears, so help that is already in place must be
  // left alone.
  if (FormWebHelp->parentWidget() == pnlHelp && !FormWebHelp->isWindow()) return;
  FormWebHelp->setParent(pnlHelp, Qt::Widget);
  static_cast<QVBoxLayout*>(pnlHelp->layout())->insertWidget(0, FormWebHelp, 1);
  // setParent hides a widget, so it has to be shown again. The panel needs it too, because
  // floating the help had hidden it.
  FormWebHelp->show();
  pnlHelp->show();
}

void TFormObjectInspector::ProcessHelpDock(QWidget* Control, bool& Docked) {
  const QRect inspector(mapToGlobal(QPoint(0, 0)), size());
  // Both rectangles are in screen coordinates. Help that overlaps the inspector is docked into it,
  // unless it is docked already; help that lies clear of it gives up the dock site, and only then
  // is OnDock called.
  if (inspector.intersects(Control->frameGeometry())) {
    const bool helpPanelHolds = FormWebHelp->parentWidget() == pnlHelp && !FormWebHelp->isWindow();
    if (helpPanelHolds || Docked) return;
    giveSheet(0.5);
    dockHelp();
    Docked = true;
    fHelpDocked = false;
    return;
  }
  Docked = false;
  pnlHelp->hide();
  giveSheet(1.0);
  if (OnDock) OnDock(Control, fHelpDocked);
}

void TFormObjectInspector::FloatHelp() {
  if (!CanFloatHelp || FormWebHelp->isWindow()) return;
  // The place is taken in screen coordinates while the panel is still shown, so the floating
  // window opens exactly where the docked help was.
  const QRect place(pnlHelp->mapToGlobal(QPoint(0, 0)), pnlHelp->size());
  pnlHelp->layout()->removeWidget(FormWebHelp);
  FormWebHelp->setParent(this, Qt::Tool | Qt::WindowStaysOnTopHint);
  FormWebHelp->setGeometry(place);
  FormWebHelp->SetDocked(false);
  FormWebHelp->show();
  FormWebHelp->raise();
  // The empty dock site gives its height to the sheet.
  pnlHelp->hide();
  giveSheet(1.0);
}

void TFormObjectInspector::ShowHelpPanel(bool ShowIt) { pnlHelpBox->setVisible(ShowIt); }

void TFormObjectInspector::ShowPanelObjectInspector(bool ShowIt) {
  PnlObjectInspector->setVisible(ShowIt);
}

void TFormObjectInspector::HideObjectDescriptor() {
  PnlObjectInspector->hide();
  // The box is hidden on its own as well, so a later ShowPanelObjectInspector(true) brings back
  // the frame without it.
  cbObjectDesc->hide();
}

void TFormObjectInspector::Refresh() {
  // Nothing is done while the inspector is hidden; showEvent catches up if an editor was still
  // bound.
  if (!isVisible() || !fProp) return;
  const int row = Row();
  // The values changed behind the sheet: the open editor is not left, it is bound again.
  DetachEditors();
  ShowEditors(false);
  fModel->refreshValues();
  // The row is held within the rows left. With none left the index is -1, which selectRow ignores.
  selectRow(qMin(row, PropCount() - 1), false);
}

void TFormObjectInspector::AdjustColumns() { GridProps->FitCaptions(kInitialNameWidth); }

void TFormObjectInspector::UpdateLayout() {
  const int rows = fModel->rowCount();
  const bool fits = GridProps->viewport()->height() >= rows * kSheetRowHeight;
  // The bar is needed only when the rows are taller than the viewport. Once they all fit, the view
  // goes back to the top, as an old scroll offset would leave the first rows out of sight with no
  // bar to reach them.
  ScrollBar->setVisible(rows > 0 && !fits);
  if (fits) GridProps->scrollToTop();
}

void TFormObjectInspector::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  // The editor comes last because its place depends on the column widths and on the room the
  // scroll bar takes.
  AdjustColumns();
  UpdateLayout();
  ReplaceEditor();
}

void TFormObjectInspector::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  // The first showing puts the help into its panel; on later ones dockHelp finds it there and
  // returns.
  if (FormWebHelp->Docked()) dockHelp();
  FormWebHelp->OnDock = [this](QWidget* control, bool& docked) {
    ProcessHelpDock(control, docked);
  };
  FormWebHelp->show();
  UpdateLayout();
  ReplaceEditor();
  // Put away meanwhile (a write hides the tool windows), the objects may have changed: an open
  // editor shows its row's present value, so that Return never stores one from before.
  if (fProp && fOpenEditor) Refresh();
}

namespace {

// Whether a notice about `panel` concerns the object `held`: it belongs to that panel (a panel
// owns its objects as their ancestor), or to no panel known (then it concerns it, to be safe).
bool NoticeConcernsObject(const TPanelBase* panel, const QObject* held) {
  bool ownedByAPanel = false;
  for (const QObject* up = held; up; up = up->parent()) {
    if (up == panel) return true;
    if (dynamic_cast<const TPanelBase*>(up)) ownedByAPanel = true;
  }
  return !ownedByAPanel;
}

}  // namespace

bool TFormObjectInspector::HoldsObjectsOf(const TPanelBase* panel) const {
  // A null panel concerns everyone, so the answer is yes at once. Otherwise one match is enough:
  // the inspector's panel, the first object or any joined one.
  if (!panel || (VexoPanel && NoticeConcerns(panel, VexoPanel))) return true;
  if (fProp && NoticeConcernsObject(panel, fProp)) return true;
  for (const TPropBase* prop : fProps)
    if (NoticeConcernsObject(panel, prop)) return true;
  return false;
}

void TFormObjectInspector::hideEvent(QHideEvent* e) {
  QWidget::hideEvent(e);
  // A floating help window goes with the inspector.
  if (!FormWebHelp->Docked()) FormWebHelp->hide();
}
