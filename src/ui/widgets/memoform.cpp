/*
 * Shows a text box in a dialog and passes its contents in and out as a list of lines. The length
 * limit is kept by cutting the text after a change, not by refusing keys, so pasted text is held
 * to it too.
 */
#include "ui/widgets/memoform.h"

#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QVBoxLayout>

TFormMemo::TFormMemo(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Comment"));
  auto* layout = new QVBoxLayout(this);
  Memo = new QPlainTextEdit(this);
  layout->addWidget(Memo);
  auto* buttons = new QDialogButtonBox(this);
  fcBtnOK = buttons->addButton(QDialogButtonBox::Ok);
  fcBtnCancel = buttons->addButton(QDialogButtonBox::Cancel);
  fcBtnOK->setDefault(true);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(Memo, &QPlainTextEdit::textChanged, this, [this] { keepWithinMaxLength(); });
  resize(400, 250);
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    move(screen->availableGeometry().center() - rect().center());
  }
}

QStringList TextLines(const QString& text) {
  if (text.isEmpty()) return {};
  QStringList result = text.split(QLatin1Char('\n'));
  // "a\nb\n" splits into "a", "b" and "", and the last goes; "a\n\n" still keeps one empty line
  // after "a".
  if (result.last().isEmpty()) result.removeLast();
  return result;
}

QStringList TFormMemo::lines() const { return TextLines(Memo->toPlainText()); }

void TFormMemo::setLines(const QStringList& lines) {
  Memo->setPlainText(lines.join(QLatin1Char('\n')));
}

void TFormMemo::keepWithinMaxLength() {
  const QString text = Memo->toPlainText();
  if (text.size() <= kMaxLength) return;
  // setPlainText would raise textChanged and call this method again from within itself.
  const QSignalBlocker blocker(Memo);
  QTextCursor cursor = Memo->textCursor();
  // The cursor is read before setPlainText resets it; one past the cut, say 651, moves to 650.
  const int position = qMin(cursor.position(), kMaxLength);
  Memo->setPlainText(text.left(kMaxLength));
  cursor = Memo->textCursor();
  cursor.setPosition(position);
  Memo->setTextCursor(cursor);
}
