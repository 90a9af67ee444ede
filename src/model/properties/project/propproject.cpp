/*
 * Answers and stores the values of a project, its regions, sites and panels by property name,
 * straight from the project document in memory. Tables of getter and setter pointers turn a name
 * into a call on the document element, so one lookup serves three element types. Region and site
 * objects hold just an index and a pointer, and pass their reads and writes on to the project
 * object. Setting a value stays in memory until a save, while adding or deleting a tree item saves
 * at once. A document must be opened first, and the files of a new panel are written separately
 * from its entry in the tree.
 */
#include "model/properties/project/propproject.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <vector>

#include "foundation/common/globals.h"
#include "foundation/common/prompt.h"
#include "foundation/common/textroutines.h"
#include "documents/brell/brellpanel.h"
#include "documents/builtin/builtinfiles.h"
#include "documents/korr/korrtemplates.h"
#include "documents/vexo/vexopanel.h"
#include "documents/vexo/vexopanelextension.h"
#include "foundation/files/folders.h"
#include "foundation/files/savestring.h"
#include "foundation/quenbyerror.h"
#include "foundation/translation/resstrings.h"
#include "model/properties/propmeta.h"
#include "model/properties/savedocument.h"
#include "model/properties/userhold.h"

using namespace projectdoc;

namespace {

// A text attribute of an element kind under its property name.
template <class E>
struct TextField {
  // The name is what callers ask for and may differ from the element's own accessor, as "ItemName"
  // does from Get_Name. The setters are const members, which is why the helpers below can write
  // through a const element.
  const char* name;
  QString (E::*get)() const;
  void (E::*set)(const QString&) const;
};

// The attributes project, region and site share.
template <class E>
std::vector<TextField<E>> placeFields() {
  // A row added here becomes readable and writable by name on project, region and site alike, and
  // setPlaceDefaults blanks it on new regions and sites. The element type needs the matching
  // getter and setter, or this does not compile.
  return {
      {"ItemName", &E::Get_Name, &E::Set_Name},
      {"Start_Date", &E::Get_StartDate, &E::Set_StartDate},
      {"Contact_Name", &E::Get_ContactName, &E::Set_ContactName},
      {"Address_Line_1", &E::Get_Address1, &E::Set_Address1},
      {"Address_Line_2", &E::Get_Address2, &E::Set_Address2},
      {"City", &E::Get_City, &E::Set_City},
      {"State", &E::Get_State, &E::Set_State},
      {"Postal_Code", &E::Get_PostalCode, &E::Set_PostalCode},
      {"Country", &E::Get_Country, &E::Set_Country},
      {"Phone", &E::Get_Phone, &E::Set_Phone},
      {"Fax", &E::Get_FAX, &E::Set_FAX},
      {"E_Mail_Address", &E::Get_EMail, &E::Set_EMail},
      {"Comment", &E::Get_Comment, &E::Set_Comment},
  };
}

// One table per element type, built on the first call and kept until the program ends. It has to
// be static because findField hands out pointers into it.
template <class E>
const std::vector<TextField<E>>& fieldsOf() {
  static const std::vector<TextField<E>> fields = placeFields<E>();
  return fields;
}

// The project's table is the shared one plus two rows, so "Version" asked of a region or site is
// an unknown name and reads as empty. This specialization has to stand before the first use of
// fieldsOf for the project type, otherwise the compiler would instantiate the general one.
template <>
const std::vector<TextField<TXMLProjectType>>& fieldsOf() {
  static const std::vector<TextField<TXMLProjectType>> fields = [] {
    auto all = placeFields<TXMLProjectType>();
    all.push_back({"Version", &TXMLProjectType::Get_Version, &TXMLProjectType::Set_Version});
    all.push_back({"Changes", &TXMLProjectType::Get_Changes, &TXMLProjectType::Set_Changes});
    return all;
  }();
  return fields;
}

// The first row whose name matches ignoring case, or null when this kind of element does not store
// the name. Callers have to test for null before using the row.
template <class E>
const TextField<E>* findField(const QString& name) {
  for (const TextField<E>& field : fieldsOf<E>()) {
    if (name.compare(QLatin1String(field.name), Qt::CaseInsensitive) == 0) return &field;
  }
  return nullptr;
}

template <class E>
QString readField(const E& element, const QString& name) {
  const TextField<E>* field = findField<E>(name);
  // The arrow binds tighter than the member pointer operator, so the getter is taken from the row
  // first and then called on the element.
  return field ? (element.*field->get)() : QString();
}

// Writes the value when the element stores the name; false when it does not.
template <class E>
bool writeField(const E& element, const QString& name, const QString& value) {
  const TextField<E>* field = findField<E>(name);
  if (!field) return false;
  (element.*field->set)(value);
  return true;
}

// The three counters of the project element.
struct CounterField {
  const char* name;
  int (TXMLProjectType::*get)() const;
  void (TXMLProjectType::*set)(const int&) const;
};
// The order is fixed: GetRegionCounter, GetSiteCounter and GetPanelCounter pick their rows by the
// positions 0, 1 and 2.
constexpr CounterField kCounters[] = {
    {"RegionCounter", &TXMLProjectType::Get_RegionCounter, &TXMLProjectType::Set_RegionCounter},
    {"SiteCounter", &TXMLProjectType::Get_SiteCounter, &TXMLProjectType::Set_SiteCounter},
    {"PanelCounter", &TXMLProjectType::Get_PanelCounter, &TXMLProjectType::Set_PanelCounter},
};

const CounterField* findCounter(const QString& name) {
  for (const CounterField& counter : kCounters) {
    if (name.compare(QLatin1String(counter.name), Qt::CaseInsensitive) == 0) return &counter;
  }
  return nullptr;
}

// Takes the counter's value and stores the next one.
int takeNumber(const TXMLProjectType& project, const CounterField& counter) {
  // With 3 stored, the caller gets 3 and 4 is left for the next call. Deleting tree items does not
  // lower a counter, so a number handed out is not given again by a delete.
  const int value = (project.*counter.get)();
  (project.*counter.set)(value + 1);
  project.Refresh();
  return value;
}

// A panel element under its upper-cased property names.
QString readPanel(const TXMLPanelType& panel, const QString& name) {
  // Upper-casing the key makes the lookup ignore case, as the table lookup does for the other
  // levels. The constants compared with it must therefore be in capitals.
  const QString key = name.toUpper();
  if (key == u"ITEMNAME") return panel.Get_Name();
  if (key == u"PANELTYPE") return panel.Get_PanelType();
  if (key == u"STATUS") return panel.Get_Status();
  return {};
}

void writePanel(const TXMLPanelType& panel, const QString& name, const QString& value) {
  // The key can equal at most one of the three constants, so at most one setter runs, and an
  // unknown name leaves the panel as it is.
  const QString key = name.toUpper();
  if (key == u"ITEMNAME") panel.Set_Name(value);
  if (key == u"PANELTYPE") panel.Set_PanelType(value);
  if (key == u"STATUS") panel.Set_Status(value);
}

void fillPanel(const TXMLPanelType& panel, const QString& name, TPanelType type,
               const QString& status) {
  panel.Set_Name(name);
  panel.Set_PanelType(enumToStr(type));
  panel.Set_Status(status);
}

// A new region or site: its name, started now, the project's country, every other address
// and contact attribute empty.
template <class E>
void setPlaceDefaults(const E& element, const QString& name, const QString& country) {
  // The blanking has to come first, since the table includes the name, start date and country set
  // below. Run afterwards, it would wipe them.
  for (const TextField<E>& field : fieldsOf<E>()) (element.*field.set)(QString());
  element.Set_Name(name);
  element.Set_StartDate(FloatToStrUS(DateTimeToDayCount(QDateTime::currentDateTime())));
  element.Set_Country(country);
}

// Today as month/day/year, with the process-wide date separator, else that of the user's short
// date format.
QString activityDate(const QDate& date) {
  // A null separator means none was set for the process. The format is then searched for its first
  // character that is neither a letter nor a quote: "dd.MM.yy" gives a dot, and a format without
  // such a character leaves the slash. Quotes are skipped because they enclose literal text in a
  // date format.
  QChar separator = DateSeparator;
  if (separator.isNull()) {
    separator = u'/';
    for (const QChar c : QLocale::system().dateFormat(QLocale::ShortFormat)) {
      if (!c.isLetter() && c != u'\'') {
        separator = c;
        break;
      }
    }
  }
  // The one argument fills both places of the marker. Month comes before day whatever the user's
  // own order is: with a dot, 5 March 2024 is written "03.05.2024".
  return date.toString(QStringLiteral("MM%1dd%1yyyy").arg(separator));
}

// The time in the user's long time format, without a time zone.
QString activityTime(const QTime& time) {
  QString format = QLocale::system().timeFormat(QLocale::LongFormat);
  // The letter t stands for the time zone in a Qt time format. Removing it from "HH:mm:ss t"
  // leaves a blank at the end, which the trimming below takes off.
  format.remove(u't');
  return QLocale::system().toString(time, format.trimmed());
}

constexpr int kMaxActivities = 1000;  // more records than this lose the oldest on adding

}  // namespace

