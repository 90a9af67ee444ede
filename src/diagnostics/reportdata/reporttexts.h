#pragma once

// What the decoders of the report data replies share: the 41-byte text field of their records
// and the texts that name the bits of an event, a trouble and a device state.

#include <QByteArray>
#include <QString>

// The length of the message field of every report data record.
inline constexpr int kReportMessageSize = 41;

// The text of a 41-byte field: one character per byte, whose code is the byte's value;
// nothing is cut at a zero byte and nothing is trimmed. A byte below 0x20 becomes a blank, so
// that the text stays 41 characters long and can be stored in a document (an XML document
// holds no such character).
QString CharArrayToString(const QByteArray& bytes);

// The state named by bit j (0 to 14) of a history record's state word; "N/A" for bits 0-4.
QString HistoryStateName(int bit);
// The trouble named by bit b (0 to 31) of a history record's event mask.
QString TroubleName(int bit);
// The state named by bit i (0 to 30) of a device status record's state bits; "N/A" for
// bits 0-3.
QString DeviceStateName(int bit);

// The text a record that could not be decoded gets as its message.
QString ErrorRetrievingRecordText();
