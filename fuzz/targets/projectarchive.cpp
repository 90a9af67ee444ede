// The project import's archive reader: any file either reads or is refused; an extraction
// writes only below the project folder, every entry it accepted as a file of that folder,
// and a refused archive writes nothing at all.

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include "fuzzcheck.h"
#include "ui/shell/archive/projectarchive.h"

namespace {

// Every file and folder below `folder`, by path relative to it.
QStringList everythingBelow(const QString& folder) {
  QStringList paths;
  QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) paths << QDir(folder).relativeFilePath(it.next());
  paths.sort();
  return paths;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace projectarchive;
  const QString root = fuzzFolder();
  const QString work = root + "/work";
  QDir(work).removeRecursively();
  FUZZ_CHECK(QDir().mkpath(work), "the work folder exists");
  const QString archive = fuzzFile("input.Vexo", fuzzBytes(data, size));
  const QString project = work + "/Projects/fuzzed";

  QString comment;
  const bool readable = ReadArchiveComment(archive, comment);
  (void)ArchiveVersion(comment);
  QStringList names;
  const bool listed = ArchiveEntryNames(archive, names);

  const QString failure = ExtractProjectArchive(archive, project);
  // Without its ZIP module every input is refused before the archive code runs: the run would
  // report clean having tested nothing.
  FUZZ_CHECK(!failure.startsWith("Cannot read or write ZIP archives"), "the ZIP module loads");
  const QStringList written = everythingBelow(work);
  for (const QString& path : written)
    FUZZ_CHECK(path == "Projects" || path == "Projects/fuzzed" ||
                   path.startsWith("Projects/fuzzed/"),
               "nothing is written outside the project folder");
  if (!failure.isEmpty()) {
    // The entries are checked before anything is written (the fresh folder holds no link
    // that could refuse one later).
    if (failure.contains("outside the project folder") || failure.contains("too large") ||
        failure.contains("too many"))
      FUZZ_CHECK(written.isEmpty(), "a refused archive writes nothing");
    return 0;
  }
  FUZZ_CHECK(readable && listed, "an archive that extracts also reads");
  for (const QString& name : names) {
    const QString path = SafeEntryPath(name);
    FUZZ_CHECK(!path.isEmpty(), "only safe names are extracted");
    FUZZ_CHECK(QFileInfo::exists(project + '/' + path), "every accepted entry is written");
  }
  return 0;
}
