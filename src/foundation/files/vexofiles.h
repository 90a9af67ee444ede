#pragma once

#include <memory>

#include <QString>

// The folder of the open project version, as the project model knows it. The project
// model implements this and hands it to TVexoFiles::SetPropProject.
class ProjectFolderSource {
 public:
  virtual ~ProjectFolderSource() = default;
  // The version folder (or the training folder while a macro is open), ending in "/".
  virtual QString Folder() const = 0;
  // The name of the open project as the project itself keeps it; empty where the source
  // knows no project.
  virtual QString ProjectName() const { return {}; }
};

// Names every file and folder of the program and of the open project version. All names are
// rooted in the data folder, use "/" and keep the exact letter case shown; a name is returned
// whether or not the file exists.
class TVexoFiles {
 public:
  // The one instance, made on first use.
  static TVexoFiles& Instance();
  // Drops the instance so the next use makes a new one (the help prefix is worked out
  // again); the project folder source is kept.
  static void ResetInstance();

  TVexoFiles(const TVexoFiles&) = delete;
  TVexoFiles& operator=(const TVexoFiles&) = delete;

  // The data folder with its closing "/", read anew on every call.
  QString AppPath() const;
  // "EN_US_", "FR_CA_", "ES_CO_" or "PT_BR_": the language prefix of the help files.
  const QString& HelpLangPrefix() const { return fHelpLangPrefix; }
  void SetHelpLangPrefix(const QString& prefix) { fHelpLangPrefix = prefix; }
  ProjectFolderSource* PropProject() const { return fPropProject; }
  // Not owned; nullptr when no project model exists.
  void SetPropProject(ProjectFolderSource* project);

  // Folders, each ending in "/".
  QString ProjectsDir() const { return AppPath() + QStringLiteral("Projects/"); }
  QString ProjectPath(const QString& aProjName) const { return ProjectsDir() + aProjName + u'/'; }
  QString ProjectVersionPath(const QString& aProjectName, const QString& aVersion) const {
    return ProjectPath(aProjectName) + aVersion + u'/';
  }
  QString TemplateDir() const { return AppPath() + QStringLiteral("Template/"); }
  QString TrainingDir() const { return AppPath() + QStringLiteral("Training/"); }
  QString SoundFolder() const { return AppPath() + QStringLiteral("Sound/"); }

  // Project files.
  QString ProjFileName(const QString& aProjectName, const QString& aVersion) const {
    return ProjectVersionPath(aProjectName, aVersion) + QStringLiteral("Project.XML");
  }
  QString TemplateFileName(const QString& aTemplateName, bool PanelExtTemplate) const {
    return TemplateDir() + aTemplateName +
           (PanelExtTemplate ? QStringLiteral(".EXT") : QStringLiteral(".XML"));
  }
  QString MacroFileName(const QString& aMacroName) const {
    return TrainingDir() + aMacroName + QStringLiteral(".MAC");
  }
  // Only the extension is added: the caller supplies the folder.
  static QString ExportFileName(const QString& aName) { return aName + QStringLiteral(".Vexo"); }
  static QString ExportCSVFileName(const QString& aPanelName) {
    return aPanelName + QStringLiteral(".CSV");
  }

  // Files of a panel in the open project version: folder + panel name + extension. Throws
  // QuenbyError when no project version is open.
#define QUENBY_PANEL_FILE(Property, Extension) \
  QString Property(const QString& aPanelName) const { return panelFile(aPanelName, Extension); }
  QUENBY_PANEL_FILE(PanelFileName, ".XML")
  QUENBY_PANEL_FILE(ActualPanelFileName, ".ACT")
  QUENBY_PANEL_FILE(ActualMapPanelFileName, ".AMP")
  QUENBY_PANEL_FILE(DiagnosticPanelFileName, ".DIA")
  QUENBY_PANEL_FILE(OrigPanelFileName, ".ORG")
  QUENBY_PANEL_FILE(PanelExtensionFileName, ".EXT")
  QUENBY_PANEL_FILE(PanelHistoryFileName, ".HST")
  QUENBY_PANEL_FILE(StatusFileName, ".STA")
  QUENBY_PANEL_FILE(QuickReportPanelFileName, ".QRP")
  QUENBY_PANEL_FILE(VexoProjectValidationFileName, ".VAL")
  QUENBY_PANEL_FILE(WalkTestFileName, ".WAT")
  QUENBY_PANEL_FILE(DeviceStatusFileName, ".ADS")
  QUENBY_PANEL_FILE(DeviceSensitivityFileName, ".SEN")
  QUENBY_PANEL_FILE(ActualDeviceFileName, ".ADV")
  QUENBY_PANEL_FILE(ExpectedDeviceFileName, ".EDV")
  QUENBY_PANEL_FILE(ActPanelUserKeyFile, ".AUK")
  QUENBY_PANEL_FILE(ExpPanelUserKeyFile, ".EUK")
  QUENBY_PANEL_FILE(PanelCorrelationsFile, ".COR")
  QUENBY_PANEL_FILE(DiagLoopStatusFileName, ".DLS")
  QUENBY_PANEL_FILE(DiagLoopProgressFileName, ".DLP")
  QUENBY_PANEL_FILE(DiagMappingErrorsFileName, ".DME")
  QUENBY_PANEL_FILE(DiagMessageCountersFileName, ".DMC")
  QUENBY_PANEL_FILE(DiagAnalogStatusFileName, ".DAS")
  QUENBY_PANEL_FILE(DiagDeviceStatusHistory, ".DSH")
#undef QUENBY_PANEL_FILE

