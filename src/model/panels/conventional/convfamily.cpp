#include "model/panels/conventional/convfamily.h"

#include <QFileInfo>
#include <QScopeGuard>
#include <algorithm>
#include <utility>

#include "documents/brell/brellpanel.h"
#include "documents/korr/korrpanel.h"
#include "foundation/common/globals.h"
#include "foundation/common/prompt.h"
#include "foundation/files/vexofiles.h"
#include "foundation/translation/resstrings.h"
#include "model/panels/conventional/convbridgekeys.h"
#include "model/panels/conventional/convcommon.h"
#include "model/properties/conv/proppanel.h"
#include "model/properties/conv/propstatus.h"

using namespace convbridge;

template <class Root>
TConvFamily<Root>::TConvFamily(QObject* owner, TLoad load, const TConvFamilyTables& tables,
                               bool tellOpenFailure)
    : TPanelBase(owner), load_(load), tables_(tables), tellOpenFailure_(tellOpenFailure) {}

template <class Root>
const Root& TConvFamily<Root>::Document() const {
  if (fXMLDocument.isNull()) throw QuenbyError(QStringLiteral("The panel has no open document"));
  return fXMLDocument;
}

template <class Root>
QString TConvFamily<Root>::GetPanelName() {
  return PanelObject()->Panel_Name();
}
template <class Root>
void TConvFamily<Root>::SetPanelName(const QString& Value) {
  PanelObject()->setPanel_Name(Value);
}
template <class Root>
TPanelType TConvFamily<Root>::Panel_Type() {
  return PanelObject()->Model();
}
template <class Root>
QString TConvFamily<Root>::HistoryPanelVersion() {
  return PanelObject() ? PanelObject()->Version() : QString();
}

template <class Root>
void TConvFamily<Root>::SetOnUpdateNAC(const TOnUpdateProperty& handler) {
  for (TPropBase* zone : fPropNACZones) zone->OnUpdate = handler;
}

// ---- Files ----

template <class Root>
bool TConvFamily<Root>::OpenPanel(const QString& aPanelFilePath) {
  const auto fail = [this](const QString& told, const char* error) {
    if (tellOpenFailure_) prompt().error(told);
    fError = TranslateString(QLatin1String(error));
    return false;
  };
  if (!QFileInfo::exists(aPanelFilePath))
    return fail(TranslateString(QStringLiteral(" File does not exist!")), " File does not exist!");
  try {
    Root opened = load_(aPanelFilePath);
    opened.OwnerDocument().setFileName(aPanelFilePath);
    fXMLDocument = opened;
  } catch (const QuenbyError& failure) {
    return fail(failure.text(), "Cannot parse data");
  }
  return true;
}

template <class Root>
bool TConvFamily<Root>::SavePanel() {
  return SavePanelAs({});
}

template <class Root>
bool TConvFamily<Root>::SavePanelAs(const QString& FileName) {
  if (fXMLDocument.isNull()) return false;
  fXMLDocument.Set_LastModified(convpanel::LastModifiedNow());
  fXMLDocument.Refresh();
  fXMLDocument.OwnerDocument().saveToFile(FileName);
  return true;
}

template <class Root>
bool TConvFamily<Root>::RenamePanel(const QString& OldPanelName, const QString& NewPanelName) {
  const TVexoFiles& files = VexoFiles();
  if (QFileInfo::exists(files.PanelFileName(NewPanelName))) {
    ShowError(TranslateString(QStringLiteral("Panel name must be unique")));
    return false;
  }
  // The moved file is bound again: what was not saved yet would be lost with the old document.
  SavePanel();
  if (!files.RenamePanelFile(OldPanelName, NewPanelName)) return false;
  TPropPanel* panelObject = PanelObject();
  const TOnUpdateProperty onUpdate = std::exchange(panelObject->OnUpdate, nullptr);
  const QString newFile = files.PanelFileName(NewPanelName);
  fXMLDocument = load_(newFile);
  fXMLDocument.OwnerDocument().setFileName(newFile);
  fXMLDocument.Refresh();
  SetPanelName(NewPanelName);
  convpanel::MoveHistoryFile(OldPanelName, NewPanelName);
  panelObject->OnUpdate = onUpdate;
  return true;
}

template <class Root>
bool TConvFamily<Root>::NewStatus(const QString& aFileName) {
  const bool result = TPanelBase::NewStatus(aFileName);
  CopyZoneNamesToStatus(tables_.idcNamesInStatus);
  return result;
}

template <class Root>
void TConvFamily<Root>::ShowPanelReport(const QString& FileName) {
  ConvReportRequest request;
  request.kind = tables_.panelReport;
  request.fileName = FileName;
  PreviewReport(request, tables_.panelReportWaits);
}

template <class Root>
void TConvFamily<Root>::ShowStatusReport(const QString& FileName) {
  ConvReportRequest request;
  request.kind = ConvReportKind::PanelStatus;
  request.fileName = FileName;
  request.numNAC = GetNumNACZones();
  request.numIDC = GetNumIDCZones();
  PreviewReport(request, tables_.statusReportWaits);
}

template <class Root>
void TConvFamily<Root>::ShowPanelDiffReport(const QString& PanelName) {
  ConvReportRequest request;
  request.kind = tables_.diffReport;
  request.fileName = PanelName;
  request.preparedFileName = VexoFiles().QuickReportPanelFileName(PanelName);
  PreviewReport(request, tables_.diffReportWaits);
}