// ---- TPropStorageItem ----

// An empty value in the project's file is a value: the one object shows project after project
// (and region after region), so a row must not keep what the last one held.
QUENBY_PROPERTY_META(TPropStorageItem, meta) {
  // clang-format off
  meta.Rows({
      {.name = "Start_Date", .editor = TBaseType::btDate, .disabled = true, .emptyIsValue = true},
      {.name = "Contact_Name", .maxLength = 32, .emptyIsValue = true},
      {.name = "Address_Line_1", .maxLength = 32, .emptyIsValue = true},
      {.name = "Address_Line_2", .maxLength = 32, .emptyIsValue = true},
      {.name = "City", .maxLength = 32, .emptyIsValue = true},
      {.name = "State", .caption = "State/Province", .maxLength = 32, .emptyIsValue = true},
      {.name = "Postal_Code", .maxLength = 10, .emptyIsValue = true},
      {.name = "Country", .maxLength = 32},
      {.name = "Phone", .maxLength = 32, .emptyIsValue = true},
      {.name = "Fax", .maxLength = 32, .emptyIsValue = true},
      {.name = "E_Mail_Address", .caption = "E-Mail Address", .maxLength = 50,
       .emptyIsValue = true},
      {.name = "Comment", .editor = TBaseType::btMemo, .emptyIsValue = true},
  });
  // clang-format on
}

