/*
 * Wraps SaveFileReplacing, turning an empty reason into true.
 */
#include "foundation/files/savestring.h"

#include "foundation/files/savefile.h"

bool SaveStringToFile(const QString& FileName, const QByteArray& Text, QString* Reason) {
  const QString reason = SaveFileReplacing(FileName, Text);
  // Written on success too, clearing any older reason.
  if (Reason) *Reason = reason;
  return reason.isEmpty();
}
