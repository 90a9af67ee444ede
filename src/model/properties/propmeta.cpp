#include "model/properties/propmeta.h"

#include "foundation/translation/resstrings.h"

QString SystemText(const char* english) { return TranslateString(QString::fromUtf8(english)); }

namespace {

void registerRangeMessage(TPropBase& object, const TPropMetaRow& row) {
  const QString message = SystemText(row.rangeMessage);
  const int placeholders = message.count(QStringLiteral("%d"));
  const int minimum = row.minValue.value_or(0);
  const int maximum = row.maxValue.value_or(0);
  if (placeholders >= 2) {
    QString filled = message;
    filled.replace(filled.indexOf(QStringLiteral("%d")), 2, QString::number(minimum));
    filled.replace(filled.indexOf(QStringLiteral("%d")), 2, QString::number(maximum));
    object.AddErrors(QString::fromLatin1(row.name), TErrorType::MinVal, filled);
    object.AddErrors(QString::fromLatin1(row.name), TErrorType::MaxVal, filled);
  } else {
    QString filled = message;
    if (placeholders == 1)
      filled.replace(filled.indexOf(QStringLiteral("%d")), 2, QString::number(maximum));
    object.AddErrors(QString::fromLatin1(row.name), TErrorType::MaxVal, filled);
  }
}

}  // namespace

void RegisterMeta(TPropBase& object, std::initializer_list<TPropMetaRow> rows) {
  for (const TPropMetaRow& row : rows) {
    const QString name = QString::fromLatin1(row.name);
    if (row.caption) object.AddDescDisplayStr(name, SystemText(row.caption));
    if (row.editor) object.AddBaseType(name, *row.editor);
    if (row.minLength) object.AddMinLength(name, *row.minLength);
    if (row.maxLength) object.AddMaxLength(name, *row.maxLength);
    if (row.lengthMessage) object.AddErrors(name, TErrorType::Len, SystemText(row.lengthMessage));
    if (row.minValue) object.AddMinValue(name, *row.minValue);
    if (row.maxValue) object.AddMaxValue(name, *row.maxValue);
    if (row.rangeMessage) registerRangeMessage(object, row);
    if (row.disabled) object.Disable(name);
    if (row.hidden) object.Hidden(name);
  }
}

void RegisterValueTexts(TPropBase& object, std::initializer_list<TPropValueTexts> properties) {
  for (const TPropValueTexts& property : properties) {
    const QString name = QString::fromLatin1(property.name);
    for (const TPropValueText& entry : property.texts) {
      const QString text =
          entry.translated ? SystemText(entry.text) : QString::fromLatin1(entry.text);
      object.AddValueDisplayStr(name, QString::fromLatin1(entry.value), text);
    }
  }
}

void HideProps(TPropBase& object, std::initializer_list<const char*> names) {
  for (const char* name : names) object.Hidden(QString::fromLatin1(name));
}
