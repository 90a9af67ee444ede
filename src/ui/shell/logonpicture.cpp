/*
 * Draws a logon picture on a worker thread and hands it over as a pixmap. The constructor copies
 * the look to the worker and registers the object in `ahead`, through which the static Take finds
 * it.
 */
#include "ui/shell/logonpicture.h"

#include <QApplication>
#include <QPalette>
#include <system_error>

#include "ui/shell/vexologonform.h"

namespace {

// The drawing under way, if any.
TLogonPictureAhead* ahead = nullptr;

}  // namespace

TLogonLook TLogonLook::Of(TChannel channel, const QPalette& palette) {
  TLogonLook look;
  look.channel = channel;
  look.window = palette.color(QPalette::Window);
  look.mid = palette.color(QPalette::Mid);
  // A painter on a pixmap starts with the application's font.
  look.font = QApplication::font();
  const QImage probe = QPixmap(1, 1).toImage();
  look.format = probe.format();
  look.dotsPerMeterX = probe.dotsPerMeterX();
  look.dotsPerMeterY = probe.dotsPerMeterY();
  return look;
}

TLogonPictureAhead::TLogonPictureAhead(TChannel channel) {
  if (ahead || !TFormVexoLogon::HasEdition(channel)) return;
  look_ = TLogonLook::Of(channel, QApplication::palette());
  try {
    picture_ = std::async(std::launch::async,
                          [look = look_] { return TFormVexoLogon::DrawPicture(look); });
  } catch (const std::system_error&) {
    return;
  }
  // Set only once the thread has started, so after a failed start Take finds nothing and returns a
  // null pixmap.
  ahead = this;
}

TLogonPictureAhead::~TLogonPictureAhead() {
  if (ahead == this) ahead = nullptr;
  if (picture_.valid()) picture_.wait();
}

QPixmap TLogonPictureAhead::Take(const TLogonLook& look) {
  // get() below empties the future, so a second Take fails the valid() test; a differing look
  // leaves the picture untaken.
  if (!ahead || !ahead->picture_.valid() || !(ahead->look_ == look)) return {};
  return QPixmap::fromImage(ahead->picture_.get());
}