template <class Root>
void TConvFamily<Root>::PreviewReport(ConvReportRequest request, bool waitWindow) {
  PanelShell* shell = waitWindow ? panelShell() : nullptr;
  if (shell) shell->ShowWaitingForm();
  const auto forget = qScopeGuard([shell] {
    if (shell) shell->ForgetWaitingForm();
  });
  PanelReportLauncher* reports = panelReportLauncher();
  if (!reports) return;
  request.projectName = CurrentProjectName;
  request.onStartReport = [this] { CloseWaitingForm(); };
  reports->ShowConvReport(request);
}

template <class Root>
void TConvFamily<Root>::CopyZoneNamesToStatus(bool idcNames) {
  if (idcNames) {
    const auto idcs = Document().Get_IDCZones();
    const auto statusIDCs = fXMLStatus.Get_StatusIDCs();
    for (int i = 0; i < std::min(idcs.Count(), statusIDCs.Count()); ++i)
      statusIDCs.Get_StatusIDC(i).Set_IDCName(idcs.Get_IDCZone(i).Get_IDCName());
  }
  const auto nacs = Document().Get_NACZones();
  const auto statusNACs = fXMLStatus.Get_StatusNACs();
  for (int i = 0; i < std::min(nacs.Count(), statusNACs.Count()); ++i)
    statusNACs.Get_StatusNAC(i).Set_NACName(nacs.Get_NACZone(i).Get_NACName());
  fXMLStatus.Resync();
}

template <class Root>
void TConvFamily<Root>::CreatePropRemoteModule() {
  fPropRemoteModule = new TPropRemoteModule(this);
  fPropRemoteModule->OnGetRemoteModule = [this](TPropBase* sender, const QString& name) {
    return GetRemoteModule(sender, name);
  };
  fPropRemoteModule->OnSetRemoteModule = [this](TPropBase* sender, const QString& name,
                                                const QString& value) {
    return SetRemoteModule(sender, name, value);
  };
  fPropRemoteModule->setObjectName(QStringLiteral("Remote_Module"));
}

// ---- Bridges ----

template <class Root>
bool TConvFamily<Root>::SetPanel(TPropBase*, const QString& PropName, const QString& PropValue) {
  return tables_.panel.Write(Document(), PropName, PropValue);
}
template <class Root>
QString TConvFamily<Root>::GetPanel(TPropBase*, const QString& PropName) {
  return tables_.panel.ReadText(Document(), PropName);
}

template <class Root>
bool TConvFamily<Root>::SetPanelContact(TPropBase*, const QString& PropName,
                                        const QString& PropValue) {
  return WriteContact(Document(), PropName, PropValue);
}
template <class Root>
QString TConvFamily<Root>::GetPanelContact(TPropBase*, const QString& PropName) {
  return ReadContact(Document(), PropName);
}

template <class Root>
bool TConvFamily<Root>::SetLCD(int LCDNum, const QString&, const QString& PropValue) {
  return WriteBannerLine(Document(), LCDNum, PropValue);
}
template <class Root>
QString TConvFamily<Root>::GetLCD(int LCDNum, const QString&) {
  return ReadBannerLine(Document(), LCDNum);
}

template <class Root>
bool TConvFamily<Root>::SetNACZone(int ZoneNum, const QString& PropName, const QString& PropValue) {
  return tables_.nacZone.Write(NumberedItem(Document().Get_NACZones().Items(), ZoneNum), PropName,
                               PropValue);
}
template <class Root>
QString TConvFamily<Root>::GetNACZone(int ZoneNum, const QString& PropName) {
  return tables_.nacZone.ReadText(NumberedItem(Document().Get_NACZones().Items(), ZoneNum),
                                  PropName);
}

template <class Root>
bool TConvFamily<Root>::SetIDCZone(int ZoneNum, const QString& PropName, const QString& PropValue) {
  return tables_.idcZone.Write(NumberedItem(Document().Get_IDCZones().Items(), ZoneNum), PropName,
                               PropValue);
}
template <class Root>
QString TConvFamily<Root>::GetIDCZone(int ZoneNum, const QString& PropName) {
  return tables_.idcZone.ReadText(NumberedItem(Document().Get_IDCZones().Items(), ZoneNum),
                                  PropName);
}

template <class Root>
bool TConvFamily<Root>::SetSystemEvent(int EventID, const QString& PropName,
                                       const QString& PropValue) {
  return tables_.systemEvent.Write(
      NumberedItem(Document().Get_Events().Get_System().Items(), EventID), PropName, PropValue);
}
template <class Root>
QString TConvFamily<Root>::GetSystemEvent(int EventID, const QString& PropName) {
  return tables_.systemEvent.ReadText(
      NumberedItem(Document().Get_Events().Get_System().Items(), EventID), PropName);
}

template <class Root>
bool TConvFamily<Root>::SetIDCEvent(int EventID, const QString& PropName,
                                    const QString& PropValue) {
  return tables_.idcEvent.Write(NumberedItem(Document().Get_Events().Get_IDC().Items(), EventID),
                                PropName, PropValue);
}
template <class Root>
QString TConvFamily<Root>::GetIDCEvent(int EventID, const QString& PropName) {
  return tables_.idcEvent.ReadText(NumberedItem(Document().Get_Events().Get_IDC().Items(), EventID),
                                   PropName);
}

template <class Root>
bool TConvFamily<Root>::SetRemoteModule(TPropBase*, const QString& PropName,
                                        const QString& PropValue) {
  return tables_.remoteModule.Write(Document().Get_Peripherals(), PropName, PropValue);
}
template <class Root>
QString TConvFamily<Root>::GetRemoteModule(TPropBase*, const QString& PropName) {
  return tables_.remoteModule.ReadText(Document().Get_Peripherals(), PropName);
}

template class TConvFamily<brelldoc::TXMLPanelType>;
template class TConvFamily<korrdoc::TXMLPanelType>;