TPropStorageItem::TPropStorageItem(QObject* owner) : TPropBase(owner) {
  HelpFolder = QStringLiteral("COMMON\\");
}

// Meant to run right after a stored text has been fetched. It acts on the country alone, because
// that is an enumeration and not every text names one of its values. A text that does is left for
// the caller to use, and any other resets the field to the enumeration's default value.
void TPropStorageItem::ShowStoredText(const QString& propName, const QString& value) {
  if (propName != Relay::Country()) return;
  bool known = false;
  strToEnum<TCountry>(value, TCountry{}, &known);
  if (!known) fCountry = TCountry{};
}

// ---- TPropProject ----

QUENBY_PROPERTY_META(TPropProject, meta) {
  // clang-format off
  meta.Rows({
      {.name = "ItemName", .caption = "Project Name", .editor = TBaseType::btName,
       .maxLength = 32, .disabled = true},
      {.name = "Project_Name", .hidden = true},
      {.name = "Version", .caption = "Version", .disabled = true, .emptyIsValue = true},
      {.name = "Folder", .hidden = true},
      {.name = "Changes", .hidden = true, .emptyIsValue = true},
  });
  // clang-format on
}

TPropProject::TPropProject(QObject* owner) : TPropStorageItem(owner) {
  HelpPrefix = QStringLiteral("Project_");
}

