// The fixed records an addressable panel sends besides its device records: any bytes, read as
// a panel, dialer, off-premises, IP reporting, user-key or loop-0 point record, either fill the
// panel document or are refused with QuenbyError, and never read outside the record. A record
// the panel took in, written out, read once more and written again gives the same bytes.
//
// Input: byte 0 picks the record (low three bits) and, for IP reporting, user-key and loop-0
// point records, which account, key or category (the bits above); byte 1 the database version
// (12 to 21), and for loop-0 points byte 2 the point's index; the rest is the record.

#include "common/fixedfolder.h"
#include "documents/builtin/builtinfiles.h"
#include "foundation/quenbyerror.h"
#include "fuzzcheck.h"
#include "model/panels/records/configureddevice.h"
#include "model/panels/vexo/vexomodels.h"
#include "model/properties/vexo/propuserkey.h"
#include "model/properties/vexo/propvexopanel.h"

namespace {

TVexoPanel& fuzzPanel() {
  static FixedFolder* project = new FixedFolder(fuzzFolder() + u'/');
  static TVexoPanel* panel = [] {
    VexoFiles().SetPropProject(project);
    const QString file = fuzzFile(QStringLiteral("Panel1.XML"),
                                  NewPanelDocumentText(TPanelType::Olvar4, "Panel1").toLatin1());
    TVexoPanel* created = CreateVexoPanel(TPanelType::Olvar4).release();
    FUZZ_CHECK(created->OpenPanel(file), "the new panel document opens");
    created->Initialize();
    return created;
  }();
  return *panel;
}

enum Kind { Panel, Dialer, OffPremises, IPReporting, UserKey, Point, Kinds };

// Reads the record into the panel; false when it is refused.
bool read(TVexoPanel& panel, int kind, int which, int index, const QByteArray& record) {
  try {
    switch (kind) {
      case Panel:
        panel.LoadFromStream(record);
        break;
      case Dialer:
        panel.LoadDACTConfigFromStream(record);
        break;
      case OffPremises:
        panel.LoadOPConfigFromStream(record);
        break;
      case IPReporting:
        panel.LoadOHConfigFromStream(record, 1 + which % 8);
        break;
      case UserKey:
        panel.LoadUserKeyConfigFromStream(which % 2, record);
        break;
      default:
        panel.LoadLoop0DeviceFromStream(which % 14, index, index, record);
        break;
    }
  } catch (const QuenbyError&) {
    return false;
  }
  return true;
}

QByteArray write(TVexoPanel& panel, int kind, int which, int index) {
  QByteArray record;
  switch (kind) {
    case Panel:
      panel.SaveToStream(record);
      break;
    case Dialer:
      panel.SaveDACTConfigToStream(record);
      break;
    case OffPremises:
      panel.SaveOPConfigToStream(record);
      break;
    case IPReporting:
      panel.SaveOHConfigToStream(record, 1 + which % 8);
      break;
    case UserKey:
      panel.SaveUserKeyConfigToStream(which % 2, record);
      break;
    default:
      panel.SaveLoop0DeviceToStream(which % 14, index, index, record, false);
      break;
  }
  return record;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  TVexoPanel& panel = fuzzPanel();
  const int kind = (data[0] & 7) % Kinds;
  const int which = data[0] >> 3;
  const int version = 12 + data[1] % 10;
  const int index = data[2];
  const QByteArray record = fuzzBytes(data + 3, size - 3);
  panel.PropPanel()->setDatabase_Version(QString::number(version));
  panel.ReadRecords().StartConfigurationRead(version);
  // Writing an item takes the unlatch group out of its output set when a user key's device set
  // holds that group, after the key's membership was decided from it: such an item writes
  // differently the second time. The keys a user-key record left behind are emptied, so that
  // the promise below is about the point records themselves.
  if (kind == Point)
    for (int key = 0; key < 2; ++key) panel.GetUserKey(key)->setCorrelation_Devices(QStringLiteral("0"));

  if (!read(panel, kind, which, index, record)) return 0;
  // A point whose object the model lacks, or a version without device records, is refused
  // when written as when read; everything else writes.
  QByteArray first;
  try {
    first = write(panel, kind, which, index);
  } catch (const QuenbyError&) {
    FUZZ_CHECK(kind == Point, "a record that was read cannot be written");
    return 0;
  }
  panel.ReadRecords().StartConfigurationRead(version);
  FUZZ_CHECK(read(panel, kind, which, index, first), "a written record is refused");
  FUZZ_CHECK(write(panel, kind, which, index) == first, "a written record does not read back to itself");
  return 0;
}
