#pragma once

#include <QLocale>
#include <QString>

#include "foundation/types.h"

// Locale identifiers (the numeric locale codes of the earlier program: 1033 English (United
// States), 3084 French (Canada), ...) and the languages that have a language module.

// The identifier of a locale, or 0 for a locale without one here.
int LocaleIdOf(const QLocale& locale);
// The identifier of the program's current locale (QLocale's default, which follows the
// user's settings unless changed at run time).
int CurrentLocaleId();

// The language whose module serves this locale; false (and EN_US) for every locale outside
// the French, Spanish and Brazilian Portuguese lists.
bool LanguageOfLocaleId(int localeId, TLanguage* language);

// Extension of the language module of a language: ".FRC", ".ESO", ".PTB"; empty for EN_US.
QString ModuleExtension(TLanguage language);
