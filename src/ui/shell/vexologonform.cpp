#include "ui/shell/vexologonform.h"

#include <QBitmap>
#include <QDir>
#include <QFile>
#include <QLayout>
#include <QMouseEvent>

#include "foundation/settings/datafolder.h"

namespace {

// A press must move this far before it drags the window.
constexpr int kDragTolerance = 5;

}  // namespace

TFormVexoLogon::TFormVexoLogon(TUsers& users, QWidget* parent) : TFormLogon(users, parent) {
  setObjectName(QStringLiteral("FormVexoLogon"));
  setFixedSize(498, 414);
  // The picture fills the window, the fields lie on it.
  layout()->removeWidget(fcImageForm);
  fcImageForm->setGeometry(rect());
  fcImageForm->setScaledContents(false);
  fcImageForm->lower();
  fcImageForm->installEventFilter(this);
  layout()->setContentsMargins(40, 240, 40, 30);
}

QString TFormVexoLogon::BitmapFileName(TChannel channel) {
  switch (channel) {
    case TChannel::Vexo_Tarn: return QStringLiteral("Tarn_LOGON.bmp");
    case TChannel::Vexo_Mavro: return QStringLiteral("Pelm_LOGON.bmp");
    case TChannel::Vexo_Yorl: return QStringLiteral("Olvar_LOGON.bmp");
    case TChannel::Vexo_Fennic: return QStringLiteral("Quarn_LOGON.bmp");
    default: return {};
  }
}

void TFormVexoLogon::setChannel(TChannel channel) {
  fChannel = channel;
  const QString name = BitmapFileName(channel);
  if (name.isEmpty()) return;
  const QString file = QDir(QuenbyDataFolder()).filePath(name);
  // The editions ship no picture of their own yet: without one the window keeps its drawn
  // picture and its square shape, and the logon still runs.
  QPixmap picture;
  if (!QFile::exists(file) || !picture.load(file)) return;
  fcImageForm->setPixmap(picture);
  fcImageForm->setGeometry(rect());
  setMask(picture.createMaskFromColor(Qt::black, Qt::MaskInColor));
}

bool TFormVexoLogon::eventFilter(QObject* watched, QEvent* event) {
  if (watched != fcImageForm) return TFormLogon::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() != Qt::LeftButton) break;
      pressed_ = true;
      dragging_ = false;
      pressedAt_ = mouse->globalPosition().toPoint() - frameGeometry().topLeft();
      return true;
    }
    case QEvent::MouseMove: {
      if (!pressed_) break;
      auto* mouse = static_cast<QMouseEvent*>(event);
      const QPoint to = mouse->globalPosition().toPoint() - pressedAt_;
      if (!dragging_ && (to - frameGeometry().topLeft()).manhattanLength() < kDragTolerance)
        return true;
      dragging_ = true;
      move(to);
      return true;
    }
    case QEvent::MouseButtonRelease:
      pressed_ = false;
      dragging_ = false;
      break;
    default: break;
  }
  return TFormLogon::eventFilter(watched, event);
}
