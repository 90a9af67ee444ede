/*
 * Reaches the status bytes of a loop-status item by number, turning n into an attribute name, and
 * opens the history that holds the items.
 */
#include "documents/loopstatus/loopstatus.h"

#include "foundation/quenbyerror.h"

namespace loopstatusdoc {

namespace {
QByteArray byteName(int n) {
  // Numbering starts at 1: 21 gives "B21", while 0 and 22 raise.
  if (n < 1 || n > kLoopStatusBytes)
    throw QuenbyError(QStringLiteral("List index out of bounds (%1)").arg(n));
  return "B" + QByteArray::number(n);
}
}  // namespace

int TXMLLoopStatusItemType::Get_B(int n) const {
  // The temporary name lives until the full expression ends, which keeps the pointer valid during
  // the read.
  return readAttribute(byteName(n).constData(), XmlKind::Int, Guarded).toInt();
}

void TXMLLoopStatusItemType::Set_B(int n, int value) const {
  writeAttribute(byteName(n).constData(), XmlKind::Int, Guarded, QString::number(value));
}

TXMLLoopStatusType LoadLoopStatus(const QString& fileName) {
  return loadDocument<TXMLLoopStatusType>(fileName, "LoopStatus");
}

}  // namespace loopstatusdoc
