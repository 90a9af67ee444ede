/*
 * Builds the two user-key documents that the difference report compares. BuildUserKeyDocuments
 * writes fresh files, loads them, fills each from its side's rows, completes each from the other
 * and saves both. Filling must finish on both sides before completing starts, since a group is
 * missing only when measured against a full list. Keys are paired by position, not by Id.
 */
#include "reports/vexodiff/diffuserkeys.h"

#include "documents/builtin/builtinfiles.h"
#include "documents/transforms/dataset.h"
#include "foundation/files/filewriters.h"
#include "foundation/files/vexofiles.h"
#include "foundation/translation/resstrings.h"
#include "reports/vexo/correlationbits.h"

using namespace userkeysdoc;

namespace {

// The built-in files written here: the transformation and the two fresh documents.
constexpr int kUserKeysTransformRow = 51;
constexpr int kUserKeyDocumentsRow = 72;

}  // namespace

// Expands the two masks of each row into entries in ascending group order. With groups 1 and 2 in
// the groups set and 2 and 3 in the devices set, the entries are 1 with option "2", 2 with "3" and
// 3 with "1".
void BuildUserKeyDocument(Dataset& userKeys, const TXMLUserKeysType& root) {
  for (int row = 0; row < userKeys.recordCount(); ++row) {
    const Record record = userKeys.record(row);
    const TXMLUserKeyType key = root.Add();
    key.Set_Id(record.text(QStringLiteral("Id")));
    key.Set_UserKeyFunction(record.text(QStringLiteral("UserKeyFunction")));
    const CorrelationSet groups = CorrelationGroups(record.text(QStringLiteral("CorrelationGroups")));
    const CorrelationSet devices =
        CorrelationGroups(record.text(QStringLiteral("CorrelationDevices")));
    const TXMLCorrelationsType entries = key.Get_correlations();
    for (int group = 1; group <= kCorrelationGroups; ++group) {
      const bool inGroups = InCorrelationGroup(groups, group);
      const bool inDevices = InCorrelationGroup(devices, group);
      if (!inGroups && !inDevices) continue;
      const TXMLCorrelationType entry = entries.Add();
      entry.Set_number(group);
      entry.Set_option(inGroups && inDevices ? QStringLiteral("3")
                       : !inGroups          ? QStringLiteral("1")
                                            : QStringLiteral("2"));
      entry.Set_exist(QStringLiteral("1"));
    }
  }
}

// Copied entries go to the end of the target's list, so its numbers need not ascend: a key listing
// 2, completed from one listing 1 and 3, becomes 2, 1, 3.
void AddMissingCorrelations(const TXMLUserKeysType& source, const TXMLUserKeysType& target) {
  const int keys = std::min(source.Count(), target.Count());
  for (int i = 0; i < keys; ++i) {
    const TXMLCorrelationsType from = source.Get_UserKey(i).Get_correlations();
    const TXMLUserKeyType to = target.Get_UserKey(i);
    for (int j = 0; j < from.Count(); ++j) {
      const TXMLCorrelationType entry = from.Get_correlation(j);
      // The lookup sees entries added earlier in this loop, so a number the source lists twice is
      // added once.
      if (HasCorrelationNumber(to, entry.Get_number())) continue;
      const TXMLCorrelationType added = to.Get_correlations().Add();
      added.Set_number(entry.Get_number());
      added.Set_option(entry.Get_option());
      added.Set_exist(QStringLiteral("0"));
    }
  }
}

bool HasCorrelationNumber(const TXMLUserKeyType& key, int number) {
  const TXMLCorrelationsType entries = key.Get_correlations();
  for (int j = 0; j < entries.Count(); ++j)
    if (entries.Get_correlation(j).Get_number() == number) return true;
  return false;
}

QString UserKeyOptionText(int option) {
  switch (option) {
    case 1: return TranslateString(QStringLiteral("Members"));
    case 2: return TranslateString(QStringLiteral("Group"));
    case 3: return TranslateString(QStringLiteral("Members + Group"));
    default: return {};
  }
}

void BuildUserKeyDocuments(const QString& panelName, Dataset* actualKeys, Dataset* expectedKeys) {
  TBuiltinFileArgs args;
  args.panelName = panelName;
  // Fresh documents: a stale one from an earlier run is never bound and extended.
  WriteBuiltinFile(BuiltinFile(kUserKeyDocumentsRow), args, 0);
  WriteBuiltinFile(BuiltinFile(kUserKeysTransformRow), args, ProgramFileStamp());
  const QString actualFile = VexoFiles().ActPanelUserKeyFile(panelName);
  const QString expectedFile = VexoFiles().ExpPanelUserKeyFile(panelName);
  const TXMLUserKeysType actual = LoadUserKeys(actualFile);
  const TXMLUserKeysType expected = LoadUserKeys(expectedFile);
  // A null side leaves its root without keys, and the completing below then finds nothing to pair.
  if (actualKeys) BuildUserKeyDocument(*actualKeys, actual);
  if (expectedKeys) BuildUserKeyDocument(*expectedKeys, expected);
  AddMissingCorrelations(actual, expected);
  // The entries just added to expected are numbers actual already has, so this pass brings over
  // only the groups expected had on its own.
  AddMissingCorrelations(expected, actual);
  actual.OwnerDocument().saveToFile(actualFile);
  expected.OwnerDocument().saveToFile(expectedFile);
}
