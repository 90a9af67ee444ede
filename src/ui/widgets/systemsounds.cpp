/*
 * Beeps for a non-empty alias until another player is installed; the current pointer is never
 * null, so systemSounds() can return a reference.
 */
#include "ui/widgets/systemsounds.h"

#include <QApplication>

namespace {

class BeepingSounds : public SystemSounds {
 public:
  void Play(const QString& alias) override {
    if (!alias.isEmpty()) QApplication::beep();
  }
};

BeepingSounds beeping;
SystemSounds* current = &beeping;

}  // namespace

SystemSounds& systemSounds() { return *current; }
void setSystemSounds(SystemSounds* replacement) { current = replacement ? replacement : &beeping; }
