// Opening, saving and renaming the files of an addressable panel, and its status document.

#include <QDateTime>
#include <algorithm>
#include <utility>
#include <QFileInfo>

#include "foundation/common/prompt.h"
#include "foundation/common/textroutines.h"
#include "foundation/files/folders.h"
#include "foundation/files/vexofiles.h"
#include "foundation/translation/resstrings.h"
#include "model/panels/vexo/vexopanel.h"
#include "model/properties/userhold.h"
#include "model/properties/vexo/propvexopanel.h"

namespace {

// Only a panel file whose extension is ".XML" in exactly these letters has an extension file.
bool isExpectedPanelFile(const QString& path) {
  return QFileInfo(path).fileName().endsWith(QLatin1String(".XML"), Qt::CaseSensitive);
}

// The path with its file name's extension (from its last dot) replaced; the folders are
// left alone, whatever their names hold.
QString changeFileExt(const QString& path, const QString& extension) {
  const qsizetype slash = path.lastIndexOf(u'/');
  const qsizetype dot = path.lastIndexOf(u'.');
  return (dot > slash ? path.left(dot) : path) + extension;
}

QString lastModifiedNow() {
  return FloatToStrUS(DateTimeToDayCount(QDateTime::currentDateTime()));
}

}  // namespace

bool TVexoPanel::OpenPanel(const QString& aPanelFilePath) { return OpenPanel(aPanelFilePath, true); }

bool TVexoPanel::OpenPanel(const QString& aPanelFilePath, bool LoadDevice) {
  if (!QFileInfo::exists(aPanelFilePath)) {
    fError = TranslateString(QStringLiteral(" File does not exist!"));
    prompt().error(fError);
    return false;
  }
  bool result = false;
  try {
    fXMLVexoPanel = vexodoc::LoadVexoPanel(aPanelFilePath);
    fXMLVexoPanel.OwnerDocument().setFileName(aPanelFilePath);
    result = !fXMLVexoPanel.isNull();
    if (LoadDevice && result) {
      try {
        ClearDevices();
        LoadDevicesFromStorage();
      } catch (const QuenbyError&) {
        // A partial device list would be written to the panel as if it were whole.
        ClearDevices();
        result = false;
        throw;
      }
    }
    if (isExpectedPanelFile(aPanelFilePath)) {
      const QString extension = changeFileExt(aPanelFilePath, QStringLiteral(".EXT"));
      if (QFileInfo::exists(extension)) {
        fXMLVexoPanelExt = vexoextdoc::LoadVexoPanelExtension(extension);
        fXMLVexoPanelExt.OwnerDocument().setFileName(extension);
      }
    }
  } catch (const QuenbyError& error) {
    prompt().error(error.text());
    fError = TranslateString(QStringLiteral("Cannot parse data"));
  }
  return result;
}

bool TVexoPanel::SavePanel() {
  if (fXMLVexoPanel.isNull()) return false;
  // A user who may not change values has changed nothing to write.
  if (!TUserHold::PanelSaveMayWrite(fXMLVexoPanel.OwnerDocument().fileName())) return true;
  fXMLVexoPanel.Set_LastModified(lastModifiedNow());
  fXMLVexoPanel.Refresh();
  fXMLVexoPanel.OwnerDocument().saveToFile();
  if (isExpectedPanelFile(fXMLVexoPanel.OwnerDocument().fileName()) &&
      !fXMLVexoPanelExt.isNull())
    fXMLVexoPanelExt.OwnerDocument().saveToFile();
  return true;
}

bool TVexoPanel::SavePanelAs(const QString& FileName) {
  if (fXMLVexoPanel.isNull()) return false;
  if (!TUserHold::PanelSaveMayWrite(FileName)) return true;
  fXMLVexoPanel.Set_LastModified(lastModifiedNow());
  fXMLVexoPanel.Refresh();
  fXMLVexoPanel.OwnerDocument().saveToFile(FileName);
  if (isExpectedPanelFile(fXMLVexoPanel.OwnerDocument().fileName()) &&
      !fXMLVexoPanelExt.isNull())
    fXMLVexoPanelExt.OwnerDocument().saveToFile(changeFileExt(FileName, QStringLiteral(".EXT")));
  return true;
}

bool TVexoPanel::RenamePanel(const QString& OldPanelName, const QString& NewPanelName) {
  const TVexoFiles& files = VexoFiles();
  const QString newFile = files.PanelFileName(NewPanelName);
  if (QFileInfo::exists(newFile)) {
    ShowError(TranslateString(QStringLiteral("Panel name must be unique")));
    return false;
  }
  if (NewPanelName.trimmed().isEmpty()) {
    ShowError(TranslateString(QStringLiteral("Panel Name Cannot be Blank")));
    return false;
  }
  // The document is read back from the moved file: what was not saved yet would be lost.
  SavePanel();
  if (!files.RenamePanelFile(OldPanelName, NewPanelName)) return false;
  if (ProjectFolderSource* project = files.PropProject())
    RenamePanelFiles(project->Folder(), OldPanelName, NewPanelName);

  if (OnBeforeDevicesRemade) OnBeforeDevicesRemade();
  const TOnUpdateProperty onUpdate = std::exchange(fPropPanel->OnUpdate, nullptr);
  fXMLVexoPanel = vexodoc::LoadVexoPanel(newFile);
  fXMLVexoPanel.OwnerDocument().setFileName(newFile);
  fPropPanel->setPanel_Name(NewPanelName);
  fPropPanel->OnUpdate = onUpdate;
  // Events still to be made are read from the document now held, which is what was saved of
  // the one replaced (and that one is let go).
  if (!fEventsToMake.isNull()) fEventsToMake = fXMLVexoPanel.Get_SystemEvents();
  // The device objects are bound to elements of the document just replaced.
  ClearDevices();
  LoadDevicesFromStorage();

  const QString extension = files.PanelExtensionFileName(NewPanelName);
  fXMLVexoPanelExt = vexoextdoc::TXMLVexoPanelExtensionType();
  if (QFileInfo::exists(extension)) {
    fXMLVexoPanelExt = vexoextdoc::LoadVexoPanelExtension(extension);
    fXMLVexoPanelExt.OwnerDocument().setFileName(extension);
  }
  return true;
}

bool TVexoPanel::NewStatus(const QString& aFileName) {
  const bool result = TPanelBase::NewStatus(aFileName);
  const vexodoc::TXMLNACZonesType nacs = fXMLVexoPanel.Get_NACZones();
  const convstatusdoc::TXMLStatusNACsType statusNACs = fXMLStatus.Get_StatusNACs();
  const int count = std::min(nacs.Count(), statusNACs.Count());
  for (int i = 0; i < count; ++i)
    statusNACs.Get_StatusNAC(i).Set_NACName(nacs.Get_NACZone(i).Get_NACName());
  fXMLStatus.Resync();
  return result;
}
