#include "model/properties/vexo/propvexoprinter.h"

#include "model/properties/propmeta.h"

TPropVexoPrinter::TPropVexoPrinter(QObject* owner) : TPropVexoNotifications(owner) {
  setObjectName(QStringLiteral("Printer"));
  HelpPrefix = QStringLiteral("Printer_");
  HideProps(*this, {"User_Key", "User_Key_Type", "User_Key_Function", "Byte_Pool"});
  // clang-format off
  RegisterMeta(*this, {{.name = "Printer_Type", .caption = "Printer Type"}});
  RegisterValueTexts(*this, {
      {"Printer_Type", {{"ptSupervised", "Supervised"}, {"ptUnsupervised", "Unsupervised"},
                        {"ptNone", "None / Zorvik"}}},
  });
  // clang-format on
}
