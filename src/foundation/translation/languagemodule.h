#pragma once

#include <QString>
#include <QStringList>

#include "foundation/types.h"

// A language module holds the translations of the program's own texts, by position. It is a
// UTF-8 text file named "Quenby" + the language's extension (".FRC", ".ESO", ".PTB") in the
// data folder. The first line is exactly
//     QUENBY LANGUAGE MODULE 1
// and every following line is the translation of the program text at the same position
// (line 2 for the first text). An empty line keeps its position and leaves that text in
// English. Inside a line "\n", "\r", "\t" and "\\" stand for a line feed, a carriage return,
// a tab and a backslash. Lines may end in LF or CR LF; the last line break is optional.

// File name of the module of a language in a folder.
QString LanguageModuleFileName(const QString& folder, TLanguage language);

// The translations of a module, by position; throws QuenbyError "Cannot load library <path>"
// when the file cannot be opened or is not a module.
QStringList LoadLanguageModule(const QString& fileName);
