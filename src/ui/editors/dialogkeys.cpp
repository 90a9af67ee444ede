/*
 * Gives Escape to whoever is editing a value instead of to the dialog around it.
 * FocusInPropertyEditor climbs from the focused widget looking for one of the property editor
 * classes, which lets a dialog leave the key alone. UndoLineOnEscape attaches a LineUndo event
 * filter to a plain line, which remembers the line's text and puts it back.
 */
#include "ui/editors/dialogkeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

#include "ui/widgets/propdatetimepicker.h"
#include "ui/widgets/propeditor.h"
#include "ui/widgets/propenumeditor.h"
#include "ui/widgets/propframecoder.h"
#include "ui/widgets/propframeip.h"
#include "ui/widgets/propframeipaccounts.h"
#include "ui/widgets/propmaskeditor.h"

namespace {

class LineUndo : public QObject {
 public:
  LineUndo(QLineEdit* line, std::function<void(const QString&)> written)
      : QObject(line), line_(line), written_(std::move(written)) {
    line->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    switch (e->type()) {
      case QEvent::FocusIn:
      case QEvent::FocusOut:
        typing_ = false;
        break;
      case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(e)->key();
        // Return keeps the text typed: an Escape afterwards has nothing to undo.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
          typing_ = false;
          break;
        }
        if (key == Qt::Key_Escape) {
          if (typing_ && line_->text() != before_) {
            line_->setText(before_);
            // setText emits textChanged but not textEdited, so a store wired to typing alone would
            // miss the restored text.
            if (written_) written_(before_);
          }
          typing_ = false;
          // Escape is swallowed even when there was nothing to undo.
          return true;
        }
        // The text before the first key since the line was entered.
        if (!typing_) before_ = line_->text();
        typing_ = true;
        break;
      }
      default:
        break;
    }
    return false;
  }

 private:
  QLineEdit* line_;
  std::function<void(const QString&)> written_;
  QString before_;
  bool typing_ = false;
};

}  // namespace

bool FocusInPropertyEditor(const QWidget* focus) {
  // The focused widget is tested first, the window itself not at all; a null focus gives false.
  for (const QWidget* w = focus; w && !w->isWindow(); w = w->parentWidget()) {
    if (dynamic_cast<const TPropBaseEditor*>(w) || dynamic_cast<const TPropEnumEditor*>(w) ||
        dynamic_cast<const TPropMaskEditor*>(w) || dynamic_cast<const TPropDateTimePicker*>(w) ||
        dynamic_cast<const TPropFrameCoder*>(w) || dynamic_cast<const TPropFrameIP*>(w) ||
        dynamic_cast<const TPropFrameIPAccounts*>(w))
      return true;
  }
  return false;
}

bool KeyBelongsToPropertyEditor(const QKeyEvent* e) {
  return e->key() == Qt::Key_Escape && FocusInPropertyEditor(QApplication::focusWidget());
}

void UndoLineOnEscape(QLineEdit* line, std::function<void(const QString& text)> written) {
  // The line is the filter's parent and deletes it, so nobody has to keep this pointer.
  new LineUndo(line, std::move(written));
}
