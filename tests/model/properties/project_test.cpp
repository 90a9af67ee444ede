/*
 * Tests a project object against the files it works on: the project XML, the panel files beside it
 * and the activity log, all in a temporary home made afresh for each test. The fixture writes a
 * small project file, opens it and makes its version folder the place where panel file names
 * resolve. The tests then change the project by property name, through property objects or through
 * tree calls, and check the open document, the folder, or a second project object that reads the
 * file back. Tree positions count from 0 and shift when items are inserted or deleted in front.
 */
#include "model/properties/project/propproject.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include "common/temphome.h"
#include "common/recordingprompt.h"
#include "foundation/common/prompt.h"
#include "documents/vexo/vexopanel.h"
#include "documents/vexo/vexopanelextension.h"
#include "foundation/files/savestring.h"

namespace {

// Project Lab, version 01_00_00, opened as the shell opens it: the project object is the
// file layout's source of the version folder.
class ProjectTest : public ::testing::Test {
 protected:
  // The order matters: the folder must exist before the project file is saved, and the project
  // must be open with its folder set before the file layout takes that folder as its source. A
  // failed ASSERT here keeps the test body from running.
  void SetUp() override {
    ASSERT_TRUE(QDir().mkpath(folder()));
    ASSERT_TRUE(SaveStringToFile(projectFile(),
                                 "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n"
                                 "<Project Name=\"Lab\" Version=\"01_00_00\" "
                                 "StartDate=\"45000.5\" Country=\"Canada\" RegionCounter=\"1\" "
                                 "SiteCounter=\"1\" PanelCounter=\"1\"/>\r\n"));
    ASSERT_TRUE(project.OpenProject(projectFile()));
    project.setFolder(VexoFiles().ProjectVersionPath("Lab", "01_00_00"));
    VexoFiles().SetPropProject(&project.FolderSource());
  }
  void TearDown() override { setPrompt(nullptr); }

  // Both paths are built from the project and version names, so they can be used before the
  // project is open.
  QString projectFile() const { return VexoFiles().ProjFileName("Lab", "01_00_00"); }
  QString folder() const { return VexoFiles().ProjectVersionPath("Lab", "01_00_00"); }
  // The stored attribute of an element of the open document.
  static QString attribute(const XmlElement& element, const char* name) {
    // Reads the node itself and not a getter, so a test sees what is stored. A missing attribute
    // and an empty one both give an empty string; attributeNames tells them apart.
    return QString::fromUtf8(element.node().attribute(name).value());
  }
  static QByteArray readBytes(const QString& fileName) {
    QFile file(fileName);
    // The marker text keeps a file that cannot be opened from passing for an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
  }
  static QStringList attributeNames(const XmlElement& element) {
    QStringList names;
    for (const pugi::xml_attribute& a : element.node().attributes())
      names << QString::fromUtf8(a.name());
    return names;
  }

  // Declared before the project, so the home is made first and removed last.
  TempHome home;
  TPropProject project;
};

}  // namespace

TEST_F(ProjectTest, PanelFileNamesResolveInTheOpenVersionFolder) {
  EXPECT_EQ(VexoFiles().PanelFileName("P1"), home.path() + "/Projects/Lab/01_00_00/P1.XML");
  EXPECT_EQ(VexoFiles().PanelExtensionFileName("P1"),
            home.path() + "/Projects/Lab/01_00_00/P1.EXT");
}

TEST_F(ProjectTest, NamesMapToAttributesIgnoringCase) {
  struct Case {
    const char* name;
    const char* attribute;  // nullptr: a region stores nothing under the name
    bool region;
  };
  // A region has no Version or Changes. Setting them there still answers true, stores nothing, and
  // reads back as an empty string.
  const Case cases[] = {
      {"ItemName", "Name", true},          {"start_date", "StartDate", true},
      {"Contact_Name", "ContactName", true}, {"Address_Line_1", "Address1", true},
      {"ADDRESS_LINE_2", "Address2", true}, {"City", "City", true},
      {"State", "State", true},            {"Postal_Code", "PostalCode", true},
      {"Country", "Country", true},        {"Phone", "Phone", true},
      {"Fax", "FAX", true},                {"E_Mail_Address", "EMail", true},
      {"Comment", "Comment", true},        {"Version", "Version", false},
      {"Changes", "Changes", false},
  };
  ASSERT_TRUE(project.AddRegion(0, "North"));
  const projectdoc::TXMLRegionType region = project.Document().Get_Region(0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The value carries the attribute's name, so a write that landed in the wrong attribute would
    // not match.
    const QString value = QStringLiteral("v-%1").arg(c.attribute);
    EXPECT_TRUE(project.SetProjectInfo(c.name, value));
    EXPECT_EQ(attribute(project.Document(), c.attribute), value);
    EXPECT_EQ(project.GetProjectInfo(c.name), value);
    const QString before = attribute(region, c.attribute);
    EXPECT_TRUE(project.SetRegionInfo(0, c.name, value));
    EXPECT_EQ(attribute(region, c.attribute), c.region ? value : before);
    EXPECT_EQ(project.GetRegionInfo(0, c.name), c.region ? value : QString());
  }
  const QStringList before = attributeNames(region);
  // RegionCounter is a name the project knows and a region does not, and Nickname is known to
  // neither. Both writes answer true and must add no attribute.
  EXPECT_TRUE(project.SetRegionInfo(0, "RegionCounter", "9"));
  EXPECT_TRUE(project.SetProjectInfo("Nickname", "x"));
  EXPECT_EQ(attributeNames(region), before);
  EXPECT_FALSE(attributeNames(project.Document()).contains("Nickname"));
  EXPECT_EQ(project.GetProjectInfo("Nickname"), "");
}

