// The texts of new and empty documents: exact lengths and layout, and each opens through
// its binding.
#include <gtest/gtest.h>

#include <functional>

#include "common/temphome.h"
#include "documents/activity/activities.h"
#include "documents/builtin/smalltemplates.h"
#include "documents/history/eventhistories.h"
#include "documents/project/project.h"
#include "documents/users/users.h"
#include "documents/vexotestfiles.h"
#include "documents/xml/xmldocument.h"
#include "foundation/common/textroutines.h"

namespace {

const QString kDeclaration = QStringLiteral(R"(<?xml version="1.0" encoding="ISO-8859-1"?>)");

QStringList attributeNames(pugi::xml_node node) {
  QStringList names;
  for (pugi::xml_attribute a : node.attributes()) names << QString::fromUtf8(a.name());
  return names;
}

// Counts elements only, so line breaks or comments kept as nodes of their own do not make an empty
// root look filled.
int childElements(pugi::xml_node node) {
  int count = 0;
  for (pugi::xml_node child : node.children())
    if (child.type() == pugi::node_element) ++count;
  return count;
}

}  // namespace

TEST(Templates, ThreeLineTemplates) {
  struct Case {
    std::function<QString()> text;
    const char* root;
    QStringList attributes;
    // Characters in the whole text, line breaks included. For Loops: 43 for the declaration, 7 for
    // the start tag, 8 for the end tag and 2 for each of the two CR LF pairs, 62 in all. It
    // catches changes in blanks that parsing would hide.
    int length;
  } cases[] = {
      {usersdoc::NewUsersDocument, "Users", {"NextID"}, 73},
      {activitydoc::NewActivitiesDocument, "Activities", {}, 72},
      {historydoc::NewEventHistoriesDocument, "EventHistories", {}, 80},
      {NewLoopsDocument, "Loops", {}, 62},
      {NewTrainingDocument, "Training", {}, 68},
      {NewHistoryReportDocument, "History", {}, 66},
      {NewStatusReportDocument, "Status", {}, 64},
      {NewSensitivityReportDocument, "Sensitivity", {}, 74},
      {NewProjectValidationDocument, "ProjectValidation", {}, 86},
      {NewMappingErrorsDocument, "MappingErrors", {"LastUpdate"}, 95},
      {NewMessageCountersDocument, "MessageCounters", {"LastUpdate"}, 99},
      {NewAnalogStatusDocument, "AnalogStatus", {"LastUpdate"}, 94},
      {NewDeviceStatusHistoryDocument, "DeviceStatusHistory", {}, 90},
      {NewUserKeysDocument, "UserKeys", {}, 68},
      {NewCorrelationsDocument, "Correlations", {}, 76},
  };
  for (const Case& c : cases) {
    const QString text = c.text();
    EXPECT_EQ(text.size(), c.length) << c.root;
    // Three parts mean exactly two CR LF pairs and none after the end tag, since a final one would
    // add an empty fourth part.
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 3) << c.root;
    EXPECT_EQ(lines[0], kDeclaration);
    EXPECT_EQ(lines[2], QStringLiteral("</%1>").arg(QLatin1String(c.root)));
    const auto document = XmlDocument::parse(text.toLatin1());
    const pugi::xml_node root = document->dom().document_element();
    EXPECT_STREQ(root.name(), c.root);
    EXPECT_EQ(attributeNames(root), c.attributes) << c.root;
    EXPECT_EQ(childElements(root), 0) << c.root;
  }
  EXPECT_TRUE(usersdoc::NewUsersDocument().contains(R"(<Users NextID="0">)"));
  // The two blanks before LastUpdate belong to the text and are counted in its length of 94;
  // MappingErrors and MessageCounters have a single one.
  EXPECT_TRUE(NewAnalogStatusDocument().contains(R"(<AnalogStatus  LastUpdate="N/A">)"));
  EXPECT_TRUE(NewMessageCountersDocument().contains(R"( LastUpdate="N/A">)"));
}

