#include "diagnostics/loopstatus/panelstatus.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <algorithm>

#include "diagnostics/common/diagnosticsmainwindow.h"
#include "diagnostics/common/statustype.h"
#include "documents/builtin/smalltemplates.h"
#include "documents/lookups/lookups.h"
#include "documents/transforms/xmltransform.h"
#include "foundation/common/globals.h"
#include "foundation/common/panelvalues.h"
#include "foundation/common/textroutines.h"
#include "foundation/files/filewriters.h"
#include "foundation/files/savestring.h"
#include "foundation/files/vexofiles.h"
#include "foundation/quenbyerror.h"
#include "foundation/translation/resstrings.h"

using loopstatusdoc::TXMLLoopStatusItemType;

namespace {

std::unique_ptr<TPanelStatus> gInstance;

constexpr int kReplySize = 65;
constexpr int kStatusBytesAt = 32;
// More statuses than this make the oldest go before a new one comes.
constexpr int kMostStatusesBeforeNew = 2000;

// Bits of one status byte: B(byte + 1), the bits of the mask.
struct TStatusBits {
  int byte;
  quint8 mask;
};

// Where each layout keeps what the decoder acts on.
struct TLoopStatusLayout {
  int statusBytes;
  int ledWordAt;  // high byte first
  // "Mapping Enabled" of each loop: inverted on decoding, and left out of the history list by
  // the channels that discover rather than map.
  TStatusBits mappingEnabled;
  // Mapping in progress, mapping suspended and device new starts, of any loop.
  std::vector<TStatusBits> mappingBusy;
  // "Loop n Available" for loops 2, 3 and 4; a mask of 0 where the layout has no such bit
  // (the flag then keeps its value).
  std::array<TStatusBits, 3> loopAvailable;
};

const TLoopStatusLayout kTwoLoopLayout{
    8,
    47,
    {1, 0x60},
    {{0, 0x01}, {1, 0x80}, {3, 0x01}, {4, 0x80}, {4, 0x01}, {5, 0x80}},
    {{{7, 0x08}, {0, 0}, {0, 0}}},
};

const TLoopStatusLayout kFourLoopLayout{
    loopstatusdoc::kLoopStatusBytes,
    60,
    {4, 0xF0},
    {{3, 0x0F}, {8, 0x0F}, {10, 0xF0}},
    {{{15, 0x40}, {15, 0x20}, {15, 0x10}}},
};

const TLoopStatusLayout& currentLayout() {
  return CurrentPanelHasFourLoops() ? kFourLoopLayout : kTwoLoopLayout;
}

QByteArray byteName(int n) { return "B" + QByteArray::number(n); }

// Status byte n as the item stores it; 0 when the item lacks it. Reading never adds the
// attribute, so an item written for two loops keeps its eight bytes.
quint8 storedByte(const TXMLLoopStatusItemType& item, int n) {
  if (!item.node().attribute(byteName(n).constData())) return 0;
  const int value = item.Get_B(n);
  if (value < 0 || value > 0xFF)
    throw QuenbyError(QStringLiteral("B%1 of a stored loop status is no byte: %2").arg(n).arg(value));
  return static_cast<quint8>(value);
}

bool carriesAllStatusBytes(const TXMLLoopStatusItemType& item) {
  const pugi::xml_node node = item.node();
  if (!node.attribute("DateTime")) return false;
  for (int n = 1; n <= loopstatusdoc::kLoopStatusBytes; ++n)
    if (!node.attribute(byteName(n).constData())) return false;
  return true;
}

// Keeps the reply's bytes as the data folder's Uploaded/Status.bin. A copy that cannot be
// written stops the reply's decoding.
void keepStatusCopy(const QByteArray& record) {
  const QString folder = VexoFiles().AppPath() + QStringLiteral("Uploaded");
  const QString file = folder + QStringLiteral("/Status.bin");
  QString reason;
  if (!QDir().mkpath(folder))
    reason = QStringLiteral("the folder cannot be created");
  else if (SaveStringToFile(file, record, &reason))
    return;
  throw QuenbyError(QStringLiteral("Cannot write \"%1\": %2").arg(file, reason));
}

}  // namespace

int LoopStatusByteCount() { return currentLayout().statusBytes; }

int MappingEnabledLoop(int aId) {
  const TLoopStatusLayout& layout = currentLayout();
  // The layout's "Mapping Enabled" bits run from loop 1 at the highest bit of the mask.
  int loop = 0;
  for (int bit = 7; bit >= 0; --bit) {
    if (!TestBit(layout.mappingEnabled.mask, bit)) continue;
    ++loop;
    if (LoopStatusBitId(layout.mappingEnabled.byte, bit) == aId) return loop;
  }
  return 0;
}

bool MappingEnabledShown() {
  return CurrentChannel != TChannel::Vexo_Tarn && CurrentChannel != TChannel::Vexo_Fennic;
}

