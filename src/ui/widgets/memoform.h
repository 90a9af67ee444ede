#pragma once

#include <QDialog>
#include <QStringList>

class QPlainTextEdit;
class QPushButton;

// The lines of a multi-line text, as a memo counts them: a line break ends the line before it
// and starts no empty last line.
QStringList TextLines(const QString& text);

// The comment dialog: a multi-line text of at most 650 characters with OK and Cancel.
class TFormMemo : public QDialog {
 public:
  static constexpr int kMaxLength = 650;

  explicit TFormMemo(QWidget* parent = nullptr);

  // The text as lines; a text ending in a line break has no empty last line.
  QStringList lines() const;
  void setLines(const QStringList& lines);

  QPlainTextEdit* Memo;
  QPushButton* fcBtnOK;
  QPushButton* fcBtnCancel;

 private:
  void keepWithinMaxLength();
};
