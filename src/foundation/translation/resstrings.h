#pragma once

#include <functional>
#include <optional>

#include <QHash>
#include <QString>
#include <QStringList>

#include "foundation/types.h"

// Translates the program's own texts by position: a text found at position i of the English
// table becomes the text at position i of the language module, and back. The language is
// fixed at construction from the locale; the direction is decided on every call, so a locale
// changed at run time to one without a module turns module texts back into English.
class TResStrings {
 public:
  using LocaleIdSource = std::function<int()>;

  // `englishTexts`: the program's texts in their fixed order. Under a locale with a module
  // language, the module is read from `moduleFolder`; a missing module leaves the program in
  // English, a module that cannot be read throws QuenbyError "Cannot load library <path>".
  // Under any other locale no file is opened.
  TResStrings(const QStringList& englishTexts, const QString& moduleFolder,
              LocaleIdSource localeId);

  QString Translate(const QString& Str) const;
  TLanguage Language() const { return fLanguage; }

  // The process-wide instance: the vocabulary as English table, modules from the data
  // folder, the current locale. Made on first use.
  static TResStrings& Instance();
  // Drops the process-wide instance so that the next use reads the locale and module anew.
  static void ResetInstance();

 private:
  struct Tables {
    QStringList english;
    QStringList module;
    QHash<QString, qsizetype> englishIndex;  // upper-cased text -> first position
    QHash<QString, qsizetype> moduleIndex;
  };

  LocaleIdSource localeId_;
  TLanguage fLanguage = TLanguage::EN_US;
  std::optional<Tables> tables_;  // only when a module is in use
};

inline TResStrings& ResStrings() { return TResStrings::Instance(); }

// ResStrings().Translate of the text.
QString TranslateString(const QString& text);
// ResStrings().Language().
TLanguage CurrentLanguage();