std::array<bool, 3> LoopsAvailableIn(const TLoopStatusRecord& aStatus) {
  std::array<bool, 3> loops{};
  const TLoopStatusLayout& layout = currentLayout();
  for (size_t i = 0; i < loops.size(); ++i) {
    const TStatusBits& bits = layout.loopAvailable[i];
    loops[i] = bits.mask && (aStatus[bits.byte] & bits.mask) != 0;
  }
  return loops;
}

TPanelStatus& TPanelStatus::Create() {
  if (!gInstance) gInstance.reset(new TPanelStatus);
  gInstance->LoadLookup();
  return *gInstance;
}

TPanelStatus& TPanelStatus::Instance() {
  if (!gInstance) throw QuenbyError(QStringLiteral("Call TPanelStatus.Create() to instantiate object"));
  return *gInstance;
}

TPanelStatus* TPanelStatus::Existing() { return gInstance.get(); }

void TPanelStatus::FreeInstance() { gInstance.reset(); }

void TPanelStatus::LoadLookup() {
  // The table of the other layout must not stay behind when this one cannot be read.
  fLookup.reset();
  fLookup = std::make_unique<Dataset>(
      OpenLookupTable(LoopStatusLookupName(QString::number(CurrentDatabaseVersion()))));
}

void TPanelStatus::SetFileName(const QString& aFileName) {
  const QString oldName = fFileName;
  fFileName = aFileName;
  // Another history holds none of the session's statuses.
  if (fXMLLoopStatus.isNull() || aFileName != oldName) forgetSession();
  try {
    // A panel without a history yet gets an empty one that its first status writes: binding
    // the history, which every selection of the panel does, writes nothing.
    if (fXMLLoopStatus.isNull() || aFileName != oldName)
      fXMLLoopStatus = QFileInfo::exists(aFileName)
                           ? loopstatusdoc::LoadLoopStatus(aFileName)
                           : bindRoot<loopstatusdoc::TXMLLoopStatusType>(
                                 XmlDocument::parse(NewLoopStatusDocument().toLatin1(), aFileName),
                                 "LoopStatus");
  } catch (...) {
    fXMLLoopStatus = {};
    fFileName.clear();
    throw;
  }
}

bool TPanelStatus::FromStream(const QByteArray& aStream) {
  if (fXMLLoopStatus.isNull())
    throw QuenbyError(QStringLiteral("No loop-status file is open: the panel's loop status is not kept"));

  QByteArray reply = aStream.left(kReplySize);
  reply.append(kReplySize - reply.size(), '\0');
  keepStatusCopy(reply);

  const TLoopStatusLayout& layout = currentLayout();
  TLoopStatusRecord status{};
  for (int i = 0; i < layout.statusBytes; ++i)
    status[i] = static_cast<quint8>(reply[kStatusBytesAt + i]);
  status[layout.mappingEnabled.byte] ^= layout.mappingEnabled.mask;

  bool mapping = false;
  for (const TStatusBits& bits : layout.mappingBusy) mapping |= (status[bits.byte] & bits.mask) != 0;
  bool* const loopFlags[] = {&fLoop2Available, &fLoop3Available, &fLoop4Available};
  std::array<bool, 3> loops{fLoop2Available, fLoop3Available, fLoop4Available};
  for (size_t i = 0; i < loops.size(); ++i) {
    const TStatusBits& bits = layout.loopAvailable[i];
    if (bits.mask) loops[i] = (status[bits.byte] & bits.mask) != 0;
  }
  const quint16 led = static_cast<quint16>((static_cast<quint8>(reply[layout.ledWordAt]) << 8) |
                                           static_cast<quint8>(reply[layout.ledWordAt + 1]));

  // A history without any status compares as all zero, like a new history's baseline.
  const int count = fXMLLoopStatus.Count();
  bool changed = false;
  if (count > 0) {
    const TXMLLoopStatusItemType newest = fXMLLoopStatus.Get_LoopStatusItem(0);
    for (int i = 0; i < layout.statusBytes && !changed; ++i)
      changed = storedByte(newest, i + 1) != status[i];
  } else {
    for (int i = 0; i < layout.statusBytes && !changed; ++i) changed = status[i] != 0;
  }

  const QString now = FloatToStrUS(DateTimeToDayCount(QDateTime::currentDateTime()));
  fXMLLoopStatus.Set_LastUpdate(now);
  if (changed) {
    if (count > kMostStatusesBeforeNew) fXMLLoopStatus.Delete(count - 1);
    const TXMLLoopStatusItemType item = fXMLLoopStatus.Insert(0);
    item.Set_DateTime(now);
    LoopStatusRecordToXML(status, item);
  }

  fNewestOpenedSession = fSessionPending;
  if (fSessionPending) {
    fSessionPending = false;
    fSessionStatuses = 1;
    fSessionStart = now;
  } else if (changed && fSessionStatuses > 0) {
    fSessionStatuses = std::min(fSessionStatuses + 1, fXMLLoopStatus.Count());
  }
  fMappingInProgress = mapping;
  for (size_t i = 0; i < loops.size(); ++i) *loopFlags[i] = loops[i];
  fLedStatus = led;
  Save();
  return changed;
}

