#include "ui/shell/messageboxprompt.h"

#include <QApplication>
#include <QMessageBox>

Prompt::Button TMessageBoxPrompt::message(Kind kind, const QString& title, const QString& text,
                                          int buttons, Button defaultButton) {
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
  QMessageBox box(icon, title.isEmpty() ? QApplication::applicationName() : title, text,
                  standard);
  if (standardDefault != QMessageBox::NoButton) box.setDefaultButton(standardDefault);
  const int chosen = box.exec();
  for (const auto& [ours, theirs] : kButtons)
    if (chosen == theirs) return ours;
  // Closed without a button: the answer of Escape.
  return (buttons & Cancel) ? Cancel : (buttons & No) ? No : defaultButton;
}

void TMessageBoxPrompt::beep() { QApplication::beep(); }
