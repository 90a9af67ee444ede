/*
 * Maps a property's base type to an in-place editor, builds that editor over the cell, and paints
 * the description column itself. EditorOf makes the choice, createEditor checks that the cell may
 * be edited and wraps the result in a box, and createValueEditor builds the actual control and
 * hands back the action for its button, if it has one. Editors are attached directly to the
 * device's property, so no value passes through the model on its way in or out. Dialog and
 * centring actions report through OnValuesChanged so that the owner can redraw.
 */
#include "ui/diagnostics/map/actualexpecteddelegate.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <array>
#include <exception>

#include "foundation/translation/resstrings.h"
#include "model/properties/propbase.h"
#include "ui/diagnostics/map/actualexpectedmodel.h"
#include "ui/editors/propsheetmodel.h"
#include "ui/widgets/daylightsavingform.h"
#include "ui/widgets/propdatetimepicker.h"
#include "ui/widgets/propenumeditor.h"
#include "ui/widgets/propmaskeditor.h"

namespace {

constexpr int kTextIndent = 2;
constexpr int kButtonWidth = 20;

using Editor = TActualExpectedDelegate::Editor;
using Button = TActualExpectedDelegate::Button;

// One line of the lookup from base type to editor and button. A type missing from the table ends
// up with neither.
struct KindRow {
  TBaseType kind;
  Editor editor;
  Button button;
};

// The kinds that open an editor in the comparison window; every other kind opens none.
constexpr std::array<KindRow, 11> kKindEditors{{
    {TBaseType::btNormal, Editor::None, Button::None},  // by the property's type, below
    {TBaseType::btMemo, Editor::Memo, Button::Dots},
    {TBaseType::btPhone, Editor::Phone, Button::None},
    {TBaseType::btHex, Editor::Hex, Button::None},
    {TBaseType::btZone, Editor::Hex, Button::None},
    {TBaseType::btDate, Editor::Date, Button::None},
    {TBaseType::btTime, Editor::Time, Button::None},
    {TBaseType::btCID, Editor::CID, Button::None},
    {TBaseType::btCenter, Editor::String, Button::Center},
    {TBaseType::btDaylightSaving, Editor::String, Button::Dots},
    {TBaseType::btCheckBox, Editor::None, Button::None},
}};

// Holds an editor and its button over a cell. The editors move the row on Up and Down
// themselves; the keys stop here instead of moving the table's current cell once more.
class EditorBox : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  void keyPressEvent(QKeyEvent* e) override {
    if (e->key() == Qt::Key_Up || e->key() == Qt::Key_Down)
      e->accept();
    else
      QWidget::keyPressEvent(e);
  }
};

// An editor of that class over the device's property, its arrow keys moving the row.
template <class Ed>
Ed* bound(QWidget* parent, const TActualExpectedDelegate& delegate, TPropBase& device,
          const QString& propName, const std::function<void(Ed&)>& prepare = {}) {
  // The callbacks and the prepare step come before SetProp, so the editor is fully configured when
  // it meets the property. The parent owns the editor from the start: if SetProp throws, deleting
  // the parent also removes the half-prepared control.
  auto* editor = new Ed(parent);
  editor->OnMoveUp = delegate.OnMoveUp;
  editor->OnMoveDown = delegate.OnMoveDown;
  if (prepare) prepare(*editor);
  editor->SetProp(&device, propName);
  return editor;
}

}  // namespace

// Looks the base type up in the table; btNormal then goes on to the property's own type, which
// replaces the editor and leaves the button at None.
TActualExpectedDelegate::Choice TActualExpectedDelegate::EditorOf(TPropBase& Device,
                                                                  const QString& PropName) {
  const TBaseType kind = Device.BaseType(PropName);
  Choice choice;
  for (const KindRow& row : kKindEditors)
    if (row.kind == kind) choice = {row.editor, row.button};
  if (kind != TBaseType::btNormal) return choice;
  // Indexed by the numeric result of PlainPropertyEditor, so the order here must match that
  // enumeration: 0 gives None, 1 Integer, 2 Enum, 3 String. A new value there needs an entry here.
  static constexpr std::array<Editor, 4> kPlain{Editor::None, Editor::Integer, Editor::Enum,
                                                Editor::String};
  choice.editor = kPlain[static_cast<size_t>(PlainPropertyEditor(Device, PropName))];
  return choice;
}

void TActualExpectedDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
  if (index.column() != TActualExpectedModel::DescriptionColumn) {
    TPropSheetDelegate::paint(painter, option, index);
    return;
  }
  // The cast is unchecked: the view must use TActualExpectedModel directly, not through a proxy
  // model.
  const auto* model = static_cast<const TActualExpectedModel*>(index.model());
  const QRect cell = option.rect;
  painter->save();
  painter->fillRect(cell, index.data(Qt::BackgroundRole).value<QColor>());
  if (index.row() == model->currentRow()) {
    painter->setPen(Qt::black);
    // A one-pixel pen draws the right and bottom edges one pixel beyond the rectangle's size, so a
    // 100 by 20 cell is outlined with 99 by 19 to stay inside its own area.
    painter->drawRect(cell.adjusted(0, 0, -1, -1));
  }
  painter->setPen(index.data(Qt::ForegroundRole).value<QColor>());
  painter->drawText(cell.adjusted(kTextIndent, 0, -kTextIndent, 0), Qt::AlignVCenter | Qt::AlignLeft,
                    index.data(Qt::DisplayRole).toString());
  painter->restore();
}

// Returns an editor owned by parent, or nullptr for Editor::None. For the daylight-saving, centre
// and memo kinds it also fills invoke with the button's action; for the rest invoke stays empty.
// Exceptions from binding the property pass on to createEditor.
QWidget* TActualExpectedDelegate::createValueEditor(QWidget* parent, TPropBase& device,
                                                    const QString& propName, const Choice& choice,
                                                    std::function<void()>& invoke) const {
  const TBaseType kind = device.BaseType(propName);
  switch (choice.editor) {
    case Editor::None:
      return nullptr;
    case Editor::String: {
      auto* ed = bound<TPropStringEditor>(parent, *this, device, propName);
      // The general limit; a centred text lowers it below to the property's own maximum when that
      // is above zero.
      ed->setMaxLength(32767);
      if (kind == TBaseType::btDaylightSaving) {
        // The cell only opens the dialog: the box shows a caption, which is never written.
        ed->setReadOnly(true);
        ed->setAllowOnExitProcessing(false);
        ed->setText(QStringLiteral("(Daylight Saving)"));
        // The action holds the device by reference, so the device has to outlive the button that
        // runs it.
        invoke = [this, &device] {
          TFormDaylightSaving dialog;
          dialog.CompList = {&device};
          dialog.exec();
          if (OnValuesChanged) OnValuesChanged();
        };
      } else if (kind == TBaseType::btCenter) {
        const int longest = device.MaxLength(propName, 0);
        if (longest > 0) ed->setMaxLength(longest);
        // The view may delete the editor while the action still exists; the guarded pointer then
        // turns null and the action does nothing.
        QPointer<TPropStringEditor> box(ed);
        invoke = [this, box, &device, propName] {
          if (!box) return;
          // Trimming first keeps repeated clicks from adding more blanks. With a maximum of 20, a
          // text of 7 characters gets (20 - 7) / 2 = 6 leading blanks, the odd one falling to the
          // right. A text that fills the maximum, or a maximum of 0, gets none and is written
          // trimmed.
          QString text = box->text().trimmed();
          const int blanks = (device.MaxLength(propName, 0) - static_cast<int>(text.size())) / 2;
          if (blanks > 0) text.prepend(QString(blanks, u' '));
          box->setText(text);
          box->CommitValue(propName, text);
          if (OnValuesChanged) OnValuesChanged();
        };
      }
      ed->selectAll();
      return ed;
    }
    case Editor::Integer: {
      auto* ed = bound<TPropIntegerEditor>(parent, *this, device, propName,
                                           [this](TPropIntegerEditor& e) { e.OnShowError = OnShowError; });
      ed->selectAll();
      return ed;
    }
    case Editor::Hex:
      // One editor class serves both btHex and btZone; ZoneType tells them apart and has to be set
      // before the property is bound.
      return bound<TPropHexEditor>(parent, *this, device, propName, [kind](TPropHexEditor& e) {
        e.ZoneType = kind == TBaseType::btZone;
      });
    case Editor::Enum:
      return bound<TPropEnumEditor>(parent, *this, device, propName, [](TPropEnumEditor& e) {
        e.OnTranslate = [](const QString& text) { return TranslateString(text); };
      });
    case Editor::Phone:
      return bound<TPropPhoneEditor>(parent, *this, device, propName);
    case Editor::Memo: {
      auto* ed = bound<TPropMemoEditor>(parent, *this, device, propName);
      // The box shows a fixed caption and takes no typing; the text itself is edited in the dialog
      // that the button opens.
      ed->setReadOnly(true);
      ed->setText(QStringLiteral("(Memo)"));
      QPointer<TPropMemoEditor> box(ed);
      invoke = [this, box] {
        if (!box) return;
        box->EditInDialog();
        if (OnValuesChanged) OnValuesChanged();
      };
      return ed;
    }
    case Editor::CID:
      return bound<TPropCIDEditor>(parent, *this, device, propName);
    case Editor::Date:
      return bound<TPropDatePicker>(parent, *this, device, propName);
    case Editor::Time:
      return bound<TPropTimePicker>(parent, *this, device, propName);
  }
  // Each case above returns, so this is reached only by a value outside the enumeration.
  return nullptr;
}