TEST(Templates, PanelStatusDocument) {
  const QString text = NewPanelStatusDocument();
  EXPECT_EQ(text.size(), 2647);
  // Unlike the three-line templates, this one has no XML declaration and does end with CR LF.
  EXPECT_TRUE(text.startsWith(QStringLiteral("<Status>\r\n   <StatusPanel ")));
  EXPECT_TRUE(text.endsWith(QStringLiteral("</Status>\r\n")));
  const auto document = XmlDocument::parse(text.toLatin1());
  const pugi::xml_node root = document->dom().document_element();
  EXPECT_STREQ(root.name(), "Status");
  QStringList children;
  for (pugi::xml_node child : root.children()) children << QString::fromUtf8(child.name());
  EXPECT_EQ(children, (QStringList{"StatusPanel", "StatusSystem", "StatusNACs", "StatusIDCs"}));
  EXPECT_STREQ(root.child("StatusPanel").attribute("UnattendedDownload").value(), "Disabled");
  const QStringList system = attributeNames(root.child("StatusSystem"));
  // The number of attributes together with the first and last name fixes the extent of the list
  // without spelling out all 19.
  EXPECT_EQ(system.size(), 19);
  EXPECT_EQ(system.first(), "XFRMR2Trouble");
  EXPECT_EQ(system.last(), "RemoteDisconnect");
  for (pugi::xml_attribute a : root.child("StatusSystem").attributes())
    EXPECT_STREQ(a.value(), "No");

  struct Items {
    const char* list;
    const char* item;
    const char* nameAttribute;
    const char* namePrefix;
    int count;
  } lists[] = {{"StatusNACs", "StatusNAC", "NACName", "NAC Zone ", 4},
               {"StatusIDCs", "StatusIDC", "IDCName", "IDC Zone ", 10}};
  for (const Items& l : lists) {
    int n = 0;
    for (pugi::xml_node item : root.child(l.list).children(l.item)) {
      ++n;
      EXPECT_EQ(item.attribute("Number").as_int(), n);
      // Numbers start at 1 and have no gaps, and the name repeats the number: the tenth StatusIDC
      // has Number 10 and the name "IDC Zone 10".
      EXPECT_EQ(QString::fromUtf8(item.attribute(l.nameAttribute).value()),
                QLatin1String(l.namePrefix) + QString::number(n));
    }
    // Needed because the loop checks nothing when the list is missing or empty.
    EXPECT_EQ(n, l.count) << l.list;
  }
}

TEST(Templates, LoopStatusAndProgress) {
  const auto status = XmlDocument::parse(NewLoopStatusDocument().toLatin1());
  const pugi::xml_node loopStatus = status->dom().document_element();
  EXPECT_EQ(attributeNames(loopStatus),
            (QStringList{"LastUpdate", "PanelType", "PanelDBRev", "DACTDBRev", "OHReceiverRev",
                         "OPNotifierRev", "LoopDeviceRev", "PseudoDeviceRev", "Unattended",
                         "PanelBrand", "PanelOptions"}));
  ASSERT_EQ(childElements(loopStatus), 1);
  QStringList item{"DateTime"};
  // Gives 22 names in all, DateTime and then B1 to B21, in the order they must be stored.
  for (int b = 1; b <= 21; ++b) item << QStringLiteral("B%1").arg(b);
  EXPECT_EQ(attributeNames(loopStatus.child("LoopStatusItem")), item);
  EXPECT_EQ(NewLoopStatusDocument().split(QStringLiteral("\r\n")).size(), 4);

  const QString progressText = NewLoopProgressDocument();
  const QStringList lines = progressText.split(QStringLiteral("\r\n"));
  // Seven CR LF pairs. One of them makes the empty line between the last item and the end tag,
  // which is part of the expected layout.
  ASSERT_EQ(lines.size(), 8);
  EXPECT_EQ(lines[6], "");
  EXPECT_EQ(lines[7], "</LoopProgress>");
  const auto progress = XmlDocument::parse(progressText.toLatin1());
  QStringList loops;
  for (pugi::xml_node i : progress->dom().document_element().children("LoopProgressItem")) {
    loops << QString::fromUtf8(i.attribute("Loop").value());
    EXPECT_EQ(attributeNames(i),
              (QStringList{"Loop", "LastUpdate", "ActDevices", "ActSerial", "actMapping", "ActEOL",
                           "expDevices", "expMapping", "expEOL"}));
  }
  EXPECT_EQ(loops, (QStringList{"1", "2", "3", "4"}));
}