  // Files of the data folder.
#define QUENBY_APP_FILE(Property, Name) \
  QString Property() const { return AppPath() + QStringLiteral(Name); }
  QUENBY_APP_FILE(UserFileName, "Users.XML")
  QUENBY_APP_FILE(ActivityFileName, "Activity.XML")
  QUENBY_APP_FILE(ModelsFile, "tblModels.XML")
  QUENBY_APP_FILE(ModelsFileSefti, "tblModelsSefti.XML")
  QUENBY_APP_FILE(ModelPropertiesFile, "tblModelProperties.XML")
  QUENBY_APP_FILE(ModelAddressFile, "tblModelAddress.XML")
  QUENBY_APP_FILE(DeviceTypesFile, "tblDeviceTypes.XML")
  QUENBY_APP_FILE(DevTypeListsFile, "tblDeviceTypeLists.XML")
  QUENBY_APP_FILE(PropertyListsFile, "tblPropertyLists.XML")
  QUENBY_APP_FILE(PropertyTypesFile, "tblPropertyTypes.XML")
  QUENBY_APP_FILE(PropertyValuesFile, "tblPropertyValues.XML")
  QUENBY_APP_FILE(InternalPointsFile, "InternatlPoints.XML")
  QUENBY_APP_FILE(DeviceStateBits_LookupFile, "DeviceStateBits_Lookup.XML")
  QUENBY_APP_FILE(DeviceStateBits_4Loop_LookupFile, "DeviceStateBits_4Loop_Lookup.XML")
  QUENBY_APP_FILE(InternalSensorTroubleBits_LookupFile, "InternalSensorTroubleBits_Lookup.XML")
  QUENBY_APP_FILE(InternalModuleTroubleBits_LookupFile, "InternalModuleTroubleBits_Lookup.XML")
  QUENBY_APP_FILE(LoopStatus_LookupFile, "LoopStatus_Lookup.XML")
  QUENBY_APP_FILE(LoopStatus_4Loop_LookupFile, "LoopStatus_4Loop_Lookup.XML")
  QUENBY_APP_FILE(MappingErrors_LookupFile, "MappingErrors_Lookup.XML")
  QUENBY_APP_FILE(MessageCounters_LookupFile, "MessageCounters_Lookup.XML")
  QUENBY_APP_FILE(SystemStatus_LookupFile, "SystemStatus_Lookup.XML")
  QUENBY_APP_FILE(DeviceStateBits_Lookup_FromXMLFile, "DeviceStateBits_Lookup_FromXML.XTR")
  QUENBY_APP_FILE(DeviceStateBits_4Loop_Lookup_FromXMLFile,
                  "DeviceStateBits_4Loop_Lookup_FromXML.XTR")
  QUENBY_APP_FILE(InternalSensorTroubleBits_Lookup_FromXMLFile,
                  "InternalSensorTroubleBits_Lookup_FromXML.XTR")
  QUENBY_APP_FILE(InternalModuleTroubleBits_Lookup_FromXMLFile,
                  "InternalModuleTroubleBits_Lookup_FromXML.XTR")
  QUENBY_APP_FILE(LoopStatus_Lookup_FromXMLFile, "LoopStatus_Lookup_FromXML.XTR")
  QUENBY_APP_FILE(LoopStatus_4Loop_Lookup_FromXMLFile, "LoopStatus_4Loop_Lookup_FromXML.XTR")
  QUENBY_APP_FILE(MappingErrors_Lookup_FromXMLFile, "MappingErrors_Lookup_FromXML.XTR")
  QUENBY_APP_FILE(MessageCounters_Lookup_FromXMLFile, "MessageCounters_Lookup_FromXML.XTR")
  QUENBY_APP_FILE(SystemStatus_Lookup_FromXMLFile, "SystemStatus_Lookup_FromXML.XTR")
  QUENBY_APP_FILE(DeviceStatus_FromXMLFile, "DeviceStatus_FromXML.XTR")
  QUENBY_APP_FILE(DeviceStatus_ToXMLFile, "DeviceStatus_ToXML.XTR")
  QUENBY_APP_FILE(LoopStatus_History_FromXMLFile, "LoopStatus_History_FromXML.XTR")
  QUENBY_APP_FILE(LoopStatus_History_ToXMLFile, "LoopStatus_History_ToXML.XTR")
  QUENBY_APP_FILE(ActivityTransformFile, "Activity.xtr")
  QUENBY_APP_FILE(ConvPanelTransformFile, "ConvPanel.xtr")
  QUENBY_APP_FILE(KorrPanelTransformFile, "KorrPanel.xtr")
  QUENBY_APP_FILE(VexoPanelTransformFile, "VexoPanel.xtr")
  QUENBY_APP_FILE(DeviceTransformFile, "Device.xtr")
  QUENBY_APP_FILE(VexoDiffDeviceTransformFile, "Device.xtr")
  QUENBY_APP_FILE(HistoryTransformFile, "History.xtr")
  QUENBY_APP_FILE(VexoHistoryTransformFile, "HistoryVexo.xtr")
  QUENBY_APP_FILE(ProjectTransformFile, "Project.xtr")
  QUENBY_APP_FILE(StatusTransformFile, "PanelStatus.xtr")
  QUENBY_APP_FILE(UserTransformFile, "User.xtr")
  QUENBY_APP_FILE(VexoSensitivityTransformFile, "SensitivityVexo.xtr")
  QUENBY_APP_FILE(VexoDeviceStatusTransformFile, "DeviceStatusVexo.xtr")
  QUENBY_APP_FILE(VexoProjectValidationFile, "ProjectValidationVexo.xtr")
  QUENBY_APP_FILE(VexoWalkTestTransformFile, "WalkTestVexo.xtr")
  QUENBY_APP_FILE(WalkTestTransformFile, "WalkTest.xtr")
  QUENBY_APP_FILE(UserKeyTransformFile, "UserKeys.xtr")
  QUENBY_APP_FILE(CorrelationsTransformFile, "Correlations.xtr")
#undef QUENBY_APP_FILE

