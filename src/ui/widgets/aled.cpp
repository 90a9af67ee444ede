#include "ui/widgets/aled.h"

#include <QEnterEvent>
#include <QPainter>
#include <QMutex>
#include <QTimer>
#include <deque>
#include <unordered_map>

namespace {

const QRgb kLime = qRgb(0x00, 0xFF, 0x00);
const QRgb kSilver = qRgb(0xC0, 0xC0, 0xC0);
const QRgb kWhite = qRgb(0xFF, 0xFF, 0xFF);
const QRgb kBlack = qRgb(0x00, 0x00, 0x00);
const QRgb kDarkGrey = qRgb(0x80, 0x80, 0x80);

struct FaceShape {
  QSize size;
  bool round;
};

FaceShape shapeOf(TLEDStyle style) {
  switch (style) {
    case TLEDStyle::LEDLarge:
      return {{22, 22}, true};
    case TLEDStyle::LEDSqSmall:
      return {{16, 16}, false};
    case TLEDStyle::LEDSqLarge:
      return {{22, 22}, false};
    case TLEDStyle::LEDVertical:
      return {{16, 22}, false};
    case TLEDStyle::LEDHorizontal:
      return {{22, 16}, false};
    case TLEDStyle::LEDSmall:
      break;
  }
  return {{16, 16}, true};
}

}  // namespace

QImage LedFace(TLEDStyle style, bool bordered) {
  const FaceShape shape = shapeOf(style);
  const int w = shape.size.width();
  const int h = shape.size.height();
  QImage face(shape.size, QImage::Format_RGB32);
  face.fill(kSilver);
  if (bordered) {
    for (int x = 0; x < w; ++x) {
      face.setPixel(x, 0, kWhite);
      face.setPixel(x, h - 1, kDarkGrey);
    }
    for (int y = 0; y < h; ++y) {
      face.setPixel(0, y, kWhite);
      face.setPixel(w - 1, y, kDarkGrey);
    }
  }
  // The outline (one pixel) and the face inside it, clear of the frame or the picture's edge.
  const int margin = bordered ? 3 : 2;
  const double cx = (w - 1) / 2.0;
  const double cy = (h - 1) / 2.0;
  const double rx = (w - 2 * margin) / 2.0;
  const double ry = (h - 2 * margin) / 2.0;
  const auto inFace = [&](int x, int y) {
    const double dx = (x - cx) / (rx - 1.0);
    const double dy = (y - cy) / (ry - 1.0);
    if (shape.round) return dx * dx + dy * dy <= 1.0;
    return dx >= -1.0 && dx <= 1.0 && dy >= -1.0 && dy <= 1.0;
  };
  // The outline closes the face off: no pixel outside it touches the face, not even corner to
  // corner, so a fill of the surround never runs into the face.
  const auto touchesFace = [&](int x, int y) {
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        if (inFace(x + dx, y + dy)) return true;
      }
    }
    return false;
  };
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (inFace(x, y)) {
        face.setPixel(x, y, kLime);
      } else if (touchesFace(x, y)) {
        // Shadowed at the bottom right.
        face.setPixel(x, y, (x - cx) + (y - cy) < 0 ? kBlack : kDarkGrey);
      }
    }
  }
  // The highlight, up and to the left of the centre.
  const int hx = static_cast<int>(cx - rx / 2.0);
  const int hy = static_cast<int>(cy - ry / 2.0);
  face.setPixel(hx, hy, kWhite);
  face.setPixel(hx + 1, hy, kWhite);
  face.setPixel(hx, hy + 1, kWhite);
  return face;
}

void FloodFill(QImage& image, QPoint at, const QColor& color) {
  if (!image.rect().contains(at)) return;
  const QRgb target = image.pixel(at);
  const QRgb replacement = color.rgb();
  if (target == replacement) return;
  std::deque<QPoint> pending{at};
  image.setPixel(at, replacement);
  while (!pending.empty()) {
    const QPoint p = pending.front();
    pending.pop_front();
    for (const QPoint step : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
      const QPoint q = p + step;
      if (image.rect().contains(q) && image.pixel(q) == target) {
        image.setPixel(q, replacement);
        pending.push_back(q);
      }
    }
  }
}

TALed::TALed(QWidget* parent) : QWidget(parent) {
  fBordColor = palette().color(QPalette::Button);
  resize(16, 16);
  CreateLedBitmap();
}

TALed::~TALed() { ResetLedTimer(); }

