/*
 * Pairs the built-in files with their texts in one table and writes them by the rule of their row.
 * A caller picks a row by number, or start-up walks the table; both ways end in WriteBuiltinFile,
 * which resolves the names, asks BuiltinFileMayWrite whether a text is worth making, makes it once
 * and applies the rule to each name. Rows hold functions instead of strings, so names and texts
 * are worked out when a row is used, from the arguments given then. A failure leaves by exception,
 * and files written before it stay written.
 */
#include "documents/builtin/builtinfiles.h"

#include <QFile>
#include <algorithm>

#include "documents/activity/activities.h"
#include "documents/brell/brellpanel.h"
#include "documents/builtin/smalltemplates.h"
#include "documents/catalogue/catalogue.h"
#include "documents/history/eventhistories.h"
#include "documents/internalpoints/internalpoints.h"
#include "documents/korr/korrtemplates.h"
#include "documents/lookups/lookups.h"
#include "documents/project/project.h"
#include "documents/transforms/transformtexts.h"
#include "documents/users/users.h"
#include "documents/vexo/vexopanel.h"
#include "documents/vexo/vexopanelextension.h"
#include "foundation/files/filewriters.h"
#include "foundation/files/vexofiles.h"
#include "foundation/quenbyerror.h"

namespace {

using Args = TBuiltinFileArgs;
using Rule = TBuiltinRule;
using When = TBuiltinWhen;

// Relies on the order of TPanelType: Tarn64 and every type declared after it count as addressable.
// A conventional type added behind it would be given the addressable panel's files too.
bool isVexo(TPanelType type) { return type >= TPanelType::Tarn64; }

// Shared by rows 53, 54 and 56, so a panel's main document and its actual, map and diagnostic
// copies start from the same text.
QString newPanelText(const Args& a) { return NewPanelDocumentText(a.panelType, a.panelName); }

}  // namespace

// A data-folder file, named by the file layout.
#define APP(Name) +[](const Args&) { return QStringList{VexoFiles().Name()}; }
// Files of a panel, named by the file layout.
#define PANEL(Name) +[](const Args& a) { return QStringList{VexoFiles().Name(a.panelName)}; }
// Files of an addressable panel only.
#define VEXO_PANEL(...) \
  +[](const Args& a) { return isVexo(a.panelType) ? QStringList{__VA_ARGS__} : QStringList{}; }
// The unary plus turns the captureless lambda into the plain function pointer the table holds. The
// cast to void marks the parameter as used for the rows whose text does not depend on it; the
// comma operator then returns the text.
#define TEXT(...) +[](const Args& a) -> QString { return (void)a, __VA_ARGS__; }

