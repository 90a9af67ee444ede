#pragma once

#include <QPoint>

#include "ui/shell/logonform.h"

struct TLogonLook;

// The logon window of the addressable-panel editions: a borderless window of 498 by 414 the
// shape of the edition's picture (its black pixels are outside the window), moved by
// dragging the picture. It logs on as the conventional window does.
class TFormVexoLogon : public TFormLogon {
 public:
  explicit TFormVexoLogon(TUsers& users, QWidget* parent = nullptr);

  // The picture file of an edition; empty for the others.
  static QString BitmapFileName(TChannel channel);
  // The channel is an edition's, with a picture drawn for it.
  static bool HasEdition(TChannel channel);
  // The picture of `look`'s edition without a picture file (the window's picture before the
  // channel is set, or for a channel of no edition, names the program): the whole window, the
  // edition's name on its colour above the fields, and the window's own ground under them so
  // that their labels read. On any thread.
  static QImage DrawPicture(const TLogonLook& look);

 protected:
  // Shows the edition's picture from the data folder; an edition without a picture, or a
  // picture file that is missing, shows the drawn one.
  void ShowPicture() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QPoint pressedAt_;
  bool pressed_ = false;
  bool dragging_ = false;
};
