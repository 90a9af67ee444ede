// The data-version upgrade of a panel's files: the input is the panel's .XML file (and, after
// a NUL byte, its .ACT file). Whatever the upgrade makes of it, a failure must leave both files
// as they were, and no backup behind.

#include <QDir>
#include <QFile>

#include "foundation/quenbyerror.h"
#include "fuzzcheck.h"
#include "model/panels/upgrade/datacompatibility.h"

namespace {

QByteArray contentOf(const QString& file) {
  QFile in(file);
  return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray("<missing>");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray input = fuzzBytes(data, size);
  const qsizetype split = input.indexOf('\0');
  const QByteArray panelText = split < 0 ? input : input.left(split);
  const QString folder = fuzzFolder() + QStringLiteral("/upgrade/");
  QDir(folder).removeRecursively();
  QDir().mkpath(folder);
  const QString panel = fuzzFile(QStringLiteral("upgrade/Panel1.XML"), panelText);
  if (split >= 0) fuzzFile(QStringLiteral("upgrade/Panel1.ACT"), input.mid(split + 1));
  const QStringList before = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden |
                                                    QDir::NoDotAndDotDot);
  try {
    UpgradePanelDataVersion(folder, QStringLiteral("Panel1"));
  } catch (const QuenbyError&) {
    FUZZ_CHECK(contentOf(panel) == panelText, "a failed upgrade changed the panel's file");
    if (split >= 0) {
      FUZZ_CHECK(contentOf(folder + QStringLiteral("Panel1.ACT")) == input.mid(split + 1),
                 "a failed upgrade changed the panel's copy");
    }
    FUZZ_CHECK(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot) ==
                   before,
               "a failed upgrade left files behind");
  }
  return 0;
}