namespace {

// A row must stand at its number less one, because BuiltinFile finds it by position and does not
// compare the stored number: add new rows at the end. Several rows name the same file under
// different rules, such as 54 and 56 for the map copy, or 55 and 57 for the extension. Rows 59 and
// 60 both write the history file if it is missing, but with different texts, so the row used first
// for a panel decides what the file starts with.
const TBuiltinFile kFiles[] = {
    {1, Rule::IfOlder, When::Startup, APP(ConvPanelTransformFile),
     TEXT(ConvPanelTransformDocument())},
    {2, Rule::IfOlder, When::Startup, APP(KorrPanelTransformFile),
     TEXT(KorrPanelTransformDocument())},
    {3, Rule::IfOlder, When::Startup, APP(HistoryTransformFile), TEXT(HistoryTransformDocument())},
    {4, Rule::IfOlder, When::Startup, APP(StatusTransformFile), TEXT(StatusTransformDocument())},
    {5, Rule::IfOlder, When::Startup, APP(ProjectTransformFile), TEXT(ProjectTransformDocument())},
    {6, Rule::IfOlder, When::Startup, APP(UserTransformFile), TEXT(UserTransformDocument())},
    {7, Rule::IfOlder, When::Startup, APP(WalkTestTransformFile),
     TEXT(WalkTestTransformDocument())},
    {8, Rule::IfOlder, When::Startup, APP(ActivityTransformFile),
     TEXT(ActivityTransformDocument())},
    {9, Rule::IfOlder, When::Startup, APP(DeviceTransformFile), TEXT(DeviceTransformDocument())},
    {10, Rule::IfOlder, When::Startup, APP(VexoHistoryTransformFile),
     TEXT(VexoHistoryTransformDocument())},
    {11, Rule::IfOlder, When::Startup, APP(VexoWalkTestTransformFile),
     TEXT(VexoWalkTestTransformDocument())},
    {12, Rule::IfOlder, When::Startup, APP(VexoDeviceStatusTransformFile),
     TEXT(VexoDeviceStatusTransformDocument())},
    {13, Rule::IfOlder, When::Startup, APP(VexoSensitivityTransformFile),
     TEXT(VexoSensitivityTransformDocument())},
    {14, Rule::IfOlder, When::Startup, APP(VexoPanelTransformFile),
     TEXT(VexoPanelTransformDocument())},
    {15, Rule::IfOlder, When::Startup, APP(VexoProjectValidationFile),
     TEXT(VexoProjectValidationTransformDocument())},
    {16, Rule::IfMissing, When::Startup, APP(ActivityFileName),
     TEXT(activitydoc::NewActivitiesDocument())},
    {17, Rule::IfMissing, When::Startup, APP(UserFileName), TEXT(usersdoc::NewUsersDocument())},
    {18, Rule::IfOlder, When::StartupAddressable, APP(ModelsFile),
     TEXT(cataloguedoc::DefaultModelsDocument())},
    {19, Rule::IfOlder, When::StartupAddressable, APP(ModelsFileSefti),
     TEXT(cataloguedoc::DefaultModelsSeftiDocument())},
    {20, Rule::IfOlder, When::StartupAddressable, APP(DeviceTypesFile),
     TEXT(cataloguedoc::DefaultDeviceTypesDocument())},
    {21, Rule::IfOlder, When::StartupAddressable, APP(DevTypeListsFile),
     TEXT(cataloguedoc::DefaultDevTypeListsDocument())},
    {22, Rule::IfOlder, When::StartupAddressable, APP(ModelAddressFile),
     TEXT(cataloguedoc::DefaultModelAddressDocument())},
    {23, Rule::IfOlder, When::StartupAddressable, APP(ModelPropertiesFile),
     TEXT(cataloguedoc::DefaultModelPropertiesDocument())},
    {24, Rule::IfOlder, When::StartupAddressable, APP(PropertyListsFile),
     TEXT(cataloguedoc::DefaultPropertyListsDocument())},
    {25, Rule::IfOlder, When::StartupAddressable, APP(PropertyTypesFile),
     TEXT(cataloguedoc::DefaultPropertyTypesDocument())},
    {26, Rule::IfOlder, When::StartupAddressable, APP(PropertyValuesFile),
     TEXT(cataloguedoc::DefaultPropertyValuesDocument())},
    {27, Rule::IfOlder, When::StartupAddressable, APP(DeviceStateBits_LookupFile),
     TEXT(DefaultDeviceStateBitsLookupDocument())},
    {28, Rule::IfOlder, When::StartupAddressable, APP(DeviceStateBits_4Loop_LookupFile),
     TEXT(DefaultDeviceStateBits4LoopLookupDocument())},
    {29, Rule::IfOlder, When::StartupAddressable, APP(InternalSensorTroubleBits_LookupFile),
     TEXT(DefaultInternalSensorTroubleBitsLookupDocument())},
    {30, Rule::IfOlder, When::StartupAddressable, APP(InternalModuleTroubleBits_LookupFile),
     TEXT(DefaultInternalModuleTroubleBitsLookupDocument())},
    {31, Rule::IfOlder, When::StartupAddressable, APP(LoopStatus_LookupFile),
     TEXT(DefaultLoopStatusLookupDocument())},
    {32, Rule::IfOlder, When::StartupAddressable, APP(LoopStatus_4Loop_LookupFile),
     TEXT(DefaultLoopStatus4LoopLookupDocument())},
    {33, Rule::IfOlder, When::StartupAddressable, APP(MappingErrors_LookupFile),
     TEXT(DefaultMappingErrorsLookupDocument())},
    {34, Rule::IfOlder, When::StartupAddressable, APP(MessageCounters_LookupFile),
     TEXT(DefaultMessageCountersLookupDocument())},
    {35, Rule::IfOlder, When::StartupAddressable, APP(SystemStatus_LookupFile),
     TEXT(DefaultSystemStatusLookupDocument())},
    {36, Rule::IfOlder, When::StartupAddressable, APP(InternalPointsFile),
     TEXT(internalpointsdoc::DefaultInternalPointsDocument())},
    {37, Rule::IfOlder, When::StartupAddressable, APP(DeviceStateBits_Lookup_FromXMLFile),
     TEXT(DeviceStateBitsLookupFromXMLTransformDocument())},
    {38, Rule::IfOlder, When::StartupAddressable, APP(DeviceStateBits_4Loop_Lookup_FromXMLFile),
     TEXT(DeviceStateBitsLookupFromXMLTransformDocument())},
    {39, Rule::IfOlder, When::StartupAddressable, APP(InternalSensorTroubleBits_Lookup_FromXMLFile),
     TEXT(InternalSensorTroubleBitsLookupFromXMLTransformDocument())},
    {40, Rule::IfOlder, When::StartupAddressable, APP(InternalModuleTroubleBits_Lookup_FromXMLFile),
     TEXT(InternalModuleTroubleBitsLookupFromXMLTransformDocument())},
    {41, Rule::IfOlder, When::StartupAddressable, APP(DeviceStatus_FromXMLFile),
     TEXT(DeviceStatusFromXMLTransformDocument())},
    {42, Rule::IfOlder, When::StartupAddressable, APP(DeviceStatus_ToXMLFile),
     TEXT(DeviceStatusToXMLTransformDocument())},
    {43, Rule::IfOlder, When::StartupAddressable, APP(LoopStatus_History_FromXMLFile),
     TEXT(LoopStatusHistoryFromXMLTransformDocument())},
    {44, Rule::IfOlder, When::StartupAddressable, APP(LoopStatus_History_ToXMLFile),
     TEXT(LoopStatusHistoryToXMLTransformDocument())},
    {45, Rule::IfOlder, When::StartupAddressable, APP(LoopStatus_Lookup_FromXMLFile),
     TEXT(LoopStatusLookupFromXMLTransformDocument())},
    {46, Rule::IfOlder, When::StartupAddressable, APP(LoopStatus_4Loop_Lookup_FromXMLFile),
     TEXT(LoopStatusLookupFromXMLTransformDocument())},
    {47, Rule::IfOlder, When::StartupAddressable, APP(MappingErrors_Lookup_FromXMLFile),
     TEXT(MappingErrorsLookupFromXMLTransformDocument())},
    {48, Rule::IfOlder, When::StartupAddressable, APP(MessageCounters_Lookup_FromXMLFile),
     TEXT(MessageCountersLookupFromXMLTransformDocument())},
    {49, Rule::IfOlder, When::StartupAddressable, APP(SystemStatus_Lookup_FromXMLFile),
     TEXT(SystemStatusLookupFromXMLTransformDocument())},
    {50, Rule::IfOlder, When::OnDemand, APP(CorrelationsTransformFile),
     TEXT(CorrelationsTransformDocument())},
    {51, Rule::IfOlder, When::OnDemand, APP(UserKeyTransformFile),
     TEXT(UserKeysTransformDocument())},
    {52, Rule::IfMissing, When::OnDemand,
     +[](const Args& a) {
       // The version appears in the file name here and in the document's text below; the two
       // literals must change together, or the file would be named for another version than the
       // one passed to its text.
       return QStringList{VexoFiles().ProjFileName(a.projectName, QStringLiteral("01_00_00"))};
     },
     TEXT(projectdoc::NewProjectDocument(a.projectName, QStringLiteral("01_00_00")))},
    {53, Rule::Overwrite, When::OnDemand, PANEL(PanelFileName), newPanelText},
    {54, Rule::Overwrite, When::OnDemand,
     VEXO_PANEL(VexoFiles().ActualPanelFileName(a.panelName),
                VexoFiles().ActualMapPanelFileName(a.panelName),
                VexoFiles().DiagnosticPanelFileName(a.panelName)),
     newPanelText},
    {55, Rule::Overwrite, When::OnDemand,
     VEXO_PANEL(VexoFiles().PanelExtensionFileName(a.panelName)),
     TEXT(vexoextdoc::NewVexoPanelExtensionDocument())},
    {56, Rule::IfMissing, When::OnDemand,
     VEXO_PANEL(VexoFiles().ActualMapPanelFileName(a.panelName)), newPanelText},
    {57, Rule::IfMissing, When::OnDemand,
     VEXO_PANEL(VexoFiles().PanelExtensionFileName(a.panelName)),
     TEXT(vexoextdoc::NewVexoPanelExtensionDocument())},
    {58, Rule::IfMissing, When::OnDemand, PANEL(StatusFileName), TEXT(NewPanelStatusDocument())},
    {59, Rule::IfMissing, When::OnDemand, PANEL(PanelHistoryFileName),
     TEXT(historydoc::NewEventHistoriesDocument())},
    {60, Rule::IfMissing, When::OnDemand, PANEL(PanelHistoryFileName),
     TEXT(NewHistoryReportDocument())},
    {61, Rule::IfMissing, When::OnDemand, PANEL(WalkTestFileName),
     TEXT(NewHistoryReportDocument())},
    {62, Rule::IfMissing, When::OnDemand, PANEL(DeviceStatusFileName),
     TEXT(NewStatusReportDocument())},
    {63, Rule::IfMissing, When::OnDemand, PANEL(DeviceSensitivityFileName),
     TEXT(NewSensitivityReportDocument())},
    {64, Rule::IfMissing, When::OnDemand, PANEL(VexoProjectValidationFileName),
     TEXT(NewProjectValidationDocument())},
    {65, Rule::IfMissing, When::OnDemand, PANEL(DiagMappingErrorsFileName),
     TEXT(NewMappingErrorsDocument())},
    {66, Rule::IfMissing, When::OnDemand, PANEL(DiagMessageCountersFileName),
     TEXT(NewMessageCountersDocument())},
    {67, Rule::IfMissing, When::OnDemand, PANEL(DiagAnalogStatusFileName),
     TEXT(NewAnalogStatusDocument())},
    {68, Rule::IfMissing, When::OnDemand, PANEL(DiagLoopStatusFileName),
     TEXT(NewLoopStatusDocument())},
    {69, Rule::IfMissing, When::OnDemand, PANEL(DiagLoopProgressFileName),
     TEXT(NewLoopProgressDocument())},
    {70, Rule::IfMissing, When::OnDemand, PANEL(DiagDeviceStatusHistory),
     TEXT(NewDeviceStatusHistoryDocument())},
    {71, Rule::Fresh, When::OnDemand, PANEL(PanelCorrelationsFile),
     TEXT(NewCorrelationsDocument())},
    {72, Rule::Fresh, When::OnDemand,
     +[](const Args& a) {
       // The Fresh rule handles one file after the other: if the second cannot be deleted, the
       // first has already been replaced.
       return QStringList{VexoFiles().ActPanelUserKeyFile(a.panelName),
                          VexoFiles().ExpPanelUserKeyFile(a.panelName)};
     },
     TEXT(NewUserKeysDocument())},
    {73, Rule::Overwrite, When::OnDemand,
     +[](const Args& a) {
       // Both device files are reset together to the same text, whatever they held, so neither
       // keeps loops from an earlier use.
       return QStringList{VexoFiles().ActualDeviceFileName(a.panelName),
                          VexoFiles().ExpectedDeviceFileName(a.panelName)};
     },
     TEXT(NewLoopsDocument())},
    {74, Rule::IfMissing, When::OnDemand,
     +[](const Args& a) { return QStringList{VexoFiles().MacroFileName(a.macroName)}; },
     TEXT(NewTrainingDocument())},
};

#undef APP
#undef PANEL
#undef VEXO_PANEL
#undef TEXT

// Relies on the order of TChannel, as isVexo does on that of the panel types. The two answer
// different questions: this one decides which tables a start writes, isVexo which files a single
// panel has.
bool isAddressable(TChannel channel) { return channel >= TChannel::Vexo_Tarn; }

}  // namespace

