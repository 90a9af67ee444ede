#pragma once

#include <QDialog>

class QListWidget;

// Chooses the kind of command the macro recorder adds: "Delay", "Narrate" or
// "PlaySoundFile", the first chosen at the start.
class TFormMacroCommand : public QDialog {
 public:
  explicit TFormMacroCommand(QWidget* parent = nullptr);
  // The chosen row's text.
  QString Command() const;
  QListWidget* lbCommand = nullptr;
};
