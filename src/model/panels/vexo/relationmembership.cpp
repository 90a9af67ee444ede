/*
 * Reads and edits the relations an object belongs to, kept as bits in the object's own properties,
 * and works out which slots and lists a move in the relation editor touches. Reading and writing
 * start from the row that rowOf finds for a kind and slot: it names the property and tells a
 * decimal mask from a hexadecimal bit set. A pair without a row counts as an empty membership and
 * is not written. The functions at the end go by the object's class and the entry's description,
 * and the slots they return are the ones to hand to SetRelationMember.
 */
#include "model/panels/vexo/relationmembership.h"

#include <algorithm>
#include <array>
#include <vector>

#include "foundation/bits/bitarrayhelper.h"
#include "model/panels/vexo/zonemembership.h"
#include "model/properties/vexo/propdevice.h"
#include "model/properties/vexo/proprelation.h"
#include "model/properties/vexo/propvexoevent.h"
#include "model/properties/vexo/propvexonaczone.h"
#include "model/properties/vexo/propvexozone.h"

namespace {

// How a slot's property holds its relations.
enum class TForm { None, Mask, BitSet };

struct SlotRow {
  TRelationKind kind;
  TMemberSlot slot;
  const char* property;
  TForm form;
  int extraBits;  // bits kept above the relation count
};

// Zones keep an output's zone in `Zone` as well; user keys have one membership only.
constexpr std::array kSlotRows{
    SlotRow{TRelationKind::rkZone, TMemberSlot::msFirst, "Zone", TForm::Mask, 0},
    SlotRow{TRelationKind::rkZone, TMemberSlot::msSecond, "SecZone", TForm::Mask, 0},
    SlotRow{TRelationKind::rkZone, TMemberSlot::msOutput, "Zone", TForm::Mask, 0},
    SlotRow{TRelationKind::rkCorrelation, TMemberSlot::msFirst, "Correlation_IN1", TForm::BitSet, 0},
    SlotRow{TRelationKind::rkCorrelation, TMemberSlot::msSecond, "Correlation_IN2", TForm::BitSet, 0},
    SlotRow{TRelationKind::rkCorrelation, TMemberSlot::msOutput, "Correlation_OUT", TForm::BitSet, 1},
    SlotRow{TRelationKind::rkUserKey, TMemberSlot::msFirst, "User_Key", TForm::Mask, 0},
};

constexpr std::array kSlots{TMemberSlot::msFirst, TMemberSlot::msSecond, TMemberSlot::msOutput};

// A mask holds at most 63 relations; the zones stop at 32.
constexpr int kMaxMaskBits = 63;

// Gives null for a pair the table lacks, such as rkUserKey with msSecond, so the result must be
// tested before use.
const SlotRow* rowOf(TRelationKind kind, TMemberSlot slot) {
  for (const SlotRow& row : kSlotRows)
    if (row.kind == kind && row.slot == slot) return &row;
  return nullptr;
}

qint64 readMask(TPropRelation& obj, const SlotRow& row) {
  return ReadZoneMask(obj.GetPropValue(QLatin1String(row.property)).toLongLong());
}

// A count of 4 gives 15, the lowest four bits; zero or a negative count gives 0.
qint64 maskBits(int count) {
  count = std::clamp(count, 0, kMaxMaskBits);
  return (qint64(1) << count) - 1;
}

bool isCOElementDescription(const QString& description) {
  static const char* const kCOElements[] = {"PHCOS-CO", "PCOS-CO", "HCOS-CO", "COS",
                                            "PHCD-CO",  "PCD-CO",  "HCD-CO",  "COD"};
  for (const char* element : kCOElements)
    if (description.compare(QLatin1String(element), Qt::CaseInsensitive) == 0) return true;
  return false;
}

// The correlation input an entry of the available inputs stands for: the smoke element of a
// heat/smoke detector and the CO elements are second elements; the smoke element of the
// smoke/CO detectors is their first.
TMemberSlot correlationInputSlot(const QString& description) {
  // The two smoke/CO entries contain "-SMOKE" as well, so they are ruled out by their whole text;
  // otherwise they would land in the second slot.
  const bool smoke = description.contains(QLatin1String("-SMOKE"), Qt::CaseInsensitive) &&
                     description.compare(QLatin1String("PCOS-SMOKE"), Qt::CaseInsensitive) != 0 &&
                     description.compare(QLatin1String("PCD-SMOKE"), Qt::CaseInsensitive) != 0;
  return smoke || isCOElementDescription(description) ? TMemberSlot::msSecond
                                                        : TMemberSlot::msFirst;
}

}  // namespace

