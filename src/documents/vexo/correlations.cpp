/*
 * Pads two parallel correlation lists, the panel's own and the extension file's, with default
 * entries up to a wanted length. Both overloads take the default name from one helper, so within
 * one language a group gets the same text in either list.
 */
#include "documents/vexo/correlations.h"

#include "foundation/translation/resstrings.h"

namespace vexodoc {

namespace {

QString defaultName(int number) {
  return TranslateString(QStringLiteral("Correlation")) + u' ' + QString::number(number);
}

}  // namespace

void FillCorrelations(const TXMLCorrelationsType& correlations, int count) {
  // Numbering continues from the item count, not from the stored Number values: 3 items and a
  // count of 5 add groups 4 and 5, while 5 or more items add none.
  for (int number = correlations.Count() + 1; number <= count; ++number) {
    const TXMLCorrelationType correlation = correlations.Add();
    correlation.Set_Number(QString::number(number));
    correlation.Set_Description(defaultName(number));
    correlation.Set_ActivationCount(QStringLiteral("1"));
    correlation.Set_Delay(QStringLiteral("0"));
    correlation.Set_InSuiteSignalSilence(QStringLiteral("False"));
    const TXMLEventType event = correlation.Get_Events().Add();
    event.Set_Name(QStringLiteral("Disable"));
    event.Set_LCD(QStringLiteral("Yes"));
    event.Set_Printer(QStringLiteral("Yes"));
    event.Set_IPAccount(QStringLiteral("255"));
    event.Set_Account(QStringLiteral("Account_1"));
    event.Set_CID(QStringLiteral("570"));
  }
}

void FillCorrelations(const vexoextdoc::TXMLCorrelationsType& names, int count) {
  for (int number = names.Count() + 1; number <= count; ++number) {
    const vexoextdoc::TXMLCorrelationType name = names.Add();
    name.Set_Number(QString::number(number));
    name.Set_Description(defaultName(number));
  }
}

}  // namespace vexodoc
