#pragma once

#include <QList>
#include <QString>
#include <optional>

class TPropBase;
class TPropDevice;
class TPropRelation;

// Which property of a member object keeps its membership in the relations (zones, correlation
// groups, user keys) of an addressable panel, and which of them a move between the relation
// editor's lists touches. Membership lives only in the member objects: an object is in
// relation N when bit N-1 of the property is set.

enum class TRelationKind { rkZone, rkCorrelation, rkUserKey };

// The memberships of one object: its first element (or the object itself), the second element
// of a two-element detector, and its role as an output.
enum class TMemberSlot { msFirst, msSecond, msOutput };

// The member list an object goes to when it is added to a relation.
enum class TMemberDestination { mdNone, mdInputs, mdOutputs };

// The property of `slot` for relations of `kind`; empty when that kind keeps no such slot.
QString MembershipPropertyName(TRelationKind kind, TMemberSlot slot);
// The number of bits the slot's property is read and rewritten with, for `relationCount`
// relations. The correlation output set has one bit more, whose last bit must survive every
// rewrite.
int MembershipBitCount(TRelationKind kind, TMemberSlot slot, int relationCount);

// The slot's membership as hexadecimal text: a bit mask (zones, user keys) with at least two
// digits, a correlation set as stored; "0" when the kind has no such slot.
QString MembershipText(TPropRelation& obj, TRelationKind kind, TMemberSlot slot);
bool IsRelationMember(TPropRelation& obj, TRelationKind kind, TMemberSlot slot, int relation,
                      int relationCount);
// Whether any slot of the object holds `relation`.
bool IsMemberOfRelation(TPropRelation& obj, TRelationKind kind, int relation, int relationCount);
// The relations (1 ... relationCount) any slot of the object holds, in order.
QList<int> MemberRelationsOf(TPropRelation& obj, TRelationKind kind, int relationCount);
// Sets or clears the relation's bit. Bit masks are rewritten as decimal numbers, bit sets as
// hexadecimal text; bits at or above the slot's bit count are dropped.
void SetRelationMember(TPropRelation& obj, TRelationKind kind, TMemberSlot slot, int relation,
                       int relationCount, bool member);

// Output devices (modules, detectors with a relay or sounder base) and the NACs.
bool IsOutputObject(TPropBase& obj);
// Detectors that are members through one element: the heat/smoke device types and the CO
// models of the two-element table.
bool IsElementDevice(const TPropDevice& device);

// Where an added object goes; `fromInputs` tells that it was taken from the available inputs
// (else from the available outputs).
TMemberDestination MemberDestinationOf(TRelationKind kind, TPropBase& obj, bool fromInputs);
// The slot an addition sets, from the description of the entry taken; none when it sets
// nothing.
std::optional<TMemberSlot> AddedMemberSlot(TRelationKind kind, TPropBase& obj, bool fromInputs,
                                           const QString& description);
// The slots a removal clears, from the description of the member entry; `fromInputs` tells
// that it was taken from the member inputs (else from the member outputs).
QList<TMemberSlot> RemovedMemberSlots(TRelationKind kind, TPropBase& obj, bool fromInputs,
                                      const QString& description);