// The span refers to the static table itself, so it stays valid for the whole run and its rows
// cannot be changed through it.
std::span<const TBuiltinFile> BuiltinFiles() { return kFiles; }

const TBuiltinFile& BuiltinFile(int row) {
  // Row numbers start at 1, so 0 and 75 are both refused; without the test they would read just
  // outside the table.
  if (row < 1 || row > int(std::size(kFiles)))
    throw QuenbyError(QStringLiteral("No built-in file %1").arg(row));
  // Row 1 is element 0 and row 74 is element 73.
  return kFiles[row - 1];
}

bool BuiltinFileMayWrite(const TBuiltinFile& file, const TBuiltinFileArgs& args,
                         uint32_t stamp) {
  if (!file.text) return false;
  // The other rules answer yes without looking at the disk. An IfMissing row whose file exists
  // therefore also gets true here, and the file is kept later by the writer: true means "may", not
  // "will".
  if (file.rule != Rule::IfOlder) return true;
  const QStringList names = file.fileNames(args);
  // One outdated file is enough for the whole row. An empty list of names gives false, as there is
  // nothing to write.
  return std::any_of(names.begin(), names.end(),
                     [stamp](const QString& name) { return FileOlderThanStamp(name, stamp); });
}

// The tests run from cheap to costly: whether there is a text function, whether the row names
// files, whether a file may need writing, and then the making of the text.
QStringList WriteBuiltinFile(const TBuiltinFile& file, const TBuiltinFileArgs& args,
                             uint32_t stamp) {
  if (!file.text) return {};
  const QStringList names = file.fileNames(args);
  // Rows limited to addressable panels give no names for the other types: row 55 with a Brell302
  // panel ends here, before its text is made.
  if (names.isEmpty()) return {};
  // The files of a start are nearly always current: their text is made only when one is not.
  if (!BuiltinFileMayWrite(file, args, stamp)) return {};
  // Made once and used for each name, so the files of one row get identical contents.
  const QString text = file.text(args);
  QStringList written;
  for (const QString& name : names) {
    // The rule is applied to each name on its own: of two files in a row one may be written and
    // the other kept, and the result lists just the first.
    switch (file.rule) {
      case Rule::IfOlder:
        // The age is judged again for each file, because the check above passes as soon as one
        // file of the row is old; a current one beside it must still be kept.
        if (WriteFileIfOlder(name, text, stamp)) written << name;
        break;
      case Rule::IfMissing:
        if (WriteFileIfMissing(name, text)) written << name;
        break;
      case Rule::Fresh:
        // A failed deletion has to stop the writing here. The next step writes only where no file
        // exists, so it would otherwise keep the old contents without a word.
        if (QFile::exists(name) && !QFile::remove(name))
          throw QuenbyError(QStringLiteral("Cannot delete file \"%1\"").arg(name));
        // The old file is gone by now, so this normally writes. Should another program create the
        // file in between, that file is kept and its name is not listed.
        if (WriteFileIfMissing(name, text)) written << name;
        break;
      case Rule::Overwrite:
        WriteTextFile(name, text);
        // There is no result to test for this rule: the name is listed once the writer has
        // returned.
        written << name;
        break;
    }
  }
  return written;
}