TPropProject::~TPropProject() {
  // The file layout holds a bare pointer to a member of this object, which would dangle after
  // destruction. The comparison keeps a project from removing the source of another one that was
  // registered in the meantime.
  if (VexoFiles().PropProject() == &fFolderSource) VexoFiles().SetPropProject(nullptr);
}

// The name has no storage of its own: both directions go through ItemName, so the two cannot drift
// apart.
QString TPropProject::Project_Name() { return ItemName(); }
void TPropProject::setProject_Name(QString value) { setItemName(value); }
// This is the value the folder source reports to the file layout, so setting it changes where
// per-panel file names resolve.
QString TPropProject::Folder() { return fFolder; }
void TPropProject::setFolder(QString value) { fFolder = value; }

// Answers true for a name the document does not store as well, with an empty value.
bool TPropProject::FireGetProperty(const QString& propName, QString& value) {
  value = GetProjectInfo(propName);
  ShowStoredText(propName, value);
  return true;
}

void TPropProject::FireSetProperty(const QString& propName) {
  SetProjectInfo(propName, relayText(propName));
}

bool TPropProject::OpenProject(const QString& FileName) {
  try {
    // A load that throws never reaches the assignment, so the former document, its shipped mark
    // and the generation stay as they were. The generation rises only after success, which keeps
    // running operations valid across a failed open.
    fProject = LoadProject(FileName);
    fOpenError.clear();
    fKeptAsShipped = false;
    ++fGeneration;
    return true;
  } catch (const QuenbyError& error) {
    fOpenError = error.text();
    return false;
  }
}

// The order of the checks decides the answer. Without a document it is false with an empty reason,
// and a project kept as shipped answers true before its file is even looked for.
bool TPropProject::SaveProject() {
  fSaveError.clear();
  if (fProject.isNull()) return false;
  if (fKeptAsShipped) return true;
  const QString fileName = fProject.OwnerDocument().fileName();
  // A document whose file has vanished is refused here, before anything could write it to that
  // path again.
  if (!QFileInfo::exists(fileName)) {
    fSaveError = QStringLiteral("Cannot save \"%1\": %2")
                     .arg(fileName, TranslateString(QStringLiteral("the file no longer exists")));
    return false;
  }
  // A user who may not change values has changed nothing to write.
  if (!TUserHold::ProjectSaveMayWrite()) return true;
  // The window saves the project at every node selected: a file that already holds what would
  // be written is left as it is, so that looking at a project writes nothing.
  QFile stored(fileName);
  try {
    // The elements are brought up to date before the comparison, so the bytes compared include the
    // latest changes. The limit of 1 << 26 is 67,108,864 bytes: a file of that size or more is not
    // read into memory for comparing but goes straight to the save below.
    fProject.Refresh();
    if (stored.open(QIODevice::ReadOnly) && stored.size() < (qint64(1) << 26) &&
        stored.readAll() == fProject.OwnerDocument().toBytes())
      return true;
  } catch (const QuenbyError&) {
    // What cannot be put into bytes is refused with its reason by the save below.
  }
  return SaveProjectAs(fileName);
}

// Clears the reason itself because it is also called directly. It looks at neither the shipped
// mark nor the user's permission, as those checks belong to SaveProject.
bool TPropProject::SaveProjectAs(const QString& FileName) {
  fSaveError.clear();
  return SaveBoundDocument(fProject, FileName, &fSaveError);
}

// Shared last step of the methods that add or delete tree items. A false answer means the file was
// not written, but the change stays in the document in memory and is not rolled back.
bool TPropProject::changed() {
  fProject.Refresh();
  return SaveProject();
}

