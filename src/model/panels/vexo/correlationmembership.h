#pragma once

// The correlation groups of an addressable panel as the correlation editor shows and changes
// them beyond the common moves of the relation editors: the member entries of the input sets
// (`Correlation_IN1` for inputs and first elements, `Correlation_IN2` for second elements), the
// reset option of the Reset event, the activation-count limit and the rules for releasing (REL)
// modules.

#include <QString>
#include <QStringList>
#include <vector>

#include "model/properties/vexo/proprelation.h"

class TPropBase;
class TPropVexoEvent;
class TVexoPanel;

// The output set and the user-key sets carry one bit more than the input sets: the 200th stands
// for all latched outputs (the Unlatch key) and must survive every rewrite.
inline constexpr int kCorrelationOutputBits = kCorrelationInputBits + 1;

// Whether bit group-1 of a set read over bitSize bits is set.
bool HasGroupBit(const QString& set, int group, int bitSize);
// The set read over bitSize bits with bit group-1 set or cleared, upper case, without leading
// zeros ("0" when empty). Bits at or above bitSize are dropped.
QString WithGroupBit(const QString& set, int group, bool state, int bitSize);

// The member entries an object has among the inputs of group `group`: for a device one text per
// element in the group (an empty text standing for a single-element device), for a zone, event
// or NAC one empty text when either input set holds the group.
QStringList CorrelationInputEntriesOf(TPropRelation& obj, int group);
// The second input set over the input bits, as the duplicate membership is read.
QString CorrelationDuplicateText(TPropRelation& obj);

// The highest activation count a group allows with `inputs` member inputs: one less with the
// reset option "Restore" (from two inputs on), never below 1 nor above 99 (98 with "Restore").
int MaxActivationCount(int inputs, bool restore);

// When the Reset event makes a group act: on activation (`Correlation_IN1`) or on restoral
// (`Correlation_IN2`).
enum class TResetOption { None, Activate, Restore };
// The panel's Reset event (the 43rd system event); nullptr when the panel has none.
TPropVexoEvent* CorrelationResetEvent(TVexoPanel& panel);
TResetOption ResetOptionOf(TVexoPanel& panel, int group);
// Writes both input sets of the Reset event for the group: Activate sets the first and clears
// the second, Restore the other way round, None clears both.
void ApplyResetOption(TVexoPanel& panel, int group, TResetOption option);

// Whether a user key acts on the group, directly or through its member devices.
bool IsGroupUsedByUserKey(TVexoPanel& panel, int group);
// The releasing-module rules of an addition to group `group`, checked over all selected objects
// (in list order) before anything is added: the pre-release and release circuits of one module
// never share a group (`memberNames` holds the group's members as "Device_<loop>_<address>"),
// and no REL device, nor a zone holding one, joins a group that a user key acts on. Returns the
// message of the first rule broken; empty when the addition may go on.
QString CheckRelRules(TVexoPanel& panel, int group, const std::vector<TPropBase*>& selected,
                      const QStringList& memberNames);
