#pragma once

// The drawn picture of the addressable editions' logon window (TFormVexoLogon) is drawn on a
// thread of its own from the program's first moments, while the window's thread loads the
// fonts and makes the main window: its large bold texts cost a font load, shaping and large
// glyphs that nothing else of the start needs. The logon window takes that picture only when
// it was drawn for exactly its own look; otherwise it draws its own, as before.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPixmap>
#include <future>

#include "foundation/types.h"

class QPalette;

// Everything the drawn picture depends on: the edition, the window's colours, the font, and
// the pixel format and resolution of a pixmap on this screen (the picture is drawn in the
// pixmap's own format, so that it becomes one without a conversion).
struct TLogonLook {
  TChannel channel = TChannel::Harnel;
  QColor window;
  QColor mid;
  QFont font;
  QImage::Format format = QImage::Format_Invalid;
  int dotsPerMeterX = 0;
  int dotsPerMeterY = 0;

  // The look of a picture for `channel` on a window of `palette`; on the window's thread.
  static TLogonLook Of(TChannel channel, const QPalette& palette);
  bool operator==(const TLogonLook&) const = default;
};

class TLogonPictureAhead {
 public:
  // Starts drawing the picture of `channel`'s edition for the application's palette and font;
  // on the window's thread. A channel without an edition, or a thread that cannot be started,
  // draws nothing ahead. One at a time.
  explicit TLogonPictureAhead(TChannel channel);
  // Waits for the drawing.
  ~TLogonPictureAhead();
  TLogonPictureAhead(const TLogonPictureAhead&) = delete;
  TLogonPictureAhead& operator=(const TLogonPictureAhead&) = delete;

  // The picture drawn ahead, once, when it was drawn for `look` (waiting for it to be
  // finished); a null pixmap when none was drawn for that look.
  static QPixmap Take(const TLogonLook& look);

 private:
  TLogonLook look_;
  std::future<QImage> picture_;
};