QString TPropProject::GetProjectInfo(const QString& PropName) const {
  // Counters are looked up first because they are numbers and have no row in the text table.
  if (const CounterField* counter = findCounter(PropName))
    return QString::number((fProject.*counter->get)());
  return readField(fProject, PropName);
}

bool TPropProject::SetProjectInfo(const QString& PropName, const QString& Value) {
  // Counter text is trimmed before it is converted, so " 7 " stores 7.
  if (const CounterField* counter = findCounter(PropName)) {
    (fProject.*counter->set)(TPropText<int>::fromText(Value.trimmed()));
  } else {
    // The answer of writeField is dropped, so the method returns true for an unknown name too.
    writeField(fProject, PropName, Value);
  }
  fProject.Refresh();
  return true;
}

QString TPropProject::GetRegionInfo(int RegionNum, const QString& PropName) const {
  // Indexes count from 0 and are passed on without a check here, so the caller keeps them below
  // NumRegion and NumSite.
  return readField(fProject.Get_Region(RegionNum), PropName);
}

bool TPropProject::SetRegionInfo(int RegionNum, const QString& PropName, const QString& Value) {
  // The refusal comes before the write, so the old name stays in the document. True is returned
  // here as well, so the result does not tell a refused name from a stored one. Regions made by
  // AddSiteAsRegion and AddPanelAsRegion still get an empty name, because those set it on the
  // element directly.
  if (Value.isEmpty() && PropName.compare(u"ItemName", Qt::CaseInsensitive) == 0) {
    prompt().information(TranslateString(QStringLiteral("Region cannot be blank")));
    return true;
  }
  writeField(fProject.Get_Region(RegionNum), PropName, Value);
  fProject.Refresh();
  return true;
}

QString TPropProject::GetSiteInfo(int RegionNum, int SiteNum, const QString& PropName) const {
  return readField(fProject.Get_Region(RegionNum).Get_Site(SiteNum), PropName);
}

bool TPropProject::SetSiteInfo(int RegionNum, int SiteNum, const QString& PropName,
                               const QString& Value) {
  // The same rule as for a region's name. AddPanelAsRegion and AddPanelAsSite go round it on
  // purpose by setting the element's empty name themselves.
  if (Value.isEmpty() && PropName.compare(u"ItemName", Qt::CaseInsensitive) == 0) {
    prompt().information(TranslateString(QStringLiteral("Site cannot be blank")));
    return true;
  }
  writeField(fProject.Get_Region(RegionNum).Get_Site(SiteNum), PropName, Value);
  fProject.Refresh();
  return true;
}

QString TPropProject::GetPanelInfo(int RegionNum, int SiteNum, int PanelNum,
                                   const QString& PropName) const {
  return readPanel(fProject.Get_Region(RegionNum).Get_Site(SiteNum).Get_Panel(PanelNum),
                   PropName);
}

bool TPropProject::SetPanelInfo(int RegionNum, int SiteNum, int PanelNum,
                                const QString& PropName, const QString& Value) {
  writePanel(fProject.Get_Region(RegionNum).Get_Site(SiteNum).Get_Panel(PanelNum), PropName,
             Value);
  fProject.Refresh();
  return true;
}

// The counts are read from the document at each call, so they follow an insert or delete at once.
int TPropProject::NumRegion() const { return fProject.Count(); }
int TPropProject::NumSite(int RegionNum) const { return fProject.Get_Region(RegionNum).Count(); }
int TPropProject::NumPanel(int RegionNum, int SiteNum) const {
  return fProject.Get_Region(RegionNum).Get_Site(SiteNum).Count();
}

void TPropProject::SetDefaultRegion(const TXMLRegionType& Region, const QString& RegionName) {
  // The country is copied at this moment. A later change of the project's country does not reach
  // regions and sites that exist already.
  setPlaceDefaults(Region, RegionName, fProject.Get_Country());
}

