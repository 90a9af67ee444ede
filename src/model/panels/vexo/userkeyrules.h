#pragma once

// The two user keys of an addressable panel as the user-key editor changes them: the groups a
// key acts on (`Correlation_Devices`: through the group's member devices, "Members";
// `Correlation_Groups`: the group as a whole, "Group"), the Unlatch key's all-latched-outputs
// bit, the releasing-module refusal, the enabled flags of the panel and how they are settled
// when the editor closes. Windows show the lists; every change is made here.

#include <QString>
#include <vector>

class TPropUserKey;
class TVexoPanel;

// The options of a group in a Disable key, in the order of the option list.
enum class TUserKeyOption { Members, Group, MembersAndGroup };
// "Members", "Group", "Members + Group".
QString UserKeyOptionName(TUserKeyOption option);
// The option a Disable key gives group `group`, from its two bits: "Members + Group",
// "Members", "Group", or empty when neither bit is set.
QString UserKeyOptionText(TPropUserKey& key, int group);
// Sets the group's two bits (over 200 bits) for the option.
void SetUserKeyOption(TPropUserKey& key, int group, TUserKeyOption option);

// The groups (1 ... 200) set in either of the key's sets, read over 200 bits; group 200 stands
// for all latched outputs.
std::vector<int> UserKeyGroups(TPropUserKey& key);
// Adds group `group` as "Members": its `Correlation_Devices` bit, the set read over the 199
// groups.
void AddUserKeyGroup(TPropUserKey& key, int group);
// Takes group `group` out of both sets, each read over the 199 groups (so the all-latched-
// outputs bit goes as well).
void RemoveUserKeyGroup(TPropUserKey& key, int group);

// Whether a releasing module is a member of group `group`, directly (its first input or output
// set) or through a zone it is in that is an input of the group: such a group cannot be put
// under a user key.
bool GroupHoldsRelDevice(TVexoPanel& panel, int group);
// The refusal shown for such a group.
QString UserKeyRelRefusalText(int group);
// The question asked before groups with relay or sounder bases join a Disable key (five lines).
QString RelaySounderQuestionText();

// Makes key `keyIndex` (0 or 1) act on all latched outputs: no group at all, only the 200th
// bit of `Correlation_Devices`. Throws "Unlatch function failed" when the panel has no 200th
// group object.
void SetUnlatchAll(TVexoPanel& panel, int keyIndex);
// `User_Key_1_Enabled` or `User_Key_2_Enabled`; switching a key off also empties it and sets
// its function to None.
void SetUserKeyEnabled(TVexoPanel& panel, int keyIndex, bool value);
// Settles both keys when the editor closes, each by its own function: None is off; Unlatch and
// Alarm ON are on; Activate, Disable and Restore without any group become None and off; every
// other key is on.
void SettleUserKeysOnClose(TVexoPanel& panel);
