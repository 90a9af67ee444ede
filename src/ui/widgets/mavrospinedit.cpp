/*
 * Draws a pair of repeating arrow buttons and steps the integer held as text in the line edit
 * beside them. A press on an arrow emits a click that runs through the pair's callbacks to UpClick
 * or DownClick, which read the text with Value(), add or subtract the increment and write it back
 * with setValue(). setValue() passes the number through CheckValue(), which applies the limits and
 * may move a linked edit. No separate number is stored, so a change of format has to read the text
 * before it switches.
 */
#include "ui/widgets/mavrospinedit.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QPainter>
#include <QPolygon>
#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>
#include <QTimer>
#include <cstdlib>

#include "foundation/common/prompt.h"

namespace {

// Both the least width the pair shrinks to and its width inside the edit.
constexpr int kButtonWidth = 15;

// The built-in arrows of the button pair, 9 by 6 pixels.
QPixmap arrowGlyph(bool up) {
  QPixmap glyph(9, 6);
  // A new pixmap holds undefined pixels. The clear background also lets paintEvent recolour just
  // the triangle when the button is disabled.
  glyph.fill(Qt::transparent);
  QPainter painter(&glyph);
  painter.setPen(Qt::NoPen);
  painter.setBrush(Qt::black);
  const QPolygon triangle = up ? QPolygon({QPoint(4, 1), QPoint(0, 5), QPoint(8, 5)})
                               : QPolygon({QPoint(0, 1), QPoint(8, 1), QPoint(4, 5)});
  painter.drawPolygon(triangle);
  return glyph;
}

}  // namespace

// ---- TRepeatIntervals ----

int TRepeatIntervals::next() {
  const int interval = fTimerDec;
  if (fTimerDec > 5) fTimerDec -= 3;
  return interval;
}

// ---- TMyTimerSpeedButton ----

TMyTimerSpeedButton::TMyTimerSpeedButton(QWidget* parent) : QAbstractButton(parent) {
  setFocusPolicy(Qt::NoFocus);
}

// The base class goes first because it sets isDown(), which stays false for a button other than
// the left one. Each hold starts again from the slow intervals; the timer is made on the first one
// and belongs to the button.
void TMyTimerSpeedButton::mousePressEvent(QMouseEvent* e) {
  QAbstractButton::mousePressEvent(e);
  if (!(TimeBtnState & tbAllowTimer) || !isDown()) return;
  if (!FRepeatTimer) {
    FRepeatTimer = new QTimer(this);
    connect(FRepeatTimer, &QTimer::timeout, this, [this] { timerExpired(); });
  }
  fIntervals = TRepeatIntervals();
  FRepeatTimer->setInterval(TRepeatIntervals::kFirst);
  FRepeatTimer->start();
}

// The timer stops before the base class emits the click of the release, so no repeat can follow
// it.
void TMyTimerSpeedButton::mouseReleaseEvent(QMouseEvent* e) {
  if (FRepeatTimer) FRepeatTimer->stop();
  QAbstractButton::mouseReleaseEvent(e);
}

// While the pointer is dragged off the button isDown() is false: the timer runs on without
// clicking, and the repeats resume when the pointer returns.
void TMyTimerSpeedButton::timerExpired() {
  FRepeatTimer->setInterval(fIntervals.next());
  if (isDown()) emit clicked();
}

void TMyTimerSpeedButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QStyleOptionButton option;
  option.initFrom(this);
  option.state |= isDown() ? QStyle::State_Sunken : QStyle::State_Raised;
  style()->drawControl(QStyle::CE_PushButtonBevel, &option, &painter, this);
  const int shift = isDown() ? 1 : 0;
  if (!Glyph.isNull()) {
    // A copy, so that dimming leaves the stored Glyph as it is. SourceIn keeps the glyph's
    // transparency and replaces its colour.
    QPixmap glyph = Glyph;
    if (!isEnabled()) {
      QPainter dim(&glyph);
      dim.setCompositionMode(QPainter::CompositionMode_SourceIn);
      dim.fillRect(glyph.rect(), palette().color(QPalette::Disabled, QPalette::ButtonText));
    }
    painter.drawPixmap((width() - glyph.width()) / 2 + shift,
                       (height() - glyph.height()) / 2 + shift, glyph);
  }
  if (TimeBtnState & tbFocusRect) {
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    focus.rect = rect().adjusted(3, 3, -3, -3).translated(2 * shift, 2 * shift);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
  }
}

