#pragma once

// Windows that stay on top (the Communication window, the Communication Status window, the
// diagnostics window) would hide every window the program opens while they show: a dialog
// under one of them leaves the program looking hung, since the dialog takes the input and
// cannot be seen. One watch over the application keeps each window the program opens in
// front: while a window that stays on top shows, a dialog, box, help window, plain window (the
// firmware window) or modal tool window (a report's filter) that opens becomes a window of the
// window in front: transient for it, which keeps it above that window and takes it out of
// another window's modality.
//
// A window that stays on top showing while a box is open (the Communication window shown again
// at the end of a call) does not bury the box: the box goes back above it.
//
// A key that opens a window as it goes down keeps its repeats and its release out of that
// window while it is held: a held Return does not answer the question it asked.
//
// The same watch gives F1 to every window: it opens the help page of the window the key was
// pressed in (see SetWindowHelpContext in helpwindow.h), or the help index.

class QWidget;

// Installs the watch over the application, once; later calls do nothing.
void KeepOpenedWindowsInFront();

// The window in front of the program, `except` left out: the modal window in front, else the
// window that stays on top shown or activated last; nullptr when neither is shown.
QWidget* WindowInFront(const QWidget* except = nullptr);

// Whether a window that stays on top shows, `except` left out.
bool StayOnTopWindowShown(const QWidget* except = nullptr);
