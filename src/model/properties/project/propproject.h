#pragma once

// The project tree: the project, its regions, each region's sites and each site's panels,
// kept in the project document of one project version. The project object owns that
// document and the activity log, answers and stores the values of every level, adds and
// deletes tree items with their panel files, writes the files of new panels and hands out
// the numbers of default names. The region and site objects relay through it.

#include "documents/activity/activities.h"
#include "documents/project/project.h"
#include "foundation/files/vexofiles.h"
#include "foundation/types.h"
#include "model/properties/propbase.h"

// The address and contact properties every level of the tree has.
class TPropStorageItem : public TPropBase {
 public:
  explicit TPropStorageItem(QObject* owner = nullptr);

  // clang-format off
  QUENBY_PROPERTIES(TPropStorageItem, TPropBase,
      (QString, ItemName),
      (QString, Start_Date),
      (QString, Contact_Name),
      (QString, Address_Line_1),
      (QString, Address_Line_2),
      (QString, City),
      (QString, State),
      (QString, Postal_Code),
      (TCountry, Country),
      (QString, Phone),
      (QString, Fax),
      (QString, E_Mail_Address),
      (QString, Comment))
  // clang-format on
  QUENBY_DECLARES_META(TPropStorageItem)

 protected:
  // One object shows item after item: a stored text that is no country (an empty one, from a
  // file edited by hand) shows the country a new item shows, not the one shown before.
  void ShowStoredText(const QString& propName, const QString& value);
};

class TPropProject : public TPropStorageItem {
 public:
  explicit TPropProject(QObject* owner = nullptr);
  ~TPropProject() override;

  // clang-format off
  QUENBY_PROPERTIES(TPropProject, TPropStorageItem,
      (QString, Project_Name, custom),  // the project's ItemName
      (QString, Version),
      (QString, Folder, custom),        // kept here only, never relayed
      (QString, Changes))
  // clang-format on
  QUENBY_DECLARES_META(TPropProject)

  // The project as the file layout's source of the version folder (Folder), so that the
  // per-panel file names resolve: VexoFiles().SetPropProject(&project.FolderSource()).
  // The project takes itself out of the file layout when it is destroyed.
  ProjectFolderSource& FolderSource() { return fFolderSource; }

  bool FireGetProperty(const QString& propName, QString& value) override;
  void FireSetProperty(const QString& propName) override;

  // ---- The project document ----
  // False when the file cannot be opened as a project document; the open one stays, and
  // OpenError tells why: the file and the parser's reason (with the line), or what is wrong
  // with the document.
  bool OpenProject(const QString& FileName);
  const QString& OpenError() const { return fOpenError; }
  // False when no document is open, its file no longer exists or writing fails; true with
  // nothing written while the project is kept as shipped.
  bool SaveProject();
  // Why the last SaveProject or SaveProjectAs failed, the file named; empty after one that
  // did not fail.
  const QString& SaveError() const { return fSaveError; }
  // A project shown but never written back in place (the training project, which stays as it
  // was shipped); opening another project ends it.
  void setKeptAsShipped(bool kept) { fKeptAsShipped = kept; }
  bool KeptAsShipped() const { return fKeptAsShipped; }
  bool SaveProjectAs(const QString& FileName);
  bool IsOpen() const { return !fProject.isNull(); }
  // Lets the document go unsaved: nothing writes it after its files were replaced.
  void CloseProject() {
    fProject = {};
    ++fGeneration;
  }
  // Which project the model holds now, as an operation with a panel sees it: it changes with
  // every document opened (another project or version, the same one again after an import,
  // the training project) and every close, whatever the folder. An operation keeps the value
  // it started with; its end writes into its project only while the value is still the same,
  // since a path alone cannot tell an imported project from the one it replaced.
  quint64 Generation() const { return fGeneration; }
  const projectdoc::TXMLProjectType& Document() const { return fProject; }

  // Values by property name (ignoring case); a name a level does not store reads "" and
  // writes nothing. Writes stay in memory until the project is saved.
  QString GetProjectInfo(const QString& PropName) const;
  bool SetProjectInfo(const QString& PropName, const QString& Value);
  QString GetRegionInfo(int RegionNum, const QString& PropName) const;
  // An empty ItemName is refused with "Region cannot be blank" through the prompt.
  bool SetRegionInfo(int RegionNum, const QString& PropName, const QString& Value);
  QString GetSiteInfo(int RegionNum, int SiteNum, const QString& PropName) const;
  bool SetSiteInfo(int RegionNum, int SiteNum, const QString& PropName, const QString& Value);
  // ItemName, PanelType and Status of a panel element.
  QString GetPanelInfo(int RegionNum, int SiteNum, int PanelNum, const QString& PropName) const;
  bool SetPanelInfo(int RegionNum, int SiteNum, int PanelNum, const QString& PropName,
                    const QString& Value);