QString MembershipPropertyName(TRelationKind kind, TMemberSlot slot) {
  const SlotRow* row = rowOf(kind, slot);
  return row ? QLatin1String(row->property) : QString();
}

// With 199 groups a correlation input slot has 199 bits and the output slot 200.
int MembershipBitCount(TRelationKind kind, TMemberSlot slot, int relationCount) {
  const SlotRow* row = rowOf(kind, slot);
  return row ? relationCount + row->extraBits : 0;
}

QString MembershipText(TPropRelation& obj, TRelationKind kind, TMemberSlot slot) {
  const SlotRow* row = rowOf(kind, slot);
  if (row == nullptr) return QStringLiteral("0");
  // Pads to two digits: mask 5 gives "05", mask 300 gives "12C".
  if (row->form == TForm::Mask)
    return QStringLiteral("%1").arg(readMask(obj, *row), 2, 16, QLatin1Char('0')).toUpper();
  return obj.GetPropValue(QLatin1String(row->property));
}

bool IsRelationMember(TPropRelation& obj, TRelationKind kind, TMemberSlot slot, int relation,
                      int relationCount) {
  const SlotRow* row = rowOf(kind, slot);
  const int bits = MembershipBitCount(kind, slot, relationCount);
  // The limit is the slot's bit count, not relationCount: with 199 groups the output slot also
  // answers for relation 200.
  if (row == nullptr || relation < 1 || relation > bits) return false;
  if (row->form == TForm::Mask)
    return relation <= kMaxMaskBits && (readMask(obj, *row) & (qint64(1) << (relation - 1)));
  const TBitArrayHelper set(obj.GetPropValue(QLatin1String(row->property)), bits);
  return set.GetBit(relation - 1);
}

bool IsMemberOfRelation(TPropRelation& obj, TRelationKind kind, int relation, int relationCount) {
  for (const TMemberSlot slot : kSlots)
    if (IsRelationMember(obj, kind, slot, relation, relationCount)) return true;
  return false;
}

QList<int> MemberRelationsOf(TPropRelation& obj, TRelationKind kind, int relationCount) {
  // Flags are gathered first so that a relation held in two slots is listed once and in ascending
  // order. Index 0 stays unused, and the max keeps a negative count from becoming a huge size.
  std::vector<bool> member(size_t(std::max(relationCount, 0)) + 1, false);
  for (const TMemberSlot slot : kSlots) {
    const SlotRow* row = rowOf(kind, slot);
    if (row == nullptr || relationCount < 1) continue;
    if (row->form == TForm::Mask) {
      const qint64 mask = readMask(obj, *row);
      for (int n = 1; n <= relationCount && n <= kMaxMaskBits; ++n)
        if (mask & (qint64(1) << (n - 1))) member[size_t(n)] = true;
      continue;
    }
    const TBitArrayHelper set(obj.GetPropValue(QLatin1String(row->property)),
                              MembershipBitCount(kind, slot, relationCount));
    // Stops at relationCount, so the extra bit of the output set is not listed, although
    // IsMemberOfRelation can find it.
    for (int n = 1; n <= relationCount; ++n)
      if (set.GetBit(n - 1)) member[size_t(n)] = true;
  }
  QList<int> relations;
  for (int n = 1; n <= relationCount; ++n)
    if (member[size_t(n)]) relations << n;
  return relations;
}

void SetRelationMember(TPropRelation& obj, TRelationKind kind, TMemberSlot slot, int relation,
                       int relationCount, bool member) {
  const SlotRow* row = rowOf(kind, slot);
  const int bits = MembershipBitCount(kind, slot, relationCount);
  if (row == nullptr || relation < 1 || relation > bits) return;
  const QString property = QLatin1String(row->property);
  if (row->form == TForm::Mask) {
    if (relation > kMaxMaskBits) return;
    const qint64 bit = qint64(1) << (relation - 1);
    const qint64 stored = readMask(obj, *row);
    // Cuts off bits above the slot's count. With 4 relations and a stored 34 (bits 2 and 6),
    // setting relation 1 gives 34 & 15 = 2, then 3. The comparison below uses the uncut value, so
    // surplus bits are dropped even when the relation's own bit does not change.
    const qint64 mask = stored & maskBits(bits);
    const qint64 result = member ? mask | bit : mask & ~bit;
    if (result != stored) obj.SetPropValue(property, QString::number(result));
    return;
  }
  const QString stored = obj.GetPropValue(property);
  TBitArrayHelper set(stored, bits);
  set.SetBit(relation - 1, member);
  // Compares texts, so a stored set that differs from HexValue only in its spelling is rewritten
  // too.
  if (set.HexValue() != stored) obj.SetPropValue(property, set.HexValue());
}