namespace {

// A face as an LED shows it: the drawn face, filled from `centre` with `fill` and, without a
// border, its surround with `surround`. Drawing one takes thousands of pixel steps and the main
// window alone shows some three hundred LEDs in a few styles and colours, so each distinct face
// is drawn once and shared (an image is implicitly shared; an LED only paints its own).
QImage ColouredFace(TLEDStyle style, bool bordered, QPoint centre, QRgb fill, QRgb surround) {
  struct Key {
    TLEDStyle style;
    bool bordered;
    QPoint centre;
    QRgb fill;
    QRgb surround;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const noexcept {
      return qHashMulti(0, static_cast<int>(k.style), k.bordered, k.centre.x(), k.centre.y(),
                        k.fill, k.surround);
    }
  };
  static QMutex mutex;
  static std::unordered_map<Key, QImage, KeyHash> faces;
  const Key key{style, bordered, centre, fill, bordered ? 0u : surround};
  const QMutexLocker lock(&mutex);
  if (const auto found = faces.find(key); found != faces.end()) return found->second;
  // Colours come and go with the status shown: keep the table small.
  if (faces.size() >= 256) faces.clear();
  QImage face = LedFace(style, bordered);
  FloodFill(face, centre, QColor(fill));
  if (!bordered) FloodFill(face, QPoint(0, 0), QColor(surround));
  faces.emplace(key, face);
  return face;
}

}  // namespace

void TALed::CreateLedBitmap() {
  resize(shapeOf(fLEDStyle).size);
  const QPoint centre(width() / 2, height() / 2);
  // The surround takes the colour of what lies behind the LED.
  const QRgb surround = fBordColor.rgb();
  fLedBitmap[0] = ColouredFace(fLEDStyle, fBordered, centre, fTrueColor.rgb(), surround);
  fLedBitmap[1] = ColouredFace(fLEDStyle, fBordered, centre, fFalseColor.rgb(), surround);
}

void TALed::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawImage(rect(), fLedBitmap[fColorTemp ? 1 : 0]);
}

void TALed::SetToTrueColor() {
  fColorTemp = false;
  repaint();
}

void TALed::SetToFalseColor() {
  fColorTemp = true;
  repaint();
}

void TALed::SetLedTimer() {
  if (fLedTimer) return;
  fColorTemp = false;
  fLedTimer = new QTimer(this);
  fLedTimer->setInterval(fInterval);
  connect(fLedTimer, &QTimer::timeout, this, [this] {
    fColorTemp = !fColorTemp;
    repaint();
    if (OnTimer) OnTimer(this);
  });
  fLedTimer->start();
  repaint();
}

void TALed::ResetLedTimer() {
  delete fLedTimer;
  fLedTimer = nullptr;
}

void TALed::ChangeValue(bool lit) {
  if (lit == fValue) return;
  fValue = lit;
  if (lit) {
    SetToTrueColor();
    if (fBlink) SetLedTimer();
  } else {
    ResetLedTimer();
    SetToFalseColor();
  }
}

void TALed::ChangeBlink(bool blink) {
  if (blink == fBlink) return;
  if (fValue) {
    SetToTrueColor();
  } else {
    SetToFalseColor();
  }
  fBlink = blink;
  if (fBlink && fValue) {
    SetLedTimer();
  } else {
    ResetLedTimer();
  }
}

void TALed::recolour(QColor& field, const QColor& color) {
  if (field == color) return;
  const bool blinking = fBlink;
  if (blinking) ChangeBlink(false);
  field = color;
  CreateLedBitmap();
  if (blinking) ChangeBlink(true);
  update();
}

void TALed::SetTrueColor(const QColor& color) { recolour(fTrueColor, color); }
void TALed::SetFalseColor(const QColor& color) { recolour(fFalseColor, color); }
void TALed::SetBordColor(const QColor& color) { recolour(fBordColor, color); }

void TALed::ChangeStyle(TLEDStyle style) {
  if (style == fLEDStyle) return;
  fLEDStyle = style;
  CreateLedBitmap();
  update();
}

void TALed::ChangeBorder(bool bordered) {
  if (bordered == fBordered) return;
  fBordered = bordered;
  CreateLedBitmap();
  update();
}

void TALed::SetInterval(int milliseconds) {
  fInterval = milliseconds;
  if (fLedTimer) fLedTimer->setInterval(milliseconds);
}

void TALed::enterEvent(QEnterEvent* e) {
  QWidget::enterEvent(e);
  if (OnMouseEnter) OnMouseEnter(this);
}

void TALed::leaveEvent(QEvent* e) {
  QWidget::leaveEvent(e);
  if (OnMouseLeave) OnMouseLeave(this);
}

void LedsFollowPanelColor(QWidget* panel) {
  const QColor color = panel->palette().color(panel->backgroundRole());
  for (QObject* child : panel->children()) {
    if (auto* led = dynamic_cast<TALed*>(child)) led->setBorderColor(color);
  }
}
