/*
 * Describes the printer's rows, hiding the user-key and byte-pool ones, and gives the object its
 * fixed name and help prefix.
 */
#include "model/properties/vexo/propvexoprinter.h"

#include "model/properties/propmeta.h"

QUENBY_PROPERTY_META(TPropVexoPrinter, meta) {
  meta.Hide({"User_Key", "User_Key_Type", "User_Key_Function", "Byte_Pool"});
  meta.Rows({{.name = "Printer_Type", .caption = "Printer Type"}});
}

TPropVexoPrinter::TPropVexoPrinter(QObject* owner) : TPropVexoNotifications(owner) {
  setObjectName(QStringLiteral("Printer"));
  HelpPrefix = QStringLiteral("Printer_");
}