bool IsOutputObject(TPropBase& obj) {
  if (auto* device = dynamic_cast<TPropDevice*>(&obj)) return device->IsOutput();
  return dynamic_cast<TPropVexoNACZone*>(&obj) != nullptr;
}

bool IsElementDevice(const TPropDevice& device) {
  // The cast only lets the getters be called; nothing is set on the device.
  TPropDevice& d = const_cast<TPropDevice&>(device);
  return IsHeatSmokeType(d.Device_Type()) || IsCOElementModel(d.Model());
}

TMemberDestination MemberDestinationOf(TRelationKind kind, TPropBase& obj, bool fromInputs) {
  using D = TMemberDestination;
  if (auto* device = dynamic_cast<TPropDevice*>(&obj)) {
    // Must come before the output tests: a device that is both input and output goes to the list
    // it was taken from.
    if (fromInputs && device->IsInput()) return D::mdInputs;
    if (!device->IsOutput()) return IsUnassignedModule(*device) ? D::mdOutputs : D::mdNone;
    if (kind == TRelationKind::rkUserKey) return D::mdInputs;
    // Reached only by an output that is no input; a correlation does not accept it from the
    // inputs, while a zone lists it under the outputs.
    if (kind == TRelationKind::rkCorrelation && fromInputs) return D::mdNone;
    return D::mdOutputs;
  }
  if (dynamic_cast<TPropVexoZone*>(&obj) || dynamic_cast<TPropVexoEvent*>(&obj))
    return D::mdInputs;
  if (dynamic_cast<TPropVexoNACZone*>(&obj))
    return kind == TRelationKind::rkUserKey ? D::mdInputs : D::mdOutputs;
  return D::mdNone;
}

std::optional<TMemberSlot> AddedMemberSlot(TRelationKind kind, TPropBase& obj, bool fromInputs,
                                           const QString& description) {
  // This suits zone outputs too, because msFirst and msOutput share the property "Zone".
  if (kind != TRelationKind::rkCorrelation) return TMemberSlot::msFirst;
  if (fromInputs) return correlationInputSlot(description);
  if (IsOutputObject(obj)) return TMemberSlot::msOutput;
  return std::nullopt;
}

QList<TMemberSlot> RemovedMemberSlots(TRelationKind kind, TPropBase& obj, bool fromInputs,
                                      const QString& description) {
  using S = TMemberSlot;
  if (kind == TRelationKind::rkUserKey) return {S::msFirst};
  if (!fromInputs) return IsOutputObject(obj) ? QList<S>{S::msOutput} : QList<S>{};
  auto* device = dynamic_cast<TPropDevice*>(&obj);
  // A CO model gives up one element only, the one its entry names; the other stays a member.
  if (device && IsCOElementModel(device->Model())) {
    // "COS" and "COD" have no "-CO" part and need a whole-text match. "PCOS-SMOKE" matches neither
    // test and clears the first slot, the one its addition sets.
    const bool coOnly = description.compare(QLatin1String("COS"), Qt::CaseInsensitive) == 0 ||
                        description.compare(QLatin1String("COD"), Qt::CaseInsensitive) == 0;
    return {coOnly || description.contains(QLatin1String("-CO"), Qt::CaseInsensitive) ? S::msSecond
                                                                                         : S::msFirst};
  }
  if (description.contains(QLatin1String("-SMOKE"), Qt::CaseInsensitive)) return {S::msSecond};
  if (description.contains(QLatin1String("-HEAT"), Qt::CaseInsensitive)) return {S::msFirst};
  // Without an element in the description the object leaves as a whole, so both input slots are
  // cleared.
  return {S::msFirst, S::msSecond};
}