void TPanelStatus::LoopStatusRecordToXML(const TLoopStatusRecord& aRecord,
                                         const TXMLLoopStatusItemType& aItem) const {
  const int bytes = currentLayout().statusBytes;
  for (int n = 1; n <= bytes; ++n) aItem.Set_B(n, aRecord[n - 1]);
}

TLoopStatusRecord TPanelStatus::XMLToLoopStatusRecordTo(const TXMLLoopStatusItemType& aItem) const {
  TLoopStatusRecord record{};
  const int bytes = CurrentPanelHasFourLoops() && carriesAllStatusBytes(aItem)
                        ? loopstatusdoc::kLoopStatusBytes
                        : kTwoLoopLayout.statusBytes;
  for (int n = 1; n <= bytes; ++n) record[n - 1] = storedByte(aItem, n);
  return record;
}

quint8 TPanelStatus::NewestStatusByte(int n) const {
  if (n < 1 || n > loopstatusdoc::kLoopStatusBytes || fXMLLoopStatus.isNull() ||
      fXMLLoopStatus.Count() == 0)
    return 0;
  return storedByte(fXMLLoopStatus.Get_LoopStatusItem(0), n);
}

std::vector<TLoopStatusHistoryRow> TPanelStatus::ShowHistory() {
  std::vector<TLoopStatusHistoryRow> rows;
  if (fXMLLoopStatus.isNull()) return rows;
  const TLoopStatusLayout& layout = currentLayout();
  const bool hideMappingEnabled = !MappingEnabledShown();

  // Each status is read once, and then compared with both its neighbours.
  std::vector<TXMLLoopStatusItemType> items;
  for (int k = 0, count = fXMLLoopStatus.Count(); k < count; ++k)
    items.push_back(fXMLLoopStatus.Get_LoopStatusItem(k));
  std::vector<TLoopStatusRecord> records;
  for (const TXMLLoopStatusItemType& item : items) records.push_back(XMLToLoopStatusRecordTo(item));

  for (size_t k = 1; k < items.size(); ++k) {
    const TLoopStatusRecord& newer = records[k - 1];
    const TLoopStatusRecord& older = records[k];
    QString when;
    if (newer != older) when = FloatStrToDateTimeStr(items[k - 1].Get_DateTime(), QString());
    for (int p = 0; p < layout.statusBytes; ++p) {
      for (int b = 0; b < 8; ++b) {
        const bool set = TestBit(newer[p], b);
        if (set == TestBit(older[p], b)) continue;
        if (hideMappingEnabled && p == layout.mappingEnabled.byte &&
            TestBit(layout.mappingEnabled.mask, b))
          continue;
        const int id = LoopStatusBitId(p, b);
        std::optional<TLoopStatusHistoryRow> row = LookupRow(id, when);
        if (!row) {
          row.emplace();
          row->id = id;
          row->caption = TranslateString(QStringLiteral("Lookup item not found"));
        } else {
          row->subItems << (set ? QStringLiteral("Active") : QStringLiteral("Restore"));
        }
        rows.push_back(std::move(*row));
      }
    }
  }
  return rows;
}

std::optional<TLoopStatusHistoryRow> TPanelStatus::LookupRow(int aId, const QString& aWhen) {
  if (!fLookup || !fLookup->findKey(aId)) return std::nullopt;
  TLoopStatusHistoryRow row;
  row.id = aId;
  const QString statusType = fLookup->text(QStringLiteral("StatusType"));
  row.loop = fLookup->number(QStringLiteral("Loop"));
  row.caption = TranslateString(statusType);
  row.subItems << (row.loop != 0 ? TranslateString(QStringLiteral("Loop")) + QString::number(row.loop)
                                 : TranslateString(QStringLiteral("Card")))
               << TranslateString(fLookup->text(QStringLiteral("Description"))) << aWhen;
  row.imageIndex = StatusTypeImageIndex(statusType);
  return row;

}

void TPanelStatus::Save() {
  if (fXMLLoopStatus.isNull()) return;
  fXMLLoopStatus.Refresh();
  fXMLLoopStatus.OwnerDocument().saveToFile(fFileName);
}

void TPanelStatus::ClearXML() {
  if (fXMLLoopStatus.isNull()) return;
  for (int i = fXMLLoopStatus.Count() - 2; i >= 1; --i) fXMLLoopStatus.Delete(i);
  fSessionStatuses = std::min(fSessionStatuses, 1);
  Save();
}

void TPanelStatus::StartSession() {
  fSessionPending = true;
}

void TPanelStatus::forgetSession() {
  fSessionPending = false;
  fNewestOpenedSession = false;
  fSessionStatuses = 0;
  fSessionStart.clear();
}
