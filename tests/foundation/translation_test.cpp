// Translation by position between the program's English texts and a language module, with
// the language chosen by locale.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "common/errortext.h"
#include "common/temphome.h"
#include "foundation/files/vexofiles.h"
#include "foundation/translation/languagemodule.h"
#include "foundation/translation/localeids.h"
#include "foundation/translation/resstrings.h"
#include "foundation/vocabulary/vocabulary.h"

namespace {

// Writes small language modules into a temporary folder, builds TResStrings from this list, that
// folder and a callable giving the locale id, then checks the language chosen and the texts that
// come back. A module's lines after the header pair with the list by index, so this list and
// kFrench must stay in step. A missing module means English, while one that is there but
// unreadable is an error. The last test goes through the process-wide instances, which it resets
// after each change.
const QStringList kEnglish{"Open", "Close", "Save", "Open", "Line 1\r\nLine 2", "Exit"};

// A failed ASSERT here leaves only this helper, not the test that called it. The QFile closes on
// return, so the content is written out before a TResStrings opens the module.
void writeModule(const QString& fileName, const QByteArray& content) {
  QFile file(fileName);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(content);
}

// "Save" has an empty translation, "Open" a second one at its second position, and "Exit"
// lies past the end of the module.
const QByteArray kFrench =
    "QUENBY LANGUAGE MODULE 1\r\nOuvrir\r\nFermer\r\n\r\nOuvrir encore\r\nLigne 1\\r\\nLigne 2\r\n";

TEST(Translation, ByPositionInBothDirections) {
  TempHome home;
  writeModule(home.file("Quenby.FRC"), kFrench);
  int localeId = 3084;
  // localeId is captured by reference: the loop below changes it under this one object, so the
  // locale has to be asked for again after construction.
  TResStrings strings(kEnglish, home.path(), [&] { return localeId; });
  EXPECT_EQ(strings.Language(), TLanguage::FR_CA);

  struct Case {
    int localeId;
    const char* text;
    const char* translated;
  } cases[] = {
      {3084, "Open", "Ouvrir"},
      {3084, "OPEN", "Ouvrir"},  // letter case ignored
      {3084, "Close", "Fermer"},
      {3084, "Save", "Save"},    // empty translation: English, and "Open" keeps its place
      {3084, "Exit", "Exit"},    // past the end of the module
      {3084, "Line 1\r\nLine 2", "Ligne 1\r\nLigne 2"},
      {3084, "Unknown", "Unknown"},
      {1036, "Close", "Fermer"},
      // Under a locale without a module, module texts go back to English.
      {1033, "Fermer", "Close"},
      {1033, "ouvrir encore", "Open"},
      {1033, "Close", "Close"},
      {1033, "", ""},
  };
  for (const Case& c : cases) {
    localeId = c.localeId;
    EXPECT_EQ(strings.Translate(c.text), c.translated) << c.localeId << " " << c.text;
  }
}

TEST(Translation, LocaleChoosesTheModule) {
  TempHome home;
  writeModule(home.file("Quenby.FRC"), "QUENBY LANGUAGE MODULE 1\nOuvrir\n");
  writeModule(home.file("Quenby.ESO"), "QUENBY LANGUAGE MODULE 1\nAbrir\n");
  writeModule(home.file("Quenby.PTB"), "QUENBY LANGUAGE MODULE 1\nAbrir arquivo\n");
  struct Case {
    int localeId;
    TLanguage language;
    const char* open;
  } cases[] = {
      {3084, TLanguage::FR_CA, "Ouvrir"},       {6156, TLanguage::FR_CA, "Ouvrir"},
      {4106, TLanguage::ES_CO, "Abrir"},        {20490, TLanguage::ES_CO, "Abrir"},
      {1046, TLanguage::PT_BR, "Abrir arquivo"}, {1033, TLanguage::EN_US, "Open"},
      {1031, TLanguage::EN_US, "Open"},         {1034, TLanguage::EN_US, "Open"},
      {2058, TLanguage::EN_US, "Open"},         {2070, TLanguage::EN_US, "Open"},
      {0, TLanguage::EN_US, "Open"},
  };
  // The whole id decides, not just its language part: 4106 and 1034 both leave 10 in the low ten
  // bits, yet only 4106 takes the Spanish module. Likewise 1046 takes the Portuguese one and 2070
  // stays English.
  for (const Case& c : cases) {
    TResStrings strings(kEnglish, home.path(), [&] { return c.localeId; });
    EXPECT_EQ(strings.Language(), c.language) << c.localeId;
    EXPECT_EQ(strings.Translate("Open"), c.open) << c.localeId;
  }
}

TEST(Translation, EnglishLocalesOpenNoFile) {
  TempHome home;
  // Broken modules for every language: reading any of them would fail.
  for (TLanguage language : {TLanguage::FR_CA, TLanguage::ES_CO, TLanguage::PT_BR})
    writeModule(LanguageModuleFileName(home.path(), language), "not a module");
  for (int localeId : {1033, 1031}) {
    // Held by pointer because the object is built inside the errorText lambda but used after it.
    std::unique_ptr<TResStrings> strings;
    EXPECT_EQ(errorText([&] {
                strings = std::make_unique<TResStrings>(kEnglish, home.path(),
                                                        [=] { return localeId; });
              }),
              "(no error)");
    ASSERT_TRUE(strings);
    EXPECT_EQ(strings->Language(), TLanguage::EN_US);
    EXPECT_EQ(strings->Translate("Open"), "Open");
  }
  // The counter-check: a French locale on the same folder does fail, so the silence above means
  // that no module was opened.
  EXPECT_EQ(errorText([&] { TResStrings(kEnglish, home.path(), [] { return 3084; }); }),
            "Cannot load library " + home.path() + "/Quenby.FRC");
}

TEST(Translation, ModuleThatCannotBeRead) {
  struct Case {
    const char* what;
    QByteArray content;
  } cases[] = {
      {"no header", "Ouvrir\n"},
      {"other header", "QUENBY LANGUAGE MODULE 2\nOuvrir\n"},
      {"empty file", ""},
      {"not UTF-8", "QUENBY LANGUAGE MODULE 1\nOuvr\xFFir\n"},
      {"unknown escape", "QUENBY LANGUAGE MODULE 1\nOuvrir\\x\n"},
      {"escape cut off", "QUENBY LANGUAGE MODULE 1\nOuvrir\\"},
  };
  for (const Case& c : cases) {
    // A fresh folder for each case, so that no earlier module is left in it. The message names
    // only the file and not the reason, hence the case's label in the output.
    TempHome home;
    writeModule(home.file("Quenby.ESO"), c.content);
    EXPECT_EQ(errorText([&] { TResStrings(kEnglish, home.path(), [] { return 3082; }); }),
              "Cannot load library " + home.path() + "/Quenby.ESO")
        << c.what;
  }
  // A directory under the module's name exists but cannot be read as a file, so it must count as a
  // broken module and not as a missing one.
  TempHome home;
  QDir().mkdir(home.file("Quenby.PTB"));
  EXPECT_EQ(errorText([&] { TResStrings(kEnglish, home.path(), [] { return 1046; }); }),
            "Cannot load library " + home.path() + "/Quenby.PTB");
}

TEST(Translation, MissingModuleRunsInEnglish) {
  TempHome home;
  TResStrings strings(kEnglish, home.path(), [] { return 3084; });
  EXPECT_EQ(strings.Language(), TLanguage::EN_US);
  EXPECT_EQ(strings.Translate("Open"), "Open");
}

TEST(Translation, LocaleIds) {
  struct Case {
    const char* locale;
    int id;
  } cases[] = {{"en_US", 1033}, {"de_DE", 1031}, {"fr_CA", 3084},
               {"es_GT", 4106}, {"pt_BR", 1046}, {"C", 0}};
  // "C" gives 0, an id for which the module choice above falls to English.
  for (const Case& c : cases) EXPECT_EQ(LocaleIdOf(QLocale(c.locale)), c.id) << c.locale;
}

// The process-wide translation uses the vocabulary and the data folder's module, and the
// help prefix follows the language only while its help file is there.
TEST(Translation, ProcessWideInstanceAndHelpPrefix) {
  TempHome home;
  // A default-constructed QLocale copies the current default, which is put back at the end.
  const QLocale saved;
  const QString first = vocabularyTexts().value(0);
  ASSERT_FALSE(first.isEmpty());
  QByteArray module = "QUENBY LANGUAGE MODULE 1\n";
  // The backslash is doubled first; done last, it would also double those the other replacements
  // add, and a line break would come back as a backslash and an "r". The copy is needed because
  // replace changes its string in place.
  module += "[fr] " + QString(first).replace("\\", "\\\\").replace("\r", "\\r").replace("\n", "\\n")
                          .replace("\t", "\\t").toUtf8();
  writeModule(home.file("Quenby.FRC"), module);
  QLocale::setDefault(QLocale("fr_CA"));
  TResStrings::ResetInstance();
  TVexoFiles::ResetInstance();

  // Checks from here to the restoring lines stay non-fatal: a failing ASSERT would return early
  // and leave the French default to later tests.
  EXPECT_EQ(CurrentLanguage(), TLanguage::FR_CA);
  EXPECT_EQ(TranslateString(first), "[fr] " + first);
  EXPECT_EQ(VexoFiles().HelpLangPrefix(), "EN_US_");  // no French help file
  writeModule(home.file("FR_CA_Vexo_CU.CHM"), "help");
  TVexoFiles::ResetInstance();
  EXPECT_EQ(VexoFiles().HelpLangPrefix(), "FR_CA_");
  EXPECT_EQ(VexoFiles().HelpFile(), home.path() + "/FR_CA_Vexo_CU.CHM");

  // The locale goes back before the resets, so that instances made later start from the saved one.
  QLocale::setDefault(saved);
  TResStrings::ResetInstance();
  TVexoFiles::ResetInstance();
}

}  // namespace