// Walks the table in its order, so moving a row also changes when its file is written. The list
// built so far is lost to the caller if a file throws, though the files themselves remain.
QStringList WriteStartupFiles(TChannel channel, uint32_t stamp) {
  QStringList written;
  for (const TBuiltinFile& file : kFiles) {
    // Rows 1 to 17 are due in every channel and rows 18 to 49 in the addressable ones as well: a
    // conventional channel handles 17 rows, an addressable one 49. Rows on demand are never due
    // here.
    const bool due = file.when == When::Startup ||
                     (file.when == When::StartupAddressable && isAddressable(channel));
    // The arguments are empty, which works because the names and texts of the start-up rows do not
    // use them. A row that needs a panel or project name must stay on demand, or it would be
    // resolved with an empty name and the default panel type.
    if (due) written += WriteBuiltinFile(file, {}, stamp);
  }
  return written;
}

QString NewPanelDocumentText(TPanelType panelType, const QString& panelName) {
  // The type's name is passed on as the model, which lets several types share one template
  // function. The Brell functions take no model, as each serves a single type.
  const QString model = enumToStr(panelType);
  switch (panelType) {
    case TPanelType::Brell302:
      return brelldoc::NewBrell302PanelDocument();
    case TPanelType::Brell502:
      return brelldoc::NewBrell502PanelDocument();
    case TPanelType::Brell1004:
      return brelldoc::NewBrell1004PanelDocument();
    // These cases are grouped by panel size and not by family: Tarn3, Korr302 and Sundle302 use
    // the same function and differ in the model name they pass.
    case TPanelType::Tarn3:
    case TPanelType::Korr302:
    case TPanelType::Sundle302:
      return korrdoc::NewKorr302PanelDocument(model);
    case TPanelType::Tarn5:
    case TPanelType::Korr502:
    case TPanelType::Sundle502:
      return korrdoc::NewKorr502PanelDocument(model);
    // Tarn10 belongs with the 1004 models, although its name does not show the number.
    case TPanelType::Tarn10:
    case TPanelType::Korr1004:
    case TPanelType::Sundle1004:
      return korrdoc::NewKorr1004PanelDocument(model);
    // Any type without a case above is treated as addressable, and the default keeps the compiler
    // from reporting a forgotten one. A new conventional type needs its own case. This choice and
    // the order test in isVexo must agree, or a panel would get an addressable document without
    // the files that go with it.
    default:
      return vexodoc::NewVexoPanelDocument(panelName, model);
  }
}
