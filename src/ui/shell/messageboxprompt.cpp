#include "ui/shell/messageboxprompt.h"

#include <QApplication>
#include <QAbstractButton>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>

namespace {

// The window the box belongs to: the modal window in front (the diagnostics window, a
// dialog), else the window the user works in; the box opens over it.
QWidget* boxOwner() {
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  return QApplication::activeWindow();
}

}  // namespace

Prompt::Button TMessageBoxPrompt::message(Kind kind, const QString& title, const QString& text,
                                          int buttons, Button defaultButton) {
  return show(kind, title, text, buttons, defaultButton, {});
}

Prompt::Button TMessageBoxPrompt::messageWithCaptions(Kind kind, const QString& title,
                                                      const QString& text, int buttons,
                                                      Button defaultButton,
                                                      const Captions& captions) {
  return show(kind, title, text, buttons, defaultButton, captions);
}

Prompt::Button TMessageBoxPrompt::show(Kind kind, const QString& title, const QString& text,
                                       int buttons, Button defaultButton,
                                       const Captions& captions) {
  if (kind == Kind::Error || kind == Kind::Warning)
    qWarning("%s", qPrintable(text));
  else
    qInfo("%s", qPrintable(text));
  QMessageBox::Icon icon = QMessageBox::Information;
  switch (kind) {
    case Kind::Information:
      icon = QMessageBox::Information;
      break;
    case Kind::Warning:
      icon = QMessageBox::Warning;
      break;
    case Kind::Error:
      icon = QMessageBox::Critical;
      break;
    case Kind::Confirmation:
      icon = QMessageBox::Question;
      break;
  }
  // The Button values are those of QMessageBox::StandardButton's first nine, in order.
  static constexpr std::pair<Button, QMessageBox::StandardButton> kButtons[] = {
      {Ok, QMessageBox::Ok},         {Cancel, QMessageBox::Cancel},
      {Yes, QMessageBox::Yes},       {No, QMessageBox::No},
      {Abort, QMessageBox::Abort},   {Retry, QMessageBox::Retry},
      {Ignore, QMessageBox::Ignore}, {YesToAll, QMessageBox::YesToAll},
      {NoToAll, QMessageBox::NoToAll}};
  QMessageBox::StandardButtons standard;
  QMessageBox::StandardButton standardDefault = QMessageBox::NoButton;
  for (const auto& [ours, theirs] : kButtons) {
    if (buttons & ours) standard |= theirs;
    if (defaultButton == ours) standardDefault = theirs;
  }
  if (!standard) standard = QMessageBox::Ok;
  // The owner may close while the box is open (a session ending the diagnostics window):
  // the box then goes with it, and the answer is that of Escape.
  QPointer<QMessageBox> box = new QMessageBox(
      icon, title.isEmpty() ? QApplication::applicationName() : title, text, standard,
      boxOwner());
  // While a window that stays on top shows, the box opens above it (KeepOpenedWindowsInFront).
  if (standardDefault != QMessageBox::NoButton) box->setDefaultButton(standardDefault);
  for (const auto& [ours, caption] : captions)
    for (const auto& [button, theirs] : kButtons)
      if (button == ours && box->button(theirs)) box->button(theirs)->setText(caption);
  const int chosen = box->exec();
  delete box;
  for (const auto& [ours, theirs] : kButtons)
    if (chosen == theirs) return ours;
  // Closed without a button: the answer of Escape.
  return (buttons & Cancel) ? Cancel : (buttons & No) ? No : defaultButton;
}

void TMessageBoxPrompt::beep() { QApplication::beep(); }
