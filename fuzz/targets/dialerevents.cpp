// The dialer-events export of an addressable panel: the input is the panel's saved document,
// read through the panel transformation. Whatever the document holds, the export either
// writes a whole file (the header first, every line ended by CR LF) or reports why it did not
// and writes nothing.

#include <QFile>

#include "documents/transforms/transformtexts.h"
#include "foundation/files/savestring.h"
#include "foundation/files/vexofiles.h"
#include "fuzzcheck.h"
#include "model/panels/export/dmexport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The data folder is the run's scratch folder.
  static const QString home = fuzzFolder();
  static const bool transform = SaveStringToFile(VexoFiles().VexoPanelTransformFile(),
                                                 VexoPanelTransformDocument().toLatin1());
  FUZZ_CHECK(transform, "the panel transformation could not be written");
  const QString panel = fuzzFile(QStringLiteral("Panel1.XML"), fuzzBytes(data, size));
  const QString target = fuzzFolder() + QStringLiteral("/Panel1.CSV");
  QFile::remove(target);
  TdmExport exporter;
  exporter.SetPanelFileName(panel);
  if (!exporter.ExportToCSV(target, QStringLiteral("1,3,8"))) {
    FUZZ_CHECK(!exporter.LastError().isEmpty(), "a failed export gave no reason");
    FUZZ_CHECK(!QFile::exists(target), "a failed export wrote a file");
    return 0;
  }
  QFile written(target);
  FUZZ_CHECK(written.open(QIODevice::ReadOnly), "the exported file cannot be read");
  const QByteArray bytes = written.readAll();
  FUZZ_CHECK(bytes.startsWith("Contact ID Event Code,Label,"),
             "the file starts without its header");
  FUZZ_CHECK(bytes.endsWith("\r\n"), "the file's last line is not ended");
  return 0;
}