// ---- TMySpinButton ----

TMySpinButton::TMySpinButton(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::NoFocus);
  FUpButton = new TMyTimerSpeedButton(this);
  FDownButton = new TMyTimerSpeedButton(this);
  for (TMyTimerSpeedButton* button : {FUpButton, FDownButton}) {
    button->TimeBtnState = tbAllowTimer;
    connect(button, &QAbstractButton::pressed, this, [this, button] { pressed(button); });
  }
  FUpButton->Glyph = arrowGlyph(true);
  FDownButton->Glyph = arrowGlyph(false);
  // The callbacks are looked up at each click, so the owner may set or clear them at any time.
  connect(FUpButton, &QAbstractButton::clicked, this, [this] {
    if (OnUpClick) OnUpClick();
  });
  connect(FDownButton, &QAbstractButton::clicked, this, [this] {
    if (OnDownClick) OnDownClick();
  });
  FFocusedButton = FUpButton;
  resize(20, 25);
  layoutButtons();
}

void TMySpinButton::setUpGlyph(const QPixmap& glyph) {
  FUpButton->Glyph = glyph.isNull() ? arrowGlyph(true) : glyph;
  FUpButton->update();
}

void TMySpinButton::setDownGlyph(const QPixmap& glyph) {
  FDownButton->Glyph = glyph.isNull() ? arrowGlyph(false) : glyph;
  FDownButton->update();
}

void TMySpinButton::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  // The nested resize lays the buttons out at the least width; the call below then repeats that
  // harmlessly.
  if (width() < kButtonWidth) resize(kButtonWidth, height());
  layoutButtons();
}

void TMySpinButton::layoutButtons() {
  // With a height of 25, half is 12: the upper button covers rows 0 to 11, the lower one rows 11
  // to 24.
  const int half = height() / 2;
  FUpButton->setGeometry(0, 0, width(), half);
  // The lower button overlaps the upper one's bottom edge by a pixel.
  FDownButton->setGeometry(0, half - 1, width(), height() - half + 1);
}

// Makes the button the one Space clicks. The focus rectangle moves only while the pair has the
// focus; otherwise focusInEvent sets it later. Clearing before setting keeps the flag when both
// are the same button.
void TMySpinButton::setFocusBtn(TMyTimerSpeedButton* button) {
  if (hasFocus()) {
    FFocusedButton->TimeBtnState &= ~tbFocusRect;
    button->TimeBtnState |= tbFocusRect;
    FFocusedButton->update();
    button->update();
  }
  FFocusedButton = button;
}

// Runs on every press, including those made by click(). FocusControl gets the focus first if it
// takes Tab focus and lacks it; the pair takes it only if its own policy has been changed from the
// constructor's NoFocus.
void TMySpinButton::pressed(TMyTimerSpeedButton* button) {
  if (focusPolicy() & Qt::TabFocus) setFocusBtn(button);
  if (FocusControl && (FocusControl->focusPolicy() & Qt::TabFocus) && !FocusControl->hasFocus()) {
    FocusControl->setFocus(Qt::MouseFocusReason);
  } else if (focusPolicy() & Qt::TabFocus) {
    setFocus(Qt::MouseFocusReason);
  }
}

void TMySpinButton::keyPressEvent(QKeyEvent* e) {
  switch (e->key()) {
    case Qt::Key_Up:
      setFocusBtn(FUpButton);
      FUpButton->click();
      break;
    case Qt::Key_Down:
      setFocusBtn(FDownButton);
      FDownButton->click();
      break;
    case Qt::Key_Space:
      FFocusedButton->click();
      break;
    default:
      QWidget::keyPressEvent(e);
      return;
  }
  e->accept();
}

