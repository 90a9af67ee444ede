/*
 * Builds the paths of the program's files and folders as strings, and does the few disk operations
 * on project folders and panel documents. One instance, made on first use, holds the help prefix
 * and a pointer to the open project. Panel paths go through panelFile to versionFolder, which asks
 * that project for its folder on each call, so a project must be set first. The methods that
 * create or delete folders check their names before touching the disk.
 */
#include "foundation/files/vexofiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "foundation/files/folders.h"
#include "foundation/quenbyerror.h"
#include "foundation/settings/datafolder.h"
#include "foundation/translation/resstrings.h"
#include "foundation/types.h"

namespace {

std::unique_ptr<TVexoFiles>& instanceSlot() {
  static std::unique_ptr<TVexoFiles> instance;
  return instance;
}

// Kept apart from the instance, so that one made after ResetInstance picks up the same project.
// The pointer is not owned: it must be cleared or replaced before the project goes away.
ProjectFolderSource*& projectSlot() {
  static ProjectFolderSource* project = nullptr;
  return project;
}

// Names that stay inside their folder: not empty, not "." or "..", no separator.
bool isPlainName(const QString& name) {
  return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
         !name.contains(u'/') && !name.contains(QChar(0));
}

void requirePlainName(const QString& name) {
  if (!isPlainName(name))
    throw QuenbyError(QStringLiteral("Invalid project or version name: \"%1\"").arg(name));
}

QString languagePrefix(TLanguage language) {
  switch (language) {
    case TLanguage::FR_CA:
      return QStringLiteral("FR_CA_");
    case TLanguage::ES_CO:
      return QStringLiteral("ES_CO_");
    case TLanguage::PT_BR:
      return QStringLiteral("PT_BR_");
    default:
      return QStringLiteral("EN_US_");
  }
}

}  // namespace

TVexoFiles& TVexoFiles::Instance() {
  std::unique_ptr<TVexoFiles>& slot = instanceSlot();
  if (!slot) slot.reset(new TVexoFiles());
  return *slot;
}

void TVexoFiles::ResetInstance() { instanceSlot().reset(); }

TVexoFiles::TVexoFiles() : fPropProject(projectSlot()) {
  // Made here so that a language module that cannot be read stops the start-up.
  fHelpLangPrefix = languagePrefix(ResStrings().Language());
  // HelpFile builds its path from fHelpLangPrefix, so the prefix has to be set before this test.
  // With FR_CA_ and no FR_CA_Vexo_CU.CHM in the data folder, the prefix becomes EN_US_, for the
  // embedded topics too.
  if (!QFileInfo::exists(HelpFile())) fHelpLangPrefix = QStringLiteral("EN_US_");
}

void TVexoFiles::SetPropProject(ProjectFolderSource* project) {
  fPropProject = project;
  projectSlot() = project;
}

QString TVexoFiles::AppPath() const { return QuenbyDataFolder() + u'/'; }

QString TVexoFiles::versionFolder() const {
  if (!fPropProject) throw QuenbyError(QStringLiteral("No project version is open."));
  return fPropProject->Folder();
}

QString TVexoFiles::panelFile(const QString& aPanelName, const char* extension) const {
  return versionFolder() + aPanelName + QLatin1String(extension);
}

void TVexoFiles::CreateNewProjFolder(const QString& aProjectName, const QString& aVersion) {
  requirePlainName(aProjectName);
  requirePlainName(aVersion);
  QDir projects(ProjectsDir());
  // mkdir makes one level only, so the project folder has to come before the version folder.
  if (!projects.exists(aProjectName)) projects.mkdir(aProjectName);
  QDir project(ProjectPath(aProjectName));
  if (!project.exists(aVersion)) project.mkdir(aVersion);
}

bool TVexoFiles::DeleteProjectDir(const QString& aProjectName) {
  requirePlainName(aProjectName);
  return DeleteFolderTree(ProjectPath(aProjectName));
}

bool TVexoFiles::DeleteProjectDir(const QString& aProjectName, const QString& aVersion) {
  requirePlainName(aProjectName);
  requirePlainName(aVersion);
  return DeleteFolderTree(ProjectVersionPath(aProjectName, aVersion));
}

bool TVexoFiles::PanelFileExist(const QString& aPanelFileName) const {
  return QFileInfo::exists(PanelFileName(aPanelFileName));
}

bool TVexoFiles::RenamePanelFile(const QString& aOldPanelName,
                                 const QString& aNewPanelName) const {
  // Tested before any path is built: a name with a slash gives false even when no version is open,
  // while plain names then throw.
  if (aOldPanelName.contains(u'/') || aNewPanelName.contains(u'/')) return false;
  return QFile::rename(PanelFileName(aOldPanelName), PanelFileName(aNewPanelName));
}
