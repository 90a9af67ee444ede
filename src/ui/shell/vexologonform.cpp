/*
 * Lays the logon fields of the base class over a picture that fills a fixed-size window. The
 * constructor takes the picture out of the layout and filters its mouse events; ShowPicture then
 * puts a drawn picture in it and, if the edition's bitmap loads, replaces that and cuts the window
 * to its shape. One table maps channels to bitmap, name and colour, and a channel without a row
 * gets the neutral drawing. Dragging keeps its state between events in the press point and two
 * flags.
 */
#include "ui/shell/vexologonform.h"

#include <QBitmap>
#include <QDir>
#include <QFile>
#include <QLayout>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

#include "foundation/settings/datafolder.h"
#include "ui/shell/logonpicture.h"

namespace {

// A press must move this far before it drags the window.
constexpr int kDragTolerance = 5;
constexpr QSize kWindowSize(498, 414);
// The fields lie below this line of the window; the edition's name stands above it.
constexpr int kFieldsTop = 240;

struct Edition {
  TChannel channel;
  const char* bitmap;
  const char* name;
  QRgb colour;
};

const Edition kEditions[] = {
    {TChannel::Vexo_Tarn, "Tarn_LOGON.bmp", "Tarn", qRgb(0x1f, 0x5f, 0x2f)},
    {TChannel::Vexo_Mavro, "Pelm_LOGON.bmp", "Pelm", qRgb(0x10, 0x3a, 0x7a)},
    {TChannel::Vexo_Yorl, "Olvar_LOGON.bmp", "Olvar", qRgb(0x5a, 0x2a, 0x6a)},
    {TChannel::Vexo_Fennic, "Quarn_LOGON.bmp", "Quarn", qRgb(0x7a, 0x4a, 0x10)},
};

const Edition* editionOf(TChannel channel) {
  for (const Edition& edition : kEditions)
    if (edition.channel == channel) return &edition;
  return nullptr;
}

}  // namespace

TFormVexoLogon::TFormVexoLogon(TUsers& users, QWidget* parent) : TFormLogon(users, parent) {
  setObjectName(QStringLiteral("FormVexoLogon"));
  setFixedSize(kWindowSize);
  // The picture fills the window, the fields lie on it.
  layout()->removeWidget(fcImageForm);
  // The layout no longer places the label, so its place and size are set by hand; lowering it
  // keeps it from covering the fields.
  fcImageForm->setGeometry(rect());
  fcImageForm->setScaledContents(false);
  fcImageForm->lower();
  fcImageForm->installEventFilter(this);
  layout()->setContentsMargins(40, kFieldsTop, 40, 30);
}

QString TFormVexoLogon::BitmapFileName(TChannel channel) {
  const Edition* edition = editionOf(channel);
  return edition ? QString::fromLatin1(edition->bitmap) : QString();
}

bool TFormVexoLogon::HasEdition(TChannel channel) { return editionOf(channel) != nullptr; }

QImage TFormVexoLogon::DrawPicture(const TLogonLook& look) {
  const Edition* edition = editionOf(look.channel);
  QImage picture(kWindowSize, look.format);
  picture.setDotsPerMeterX(look.dotsPerMeterX);
  picture.setDotsPerMeterY(look.dotsPerMeterY);
  picture.fill(look.window);
  QPainter painter(&picture);
  painter.setFont(look.font);
  // The band ends 20 pixels above the fields, at 220; the rest keeps the window colour filled in
  // before.
  const QRect band(0, 0, kWindowSize.width(), kFieldsTop - 20);
  const QColor colour = edition ? QColor(edition->colour) : QColor(0x40, 0x40, 0x48);
  QLinearGradient ground(band.topLeft(), band.bottomLeft());
  ground.setColorAt(0, colour.lighter(130));
  ground.setColorAt(1, colour.darker(130));
  painter.fillRect(band, ground);
  painter.setPen(Qt::white);
  QFont font = painter.font();
  font.setPixelSize(44);
  font.setBold(true);
  painter.setFont(font);
  const QString name = edition ? QString::fromLatin1(edition->name) : QStringLiteral("Quenby");
  // Integer thirds of 220: the name sits at the bottom of the upper 147 rows and the line below it
  // starts at row 146, so the two meet without a gap.
  painter.drawText(band.adjusted(0, 0, 0, -band.height() / 3), Qt::AlignHCenter | Qt::AlignBottom,
                   name);
  font.setPixelSize(20);
  font.setBold(false);
  painter.setFont(font);
  painter.drawText(band.adjusted(0, band.height() * 2 / 3, 0, 0), Qt::AlignHCenter | Qt::AlignTop,
                   QStringLiteral("Configuration Utility"));
  painter.setPen(look.mid);
  // The outline drawn by drawRect reaches one pixel beyond the rectangle's width and height, so
  // without the -1 the right and bottom edges would fall outside the picture.
  painter.drawRect(QRect(QPoint(0, 0), kWindowSize).adjusted(0, 0, -1, -1));
  return picture;
}

void TFormVexoLogon::ShowPicture() {
  fPictured = true;
  // Harnel has no row in kEditions, so before the channel is set the neutral drawing is used and
  // the method ends at the edition check; past that check fChannel is the channel that was looked
  // up.
  const TLogonLook look = TLogonLook::Of(fChannelSet ? fChannel : TChannel::Harnel, palette());
  QPixmap drawn = TLogonPictureAhead::Take(look);
  if (drawn.isNull()) drawn = QPixmap::fromImage(DrawPicture(look));
  fcImageForm->setPixmap(drawn);
  const Edition* edition = editionOf(look.channel);
  if (!edition) return;
  const QString file = QDir(QuenbyDataFolder()).filePath(BitmapFileName(fChannel));
  // The editions ship no picture file of their own yet: without one the window keeps its
  // drawn picture and its square shape, and the logon still runs.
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
      // The distance from the window's corner to the cursor; subtracting it from later cursor
      // positions gives the corner the window must move to.
      pressedAt_ = mouse->globalPosition().toPoint() - frameGeometry().topLeft();
      return true;
    }
    case QEvent::MouseMove: {
      if (!pressed_) break;
      auto* mouse = static_cast<QMouseEvent*>(event);
      const QPoint to = mouse->globalPosition().toPoint() - pressedAt_;
      // With the window at (100, 100), a cursor moved by (2, 2) is 4 pixels away and leaves it
      // still, while (3, 2) makes 5 and starts the drag. Once dragging, small steps count too.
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
