/*
 * Marks a widget by painting its background role red, with auto-fill switched on so that the
 * colour is really drawn, and undoes both from the state saved before the first change.
 */
#include "ui/editors/controlobj.h"

TControlObj::TControlObj(QWidget* aControl)
    : fControl(aControl),
      fPalette(aControl->palette()),
      fRole(aControl->backgroundRole()),
      fAutoFill(aControl->autoFillBackground()),
      fOwnPalette(aControl->testAttribute(Qt::WA_SetPalette)) {
  QPalette red = fPalette;
  red.setColor(fRole, QColor(0xFF, 0x00, 0x00));
  aControl->setPalette(red);
  aControl->setAutoFillBackground(true);
}

void TControlObj::Restore() {
  if (!fControl) return;
  // A control that followed its parent's palette follows it again.
  fControl->setPalette(fOwnPalette ? fPalette : QPalette());
  fControl->setAutoFillBackground(fAutoFill);
}