void TMySpinButton::focusInEvent(QFocusEvent* e) {
  QWidget::focusInEvent(e);
  FFocusedButton->TimeBtnState |= tbFocusRect;
  FFocusedButton->update();
}

void TMySpinButton::focusOutEvent(QFocusEvent* e) {
  QWidget::focusOutEvent(e);
  FFocusedButton->TimeBtnState &= ~tbFocusRect;
  FFocusedButton->update();
}

// ---- TMavroSpinEdit ----

TMavroSpinEdit::TMavroSpinEdit(QWidget* parent) : QLineEdit(parent) {
  FButton = new TMySpinButton(this);
  FButton->resize(kButtonWidth, 11);
  // Pressing an arrow puts the focus in the edit, so leaving it later runs focusOutEvent.
  FButton->FocusControl = this;
  FButton->OnUpClick = [this] { UpClick(); };
  FButton->OnDownClick = [this] { DownClick(); };
  setText(QStringLiteral("0"));
  layoutButton();
}

TMavroSpinEdit::~TMavroSpinEdit() {
  // The buttons must not reach a half-destroyed edit.
  FButton->OnUpClick = nullptr;
  FButton->OnDownClick = nullptr;
}

void TMavroSpinEdit::setLeadingZeros(int digits) {
  const int value = Value();
  FLeadingZeros = digits;
  setValue(value);
}

// The value is read in the old base before the switch: "16" in decimal becomes "10" in
// hexadecimal, where reading it afterwards would give 22.
void TMavroSpinEdit::setShowHex(bool hex) {
  const int value = Value();
  FHexMode = hex;
  setValue(value);
}

void TMavroSpinEdit::setLinkSpinUpper(QLineEdit* edit) {
  auto* spin = dynamic_cast<TMavroSpinEdit*>(edit);
  // A link to itself would make CheckValue call itself for its own carry.
  FLinkSpinUpper = spin != this ? spin : nullptr;
}

int TMavroSpinEdit::Value() const {
  const QString shown = text();
  // The default text counts as one step below the minimum, so a step up from it lands exactly on
  // the minimum.
  if (FUseDefaultText && shown == FDefaultText) return FMinValue - FIncrement;
  bool ok = false;
  if (FHexMode) {
    const int value = shown.toInt(&ok, 16);
    return ok ? value : FMinValue;
  }
  const int value = shown.toInt(&ok, 10);
  return ok ? value : 0;
}

// A value below the minimum shows the default text, where that is in use, without borrowing from
// the linked edit. Padding counts digits and not the sign: -5 with three digits gives "-005".
void TMavroSpinEdit::setValue(int newValue) {
  if (FUseDefaultText && newValue < FMinValue) {
    setText(FDefaultText);
    return;
  }
  const int value = CheckValue(newValue);
  // Widened first, because the magnitude of the lowest int does not fit in an int.
  const qint64 magnitude = std::llabs(static_cast<qint64>(value));
  QString digits = QString::number(magnitude, FHexMode ? 16 : 10).toUpper();
  if (FLeadingZeros > 0) digits = digits.rightJustified(FLeadingZeros, QLatin1Char('0'));
  setText(value < 0 ? QLatin1Char('-') + digits : digits);
}

