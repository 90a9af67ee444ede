#pragma once

// A small picture of a panel LED: one of six shapes, its face lime when lit and silver when
// unlit (or the colours given), with or without a raised border; a lit LED can blink between
// the two faces.

#include <QColor>
#include <QImage>
#include <QWidget>
#include <functional>

#include "foundation/enumtype.h"

class QTimer;

QUENBY_ENUM(TLEDStyle, LEDSmall, LEDLarge, LEDSqSmall, LEDSqLarge, LEDVertical, LEDHorizontal)

// The face of a style before recolouring: a pure lime (00FF00) face with white highlights,
// outlined in black and dark grey, on a silver (C0C0C0) surround; a bordered face has a raised
// frame, white at the top and left, dark grey at the bottom and right.
QImage LedFace(TLEDStyle style, bool bordered);
// Fills the area of `at`'s colour connected to `at` (left, right, up, down) with `color`.
void FloodFill(QImage& image, QPoint at, const QColor& color);

class TALed : public QWidget {
 public:
  using TNotify = std::function<void(QObject* sender)>;

  explicit TALed(QWidget* parent = nullptr);
  ~TALed() override;

  bool Value() const { return fValue; }
  void setValue(bool lit) { ChangeValue(lit); }
  QColor TrueColor() const { return fTrueColor; }
  void setTrueColor(const QColor& color) { SetTrueColor(color); }
  QColor FalseColor() const { return fFalseColor; }
  void setFalseColor(const QColor& color) { SetFalseColor(color); }
  QColor BorderColor() const { return fBordColor; }
  void setBorderColor(const QColor& color) { SetBordColor(color); }
  bool Bordered() const { return fBordered; }
  void setBordered(bool bordered) { ChangeBorder(bordered); }
  bool Blink() const { return fBlink; }
  void setBlink(bool blink) { ChangeBlink(blink); }
  int Interval() const { return fInterval; }
  void setInterval(int milliseconds) { SetInterval(milliseconds); }
  TLEDStyle LEDStyle() const { return fLEDStyle; }
  void setLEDStyle(TLEDStyle style) { ChangeStyle(style); }
  // The face on screen: false the lit one, true the unlit one.
  bool ColorTemp() const { return fColorTemp; }
  bool IsBlinking() const { return fLedTimer != nullptr; }
  // The colour the LED lights in when its condition holds (red for an alarm, yellow for a
  // trouble, lime for power), given by the page that places it; invalid when none was given.
  QColor SignalColor() const { return fSignalColor; }
  void setSignalColor(const QColor& color) { fSignalColor = color; }

  TNotify OnTimer;
  TNotify OnMouseEnter;
  TNotify OnMouseLeave;

 protected:
  void paintEvent(QPaintEvent* e) override;
  void enterEvent(QEnterEvent* e) override;
  void leaveEvent(QEvent* e) override;

 private:
  void CreateLedBitmap();
  void SetToTrueColor();
  void SetToFalseColor();
  void SetLedTimer();
  void ResetLedTimer();
  void ChangeStyle(TLEDStyle style);
  void ChangeBorder(bool bordered);
  void ChangeValue(bool lit);
  void ChangeBlink(bool blink);
  void SetTrueColor(const QColor& color);
  void SetFalseColor(const QColor& color);
  void SetBordColor(const QColor& color);
  void SetInterval(int milliseconds);
  // Rebuilds the faces with blinking paused, so that it starts again on the lit face.
  void recolour(QColor& field, const QColor& color);

  bool fValue = false;
  QColor fTrueColor = QColor(0x00, 0xFF, 0x00);
  QColor fFalseColor = QColor(0xC0, 0xC0, 0xC0);
  QColor fBordColor;
  bool fBordered = true;
  bool fBlink = true;
  int fInterval = 1000;
  TLEDStyle fLEDStyle = TLEDStyle::LEDSmall;
  QImage fLedBitmap[2];  // [0] the lit face, [1] the unlit face
  bool fColorTemp = true;
  QTimer* fLedTimer = nullptr;
  QColor fSignalColor;
};

// Gives every LED placed directly on `panel` the panel's background colour as its border
// colour, so that borderless LEDs blend into a panel whose colour changed (a marked panel, and
// again when its colour is given back).
void LedsFollowPanelColor(QWidget* panel);