QWidget* TActualExpectedDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                               const QModelIndex& index) const {
  const auto* model = static_cast<const TActualExpectedModel*>(index.model());
  TPropDevice* device = model->deviceOf(index.column());
  const QString propName = model->propName(index.row());
  // Editing is limited to the expected column, and the property must exist on that device and not
  // be disabled there. The row's name alone is not enough, as the device may lack the property.
  if (index.column() != TActualExpectedModel::ExpectedColumn || !device || propName.isEmpty() ||
      !device->HasProperty(propName) || device->IsDisable(propName))
    return nullptr;
  const Choice choice = EditorOf(*device, propName);
  if (choice.editor == Editor::None) return nullptr;

  // The editor and its button share one box over the cell.
  auto* box = new EditorBox(parent);
  box->setAutoFillBackground(true);
  auto* layout = new QHBoxLayout(box);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  std::function<void()> invoke;
  QWidget* editor = nullptr;
  try {
    editor = createValueEditor(box, *device, propName, choice, invoke);
  } catch (const std::exception& error) {
    // A value the editor cannot show (a stored date that is none) opens no editor.
    qWarning("comparison window: no editor for %s: %s", qPrintable(propName), error.what());
  }
  if (!editor) {
    // Takes with it any editor that was created inside the box before its binding threw.
    delete box;
    return nullptr;
  }
  layout->addWidget(editor, 1);
  // Whoever gives focus to the box, as the window does after opening the editor, thereby reaches
  // the control inside it.
  box->setFocusProxy(editor);
  // Both pointers are mutable because Qt declares this method const, and they clear themselves
  // when the widgets are deleted. Resetting the button keeps an earlier cell's button from being
  // reported for this one.
  fEditor = editor;
  fButton = nullptr;
  if (choice.button != Button::None) {
    auto* button = new QPushButton(choice.button == Button::Center ? QStringLiteral("C")
                                                                   : QStringLiteral("..."),
                                   box);
    button->setObjectName(QStringLiteral("ButtonInvoke"));
    QFont bold = button->font();
    bold.setBold(true);
    button->setFont(bold);
    button->setFixedWidth(kButtonWidth);
    layout->addWidget(button);
    // The button keeps its own copy of the action, since the local one ends with this method.
    // Exceptions are caught here because they must not leave a slot into Qt's event loop.
    QObject::connect(button, &QPushButton::clicked, button, [invoke] {
      try {
        invoke();
      } catch (const std::exception& error) {
        qWarning("comparison window: %s", error.what());
      }
    });
    // The action, not the caption, is what the user works with here.
    box->setFocusProxy(button);
    fButton = button;
  }
  return box;
}

void TActualExpectedDelegate::updateEditorGeometry(QWidget* editor,
                                                   const QStyleOptionViewItem& option,
                                                   const QModelIndex&) const {
  editor->setGeometry(option.rect);
}
