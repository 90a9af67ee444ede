// An addressable panel file as a hand or another program may have left it, opened and its
// stored values checked: the open either refuses it with QuenbyError or opens it, and the check
// then says what it puts back. The check looks over whole stored elements at once and vouches
// for what it can; it must say and leave exactly what reading every value through the panel
// says and leaves, so both are run on the same file and compared.
//
// Input: byte 0 picks the addressable model; the rest is the panel's .XML file.

#include "model/properties/storedvalues.h"

#include <QStringList>

#include "common/fixedfolder.h"
#include "foundation/common/globals.h"
#include "foundation/quenbyerror.h"
#include "fuzzcheck.h"
#include "model/panels/vexo/vexomodels.h"

namespace {

struct Checked {
  bool opened = false;
  QStringList said;
  QByteArray document;
};

Checked openAndCheck(TPanelType type, const QString& file, bool looks) {
  TStoredValueCheck::SetElementLooks(looks);
  Checked result;
  const std::unique_ptr<TVexoPanel> panel = CreateVexoPanel(type);
  FUZZ_CHECK(panel != nullptr, "every addressable model makes a panel");
  try {
    result.opened = panel->OpenPanel(file);
    if (result.opened) {
      panel->Initialize();
      result.said = panel->PutBackStoredValues(file);
    }
  } catch (const QuenbyError& error) {
    result.said << QStringLiteral("refused: ") + error.text();
  }
  if (result.opened) {
    // The time of the last change is the clock's, not the check's.
    result.document = panel->XMLVexoPanel().OwnerDocument().toBytes();
    const QByteArray stamp = " LastModified=\"";
    const qsizetype at = result.document.indexOf(stamp);
    const qsizetype end = at < 0 ? -1 : result.document.indexOf('"', at + stamp.size());
    if (end >= 0) result.document.remove(at, end + 1 - at);
  }
  TStoredValueCheck::SetElementLooks(true);
  return result;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  static FixedFolder* project = [] {
    auto* folder = new FixedFolder(fuzzFolder() + u'/');
    VexoFiles().SetPropProject(folder);
    return folder;
  }();
  (void)project;
  constexpr int first = static_cast<int>(TPanelType::Tarn64);
  constexpr int models = static_cast<int>(TPanelType::Quarn250) - first + 1;
  const auto type = static_cast<TPanelType>(first + data[0] % models);
  SetFourLoopPanel(type);
  const QByteArray text = fuzzBytes(data + 1, size - 1);
  // Each run opens its own copy: an open may write to the file it opens.
  const QString read = fuzzFile(QStringLiteral("Read.XML"), text);
  const QString looked = fuzzFile(QStringLiteral("Looked.XML"), text);
  const Checked byReads = openAndCheck(type, read, false);
  Checked byLook = openAndCheck(type, looked, true);
  FUZZ_CHECK(byReads.opened == byLook.opened, "both opens answer alike");
  for (QString& line : byLook.said)
    line.replace(QStringLiteral("Looked.XML"), QStringLiteral("Read.XML"));
  FUZZ_CHECK(byLook.said == byReads.said, "the look says what the reads say");
  FUZZ_CHECK(byLook.document == byReads.document, "the look leaves what the reads leave");
  return 0;
}