  // Help: the help file of the current language, and the base of an embedded help page's
  // address (callers add a topic folder, the page name and ".HTM").
  QString HelpFile() const { return AppPath() + fHelpLangPrefix + QStringLiteral("Vexo_CU.CHM"); }
  QString EmbbedTopic() const {
    return AppPath() + fHelpLangPrefix + QStringLiteral("Vexo_CU_EMBED.chm::/Embedded_Topics/");
  }

  // Creates the project folder and then its version folder, each when missing; ProjectsDir
  // must exist. A failure shows when the caller writes into the folder. Throws QuenbyError
  // for a name that is empty, "." or ".." or holds a "/".
  void CreateNewProjFolder(const QString& aProjectName, const QString& aVersion);
  // Deletes a project, or one version of it, with all files and subfolders; false when
  // anything could not be deleted. Throws QuenbyError for a name as above, so a bad name can
  // never delete every project.
  bool DeleteProjectDir(const QString& aProjectName);
  bool DeleteProjectDir(const QString& aProjectName, const QString& aVersion);
  // The panel document (".XML") exists in the open version folder.
  bool PanelFileExist(const QString& aPanelFileName) const;
  // Moves the panel document to the new panel name; false when the move fails (target
  // exists, source missing, a name holding "/").
  bool RenamePanelFile(const QString& aOldPanelName, const QString& aNewPanelName) const;

 private:
  TVexoFiles();
  QString panelFile(const QString& aPanelName, const char* extension) const;
  QString versionFolder() const;

  QString fHelpLangPrefix;
  ProjectFolderSource* fPropProject = nullptr;
};

// The process-wide file layout.
inline TVexoFiles& VexoFiles() { return TVexoFiles::Instance(); }