void TPropProject::SetDefaultSite(const TXMLSiteType& Site, const QString& SiteName) {
  setPlaceDefaults(Site, SiteName, fProject.Get_Country());
}

bool TPropProject::AddRegion(int RegionNum, const QString& RegionName) {
  // The element has to be in the tree before its defaults can be set, since Insert returns the
  // element that is then filled. The save follows once it is complete.
  SetDefaultRegion(fProject.Insert(RegionNum), RegionName);
  return changed();
}

bool TPropProject::AddSite(int RegionNum, int SiteNum, const QString& SiteName) {
  SetDefaultSite(fProject.Get_Region(RegionNum).Insert(SiteNum), SiteName);
  return changed();
}

bool TPropProject::AddPanel(int RegionNum, int SiteNum, int PanelNum, const QString& PanelName,
                            TPanelType PanelType) {
  fillPanel(fProject.Get_Region(RegionNum).Get_Site(SiteNum).Insert(PanelNum), PanelName,
            PanelType, TranslateString(QStringLiteral("Draft")));
  return changed();
}

// The tree has fixed levels, so a site shown in place of a region still needs a region above it.
// That region gets an empty name, and the new site is its first, at index 0.
bool TPropProject::AddSiteAsRegion(int RegionNum, const QString& Sitename) {
  const TXMLRegionType region = fProject.Insert(RegionNum);
  region.Set_Name({});
  // Set before the site is made, because the site's country is read back from the region below.
  region.Set_Country(fProject.Get_Country());
  const TXMLSiteType site = region.Add();
  SetDefaultSite(site, Sitename);
  site.Set_Country(region.Get_Country());
  return changed();
}

// Both levels above the panel are created with empty names. The panel is then reached with
// RegionNum, site 0 and panel 0.
bool TPropProject::AddPanelAsRegion(int RegionNum, const QString& PanelName,
                                    TPanelType PanelType) {
  const TXMLRegionType region = fProject.Insert(RegionNum);
  region.Set_Name({});
  const TXMLSiteType site = region.Add();
  site.Set_Name({});
  fillPanel(site.Add(), PanelName, PanelType, QStringLiteral("Draft"));
  return changed();
}

// Here the region exists already, and only an unnamed site is put between it and the panel, which
// becomes panel 0 of that site.
bool TPropProject::AddPanelAsSite(int RegionNum, int SiteNum, const QString& PanelName,
                                  TPanelType PanelType) {
  const TXMLSiteType site = fProject.Get_Region(RegionNum).Insert(SiteNum);
  site.Set_Name({});
  fillPanel(site.Add(), PanelName, PanelType, QStringLiteral("Draft"));
  return changed();
}

bool TPropProject::DeletePanelFile(int RegionNum, int SiteNum, int PanelNum) {
  // The name is read from the tree, so this has to run while the panel's element is still there.
  const QString panelName =
      fProject.Get_Region(RegionNum).Get_Site(SiteNum).Get_Panel(PanelNum).Get_Name();
  // The folder is derived from the name and version stored in the document, not from the Folder
  // property.
  const QString folder =
      VexoFiles().ProjectVersionPath(GetProjectInfo(QStringLiteral("ItemName")),
                                     GetProjectInfo(QStringLiteral("Version")));
  return DeletePanelFiles(folder, panelName);
}

bool TPropProject::DeletePanel(int RegionNum, int SiteNum, int PanelNum) {
  // Files go first because the element supplies their name. The element is then removed whatever
  // the file deletion answered.
  DeletePanelFile(RegionNum, SiteNum, PanelNum);
  fProject.Get_Region(RegionNum).Get_Site(SiteNum).Delete(PanelNum);
  return changed();
}

