/*
 * Starts the Qt application, runs RunMainBlock with a message-box prompt registered for its
 * duration, and returns its status as the exit code.
 */
#include <QApplication>

#include "firstframeprobe.h"
#include "foundation/common/programheap.h"
#include "foundation/common/prompt.h"
#include "quenby_version.h"
#include "ui/shell/mainblock.h"
#include "ui/shell/messageboxprompt.h"

int main(int argc, char** argv) {
  // Before anything of the program is on the heap.
  ReserveProgramHeap(kProgramHeapReserve);
  QApplication app(argc, argv);
  QApplication::setApplicationName("Quenby");
  QApplication::setApplicationVersion(QUENBY_VERSION);
  FirstFrameProbe::installIfAsked();
  TMessageBoxPrompt messageBoxes;
  setPrompt(&messageBoxes);
  const int status = RunMainBlock(QString::fromLocal8Bit(argc > 0 ? argv[0] : ""));
  // messageBoxes dies when main returns, so its registered pointer is cleared first.
  setPrompt(nullptr);
  return status;
}
