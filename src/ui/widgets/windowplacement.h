#pragma once

class QWidget;

// Puts the window, frame and all, in the middle of the screen it is on (the primary screen when
// it has none yet).
void CentreOnScreen(QWidget& window);
