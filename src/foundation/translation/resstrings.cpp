#include "foundation/translation/resstrings.h"

#include <memory>

#include <QFileInfo>

#include "foundation/settings/datafolder.h"
#include "foundation/translation/languagemodule.h"
#include "foundation/translation/localeids.h"
#include "foundation/vocabulary/vocabulary.h"

namespace {

// Positions by text, ignoring letter case; a text that occurs twice keeps its first
// position. Empty texts take no part in look-up.
QHash<QString, qsizetype> indexOf(const QStringList& texts) {
  QHash<QString, qsizetype> index;
  index.reserve(texts.size());
  for (qsizetype i = 0; i < texts.size(); ++i) {
    if (texts[i].isEmpty()) continue;
    const QString key = texts[i].toUpper();
    if (!index.contains(key)) index.insert(key, i);
  }
  return index;
}

std::unique_ptr<TResStrings>& instanceSlot() {
  static std::unique_ptr<TResStrings> instance;
  return instance;
}

}  // namespace

TResStrings::TResStrings(const QStringList& englishTexts, const QString& moduleFolder,
                         LocaleIdSource localeId)
    : localeId_(std::move(localeId)) {
  TLanguage language = TLanguage::EN_US;
  if (!LanguageOfLocaleId(localeId_(), &language)) return;
  const QString fileName = LanguageModuleFileName(moduleFolder, language);
  if (!QFileInfo::exists(fileName) && !QFileInfo(fileName).isSymLink()) return;
  Tables tables;
  tables.module = LoadLanguageModule(fileName);
  tables.english = englishTexts;
  tables.englishIndex = indexOf(tables.english);
  tables.moduleIndex = indexOf(tables.module);
  tables_ = std::move(tables);
  fLanguage = language;
}

QString TResStrings::Translate(const QString& Str) const {
  if (!tables_) return Str;
  const bool toModule = LanguageOfLocaleId(localeId_(), nullptr);
  const QHash<QString, qsizetype>& index = toModule ? tables_->englishIndex : tables_->moduleIndex;
  const QStringList& target = toModule ? tables_->module : tables_->english;
  const auto found = index.constFind(Str.toUpper());
  if (found == index.constEnd()) return Str;
  // A position past the end of the other table, or an empty translation, leaves the text.
  const qsizetype position = found.value();
  if (position >= target.size() || target[position].isEmpty()) return Str;
  return target[position];
}

TResStrings& TResStrings::Instance() {
  std::unique_ptr<TResStrings>& slot = instanceSlot();
  if (!slot) {
    // The English table serves only a module language: most starts need none, and making it
    // is a tenth of the start.
    const bool module = LanguageOfLocaleId(CurrentLocaleId(), nullptr);
    slot = std::make_unique<TResStrings>(module ? vocabularyTexts() : QStringList(),
                                         QuenbyDataFolder(), CurrentLocaleId);
  }
  return *slot;
}

void TResStrings::ResetInstance() { instanceSlot().reset(); }

QString TranslateString(const QString& text) { return ResStrings().Translate(text); }

TLanguage CurrentLanguage() { return ResStrings().Language(); }