TEST_F(ProjectTest, PropertyObjectsRelayThroughTheProject) {
  EXPECT_EQ(project.Project_Name(), "Lab");
  project.setProject_Name("Lab2");
  EXPECT_EQ(attribute(project.Document(), "Name"), "Lab2");
  EXPECT_EQ(project.Country(), TCountry::Canada);
  project.setFax("555");
  EXPECT_EQ(attribute(project.Document(), "FAX"), "555");
  // The folder is the object's own.
  EXPECT_FALSE(attributeNames(project.Document()).contains("Folder"));

  ASSERT_TRUE(project.AddRegion(0, "North"));
  ASSERT_TRUE(project.AddSite(0, 0, "Dock"));
  // Neither object is given a position, so they work on region 0 and on site 0 within it, the two
  // just added.
  TPropRegion region;
  region.PropProject = &project;
  TPropSite site;
  site.PropProject = &project;
  EXPECT_EQ(region.ItemName(), "North");
  EXPECT_EQ(site.ItemName(), "Dock");
  region.setCity("Oslo");
  site.setE_Mail_Address("dock@example.org");
  EXPECT_EQ(attribute(project.Document().Get_Region(0), "City"), "Oslo");
  EXPECT_EQ(attribute(project.Document().Get_Region(0).Get_Site(0), "EMail"), "dock@example.org");
  // A new region and site take the project's country and start now.
  EXPECT_EQ(region.Country(), TCountry::Canada);
  EXPECT_EQ(site.Country(), TCountry::Canada);
  // The stored start is a number that depends on the clock, so only a lower bound is checked.
  EXPECT_GT(project.GetRegionInfo(0, "Start_Date").toDouble(), 45000.0);
}

TEST_F(ProjectTest, ABlankRegionOrSiteNameIsRefusedThroughThePrompt) {
  PromptRecorder recorder;
  ASSERT_TRUE(project.AddRegion(0, "North"));
  ASSERT_TRUE(project.AddSite(0, 0, "Dock"));
  TPropRegion region;
  region.PropProject = &project;
  TPropSite site;
  site.PropProject = &project;
  // A refused name costs one message and leaves the document unchanged; the setter itself reports
  // nothing to its caller.
  region.setItemName("");
  site.setItemName("");
  EXPECT_EQ(recorder.shown, (QStringList{"Region cannot be blank", "Site cannot be blank"}));
  EXPECT_EQ(project.GetRegionInfo(0, "ItemName"), "North");
  EXPECT_EQ(region.ItemName(), "North");  // the next read takes the old name back
  EXPECT_EQ(site.ItemName(), "Dock");
}

TEST_F(ProjectTest, CountersHandOutNumbersAndKeepTheNext) {
  // Each call returns the stored number and stores the next: from 1, three calls give 1, 2 and 3
  // and leave 4. The region and site counters run separately.
  EXPECT_EQ(project.GetPanelCounter(), 1);
  EXPECT_EQ(project.GetPanelCounter(), 2);
  EXPECT_EQ(project.GetPanelCounter(), 3);
  EXPECT_EQ(project.GetProjectInfo("PanelCounter"), "4");
  EXPECT_EQ(project.GetRegionCounter(), 1);
  EXPECT_EQ(project.GetSiteCounter(), 1);
  EXPECT_EQ(project.GetProjectInfo("siteCounter"), "2");
  // A counter can be set by name, and the next call hands out exactly that number. Text that is no
  // number throws and is not ignored like an unknown name.
  EXPECT_TRUE(project.SetProjectInfo("RegionCounter", "17"));
  EXPECT_EQ(project.GetRegionCounter(), 17);
  EXPECT_THROW(project.SetProjectInfo("RegionCounter", "many"), QuenbyError);
}