  int NumRegion() const;
  int NumSite(int RegionNum) const;
  int NumPanel(int RegionNum, int SiteNum) const;

  // ---- Changing the tree; each saves the project ----
  bool AddRegion(int RegionNum, const QString& RegionName);
  bool AddSite(int RegionNum, int SiteNum, const QString& SiteName);
  bool AddPanel(int RegionNum, int SiteNum, int PanelNum, const QString& PanelName,
                TPanelType PanelType);
  bool AddSiteAsRegion(int RegionNum, const QString& Sitename);
  bool AddPanelAsRegion(int RegionNum, const QString& PanelName, TPanelType PanelType);
  bool AddPanelAsSite(int RegionNum, int SiteNum, const QString& PanelName,
                      TPanelType PanelType);
  // Each deletes the files of every panel it holds first.
  bool DeleteRegion(int RegionNum);
  bool DeleteSite(int RegionNum, int SiteNum);
  bool DeletePanel(int RegionNum, int SiteNum, int PanelNum);
  // Deletes the panel's document and companion files: its name, a dot and one extension.
  bool DeletePanelFile(int RegionNum, int SiteNum, int PanelNum);

  void SetDefaultRegion(const projectdoc::TXMLRegionType& Region, const QString& RegionName);
  void SetDefaultSite(const projectdoc::TXMLSiteType& Site, const QString& SiteName);

  // Writes the files of a new panel in the open version folder: its document from the
  // template of its type and, for an addressable panel, the actual, map and diagnostic
  // copies and the extension file. A panel whose document exists already is reported and
  // nothing is written; a failed write is reported. Adding the panel to the tree is AddPanel's.
  bool NewPanel(TPanelType aPanelType, const QString& aPanelName);

  // ---- Counters: the number to use now; the next one is stored, unsaved ----
  int GetRegionCounter();
  int GetSiteCounter();
  int GetPanelCounter();

  // ---- The activity log, newest first, at most 1001 records, saved after each record ----
  // Opens the log, writing an empty one first when the file does not exist.
  bool OpenActivity(const QString& aFileName);
  bool SaveActivity();
  bool AddActivity(const QString& aUserName, const QString& aActivity);
  const activitydoc::TXMLActivitiesType& Activities() const { return fActivities; }

 private:
  bool changed();  // resynchronises and saves the project

  struct Source : ProjectFolderSource {
    explicit Source(const TPropProject& project) : project(project) {}
    QString Folder() const override { return project.fFolder; }
    QString ProjectName() const override {
      return project.GetProjectInfo(QStringLiteral("ItemName"));
    }
    const TPropProject& project;
  };

  Source fFolderSource{*this};
  projectdoc::TXMLProjectType fProject;
  activitydoc::TXMLActivitiesType fActivities;
  QString fOpenError;
  QString fSaveError;
  bool fKeptAsShipped = false;
  quint64 fGeneration = 0;
};

// A region of the open project, addressed by RegionNum.
class TPropRegion : public TPropStorageItem {
 public:
  explicit TPropRegion(QObject* owner = nullptr);
  // No properties of its own; its metadata (the caption of its name row) is its own.
  QUENBY_PROPERTIES(TPropRegion, TPropStorageItem)
  QUENBY_DECLARES_META(TPropRegion)

  bool FireGetProperty(const QString& propName, QString& value) override;
  void FireSetProperty(const QString& propName) override;

  TPropProject* PropProject = nullptr;  // not owned
  int RegionNum = 0;
};

// A site of the open project, addressed by RegionNum and SiteNum.
class TPropSite : public TPropStorageItem {
 public:
  explicit TPropSite(QObject* owner = nullptr);
  // No properties of its own; its metadata (the caption of its name row) is its own.
  QUENBY_PROPERTIES(TPropSite, TPropStorageItem)
  QUENBY_DECLARES_META(TPropSite)

  bool FireGetProperty(const QString& propName, QString& value) override;
  void FireSetProperty(const QString& propName) override;

  TPropProject* PropProject = nullptr;  // not owned
  int RegionNum = 0;
  int SiteNum = 0;
};
