#include "model/properties/vexo/propvexoloop.h"

TPropVexoLoop::TPropVexoLoop(QObject* owner) : TPropBase(owner) {
  HelpFolder = QStringLiteral("Vexo\\");
  HelpPrefix = QStringLiteral("Loop");
}
