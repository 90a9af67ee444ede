#pragma once

#include <QPoint>

#include "ui/shell/logonform.h"

// The logon window of the addressable-panel editions: a borderless window of 498 by 414 the
// shape of the edition's picture (its black pixels are outside the window), moved by
// dragging the picture. It logs on as the conventional window does.
class TFormVexoLogon : public TFormLogon {
 public:
  explicit TFormVexoLogon(TUsers& users, QWidget* parent = nullptr);

  // The picture file of an edition; empty for the others.
  static QString BitmapFileName(TChannel channel);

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
