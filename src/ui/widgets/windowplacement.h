#pragma once

class QRect;
class QWidget;

// Puts the window, frame and all, in the middle of the screen it is on (the primary screen when
// it has none yet).
void CentreOnScreen(QWidget& window);

// Moves the window, frame and all, the least distance that brings it inside `area` (its top
// left corner first, when it is larger than the area).
void KeepInside(QWidget& window, const QRect& area);

// The part of the screen that windows may use (without the desktop's panels) of the screen
// the widget is on, or of the primary screen.
QRect AvailableScreenArea(const QWidget* widget);

// Puts the window beside `anchor` (on its right, else on its left, where the screen has
// room; else over it, offset), always inside the screen's available area.
void PlaceBeside(QWidget& window, const QWidget& anchor);