// Not a plain query: a value out of range changes the linked edit. With minutes 0 to 59 linked to
// hours 0 to 23, 60 at 5 hours gives 6 hours and 0 minutes; at 23 hours nothing moves and the
// minutes stay 59. A wrap lands on the opposite limit, not on the remainder. Equal limits return
// that one value and leave the link alone.
int TMavroSpinEdit::CheckValue(int newValue) {
  if (FMaxValue == FMinValue) return FMinValue;
  if (newValue < FMinValue) {
    int result = FUseDefaultText ? FMinValue - FIncrement : FMinValue;
    if (FLinkSpinUpper) {
      // Borrow; the value wraps round only when the linked one really gave one.
      const int before = FLinkSpinUpper->Value();
      FLinkSpinUpper->setValue(before - 1);
      if (FLinkSpinUpper->Value() != before) result = FMaxValue;
    }
    return result;
  }
  if (newValue > FMaxValue) {
    int result = FMaxValue;
    if (FLinkSpinUpper) {
      const int before = FLinkSpinUpper->Value();
      FLinkSpinUpper->setValue(before + 1);
      if (FLinkSpinUpper->Value() != before) result = FMinValue;
    }
    return result;
  }
  return newValue;
}

bool TMavroSpinEdit::IsValidChar(QChar key) const {
  const char16_t code = key.unicode();
  bool valid = false;
  if (code < 32) {
    valid = code != 13;
  } else if (FHexMode) {
    valid = (code >= '0' && code <= '9') || (code >= 'A' && code <= 'F') ||
            (code >= 'a' && code <= 'f');
  } else {
    valid = code == '+' || code == '-' || (code >= '0' && code <= '9') ||
            key == QLocale().decimalPoint().at(0);
  }
  // With the editor disabled, printable characters and Backspace are refused, while other control
  // codes still pass.
  if (valid && !FEditorEnabled && (code >= 32 || code == 8)) valid = false;
  return valid;
}

void TMavroSpinEdit::UpClick() {
  if (isReadOnly()) {
    prompt().beep();
    return;
  }
  setValue(Value() + FIncrement);
}

void TMavroSpinEdit::DownClick() {
  if (isReadOnly()) {
    prompt().beep();
    return;
  }
  setValue(Value() - FIncrement);
}

void TMavroSpinEdit::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Up) {
    UpClick();
  } else if (e->key() == Qt::Key_Down) {
    DownClick();
  }
  const bool editsText = e->matches(QKeySequence::Paste) || e->matches(QKeySequence::Cut) ||
                         e->key() == Qt::Key_Delete;
  // Paste and cut carry Ctrl and so skip the character check below; they need this refusal of
  // their own.
  if (editsText && (!FEditorEnabled || isReadOnly())) {
    e->accept();
    return;
  }
  QChar typed;
  if (e->key() == Qt::Key_Backspace) {
    typed = QChar(8);
  } else if (!e->text().isEmpty() && !(e->modifiers() & Qt::ControlModifier)) {
    typed = e->text().at(0);
  }
  if (!typed.isNull() && !IsValidChar(typed)) {
    prompt().beep();
    e->accept();
    return;
  }
  QLineEdit::keyPressEvent(e);
}

void TMavroSpinEdit::focusOutEvent(QFocusEvent* e) {
  QLineEdit::focusOutEvent(e);
  // Switching windows or opening a popup, such as the context menu, leaves a half-typed text
  // alone.
  if (e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason) return;
  if (FUseDefaultText && CheckValue(Value()) < FMinValue) {
    setText(FDefaultText);
    return;
  }
  if (CheckValue(Value()) != Value()) setValue(Value());
  // Pads a short entry: "7" with two digits becomes "07".
  if (text().size() < FLeadingZeros) setValue(Value());
}

void TMavroSpinEdit::resizeEvent(QResizeEvent* e) {
  QLineEdit::resizeEvent(e);
  layoutButton();
}

void TMavroSpinEdit::layoutButton() {
  // The text never runs under the buttons.
  const int minHeight = fontMetrics().height() + fontMetrics().height() / 4 + 6;
  // The resize event calls this method again with enough height, and that pass places the buttons.
  // A font 16 pixels high needs 16 + 4 + 6 = 26.
  if (height() < minHeight) {
    resize(width(), minHeight);
    return;
  }
  FButton->setGeometry(width() - FButton->width() - 2, 0, FButton->width(), height());
  setTextMargins(0, 0, FButton->width() + 2, 0);
}