TEST(Templates, NewProjectDocumentKeepsAnyNameAndOpens) {
  TempHome home;
  // The document takes its start date from the clock, so the time is read before and after the
  // call and the date must lie between the two.
  const double before = DateTimeToDayCount(QDateTime::currentDateTime());
  // Holds the characters &, <, > and the double quote, which would damage the attribute if they
  // were written unescaped.
  const QString name = QStringLiteral(R"(A&B <"1">)");
  const QString text = projectdoc::NewProjectDocument(name, QStringLiteral("01_00_00"));
  const double after = DateTimeToDayCount(QDateTime::currentDateTime());

  const QStringList lines = text.split(QStringLiteral("\r\n"));
  // The whole project is one self-closing element on the second line, with no line break after it.
  ASSERT_EQ(lines.size(), 2);
  EXPECT_EQ(lines[0], kDeclaration);
  EXPECT_TRUE(lines[1].endsWith(QStringLiteral(R"( PanelCounter="1" />)")))
      << lines[1].toStdString();

  const auto project = projectdoc::LoadProject(writeFile(home, "Project.XML", text.toLatin1()));
  EXPECT_EQ(project.Get_Name(), name);
  EXPECT_EQ(project.Get_Version(), "01_00_00");
  EXPECT_EQ(attributeNames(project.node()),
            (QStringList{"Name", "Version", "StartDate", "ContactName", "Address1", "Address2",
                         "City", "State", "PostalCode", "Country", "Phone", "FAX", "EMail",
                         "Comment", "Changes", "RegionCounter", "SiteCounter", "PanelCounter"}));
  const QString start = project.Get_StartDate();
  // A comma would mean that the number was formatted by the locale; the stored day count has to
  // have a decimal point on every system.
  EXPECT_FALSE(start.contains(u',')) << start.toStdString();
  double moment = 0;
  ASSERT_TRUE(StrToFloatUS(start, &moment)) << start.toStdString();
  // The margin of 0.000001 day is about 86 milliseconds and makes up for digits lost when the
  // number is turned into text.
  EXPECT_GE(moment, before - 1e-6);
  EXPECT_LE(moment, after + 1e-6);
  EXPECT_EQ(project.Get_Country(), "US");
  EXPECT_EQ(project.Get_ContactName(), "");
  EXPECT_EQ(project.Get_RegionCounter(), 1);
  EXPECT_EQ(project.Get_SiteCounter(), 1);
  EXPECT_EQ(project.Get_PanelCounter(), 1);
  EXPECT_EQ(project.Count(), 0);
}

TEST(Templates, EmptyListsOpenThroughTheirBindings) {
  TempHome home;
  const auto users =
      usersdoc::LoadUsers(writeFile(home, "Users.XML", usersdoc::NewUsersDocument().toLatin1()));
  EXPECT_EQ(users.Get_NextID(), 0);
  EXPECT_EQ(users.Count(), 0);
  const auto activities = activitydoc::LoadActivities(
      writeFile(home, "Activity.XML", activitydoc::NewActivitiesDocument().toLatin1()));
  EXPECT_EQ(activities.Count(), 0);
  const auto histories = historydoc::LoadEventHistories(
      writeFile(home, "Panel.HST", historydoc::NewEventHistoriesDocument().toLatin1()));
  EXPECT_EQ(histories.Count(), 0);
  // An entry added to the new log is saved and read back.
  activities.Add().Set_Action(QStringLiteral("Application Started"));
  // The variable is const only as a handle: the entry goes into the document behind it. saveToFile
  // gets no path and writes back to the file the log was loaded from, which the next line opens
  // afresh.
  activities.OwnerDocument().saveToFile();
  EXPECT_EQ(activitydoc::LoadActivities(home.file("Activity.XML")).Get_Activity(0).Get_Action(),
            "Application Started");
}
