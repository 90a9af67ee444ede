#pragma once

// A control marked while the object inspector shows its object: painted red until its own
// colour is given back.

#include <QPalette>
#include <QPointer>
#include <QWidget>

class TControlObj {
 public:
  // Remembers the control's colour and paints it red.
  explicit TControlObj(QWidget* aControl);
  TControlObj(const TControlObj&) = delete;
  TControlObj& operator=(const TControlObj&) = delete;

  // Gives the control its remembered colour (nothing when it is gone).
  void Restore();

  QWidget* Control() const { return fControl; }
  QColor OrigColor() const { return fPalette.color(fRole); }

 private:
  QPointer<QWidget> fControl;
  QPalette fPalette;
  QPalette::ColorRole fRole;
  bool fAutoFill;
  bool fOwnPalette;
};
