// Runs the data-version upgrade of one panel, as opening it does, in a process of its own that
// a test can kill at any moment: upgraderun <project folder with its closing "/"> <panel>.
// Exits 0 when the upgrade went through, 1 with its message on standard error when it failed.

#include <QCoreApplication>
#include <cstdio>

#include "foundation/quenbyerror.h"
#include "model/panels/upgrade/datacompatibility.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() != 3) {
    std::fprintf(stderr, "usage: upgraderun <project folder/> <panel name>\n");
    return 2;
  }
  try {
    UpgradePanelDataVersion(args[1], args[2]);
  } catch (const QuenbyError& error) {
    std::fprintf(stderr, "%s\n", qPrintable(error.text()));
    return 1;
  }
  return 0;
}
