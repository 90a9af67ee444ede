#pragma once

// Draws the comparison window's cells (the description in its row colour, the values as the
// object inspector draws them) and opens the in-place editor of the expected value by the
// property's editor kind. The editors write into the expected device themselves; a value with
// an extra action gets a button beside its editor ("..." for a comment or the daylight-saving
// dialog, "C" to centre a text).

#include <QPointer>
#include <functional>

#include "ui/editors/propsheetdelegate.h"
#include "ui/widgets/propeditor.h"

class QPushButton;

class TActualExpectedDelegate : public TPropSheetDelegate {
 public:
  using TPropSheetDelegate::TPropSheetDelegate;

  // Which editor an expected value opens.
  enum class Editor { None, String, Integer, Hex, Enum, Phone, Memo, CID, Date, Time };
  enum class Button { None, Dots, Center };
  struct Choice {
    Editor editor = Editor::None;
    Button button = Button::None;
  };
  static Choice EditorOf(TPropBase& Device, const QString& PropName);

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override;
  // The editors show and write the device's value themselves.
  void setEditorData(QWidget*, const QModelIndex&) const override {}
  void setModelData(QWidget*, QAbstractItemModel*, const QModelIndex&) const override {}
  void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const override;

  // The editor open now (nullptr when none), and its button.
  QWidget* OpenEditor() const { return fEditor; }
  QPushButton* InvokeButton() const { return fButton; }

  // The editors' up and down keys.
  TEditorNotify OnMoveUp;
  TEditorNotify OnMoveDown;
  TShowError OnShowError;
  // A value was written by a dialog or the centring button.
  std::function<void()> OnValuesChanged;

 private:
  QWidget* createValueEditor(QWidget* parent, TPropBase& device, const QString& propName,
                             const Choice& choice, std::function<void()>& invoke) const;

  mutable QPointer<QWidget> fEditor;
  mutable QPointer<QPushButton> fButton;
};