TEST_F(ProjectTest, TreeItemsAreInsertedAndSaved) {
  // A panel needs a region and a site above it, so this call makes both with an empty Name and no
  // other attribute, not even the country that AddRegion fills in.
  ASSERT_TRUE(project.AddPanelAsRegion(0, "P1", TPanelType::Tarn254));
  const projectdoc::TXMLRegionType region = project.Document().Get_Region(0);
  EXPECT_EQ(attributeNames(region), QStringList{"Name"});
  EXPECT_EQ(attribute(region, "Name"), "");
  ASSERT_EQ(project.NumSite(0), 1);
  EXPECT_EQ(attributeNames(region.Get_Site(0)), QStringList{"Name"});
  ASSERT_EQ(project.NumPanel(0, 0), 1);
  EXPECT_EQ(project.GetPanelInfo(0, 0, 0, "itemname"), "P1");
  EXPECT_EQ(project.GetPanelInfo(0, 0, 0, "PanelType"), "Tarn254");
  EXPECT_EQ(project.GetPanelInfo(0, 0, 0, "Status"), "Draft");

  // Inserting at 0 moves the nameless region of P1 to position 1, which is why Yard goes in at 2
  // below.
  ASSERT_TRUE(project.AddRegion(0, "North"));
  ASSERT_TRUE(project.AddPanelAsSite(0, 0, "P2", TPanelType::Korr502));
  ASSERT_TRUE(project.AddSite(0, 1, "Dock"));
  ASSERT_TRUE(project.AddPanel(0, 1, 0, "P3", TPanelType::Brell302));
  ASSERT_TRUE(project.AddSiteAsRegion(2, "Yard"));
  EXPECT_TRUE(project.SetPanelInfo(0, 1, 0, "status", "Read"));

  // What a new project object reads from the file: the panel status was not saved.
  TPropProject reread;
  // No save was called: the tree calls write the file themselves. The status set just before lives
  // only in the open project, so P3 reads back as Draft.
  ASSERT_TRUE(reread.OpenProject(projectFile()));
  QStringList tree;
  for (int r = 0; r < reread.NumRegion(); ++r) {
    tree << "R:" + reread.GetRegionInfo(r, "ItemName") + "/" + reread.GetRegionInfo(r, "Country");
    for (int s = 0; s < reread.NumSite(r); ++s) {
      tree << "S:" + reread.GetSiteInfo(r, s, "ItemName");
      for (int p = 0; p < reread.NumPanel(r, s); ++p)
        tree << "P:" + reread.GetPanelInfo(r, s, p, "ItemName") + "/" +
                    reread.GetPanelInfo(r, s, p, "Status");
    }
  }
  // The two nameless regions differ: the one made for site Yard has the project's country, and the
  // one made for panel P1 has none.
  EXPECT_EQ(tree.join(' '),
            "R:North/Canada S: P:P2/Draft S:Dock P:P3/Draft "
            "R:/ S: P:P1/Draft R:/Canada S:Yard");
}

TEST_F(ProjectTest, DeletingPanelsDeletesTheirFilesOnly) {
  ASSERT_TRUE(project.AddRegion(0, "North"));
  ASSERT_TRUE(project.AddSite(0, 0, "Dock"));
  ASSERT_TRUE(project.AddPanel(0, 0, 0, "A", TPanelType::Tarn64));
  ASSERT_TRUE(project.AddPanel(0, 0, 1, "A.B", TPanelType::Tarn64));
  ASSERT_TRUE(project.AddPanelAsRegion(1, "C", TPanelType::Korr302));
  // The names test how files are matched to panel A: a.ext belongs to it although the case
  // differs, while A.B.XML and AB.XML merely begin with the same letter and must stay.
  for (const char* name : {"A.XML", "A.ACT", "a.ext", "A.B.XML", "A.B.ACT", "AB.XML", "C.XML"})
    ASSERT_TRUE(SaveStringToFile(folder() + name, "x"));
  const auto files = [&] {
    return QDir(folder()).entryList(QDir::Files, QDir::Name).join(' ');
  };

  ASSERT_TRUE(project.DeletePanel(0, 0, 0));
  EXPECT_EQ(files(), "A.B.ACT A.B.XML AB.XML C.XML Project.XML");
  // The next panel has moved up to position 0.
  EXPECT_EQ(project.GetPanelInfo(0, 0, 0, "ItemName"), "A.B");
  // Deleting a region deletes the files of the panels below it, here those of A.B. The region of
  // panel C then becomes region 0, so the next call removes C's site and C.XML. AB.XML belongs to
  // no panel and stays throughout.
  ASSERT_TRUE(project.DeleteRegion(0));
  EXPECT_EQ(files(), "AB.XML C.XML Project.XML");
  ASSERT_TRUE(project.DeleteSite(0, 0));
  EXPECT_EQ(files(), "AB.XML Project.XML");
  EXPECT_EQ(project.NumSite(0), 0);

  TPropProject reread;
  ASSERT_TRUE(reread.OpenProject(projectFile()));
  // The region outlives its last site, and the deletions reached the file without a save call.
  EXPECT_EQ(reread.NumRegion(), 1);
}

