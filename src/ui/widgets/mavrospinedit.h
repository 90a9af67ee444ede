#pragma once

// An integer edit box with an up-down button pair at its right edge. Beyond limits and step it
// can show its value in hexadecimal, pad it with leading zeros, show a default text for values
// below the minimum, and carry into a linked spin edit when it runs over its limits (as minutes
// carry into hours). The value lives only in the text.

#include <QAbstractButton>
#include <QLineEdit>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <functional>

class QTimer;

// The intervals of a held button's repeats: 170 ms, then 100, 97, 94 ... 7, then 4 for ever.
class TRepeatIntervals {
 public:
  static constexpr int kFirst = 170;
  // The interval before the next repeat.
  int next();

 private:
  int fTimerDec = 100;
};

enum TTimeBtnStateItem { tbFocusRect = 0x1, tbAllowTimer = 0x2 };

// A button of the pair: clicked once when pressed and released, and again and again while it is
// held (with tbAllowTimer).
class TMyTimerSpeedButton : public QAbstractButton {
 public:
  explicit TMyTimerSpeedButton(QWidget* parent = nullptr);

  int TimeBtnState = 0;
  QPixmap Glyph;

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void paintEvent(QPaintEvent* e) override;

 private:
  void timerExpired();

  QTimer* FRepeatTimer = nullptr;
  TRepeatIntervals fIntervals;
};

class TMySpinButton : public QWidget {
 public:
  explicit TMySpinButton(QWidget* parent = nullptr);

  TMyTimerSpeedButton* upButton() const { return FUpButton; }
  TMyTimerSpeedButton* downButton() const { return FDownButton; }
  // nullptr (or a null pixmap) gives the built-in arrow.
  void setUpGlyph(const QPixmap& glyph);
  void setDownGlyph(const QPixmap& glyph);

  QPointer<QWidget> FocusControl;
  std::function<void()> OnUpClick;
  std::function<void()> OnDownClick;

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;

 private:
  void layoutButtons();
  void setFocusBtn(TMyTimerSpeedButton* button);
  void pressed(TMyTimerSpeedButton* button);

  TMyTimerSpeedButton* FUpButton;
  TMyTimerSpeedButton* FDownButton;
  TMyTimerSpeedButton* FFocusedButton;
};

class TMavroSpinEdit : public QLineEdit {
 public:
  explicit TMavroSpinEdit(QWidget* parent = nullptr);
  ~TMavroSpinEdit() override;

  int MinValue() const { return FMinValue; }
  void setMinValue(int value) { FMinValue = value; }
  int MaxValue() const { return FMaxValue; }
  void setMaxValue(int value) { FMaxValue = value; }
  int Increment() const { return FIncrement; }
  void setIncrement(int value) { FIncrement = value; }
  bool EditorEnabled() const { return FEditorEnabled; }
  void setEditorEnabled(bool enabled) { FEditorEnabled = enabled; }
  int LeadingZeros() const { return FLeadingZeros; }
  void setLeadingZeros(int digits);
  bool ShowHex() const { return FHexMode; }
  void setShowHex(bool hex);
  TMavroSpinEdit* LinkSpinUpper() const { return FLinkSpinUpper; }
  // Only a spin edit is accepted; anything else clears the link.
  void setLinkSpinUpper(QLineEdit* edit);
  bool UseDefaultText() const { return FUseDefaultText; }
  void setUseDefaultText(bool use) { FUseDefaultText = use; }
  const QString& DefaultText() const { return FDefaultText; }
  void setDefaultText(const QString& text) { FDefaultText = text; }
  TMySpinButton* Button() const { return FButton; }

  int Value() const;
  void setValue(int newValue);
  // The value brought within the limits; carries into or borrows from the linked spin edit.
  int CheckValue(int newValue);

  // Whether a typed character is taken.
  virtual bool IsValidChar(QChar key) const;
  virtual void UpClick();
  virtual void DownClick();

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  void layoutButton();

  int FMinValue = 0;
  int FMaxValue = 0;
  int FIncrement = 1;
  bool FEditorEnabled = true;
  int FLeadingZeros = 0;
  bool FHexMode = false;
  QPointer<TMavroSpinEdit> FLinkSpinUpper;
  bool FUseDefaultText = false;
  QString FDefaultText;
  TMySpinButton* FButton;
};
