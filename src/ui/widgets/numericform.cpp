/*
 * Asks for a whole number in a modal dialog and hands it back through a reference. Keys reach the
 * number box through an event filter, which turns Up and Down into steps and drops characters that
 * are not digits. The limits act on a step and on OK, not while typing, so the box may hold a
 * number outside them for a time.
 */
#include "ui/widgets/numericform.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>
#include <algorithm>

#include "foundation/common/prompt.h"
#include "ui/widgets/mavrospinedit.h"

TFormNumeric::TFormNumeric(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FormNumeric"));
  setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
  auto* frame = new QVBoxLayout(this);
  lblTitle = new QLabel(this);
  lblTitle->setObjectName(QStringLiteral("lblTitle"));
  frame->addWidget(lblTitle);

  auto* entry = new QHBoxLayout;
  edNumeric = new QLineEdit(this);
  edNumeric->setObjectName(QStringLiteral("edNumeric"));
  edNumeric->setMaxLength(kMaxDigits);
  // Pasted text is held to digits as typed text is.
  edNumeric->setValidator(new QRegularExpressionValidator(
      QRegularExpression(QStringLiteral("\\d{0,%1}").arg(kMaxDigits)), edNumeric));
  edNumeric->installEventFilter(this);
  entry->addWidget(edNumeric, 1);
  UpDown = new TMySpinButton(this);
  UpDown->setObjectName(QStringLiteral("UpDown"));
  UpDown->setFixedWidth(16);
  UpDown->FocusControl = edNumeric;
  UpDown->OnUpClick = [this] { step(1); };
  UpDown->OnDownClick = [this] { step(-1); };
  entry->addWidget(UpDown);
  frame->addLayout(entry);

  auto* buttons = new QHBoxLayout;
  BitBtnOK = new QPushButton(QStringLiteral("OK"), this);
  BitBtnOK->setObjectName(QStringLiteral("BitBtnOK"));
  BitBtnOK->setDefault(true);
  BitBtnCancel = new QPushButton(QStringLiteral("Cancel"), this);
  BitBtnCancel->setObjectName(QStringLiteral("BitBtnCancel"));
  // Without this Cancel would become the default button on getting the focus, and Enter would then
  // press it instead of OK.
  BitBtnCancel->setAutoDefault(false);
  buttons->addWidget(BitBtnOK);
  buttons->addWidget(BitBtnCancel);
  frame->addLayout(buttons);

  connect(BitBtnOK, &QPushButton::clicked, this, [this] {
    if (ValidateNumber()) accept();
  });
  connect(BitBtnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormNumeric::setRange(int min, int max) {
  fMin = min;
  // A maximum below the minimum is raised to it, so (5, 3) gives 5..5; std::clamp needs its limits
  // in order.
  fMax = std::max(min, max);
}

int TFormNumeric::Value() const { return edNumeric->text().toInt(); }

bool TFormNumeric::ValidateNumber() {
  bool number = false;
  const int value = edNumeric->text().toInt(&number);
  if (!number) {
    prompt().error(QStringLiteral("'%1' is not a valid integer value").arg(edNumeric->text()));
    edNumeric->setFocus();
    return false;
  }
  // With limits 1..99, a typed 150 becomes 99 and false is returned, so a second OK is needed to
  // take the corrected number.
  if (value > fMax || value < fMin) {
    edNumeric->setText(QString::number(std::clamp(value, fMin, fMax)));
    edNumeric->setFocus();
    return false;
  }
  return true;
}

void TFormNumeric::step(int by) {
  bool number = false;
  const int value = edNumeric->text().toInt(&number);
  // A box without a number starts at the near end: with limits 1..99, up gives 1 and down gives
  // 99. At 99, up makes 100, which the clamp brings back.
  const int next = number ? value + by : (by > 0 ? fMin : fMax);
  edNumeric->setText(QString::number(std::clamp(next, fMin, fMax)));
}

bool TFormNumeric::eventFilter(QObject* watched, QEvent* e) {
  if (watched == edNumeric && e->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(e);
    if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
      step(key->key() == Qt::Key_Up ? 1 : -1);
      return true;
    }
    // Digits, Backspace and Enter are taken; any other character is not.
    const QString typed = key->text();
    // Keys without printable text, such as Backspace, pass on to the line edit.
    if (typed.size() == 1 && typed.at(0).isPrint() && !typed.at(0).isDigit()) return true;
  }
  return QDialog::eventFilter(watched, e);
}

// Top comes before Left and Max before Min here, the reverse of move and setRange. Value is
// written only after OK; Cancel leaves it untouched.
bool ShowNumericDialog(int Top, int Left, const QString& Title, int& Value, int Max, int Min,
                       QWidget* parent) {
  TFormNumeric dialog(parent);
  dialog.setRange(Min, Max);
  dialog.lblTitle->setText(Title);
  dialog.edNumeric->setText(QString::number(Value));
  dialog.edNumeric->selectAll();
  dialog.adjustSize();
  dialog.move(Left, Top);
  if (dialog.exec() != QDialog::Accepted) return false;
  Value = dialog.Value();
  return true;
}
