#pragma once

#include "model/properties/vexo/propvexonotifications.h"

// The printer of an addressable panel (component name "Printer").
class TPropVexoPrinter : public TPropVexoNotifications {
 public:
  explicit TPropVexoPrinter(QObject* owner = nullptr);

  // clang-format off
  QUENBY_PROPERTIES(TPropVexoPrinter, TPropVexoNotifications,
      (TPrinterType, Printer_Type),
      (QString, Byte_Pool))
  // clang-format on
  QUENBY_DECLARES_META(TPropVexoPrinter)
};
