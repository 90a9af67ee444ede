#include "foundation/files/savestring.h"

#include <QSaveFile>

bool SaveStringToFile(const QString& FileName, const QByteArray& Text) {
  QSaveFile file(FileName);
  if (!file.open(QIODevice::WriteOnly)) return false;
  if (file.write(Text) != Text.size()) {
    file.cancelWriting();
    return false;
  }
  return file.commit();
}