bool TPropProject::DeleteSite(int RegionNum, int SiteNum) {
  // Deleting files does not alter the tree, so the indexes stay valid through the loop. The site
  // goes with its panels in one step afterwards, and the project is saved once rather than per
  // panel.
  for (int panel = 0; panel < NumPanel(RegionNum, SiteNum); ++panel)
    DeletePanelFile(RegionNum, SiteNum, panel);
  fProject.Get_Region(RegionNum).Delete(SiteNum);
  return changed();
}

bool TPropProject::DeleteRegion(int RegionNum) {
  // The same order one level up: the files of the panels in each site, then the region element
  // with what it holds, then a single save.
  for (int site = 0; site < NumSite(RegionNum); ++site) {
    for (int panel = 0; panel < NumPanel(RegionNum, site); ++panel)
      DeletePanelFile(RegionNum, site, panel);
  }
  fProject.Delete(RegionNum);
  return changed();
}

int TPropProject::GetRegionCounter() { return takeNumber(fProject, kCounters[0]); }
int TPropProject::GetSiteCounter() { return takeNumber(fProject, kCounters[1]); }
int TPropProject::GetPanelCounter() { return takeNumber(fProject, kCounters[2]); }

bool TPropProject::SaveActivity() { return SaveBoundDocument(fActivities); }

bool TPropProject::AddActivity(const QString& aUserName, const QString& aActivity) {
  if (fActivities.isNull()) return false;
  try {
    // Checked before the insert, which is why the log can hold one more than the constant. With
    // 1000 records nothing is removed and the log grows to 1001; with 1001, index 1000 is dropped
    // and the insert brings it back to 1001. The last index is the oldest because new records go
    // in at 0. One record at most is removed per call, so a file that arrives with 1500 stays at
    // 1500.
    if (fActivities.Count() > kMaxActivities) fActivities.Delete(fActivities.Count() - 1);
    const activitydoc::TXMLActivityType record = fActivities.Insert(0);
    // The clock is read once, so that the date and the time of a record cannot fall on different
    // sides of midnight.
    const QDateTime now = QDateTime::currentDateTime();
    record.Set_Date(activityDate(now.date()));
    record.Set_Time(activityTime(now.time()));
    record.Set_UserName(aUserName);
    record.Set_Action(aActivity);
  } catch (const QuenbyError&) {
    return false;
  }
  return SaveActivity();
}

// ---- TPropRegion, TPropSite ----

QUENBY_PROPERTY_META(TPropRegion, meta) {
  meta.Rows({{.name = "ItemName", .caption = "Region Name", .maxLength = 32}});
}

TPropRegion::TPropRegion(QObject* owner) : TPropStorageItem(owner) {
  HelpPrefix = QStringLiteral("Region_");
}

bool TPropRegion::FireGetProperty(const QString& propName, QString& value) {
  // The holder has to set the project pointer and the region number before values are shown.
  // Without a project the read is reported as not answered and the value is left untouched, while
  // a write below is dropped.
  if (!PropProject) return false;
  value = PropProject->GetRegionInfo(RegionNum, propName);
  ShowStoredText(propName, value);
  return true;
}

void TPropRegion::FireSetProperty(const QString& propName) {
  if (PropProject) PropProject->SetRegionInfo(RegionNum, propName, relayText(propName));
}

QUENBY_PROPERTY_META(TPropSite, meta) {
  meta.Rows({{.name = "ItemName", .caption = "Site Name", .maxLength = 32}});
}

TPropSite::TPropSite(QObject* owner) : TPropStorageItem(owner) {
  HelpPrefix = QStringLiteral("Site_");
}

bool TPropSite::FireGetProperty(const QString& propName, QString& value) {
  // Region and site number together address the element, so both have to be right before a read or
  // write is relayed.
  if (!PropProject) return false;
  value = PropProject->GetSiteInfo(RegionNum, SiteNum, propName);
  ShowStoredText(propName, value);
  return true;
}

