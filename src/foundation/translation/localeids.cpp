/*
 * Takes a locale by name to its number, the number to a module language, and the language to a
 * file extension, using two constant tables. What the tables lack ends as 0, EN_US or an empty
 * extension rather than an error, so an unknown locale simply runs in English.
 */
#include "foundation/translation/localeids.h"

namespace {

struct LocaleId {
  const char* name;
  int id;
};

// Enough of the identifier table to recognise every locale that has a language module, and
// the neighbours that deliberately run in English.
constexpr LocaleId kLocaleIds[] = {
    {"en_US", 1033}, {"en_GB", 2057},  {"de_DE", 1031},  {"fr_FR", 1036},  {"fr_BE", 2060},
    {"fr_CA", 3084}, {"fr_CH", 4108},  {"fr_LU", 5132},  {"fr_MC", 6156},  {"pt_BR", 1046},
    {"pt_PT", 2070}, {"es_ES", 3082},  {"es_MX", 2058},  {"es_GT", 4106},  {"es_CR", 5130},
    {"es_PA", 6154}, {"es_DO", 7178},  {"es_VE", 8202},  {"es_CO", 9226},  {"es_PE", 10250},
    {"es_AR", 11274}, {"es_EC", 12298}, {"es_CL", 13322}, {"es_UY", 14346}, {"es_PY", 15370},
    {"es_BO", 16394}, {"es_SV", 17418}, {"es_HN", 18442}, {"es_NI", 19466}, {"es_PR", 20490},
};

struct ModuleLanguage {
  TLanguage language;
  const char* extension;
  std::initializer_list<int> localeIds;
};

// A number left out here has no module even if the table above knows it: es_MX (2058), es_AR
// (11274) and pt_PT (2070) give false.
const ModuleLanguage kModuleLanguages[] = {
    {TLanguage::FR_CA, ".FRC", {1036, 2060, 3084, 4108, 5132, 6156}},
    {TLanguage::PT_BR, ".PTB", {1046}},
    {TLanguage::ES_CO,
     ".ESO",
     {3082, 4106, 5130, 6154, 7178, 8202, 9226, 10250, 12298, 13322, 14346, 15370, 17418, 18442,
      19466, 20490}},
};

}  // namespace

int LocaleIdOf(const QLocale& locale) {
  const QString name = locale.name();
  for (const LocaleId& entry : kLocaleIds) {
    if (name == QLatin1String(entry.name)) return entry.id;
  }
  // 0 stands in no module list, so LanguageOfLocaleId answers false for it.
  return 0;
}

int CurrentLocaleId() { return LocaleIdOf(QLocale()); }

bool LanguageOfLocaleId(int localeId, TLanguage* language) {
  for (const ModuleLanguage& entry : kModuleLanguages) {
    for (int id : entry.localeIds) {
      if (id == localeId) {
        // A null pointer is allowed, for callers that need just the yes or no.
        if (language) *language = entry.language;
        return true;
      }
    }
  }
  if (language) *language = TLanguage::EN_US;
  return false;
}

QString ModuleExtension(TLanguage language) {
  for (const ModuleLanguage& entry : kModuleLanguages) {
    if (entry.language == language) return QString::fromLatin1(entry.extension);
  }
  return QString();
}