TEST_F(ProjectTest, SavingAProjectWhoseFileIsGoneAnswersFalse) {
  ASSERT_TRUE(project.SaveProject());
  ASSERT_TRUE(QFile::remove(projectFile()));
  // Saving replaces an existing file and does not bring back a deleted one. AddRegion saves as
  // part of its work, so it answers false too, whereas SaveProjectAs may create its file.
  EXPECT_FALSE(project.SaveProject());
  EXPECT_FALSE(project.AddRegion(0, "North"));
  EXPECT_FALSE(QFile::exists(projectFile()));
  EXPECT_TRUE(project.SaveProjectAs(home.file("Copy.XML")));

  TPropProject closed;
  // Without an open document, saving answers false and does not throw.
  EXPECT_FALSE(closed.SaveProject());
  EXPECT_FALSE(closed.OpenProject(home.file("Missing.XML")));
  EXPECT_FALSE(closed.IsOpen());
  // A failed open keeps the document that is open.
  EXPECT_FALSE(project.OpenProject(home.file("Missing.XML")));
  EXPECT_EQ(project.GetProjectInfo("ItemName"), "Lab");
}

TEST_F(ProjectTest, NewPanelWritesTheFilesOfItsType) {
  struct Case {
    TPanelType type;
    const char* name;
    const char* files;     // the files written, in name order
    const char* root;      // root element of the panel document
    const char* nacTypes;  // NACType of each NAC zone of an addressable panel
  };
  const char* kTemplateNacs =
      "Sorvane_Audible_Visible_Silence Sorvane_Audible_Visible_Silence "
      "Sorvane_Audible_Visible_Silence Sorvane_Audible_Visible_Silence";
  // Two of the addressable types must have their NAC zones changed to this value, while Olvar2
  // keeps the one above. Each string holds four names, so the comparison also fixes the number of
  // zones.
  const char* kSilenceable =
      "Continuous_Silenceable Continuous_Silenceable Continuous_Silenceable "
      "Continuous_Silenceable";
  const Case cases[] = {
      {TPanelType::Korr502, "K", "K.XML", "Panel", nullptr},
      {TPanelType::Tarn5, "T5", "T5.XML", "Panel", nullptr},
      {TPanelType::Brell1004, "B", "B.XML", "Panel", nullptr},
      {TPanelType::Tarn254, "V", "V.ACT V.AMP V.DIA V.EXT V.XML", "VexoPanel", kSilenceable},
      {TPanelType::Pelm1000, "P", "P.ACT P.AMP P.DIA P.EXT P.XML", "VexoPanel", kSilenceable},
      {TPanelType::Olvar2, "O", "O.ACT O.AMP O.DIA O.EXT O.XML", "VexoPanel", kTemplateNacs},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All cases share one version folder, so each needs a name of its own: NewPanel refuses a name
    // whose panel file exists.
    ASSERT_TRUE(project.NewPanel(c.type, c.name));
    QDir version(folder());
    EXPECT_EQ(version.entryList({QString(c.name) + ".*"}, QDir::Files, QDir::Name).join(' '),
              c.files);
    const QString panelFile = VexoFiles().PanelFileName(c.name);
    const XmlDocumentPtr document = XmlDocument::load(panelFile);
    const pugi::xml_node root = document->dom().document_element();
    EXPECT_STREQ(root.name(), c.root);
    EXPECT_EQ(QString::fromUtf8(root.attribute("Model").value()), enumToStr(c.type));
    // Types without NAC values write a Panel document and no companion files, so the checks below
    // do not apply to them.
    if (!c.nacTypes) continue;
    const vexodoc::TXMLVexoPanelType panel = vexodoc::LoadVexoPanel(panelFile);
    EXPECT_EQ(panel.Get_PanelName(), c.name);
    QStringList nacTypes;
    for (int i = 0; i < panel.Get_NACZones().Count(); ++i)
      nacTypes << panel.Get_NACZones().Get_NACZone(i).Get_NACType();
    EXPECT_EQ(nacTypes.join(' '), c.nacTypes);
    // The actual, map and diagnostic files start as the panel's own new document.
    const QByteArray actual = readBytes(VexoFiles().ActualPanelFileName(c.name));
    EXPECT_EQ(readBytes(VexoFiles().ActualMapPanelFileName(c.name)), actual);
    EXPECT_EQ(readBytes(VexoFiles().DiagnosticPanelFileName(c.name)), actual);
    // Only for this type, whose zones keep kTemplateNacs, is the panel file compared byte for byte
    // with the other three.
    if (c.type == TPanelType::Olvar2) {
      EXPECT_EQ(readBytes(panelFile), actual);
    }
    // The expected extension document is built without a panel name or type, so it is the same for
    // each addressable panel.
    EXPECT_EQ(readBytes(VexoFiles().PanelExtensionFileName(c.name)),
              vexoextdoc::NewVexoPanelExtensionDocument().toLatin1());
  }
}

