// Language modules: any file loads or is refused with the module error, and the texts of a
// module that loads, written back with their escapes, load again unchanged.

#include <QStringList>

#include "foundation/quenbyerror.h"
#include "foundation/translation/languagemodule.h"
#include "fuzzcheck.h"

namespace {

QByteArray moduleText(const QStringList& texts) {
  QString out = "QUENBY LANGUAGE MODULE 1\n";
  for (QString text : texts) {
    text.replace('\\', "\\\\").replace('\n', "\\n").replace('\r', "\\r").replace('\t', "\\t");
    out += text + '\n';
  }
  return out.toUtf8();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  QStringList texts;
  try {
    texts = LoadLanguageModule(fuzzFile("Quenby.FRC", fuzzBytes(data, size)));
  } catch (const QuenbyError& e) {
    FUZZ_CHECK(e.text().startsWith("Cannot load library "), "a refused module says so");
    return 0;
  }
  QStringList again;
  try {
    again = LoadLanguageModule(fuzzFile("Quenby.ESO", moduleText(texts)));
  } catch (const QuenbyError&) {
    FUZZ_CHECK(false, "the texts of a module, written back, load");
  }
  FUZZ_CHECK(again == texts, "the texts of a module, written back, load unchanged");
  return 0;
}
