#pragma once

// Which mapped devices form one physical module: the relay modules come in groups of six, the
// multi-point modules in groups of eighteen. Each entry is "serial-position=serial"; a group
// runs from an entry of position 1 to the next one.

#include <QStringList>
#include <functional>

class TPropDevice;
class TVexoPanel;

// Rebuilds both lists from every loop of the mapped panel: the relay modules sorted by serial
// number, the multi-point modules in loop and panel order. Panels of database version 14 or
// lower (or without a number) leave both lists as they are.
void BuildMapGroupLists(TVexoPanel* MappedPanel, QStringList& RelModules, QStringList& RZIModules);

// The index of the group entry that starts with the device of that serial number; -1 when the
// device starts no group.
int MapGroupStart(const QStringList& Groups, const QString& SerialNumber);

// The serial number of the device at Offset within the group that starts at Start; empty when
// the list holds no such entry.
QString MapGroupMember(const QStringList& Groups, int Start, int Offset);

// The installed members of the group that Device starts, with their offsets: every other
// address of a relay module below its number of addresses, every address of a multi-point
// module below its number of addresses + 2 (its output pair). A member is the mapped device of
// the loop whose serial number the list names at that offset; offsets the list does not hold,
// and members not on the loop, are left out. Nothing for a device that starts no group.
void ForEachGroupMember(TVexoPanel* MappedPanel, int LoopNum, TPropDevice* Device,
                        const QStringList& RelModules, const QStringList& RZIModules,
                        const std::function<void(int Offset, TPropDevice* Member)>& Visit);
