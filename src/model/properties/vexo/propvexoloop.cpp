#include "model/properties/vexo/propvexoloop.h"

// Captions and value texts are the names themselves.
QUENBY_PROPERTY_META(TPropVexoLoop, meta) {}

TPropVexoLoop::TPropVexoLoop(QObject* owner) : TPropBase(owner) {
  HelpFolder = QStringLiteral("Vexo\\");
  HelpPrefix = QStringLiteral("Loop");
}