void TPropSite::FireSetProperty(const QString& propName) {
  if (PropProject) PropProject->SetSiteInfo(RegionNum, SiteNum, propName, relayText(propName));
}

// ---- New panel files ----

namespace {


// Relies on the order of the enumeration: Tarn64 and whatever is declared after it count as
// addressable. A new type's position there decides whether NewPanel writes its companion files.
bool isAddressable(TPanelType type) { return type >= TPanelType::Tarn64; }

// The models whose first four NACs start as continuous silenceable outputs.
bool startsWithSilenceableNACs(TPanelType type) {
  // A type added to the enumeration falls to the default and keeps the output types of its
  // template until it is listed here.
  switch (type) {
    case TPanelType::Tarn64:
    case TPanelType::Tarn254:
    case TPanelType::Tarn1000:
    case TPanelType::Pelm1000:
    case TPanelType::Quarn64:
    case TPanelType::Quarn250:
      return true;
    default:
      return false;
  }
}

// Writes the file; a failure is shown and answers false.
bool writePanelFile(const QString& fileName, const QString& text) {
  if (SaveStringToFile(fileName, text.toLatin1())) return true;
  prompt().error(TranslateString(QStringLiteral("Cannot write the panel file %1")).arg(fileName));
  return false;
}

}  // namespace

bool TPropProject::NewPanel(TPanelType aPanelType, const QString& aPanelName) {
  const TVexoFiles& files = VexoFiles();
  const QString panelFile = files.PanelFileName(aPanelName);
  // The panel's document alone decides whether the panel exists. Companion files are not looked
  // at.
  if (QFileInfo::exists(panelFile)) {
    prompt().error(
        TranslateString(QStringLiteral("The panel file %1 already exists")).arg(panelFile));
    return false;
  }
  const QString text = NewPanelDocumentText(aPanelType, aPanelName);
  if (isAddressable(aPanelType)) {
    // The companions are written before the panel's document. If one of them fails, the rest are
    // skipped and no document is left behind, so a second try with the same name is not stopped by
    // the check above.
    if (!writePanelFile(files.ActualPanelFileName(aPanelName), text) ||
        !writePanelFile(files.ActualMapPanelFileName(aPanelName), text) ||
        !writePanelFile(files.DiagnosticPanelFileName(aPanelName), text) ||
        !writePanelFile(files.PanelExtensionFileName(aPanelName),
                        vexoextdoc::NewVexoPanelExtensionDocument()))
      return false;
  }
  if (!writePanelFile(panelFile, text)) return false;
  if (startsWithSilenceableNACs(aPanelType)) {
    // The document just written is loaded again to change its outputs. The loop ends at four or at
    // the number present, so a panel with two has both changed. Copies written above keep the
    // template's types, since they were made from the unchanged text.
    const vexodoc::TXMLVexoPanelType panel = vexodoc::LoadVexoPanel(panelFile);
    const vexodoc::TXMLNACZonesType nacs = panel.Get_NACZones();
    for (int i = 0; i < 4 && i < nacs.Count(); ++i)
      nacs.Get_NACZone(i).Set_NACType(QStringLiteral("Continuous_Silenceable"));
    if (!SaveBoundDocument(panel)) {
      prompt().error(
          TranslateString(QStringLiteral("Cannot write the panel file %1")).arg(panelFile));
      return false;
    }
  }
  return true;
}

// ---- The activity log ----

bool TPropProject::OpenActivity(const QString& aFileName) {
  try {
    // A missing log is created first and then loaded like an existing one, so both cases end with
    // the same kind of open document. If loading throws, the assignment is not reached and the log
    // that was open before stays in use.
    if (!QFileInfo::exists(aFileName) &&
        !SaveStringToFile(aFileName, activitydoc::NewActivitiesDocument().toLatin1()))
      return false;
    fActivities = activitydoc::LoadActivities(aFileName);
    return true;
  } catch (const QuenbyError&) {
    return false;
  }
}
