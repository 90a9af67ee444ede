#include "ui/widgets/propframeip.h"

#include <QApplication>
#include <QPainter>
#include <climits>

#include "foundation/common/prompt.h"
#include "model/properties/propbase.h"
#include "ui/widgets/propframecoder.h"

namespace {

constexpr int kDotWidth = 7;

// A small black circle between two octets.
class BlackDot : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::black);
    painter.setPen(Qt::NoPen);
    const int size = 3;
    painter.drawEllipse(QRectF((width() - size) / 2.0, height() - size - 4, size, size));
  }
};

bool contains(const QWidget* outer, const QWidget* widget) {
  return widget && (widget == outer || outer->isAncestorOf(widget));
}

}  // namespace

TPropFrameIP::TPropFrameIP(QWidget* parent) : QFrame(parent) {
  resize(123, 20);
  // The frame lies over the cell's value as the grid drew it: its own ground hides that text
  // between and beside the fields.
  setBackgroundRole(QPalette::Base);
  setAutoFillBackground(true);
  for (int k = 0; k < 4; ++k) {
    edCoders[k] = new TPropIntegerEditor(this);
    // The fields are narrow: a frame of their own would leave too little room for three
    // digits, and the first of "192" would be cut to "l92". The dots part them instead.
    edCoders[k]->setFrame(false);
    edCoders[k]->setTextMargins(0, 0, 0, 0);
    edCoders[k]->OnKeyDown = [this](QObject*, int& key, Qt::KeyboardModifiers) {
      MoveOnArrowKey(key, this, OnMoveUp, OnMoveDown);
    };
    if (k < 3) fDots[k] = new BlackDot(this);
  }
  // The frame is left when the focus goes from one of its fields to a control outside it.
  fFocusWatch = connect(qApp, &QApplication::focusChanged, this,
                        [this](QWidget* old, QWidget* now) { focusChanged(old, now); });
}

int TPropFrameIP::FieldWidth(const QFontMetrics& metrics) {
  return qMax(kFrameFieldWidth, metrics.horizontalAdvance(QStringLiteral("888")) + 6);
}

int TPropFrameIP::FramedWidth(const QFontMetrics& metrics) {
  return 4 * FieldWidth(metrics) + 3 * (kDotWidth + 1);
}

TPropFrameIP::~TPropFrameIP() { disconnect(fFocusWatch); }

void TPropFrameIP::resizeEvent(QResizeEvent* e) {
  QFrame::resizeEvent(e);
  const int fieldHeight = qMax(height() - 4, 1);
  const int fieldWidth = FieldWidth(edCoders[0]->fontMetrics());
  int left = 0;
  for (int k = 0; k < 4; ++k) {
    edCoders[k]->setGeometry(left, 0, fieldWidth, fieldHeight);
    left += fieldWidth;
    if (k < 3) {
      fDots[k]->setGeometry(left, 0, kDotWidth, fieldHeight);
      left += kDotWidth + 1;
    }
  }
}

TPropIntegerEditor* TPropFrameIP::FieldAt(int x) const {
  // A point on a dot or past the last field belongs to the nearest field.
  TPropIntegerEditor* nearest = edCoders[0];
  int distance = INT_MAX;
  for (TPropIntegerEditor* field : edCoders) {
    const QRect place = field->geometry();
    const int away = x < place.left() ? place.left() - x : x > place.right() ? x - place.right() : 0;
    if (away < distance) {
      distance = away;
      nearest = field;
    }
  }
  return nearest;
}

std::array<QString, 4> TPropFrameIP::propNames() const {
  return {PropName1, PropName2, PropName3, PropName4};
}

void TPropFrameIP::setProp(TPropBase* prop) {
  fProp = prop;
  if (!prop) {
    for (TPropIntegerEditor* field : edCoders) {
      field->setProp(nullptr);
      field->OnMouseDown = [field](QObject*) { field->setFocus(); };
    }
    return;
  }
  const auto names = propNames();
  for (int k = 0; k < 4; ++k) edCoders[k]->SetProp(prop, names[k]);
}

void TPropFrameIP::AddProps(const TPropList& aCompList, const QString&) {
  fProps = &aCompList;
  if (aCompList.isEmpty()) return;
  fProp = aCompList.first();
  const auto names = propNames();
  for (int k = 0; k < 4; ++k) edCoders[k]->AddProps(aCompList, names[k]);
}

void TPropFrameIP::focusChanged(QWidget* old, QWidget* now) {
  // Another window taking over is no leaving of the frame.
  if (!now || !contains(this, old) || contains(this, now)) return;
  try {
    HandleExit(this);
  } catch (const std::exception& error) {
    qWarning("IP frame: exit failed: %s", error.what());
  }
}

void TPropFrameIP::HandleExit(QObject*) {
  if (!OnValidate || OnValidate(this)) {
    // Two accounts may share an address on different ports: the user is warned, the address
    // is kept.
    if (IsDuplicate && IsDuplicate(this)) prompt().warning(QLatin1String(kDuplicateAddress));
    return;
  }
  prompt().warning(QStringLiteral("Invalid Subnet Mask"));
  for (TPropIntegerEditor* field : edCoders) field->RestoreOldValues();
  if (edCoders[0]->isVisible() && edCoders[0]->isEnabled()) edCoders[0]->setFocus();
}
