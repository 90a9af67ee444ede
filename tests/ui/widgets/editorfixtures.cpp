/*
 * Describes the rows of the property object that the editor tests edit, and decides which of its
 * values count as duplicates. The limits and messages sit in a table, while the duplicate rule is
 * a fixed answer that looks at no other object, so a test needs just one.
 */
#include "ui/widgets/editorfixtures.h"

// clang-format off
QUENBY_PROPERTY_META(TPropEditorTestItem, meta) {
  // Length and range are separate limits: for Port, 5 lies within 1 to 1000 but is one digit
  // short.
  meta.Rows({
      {.name = "Port", .minLength = 2, .maxLength = 4, .lengthMessage = "Port must have 2 to 4 digits",
       .minValue = 1, .maxValue = 1000, .rangeMessage = "Port must be between %d and %d"},
      {.name = "Code", .editor = TBaseType::btHex, .minLength = 4, .maxLength = 4,
       .lengthMessage = "Code must be 4 characters"},
      {.name = "Area", .editor = TBaseType::btZone, .maxLength = 2},
      {.name = "Item_Name", .editor = TBaseType::btName, .maxLength = 12},
      {.name = "Comment", .caption = "Site Notes", .editor = TBaseType::btMemo},
      {.name = "CID", .editor = TBaseType::btCID, .minLength = 3, .maxLength = 3,
       .lengthMessage = "CID must be 3 digits", .minValue = 100, .maxValue = 899,
       .rangeMessage = "CID must be between %d and %d", .duplicateMessage = "CID in use"},
      {.name = "Coder1", .editor = TBaseType::btCoder, .maxLength = 2, .minValue = 0,
       .maxValue = 99, .rangeMessage = "Coder must be between %d and %d"},
      {.name = "Coder2", .maxLength = 2, .minValue = 0, .maxValue = 99},
      {.name = "Coder3", .maxLength = 2, .minValue = 0, .maxValue = 99},
      {.name = "Coder4", .maxLength = 2, .minValue = 0, .maxValue = 99},
      {.name = "IP1", .editor = TBaseType::btSubnetMask, .maxLength = 3, .maxValue = 255},
      {.name = "IP2", .maxLength = 3, .maxValue = 255},
      {.name = "IP3", .maxLength = 3, .maxValue = 255},
      {.name = "IP4", .maxLength = 3, .maxValue = 255},
      {.name = "IP_Account", .editor = TBaseType::btIPAddress},
  });
}
// clang-format on

bool TPropEditorTestItem::CheckDuplicate(const QString& propName) {
  // Property names match in any case, so "cid" is checked too.
  return propName.compare(QLatin1String("CID"), Qt::CaseInsensitive) == 0;
}

bool TPropEditorTestItem::IsDuplicate(const QString& propName, const QString& value) {
  // 666 has three digits and lies within 100 to 899, so no other limit of CID refuses it.
  return CheckDuplicate(propName) && value == QLatin1String("666");
}
