/*
 * Fills the fixture's panel with releasing modules, saves it, prints the releasing report to a PDF
 * and checks the text of its pages. A test adds its devices and groups first and calls open()
 * last, because open() saves the panel and passes that file's name to the report. The last test
 * goes round open() to alter the saved file before the report gets it.
 */
#include <QRegularExpression>

#include "reports/vexo/reportrel.h"
#include "vexoreportfixture.h"

namespace {

class RelReport : public VexoReportTest {
 protected:
  // Saves the panel as it stands at the call, so devices or groups added later are not in the file
  // the report is given.
  std::unique_ptr<TFormReportREL> open() {
    const QString file = save();
    auto report = std::make_unique<TFormReportREL>();
    report->SetProjectName("Site A");
    report->SetExpectedPanel(&panel);
    report->SetPanelFileName(file);
    return report;
  }
};

// The lines of a page with their runs of blanks made one.
QStringList lines(const QString& page) {
  // simplified() also trims the ends, so a line of blanks becomes empty and is dropped, and
  // patterns anchored with ^ meet the first printed word.
  QStringList out;
  for (QString line : page.split('\n')) {
    line = line.simplified();
    if (!line.isEmpty()) out << line;
  }
  return out;
}

TEST_F(RelReport, APanelWithoutReleasingModulesHasNothingToShow) {
  addDevice(1, 3, TDeviceModel::Drosk_MM1);
  EXPECT_FALSE(open()->HasRelDevices());
}

TEST_F(RelReport, PrintsEachAddressWithItsRoleAndTheGroupsItIsAMemberOf) {
  addDevice(1, 41, TDeviceModel::Drosk_REL, 6);
  // The group strings act as hexadecimal masks with group n at bit n - 1: "40" is bit 6, so group
  // 7, and "4" is bit 2, so group 3.
  device(1, 43)->setCorrelation_OUT("40");   // group 7
  device(1, 45)->setCorrelation_OUT("40");
  device(1, 45)->setCorrelation_IN1("4");    // group 3
  systemEvent("3003")->setCorrelation_IN2("40");  // the reset restores group 7
  systemEvent("3003")->setCorrelation_IN1("4");   // and activates group 3
  panel.GetCorrelation(199)->setActivation_Count(1);
  auto report = open();
  ASSERT_TRUE(report->HasRelDevices());

  const QStringList pages = pdfPages(*report, "rel-one-module.pdf");
  ASSERT_EQ(pages.size(), 1);
  const QStringList text = lines(pages[0]);
  EXPECT_TRUE(text.contains("Releasing Report"));
  EXPECT_EQ(text.filter("Address Range:").size(), 1);
  // value(0) gives an empty string when no line matched, so the check fails instead of reading
  // past the list.
  EXPECT_TRUE(text.filter("Address Range:").value(0).endsWith("41 - 46"));
  // The roles, in address order.
  QStringList roles;
  const QRegularExpression address("^(\\S+) Address: (\\d+) Device Type:");
  for (const QString& line : text) {
    const auto match = address.match(line);
    if (match.hasMatch()) roles << match.captured(1) + " " + match.captured(2);
  }
  EXPECT_EQ(roles, QStringList({"Abort 41", "Manual 42", "Release1 43", "Release2 44",
                                "Prerelease1 45", "Prerelease2 46"}));
  // Group 7 under addresses 43 and 45, restored by the reset; group 3 under 45, activated.
  const QStringList groups = text.filter(QRegularExpression("^\\d+ \\d+ \\d+ (None|Restore|Activate)"));
  // Address 43 gives one row and address 45 two, in group order although its group 7 was set
  // first. The assertion guards the indexing below.
  ASSERT_EQ(groups.size(), 3) << text.join('\n').toStdString();
  EXPECT_TRUE(groups[0].startsWith("7 ") && groups[0].contains("Restore"));
  EXPECT_TRUE(groups[1].startsWith("3 ") && groups[1].contains("Activate"));
  EXPECT_TRUE(groups[2].startsWith("7 ") && groups[2].contains("Restore"));
}

TEST_F(RelReport, EachLoopWithReleasingModulesStartsAPage) {
  addDevice(1, 41, TDeviceModel::Drosk_REL, 6);
  // Loop 2 holds only a monitor module, so three loops give two pages.
  addDevice(2, 5, TDeviceModel::Drosk_MM1);
  addDevice(3, 11, TDeviceModel::Drosk_REL, 6);
  const QStringList pages = pdfPages(*open(), "rel-two-loops.pdf");
  ASSERT_EQ(pages.size(), 2);
  EXPECT_TRUE(lines(pages[0]).filter("Address Range:").value(0).endsWith("41 - 46"));
  EXPECT_TRUE(lines(pages[1]).filter("Address Range:").value(0).endsWith("11 - 16"));
  EXPECT_TRUE(lines(pages[1]).contains("Releasing Report"));
}

TEST_F(RelReport, AnAddressOfAnotherDeviceTypeShowsNoRole) {
  addDevice(1, 41, TDeviceModel::Drosk_REL, 6);
  save();
  // open() would save the panel itself, so the report is built by hand, with this edit between the
  // save and SetPanelFileName. Only the file changes; the panel in memory still has the releasing
  // module at 42.
  editSaved("//Module[number(@Address)=42]", "DeviceType", "Monitor");
  auto report = std::make_unique<TFormReportREL>();
  report->SetExpectedPanel(&panel);
  report->SetPanelFileName(opened.file);
  const QStringList text = lines(pdfPages(*report, "rel-other-type.pdf").value(0));
  EXPECT_TRUE(text.filter(QRegularExpression("^Address: 42 Device Type: Monitor")).size() == 1)
      << text.join('\n').toStdString();
  EXPECT_EQ(text.filter(QRegularExpression("^Manual ")).size(), 0);
}

}  // namespace
