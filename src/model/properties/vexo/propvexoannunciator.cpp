#include "model/properties/vexo/propvexoannunciator.h"

#include "foundation/translation/resstrings.h"
#include "model/properties/propmeta.h"

TPropVexoAnnunciator::TPropVexoAnnunciator(QObject* owner) : TPropVexoNotifications(owner) {
  HelpPrefix = QStringLiteral("Annunciator_");
  HideProps(*this, {"User_Key", "User_Key_Type", "User_Key_Function", "Byte_Pool"});
  // clang-format off
  RegisterMeta(*this, {
      {.name = "Annunciator_Type", .caption = "Annunciator Type"},
      {.name = "Expanders", .caption = "Expanders"},
      {.name = "Message_Line_1", .maxLength = 20},
      {.name = "Message_Line_2", .maxLength = 20},
  });
  RegisterValueTexts(*this, {
      {"Expanders", {{"ne0", "0", false}, {"ne1", "1", false}, {"ne2", "2", false}}},
  });
  // clang-format on
}

QString TPropVexoAnnunciator::Message_Line_1() {
  BeforePropertyRead(QStringLiteral("Message_Line_1"));
  return TranslateString(fMessage_Line_1);
}

QString TPropVexoAnnunciator::Message_Line_2() {
  BeforePropertyRead(QStringLiteral("Message_Line_2"));
  return TranslateString(fMessage_Line_2);
}

bool TPropVexoAnnunciator::FireGetProperty(const QString& propName, QString& value) {
  return FireNumberedGet(OnGetAnnunciator, AnnunciatorNum, propName, value);
}

void TPropVexoAnnunciator::FireSetProperty(const QString& propName) {
  // The document keeps the message lines as typed, never their translation.
  if (!OnSetAnnunciator) return;
  QString text;
  if (propName.compare(QStringLiteral("Message_Line_1"), Qt::CaseInsensitive) == 0)
    text = fMessage_Line_1;
  else if (propName.compare(QStringLiteral("Message_Line_2"), Qt::CaseInsensitive) == 0)
    text = fMessage_Line_2;
  else
    text = GetPropValue(propName);
  OnSetAnnunciator(AnnunciatorNum, propName, text);
}
