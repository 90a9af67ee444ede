// The project, user and activity reports, rendered to PDF and read back as text, and their
// display lists.

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <map>

#include "common/temphome.h"
#include "documents/builtin/builtinfiles.h"
#include "foundation/cipher/stringcipher.h"
#include "reports/conventional/convdocuments.h"
#include "reports/project/reportactivity.h"
#include "reports/project/reportproject.h"
#include "reports/project/reportuser.h"

namespace {

class AdminReports : public ::testing::Test {
 protected:
  void SetUp() override { WriteStartupFiles(TChannel::Harnel, 0); }

  // A project document around the regions' XML.
  QString projectFile(const QString& regions, const QString& name) {
    // The regions go in as they are, without escaping, so they must already be well-formed XML,
    // and within Latin-1 because of the conversion below.
    return WriteDataFile(name, ("<Project Name=\"Alpha\" Version=\"2\" StartDate=\"\" "
                                "ContactName=\"Pat\" City=\"Springfield\" Comment=\"Main job\">" +
                                regions + "</Project>")
                                   .toLatin1());
  }
  QString project(const QString& regions, const QString& name) {
    // A new report for each call, so nothing carries over from one tree to the next. The name
    // serves both files: "Named" gives Named.XML and Named.pdf.
    TFormReportProject report;
    report.SetFileName(projectFile(regions, name + ".XML"));
    return ReportPdfText(report, name + ".pdf");
  }

