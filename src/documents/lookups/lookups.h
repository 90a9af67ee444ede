#pragma once

#include <QString>

// The diagnostic lookup tables: keyed texts and status kinds for the state bits, loop-status
// bits, mapping errors and message counters that an addressable panel reports. Each is a
// built-in document whose root is named after the table and holds one "<root>Item" element
// per row, every value an attribute. The diagnostics open a table by its name (the file
// name without ".XML") through its read transform.

// Built-in texts, one per table file.
QString DefaultDeviceStateBitsLookupDocument();            // 32 rows, key BitPosition
QString DefaultDeviceStateBits4LoopLookupDocument();       // 32 rows, key BitPosition
QString DefaultInternalSensorTroubleBitsLookupDocument();  // 32 rows, key BitPosition
QString DefaultInternalModuleTroubleBitsLookupDocument();  // 32 rows, key BitPosition
QString DefaultLoopStatusLookupDocument();                 // 64 rows, key ID
QString DefaultLoopStatus4LoopLookupDocument();            // 168 rows, key ID
QString DefaultMappingErrorsLookupDocument();              // 24 rows, key Value
QString DefaultMessageCountersLookupDocument();            // 76 rows, key Value
QString DefaultSystemStatusLookupDocument();               // 24 rows, read by nothing

// Loop-status and system-status bits are numbered through the status bytes, most
// significant bit first: byte 0 bit 7 is ID 1, byte 1 bit 0 is ID 16.
inline int LoopStatusBitId(int Byte, int Bit) { return Byte * 8 - Bit + 8; }
inline int LoopStatusBitByte(int Id) { return (Id - 1) / 8; }
inline int LoopStatusBitBit(int Id) { return 7 - (Id - 1) % 8; }

// Panels of database version 18 and later have four loops and are read with the four-loop
// tables; a version text that is no number counts as 0.
bool UsesFourLoopLookups(const QString& databaseVersion);
// "LoopStatus_Lookup" or "LoopStatus_4Loop_Lookup".
QString LoopStatusLookupName(const QString& databaseVersion);
// "DeviceStateBits_Lookup" or "DeviceStateBits_4Loop_Lookup".
QString DeviceStateBitsLookupName(const QString& databaseVersion);
