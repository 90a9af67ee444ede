/*
 * Sets up the inspector rows of a remote annunciator and gives its message lines in two forms. The
 * getters return the translated text, while relayText returns the field as it stands.
 */
#include "model/properties/vexo/propvexoannunciator.h"

#include "foundation/translation/resstrings.h"
#include "model/properties/propmeta.h"

// clang-format off
QUENBY_PROPERTY_META(TPropVexoAnnunciator, meta) {
  meta.Hide({"User_Key", "User_Key_Type", "User_Key_Function", "Byte_Pool"});
  meta.Rows({
      {.name = "Annunciator_Type", .caption = "Annunciator Type"},
      {.name = "Expanders", .caption = "Expanders"},
      {.name = "Message_Line_1", .maxLength = 20},
      {.name = "Message_Line_2", .maxLength = 20},
  });
}
// clang-format on

TPropVexoAnnunciator::TPropVexoAnnunciator(QObject* owner) : TPropVexoNotifications(owner) {
  HelpPrefix = QStringLiteral("Annunciator_");
}

QString TPropVexoAnnunciator::Message_Line_1() {
  // The read hook has to run before the field is used, or a value it brings in would miss the
  // translation.
  BeforePropertyRead(Relay::Message_Line_1());
  return TranslateString(fMessage_Line_1);
}

QString TPropVexoAnnunciator::Message_Line_2() {
  BeforePropertyRead(Relay::Message_Line_2());
  return TranslateString(fMessage_Line_2);
}

QString TPropVexoAnnunciator::relayText(const QString& propName) {
  // The document keeps the message lines as typed, never their translation.
  if (propName.compare(Relay::Message_Line_1(), Qt::CaseInsensitive) == 0) return fMessage_Line_1;
  if (propName.compare(Relay::Message_Line_2(), Qt::CaseInsensitive) == 0) return fMessage_Line_2;
  // Other names take the general lookup. The two matches above ignore case, so message_line_1 also
  // finds the untranslated text.
  return GetPropValue(propName);
}
