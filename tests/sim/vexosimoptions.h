#pragma once

// The command line of the addressable-panel simulator program: which panel it plays (model,
// brand, loops, database version, password) and on which line it serves.

#include <QString>
#include <QStringList>

class VexoSimPanel;

struct VexoSimOptions {
  bool help = false;
  bool modem = false;
  bool callBack = false;
  // Why the command line cannot be served; empty when it can.
  QString error;
  // What --help prints.
  QString usage;
};

// Reads the arguments (the program's name first) and sets up `panel` from them.
VexoSimOptions ParseVexoSimOptions(const QStringList& arguments, VexoSimPanel& panel);
