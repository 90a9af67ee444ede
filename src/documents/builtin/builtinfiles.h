#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <span>

#include "foundation/types.h"

// Every file whose text the program carries, how it is written, and the writing at
// start-up. The texts of the data folder (report and lookup transforms, catalogue, lookup
// and internal-points tables) are stamped with the program file's time, so a newer program
// refreshes them once and a file edited after installation is kept; the documents that
// start empty are written by whoever first needs them.

enum class TBuiltinRule {
  IfOlder,    // WriteFileIfOlder with the program's stamp
  IfMissing,  // WriteFileIfMissing
  Overwrite,  // the plain writer, whatever is there
  Fresh,      // deleted, then written
};

enum class TBuiltinWhen {
  Startup,             // at start-up in every channel
  StartupAddressable,  // at start-up in the addressable channels only
  OnDemand,            // by the code that needs the file
};

// What the per-project and per-panel rows are written for. The panel rows name files in the
// open project version.
struct TBuiltinFileArgs {
  QString projectName;
  QString panelName;
  TPanelType panelType = TPanelType::Brell302;
  QString macroName;
};

struct TBuiltinFile {
  int row;
  TBuiltinRule rule;
  TBuiltinWhen when;
  // The files the row writes (none where the row does not apply to the panel type).
  QStringList (*fileNames)(const TBuiltinFileArgs&);
  // The text; nullptr while the program does not carry the row's text: such rows are
  // skipped.
  QString (*text)(const TBuiltinFileArgs&);
};

// Rows 1 to 74 in order.
// The text of a new panel's document by its type; `panelName` names addressable panels only.
QString NewPanelDocumentText(TPanelType panelType, const QString& panelName);

std::span<const TBuiltinFile> BuiltinFiles();
// The row of that number; throws QuenbyError for a number outside 1 to 74.
const TBuiltinFile& BuiltinFile(int row);

// Writes the row's files by its rule; `stamp` serves the IfOlder rows. Returns the files
// written: none when each was kept by its rule, or when the row's text is not carried.
// Throws QuenbyError when a file cannot be written.
QStringList WriteBuiltinFile(const TBuiltinFile& file, const TBuiltinFileArgs& args,
                             uint32_t stamp);
// Whether WriteBuiltinFile may write a file of the row now: false only for an IfOlder row
// whose files are all as new as `stamp`, and for a row whose text is not carried. Makes no
// text and writes nothing.
bool BuiltinFileMayWrite(const TBuiltinFile& file, const TBuiltinFileArgs& args, uint32_t stamp);

// The start-up writing: the report transforms, the activity log and the users document in
// every channel; then in the addressable channels the catalogue, lookup and internal-points
// tables and the lookup transforms; in the order of the rows. Returns the files written;
// the first file that cannot be written throws QuenbyError.
QStringList WriteStartupFiles(TChannel channel, uint32_t stamp);
