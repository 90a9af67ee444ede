/*
 * Reports the user's toggling of a loop box through OnSelection, before the base class handles the
 * space bar but after it handles the mouse.
 */
#include "ui/diagnostics/pages/loopcheckbox.h"

#include <QKeyEvent>
#include <QMouseEvent>

void TLoopCheckBox::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Space && OnSelection) OnSelection(fLoop, !isChecked());
  QCheckBox::keyPressEvent(event);
}

void TLoopCheckBox::mouseReleaseEvent(QMouseEvent* event) {
  QCheckBox::mouseReleaseEvent(event);
  if (event->button() == Qt::LeftButton && OnSelection) OnSelection(fLoop, isChecked());
}