  TempHome home_;
};

QString panelXml(const QString& name) {
  // The fixed type is what the tests look for: panel P1 prints as the row "P1 Brell1004". The
  // empty status adds nothing to that row.
  return QString("<Panel Name=\"%1\" PanelType=\"Brell1004\" Status=\"\"/>").arg(name);
}

TEST_F(AdminReports, TheProjectTreePrintsEveryLevelWhereItHasAName) {
  // With no region at all only the project's own lines print, not even the headings of a panel
  // list.
  const QString none = project({}, "NoRegion");
  EXPECT_EQ(LineWith(none, "Project:"), "Project: Alpha");
  EXPECT_EQ(LineWith(none, "City:"), "City: Springfield");
  EXPECT_EQ(LineWith(none, "Comment:"), "Comment: Main job");
  EXPECT_FALSE(none.contains("Region") || none.contains("Site") || none.contains("Panel Name"));

  // Ten characters more than the comment's first line takes: 40 print after "Comment:", and the
  // last 10 must form a line of their own.
  const QString comment(50, 'c');
  const QString named = project(
      "<Region Name=\"North\" City=\"Northtown\"><Site Name=\"Depot\" City=\"Dockside\" Comment=\"" +
          comment + "\">" + panelXml("P1") + panelXml("P2") + "</Site></Region>",
      "Named");
  EXPECT_EQ(LineWith(named, "Region"), "Region North");
  // Looked up by the town and not by "City:", which the project's own Springfield line has as
  // well. For the same reason the comment is looked up with its first "c", which passes over
  // "Comment: Main job".
  EXPECT_EQ(LineWith(named, "Northtown"), "City: Northtown");
  EXPECT_EQ(LineWith(named, "Site"), "Site Depot");
  EXPECT_EQ(LineWith(named, "Dockside"), "City: Dockside");
  EXPECT_EQ(LineWith(named, "Comment: c"), "Comment: " + comment.left(40));
  EXPECT_TRUE(PageTextLines(named).contains(comment.mid(40))) << named.toStdString();
  EXPECT_EQ(LineWith(named, "Panel Name"), "Panel Name Panel Type");
  EXPECT_EQ(LineWith(named, "P1 "), "P1 Brell1004");
  EXPECT_EQ(LineWith(named, "P2 "), "P2 Brell1004");

  // The unnamed region's unnamed site: the stand-alone panels, under their headings.
  const QString alone =
      project("<Region Name=\"\"><Site Name=\"\">" + panelXml("Solo") + "</Site></Region>", "Alone");
  EXPECT_EQ(LineWith(alone, "Panel Name"), "Panel Name Panel Type");
  EXPECT_EQ(LineWith(alone, "Solo"), "Solo Brell1004");
  EXPECT_FALSE(alone.contains("Region") || alone.contains("Site"));

  // A named region's own panels (its unnamed site) print, every one of them; a stand-alone
  // site prints its block and panels.
  const QString own = project("<Region Name=\"East\"><Site Name=\"\">" + panelXml("E1") +
                                  panelXml("E2") + "</Site></Region><Region Name=\"\"><Site Name=\"Kiosk\">" +
                                  panelXml("K1") + "</Site></Region>",
                              "Own");
  EXPECT_EQ(LineWith(own, "Region"), "Region East");
  EXPECT_EQ(LineWith(own, "E1"), "E1 Brell1004");
  EXPECT_EQ(LineWith(own, "E2"), "E2 Brell1004");
  EXPECT_EQ(LineWith(own, "Site"), "Site Kiosk");
  EXPECT_EQ(LineWith(own, "K1"), "K1 Brell1004");
  // One heading for E1 and E2 together and one for K1: headings are printed for each place, not
  // for each panel.
  EXPECT_EQ(own.count("Panel Name"), 2);
}

// Every place of the tree prints its panels under their own headings: a site of a region, a
// region's own panels, a site that belongs to no region (a block of its own, not indented as
// a site of the region before it), the stand-alone panels; and a region after them.
TEST_F(AdminReports, EveryPlaceOfTheTreePrintsItsPanelsUnderTheirOwnHeadings) {
  // Five places in this order: Depot in North, North's own panels, Kiosk without a region, the
  // stand-alone panels, and Yard in South. The order matters, since each place follows one of
  // another sort whose block or indent could wrongly carry over.
  const QString regions =
      "<Region Name=\"North\"><Site Name=\"Depot\">" + panelXml("P1") + "</Site><Site Name=\"\">" +
      panelXml("R1") + "</Site></Region><Region Name=\"\"><Site Name=\"Kiosk\">" + panelXml("K1") +
      panelXml("K2") + "</Site></Region><Region Name=\"\"><Site Name=\"\">" + panelXml("S1") +
      "</Site></Region><Region Name=\"South\"><Site Name=\"Yard\">" + panelXml("Y1") +
      "</Site></Region>";
  TFormReportProject report;
  report.SetFileName(projectFile(regions, "Tree.XML"));
  const QString text = ReportPdfText(report, "Tree.pdf");
  // Keeps the lines of the tree and drops the project's header and the rest of the page. Runs of
  // blanks are reduced to one, so the column spacing does not matter to the comparison.
  QStringList tree;
  for (const QString& line : PageTextLines(text))
    if (line.startsWith("Region") || line.startsWith("Site") || line.startsWith("Panel Name") ||
        line.contains("Brell1004"))
      tree << line.simplified();
  const QString headings = "Panel Name Panel Type";
  // Six panels under five headings: K1 and K2 share Kiosk's. R1 and S1 have a heading but no
  // Region or Site line before it, as their sites have no name.
  EXPECT_EQ(tree, QStringList({"Region North", "Site Depot", headings, "P1 Brell1004", headings,
                               "R1 Brell1004", "Site Kiosk", headings, "K1 Brell1004",
                               "K2 Brell1004", headings, "S1 Brell1004", "Region South",
                               "Site Yard", headings, "Y1 Brell1004"}))
      << text.toStdString();
  // A site of a region stands in from the region's block; a site of no region does not.
  std::map<QString, double> left;
  // The PDF text does not tell positions, so the same report is prepared again and its items are
  // read. The first item with a given text counts; later ones are passed over.
  for (const ReportPage& page : report.Prepare().pages)
    for (const ReportItem& item : page.items)
      if (item.kind == ReportItem::Kind::Text && !left.count(item.text)) left[item.text] = item.rect.left();
  // The names are text items of their own, apart from the words "Region" and "Site". A name that
  // was not printed makes at() throw, which fails the test.
  EXPECT_GT(left.at("Depot"), left.at("North"));
  EXPECT_GT(left.at("Yard"), left.at("South"));
  EXPECT_EQ(left.at("Kiosk"), left.at("North"));
}

TEST_F(AdminReports, UsersPrintDecipheredWithTheirProjectsAndNoPassword) {
  const auto e = [](const char* text) { return EncryptString(QLatin1String(text)); };
  // All thirteen values go in through one arg call, so a ciphered text that happened to hold a
  // percent sign and a digit would not be filled in again. %9 stands twice: both users have the
  // same password.
  const QString users =
      QString("<Users NextID=\"3\">"
              "<User id=\"1\" UserName=\"%1\" LastName=\"%2\" FirstName=\"%3\" Phone=\"%4\" "
              "EMail=\"%5\" ResetPassword=\"%6\" ChangePassword=\"%7\" Authority=\"%8\" "
              "Password=\"%9\"><UserProjs><UserProj Name=\"%10\"/><UserProj Name=\"%11\"/>"
              "</UserProjs></User>"
              "<User id=\"2\" UserName=\"%12\" LastName=\"not-a-cipher\" Authority=\"%13\" "
              "Password=\"%9\"/></Users>")
          .arg(e("jdoe"), e("Doe"), e("Jane"), e("555-0100"), e("jane@example.org"),
               e("ResetSecret"), e("Yes"), e("Power_User"), e("TopSecret"), e("A"), e("B"),
               e("guest"), e("Visitor"));
  TFormReportUser report;
  report.SetFileName(WriteDataFile("Users.XML", users.toLatin1()));
  const QString text = ReportPdfText(report, "users.pdf");
  EXPECT_EQ(LineWith(text, "User ID"), "User ID User Name: Last Name First Name");
  EXPECT_EQ(LineWith(text, "jdoe"), "1 jdoe Doe Jane");
  // The stored Power_User prints with a blank in place of the underscore. The "Yes" is
  // ChangePassword; ResetPassword's value must not appear, as the next check tells.
  EXPECT_EQ(LineWith(text, "555-0100"), "555-0100 jane@example.org Yes Power User");
  EXPECT_FALSE(text.contains("TopSecret") || text.contains("ResetSecret"));
  // The undecipherable last name prints empty.
  EXPECT_EQ(LineWith(text, "guest"), "2 guest");
  EXPECT_FALSE(text.contains("not-a-cipher"));
  // The page number, in the page header, once on the page.
  EXPECT_EQ(text.count("Page:"), 1) << text.toStdString();
  EXPECT_TRUE(LineWith(text, "Page:").simplified().endsWith("Page: 1")) << text.toStdString();

  // The memo: one blank, then the names.
  const PreparedReport prepared = report.Prepare();
  // The projects are read from the prepared items because the leading blank is what marks them
  // there. The first user gives " A, B"; the second has no UserProjs and still gives the single
  // blank.
  QStringList memos;
  for (const ReportItem& item : prepared.pages.at(0).items)
    if (item.kind == ReportItem::Kind::Text && item.text.startsWith(' ')) memos << item.text;
  EXPECT_EQ(memos, QStringList({" A, B", " "}));
}

// Each type prints as the user manager names it, never as its stored enumeration name.
TEST_F(AdminReports, UserTypesPrintTheirCaptions) {
  const auto e = [](const QString& text) { return EncryptString(text); };
  QString users = "<Users NextID=\"6\">";
  // Four of these print as they are stored. auOperator is the one whose caption differs, and so
  // the one that shows whether the stored name slips through.
  const QStringList stored = {"Administrator", "Owner", "Editor", "auOperator", "Visitor"};
  // The number replaces %1 first, then both ciphered texts go in together, as %2 and %3. Ids run
  // from 1 to 5, below the NextID of 6.
  for (int i = 0; i < stored.size(); ++i)
    users += QString("<User id=\"%1\" UserName=\"%2\" Authority=\"%3\"/>")
                 .arg(i + 1)
                 .arg(e(QString("user%1").arg(i + 1)), e(stored[i]));
  users += "</Users>";
  TFormReportUser report;
  report.SetFileName(WriteDataFile("Users.XML", users.toLatin1()));
  const QString text = ReportPdfText(report, "types.pdf");
  EXPECT_FALSE(text.contains("auOperator")) << text.toStdString();
  // The word boundaries keep "auOperator" from counting, since there is none between "u" and "O".
  // Exactly one match means the one such user printed its caption once.
  EXPECT_EQ(text.count(QRegularExpression("\\bOperator\\b")), 1) << text.toStdString();
  for (const char* caption : {"Administrator", "Owner", "Editor", "Visitor"})
    EXPECT_TRUE(text.contains(caption)) << caption;
}

TEST_F(AdminReports, ActivityRowsStartOnButtonFaceAtEveryFileAndPreparation) {
  const QString activities =
      "<Activities>"
      "<Activity Date=\"12/01/2026\" Time=\"10:00:00\" UserName=\"admin\" Action=\"Log On\"/>"
      "<Activity Date=\"12/02/2026\" Time=\"11:00:00\" UserName=\"admin\" Action=\"User Report\"/>"
      "<Activity Date=\"12/03/2026\" Time=\"12:00:00\" UserName=\"pat\" Action=\"Log Off\"/>"
      "</Activities>";
  const QString file = WriteDataFile("Activity.XML", activities.toLatin1());
  TFormReportActivity report;
  report.SetFileName(file);
  // Each call prepares the report anew, so every comparison below makes two preparations: one
  // gives the colours, the other the count from which the last three are taken.
  const auto rowColors = [&report] {
    QList<QColor> colors;
    const PreparedReport prepared = report.Prepare();
    for (const ReportItem& item : prepared.pages.at(0).items)
      if (item.kind == ReportItem::Kind::Fill && item.rect.height() < 20 &&
          (item.color == ButtonFaceColor() || item.color == QColor(Qt::white)))
        colors << item.color;
    return colors;
  };
  // Three rows, an odd number, on purpose of the check: if the alternation ran on from one
  // preparation to the next, the row after a button-face one would be white and the next list
  // would start wrong. With two rows that would not show.
  const QList<QColor> expected = {ButtonFaceColor(), QColor(Qt::white), ButtonFaceColor()};
  // The column headings' bar is button-face too: the rows are the last three fills.
  EXPECT_EQ(rowColors().mid(rowColors().size() - 3), expected);
  EXPECT_EQ(rowColors().mid(rowColors().size() - 3), expected);  // a reprint
  // The same file again: setting it must also leave the first row on button face.
  report.SetFileName(file);
  EXPECT_EQ(rowColors().mid(rowColors().size() - 3), expected);

  const QString text = ReportPdfText(report, "activity.pdf");
  EXPECT_EQ(LineWith(text, "Date Time"), "Date Time User Name Activity");
  EXPECT_EQ(LineWith(text, "12/02/2026"), "12/02/2026 11:00:00 admin User Report");
  // "Activity" sits 25 units right of the "User Name" heading.
  const PreparedReport prepared = report.Prepare();
  // Both point into the items of prepared, so they hold only as long as it does.
  const ReportItem* user = nullptr;
  const ReportItem* activity = nullptr;
  for (const ReportItem& item : prepared.pages.at(0).items) {
    if (item.text == "User Name") user = &item;
    if (item.text == "Activity") activity = &item;
  }
  // Stops the test here if a heading was not found, before the pointers are followed.
  ASSERT_TRUE(user && activity);
  // The gap is measured from the end of the heading's text in its own font, so the expected place
  // is its left edge plus the text's width plus 25.
  EXPECT_DOUBLE_EQ(activity->rect.left(),
                   user->rect.left() + ReportTextWidth(user->font, "User Name") + 25);
}

}  // namespace
