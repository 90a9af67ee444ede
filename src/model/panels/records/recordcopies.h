#pragma once

#include <QByteArray>
#include <QString>

// Keeps a copy of a record sent or received under the data folder's "Downloaded/" or
// "Uploaded/" folder, renamed into place without a sync of its own (see SyncRenamedFiles). A
// copy that cannot be written is logged; the record itself is never affected.
void KeepRecordCopy(const QString& folder, const QString& fileName, const QByteArray& bytes);
// Copies are kept unless this turns them off: the link benchmark compares a read without them.
void SetRecordCopiesKept(bool kept);
