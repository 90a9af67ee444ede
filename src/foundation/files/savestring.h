#pragma once

#include <QByteArray>
#include <QString>

// Writes the 8-bit text to the file exactly as given (no line break added, no conversion),
// replacing any earlier content; the old file stays intact until the new one is complete.
// False on any error, with the system's reason in `Reason` when given; nothing is thrown.
bool SaveStringToFile(const QString& FileName, const QByteArray& Text, QString* Reason = nullptr);