TEST_F(ProjectTest, NewPanelReportsAPanelThatExistsAndAFailedWrite) {
  PromptRecorder recorder;
  ASSERT_TRUE(SaveStringToFile(folder() + "K.XML", "mine"));
  // The existing file is noticed before anything is written: its content stays and no K.ACT
  // appears beside it.
  EXPECT_FALSE(project.NewPanel(TPanelType::Tarn64, "K"));
  EXPECT_EQ(readBytes(folder() + "K.XML"), "mine");
  EXPECT_FALSE(QFile::exists(folder() + "K.ACT"));

  ASSERT_TRUE(QDir().mkdir(folder() + "W.DIA"));  // a folder where a file must go
  EXPECT_FALSE(project.NewPanel(TPanelType::Tarn64, "W"));
  // A failure at one of the companion files must leave no panel file behind, or a second try with
  // the same name would be refused as already existing.
  EXPECT_FALSE(QFile::exists(folder() + "W.XML"));
  // Fatal on purpose, since the next lines index both messages.
  ASSERT_EQ(recorder.shown.size(), 2);
  EXPECT_EQ(recorder.shown[0], "The panel file " + folder() + "K.XML already exists");
  EXPECT_EQ(recorder.shown[1], "Cannot write the panel file " + folder() + "W.DIA");
}

TEST_F(ProjectTest, TheActivityLogKeepsTheNewest1001Records) {
  const QString log = home.file("Activity.XML");
  ASSERT_TRUE(project.OpenActivity(log));
  ASSERT_TRUE(QFile::exists(log));
  EXPECT_EQ(project.Activities().Count(), 0);
  // A log of 1001 records, oldest last.
  QByteArray text = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><Activities>";
  // Counting down puts a1001 first and a1 last, matching a log whose newest record stands first.
  for (int i = 1001; i >= 1; --i)
    text += "<Activity Date=\"01/01/2020\" Time=\"\" UserName=\"u\" Action=\"a" +
            QByteArray::number(i) + "\"/>";
  ASSERT_TRUE(SaveStringToFile(log, text + "</Activities>"));
  // The file was replaced behind the project's back, so the log is opened again before a record is
  // added.
  ASSERT_TRUE(project.OpenActivity(log));
  ASSERT_TRUE(project.AddActivity("Ada", "Opened Lab"));

  TPropProject reader;
  ASSERT_TRUE(reader.OpenActivity(log));
  const activitydoc::TXMLActivitiesType records = reader.Activities();
  // The new record makes 1002, one too many, so the oldest, a1, is dropped. That leaves Ada's at
  // 0, a1001 at 1 and a2 at 1000.
  ASSERT_EQ(records.Count(), 1001);
  const activitydoc::TXMLActivityType newest = records.Get_Activity(0);
  EXPECT_EQ(newest.Get_UserName(), "Ada");
  EXPECT_EQ(newest.Get_Action(), "Opened Lab");
  EXPECT_EQ(records.Get_Activity(1).Get_Action(), "a1001");
  EXPECT_EQ(records.Get_Activity(1000).Get_Action(), "a2");
  const QDate today = QDate::currentDate();
  // Taking out everything but digits makes the check independent of the separator: 01/02/2026
  // becomes 01022026.
  EXPECT_EQ(newest.Get_Date().remove(QRegularExpression("\\D")),
            today.toString("MMddyyyy"));
  EXPECT_FALSE(newest.Get_Time().isEmpty());

  // Opening creates a missing log file, as at the start of this test, but not a missing folder.
  EXPECT_FALSE(reader.OpenActivity(home.file("missing/Activity.XML")));
}
