// The configuration reports of Brell and Korr panels, rendered to PDF and read back as text.
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "common/temphome.h"
#include "documents/builtin/builtinfiles.h"
#include "reports/conventional/convdocuments.h"
#include "reports/conventional/reportconvpanel.h"
#include "reports/conventional/reportkorrpanel.h"

namespace {

class PanelReports : public ::testing::Test {
 protected:
  void SetUp() override { WriteStartupFiles(TChannel::Harnel, 0); }

  template <class Report>
  QString render(TPanelType type, const std::vector<DocEdit>& edits, const QString& name) {
    Report report;
    report.SetProjectName(QStringLiteral("Site A"));
    report.SetPanelFileName(WriteDataFile(name + ".XML", PanelDocument(type, edits)));
    return ReportPdfText(report, name + ".pdf");
  }
  QString brell(const std::vector<DocEdit>& edits, const QString& name = "Brell") {
    return render<TFormReportConvPanel>(TPanelType::Brell1004, edits, name);
  }
  QString korr(TPanelType type, const std::vector<DocEdit>& edits, const QString& name = "Korr") {
    return render<TFormReportKorrPanel>(type, edits, name);
  }

  TempHome home_;
};

// Values that only one dialer's sections print.
const std::vector<DocEdit> kDialerMarks = {
    {"/Panel/Dialer", "PhoneNumber", "5550001"},
    {"/Panel/Dialer/Accounts/Account[1]", "PrimaryPhone", "5551001"},
    {"/Panel/KorrDialer", "PhoneNumber", "5550002"},
    {"/Panel/KorrDialer/KorrAccounts/KorrAccount[1]", "PrimaryPhone", "5552001"},
};

TEST_F(PanelReports, TheDialerModelChoosesTheSectionsAndTheDialerMode) {
  const struct {
    const char* model;
    bool brell, korr;
  } cases[] = {
      {"BrellDACT", true, false}, {"brelldact", true, false}, {"BRELLDACT", true, false},
      {"KorrDACT", false, true},  {"korrDact", false, true},  {"", false, false},
      {" BrellDACT", false, false}, {"KorrDACT ", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.model);
    std::vector<DocEdit> edits = kDialerMarks;
    edits.push_back({"/Panel", "Dialer_Model", c.model});
    const QString text = brell(edits);
    // The built-in dialer, its accounts, its system, IDC, NAC and restore events.
    EXPECT_EQ(text.contains("5550001"), c.brell);
    EXPECT_EQ(text.contains("5551001"), c.brell);
    EXPECT_EQ(text.count("4/2 Event Digits"), c.brell ? 3 : 0);
    EXPECT_EQ(text.contains("Restore Events"), c.brell);
    EXPECT_EQ(text.contains("NAC 4/2 Restore First Digit"), c.brell);
    // The Korr-type dialer with its options, its accounts and its events.
    EXPECT_EQ(text.contains("5550002"), c.korr);
    EXPECT_EQ(text.contains("Blind Call Dial"), c.korr);
    EXPECT_EQ(text.contains("5552001"), c.korr);
    EXPECT_EQ(text.count("Active 4/2 Digits"), c.korr ? 3 : 0);
    // Sections of both reports whatever the model.
    EXPECT_TRUE(text.contains("IDC Zones") && text.contains("NAC Zones") &&
                text.contains("Peripherals"));
    EXPECT_EQ(LineWith(text, "Dialer Mode"),
              c.brell ? "Dialer Mode BrellDACT" : "Dialer Mode Ostrel-DACT");
  }
}

// The last four words of an IDC zone's line ("03 IDC ..."): its NAC 1 to NAC 4 columns.
QStringList nacColumns(const QString& text, const QString& zone) {
  for (const QString& line : PageTextLines(text)) {
    if (!line.simplified().startsWith(zone + " IDC ")) continue;
    const QStringList words = line.simplified().split(' ');
    return words.mid(words.size() - 4);
  }
  return {};
}

TEST_F(PanelReports, NacThreeAndFourPrintOnlyForTenZones) {
  const std::vector<DocEdit> marks = {{"/Panel/IDCZones/IDCZone[3]", "NAC3", "No"},
                                      {"/Panel/IDCZones/IDCZone[3]", "NAC2", "No"}};
  const QString ten = brell(marks, "Ten");
  EXPECT_EQ(nacColumns(ten, "03"), QStringList({"Yes", "No", "No", "Yes"}));
  EXPECT_EQ(nacColumns(ten, "10"), QStringList({"Yes", "Yes", "Yes", "Yes"}));
  EXPECT_FALSE(ten.contains("n/a"));

  std::vector<DocEdit> five = marks;
  five.push_back({"/Panel/IDCZones/IDCZone[position() > 5]"});
  const QString text = brell(five, "Five");
  EXPECT_EQ(nacColumns(text, "03"), QStringList({"Yes", "No", "n/a", "n/a"}));
  EXPECT_EQ(text.count("n/a"), 10);
  EXPECT_TRUE(nacColumns(text, "06").isEmpty());
}

TEST_F(PanelReports, FormatsCommentLinesAndAMissingKorrDialer) {
  QString comment;
  while (comment.size() < 200) comment += QStringLiteral("0123456789").left(200 - comment.size());
  const QString text = brell({{"/Panel/Dialer/Accounts/Account[1]", "Format", "42"},
                              {"/Panel/Dialer/Accounts/Account[1]", "PrimaryPhone", "5551001"},
                              {"/Panel/Dialer/Accounts/Account[2]", "Format", "CID"},
                              {"/Panel/Dialer/Accounts/Account[2]", "PrimaryPhone", "5551002"},
                              {"/Panel/Comment", "Comment", comment},
                              {"/Panel", "Dialer_Model", "BrellDACT"}});
  EXPECT_EQ(LineWith(text, "5551001").section(' ', 0, 2), "01 4/2 FFFF");
  EXPECT_EQ(LineWith(text, "5551002").section(' ', 0, 2), "02 CID FFFF");
  const QStringList lines = PageTextLines(text);
  const qsizetype first = lines.indexOf(comment.left(90));
  ASSERT_GE(first, 0) << text.toStdString();
  EXPECT_EQ(lines.value(first + 1), comment.mid(90, 90));
  EXPECT_EQ(lines.value(first + 2), comment.mid(180));

  // A Korr-type dialer model without the Korr-type dialer element: empty values.
  const QString missing = brell({{"/Panel/KorrDialer"}, {"/Panel", "Dialer_Model", "KorrDACT"}},
                                "NoKorrDialer");
  EXPECT_EQ(LineWith(missing, "Ground Fault"), "Ground Fault Account 1 Restore");
  EXPECT_EQ(LineWith(missing, "Swinger Shutdown"), "Swinger Shutdown Dial Tone TimeOut");
  EXPECT_EQ(LineWith(missing, "Adjustment"), "Adjustment");
}

TEST_F(PanelReports, KorrPrintsItsHeaderCodersZoneOptionsAndTestFrequency) {
  const QString text = korr(TPanelType::Korr302,
                            {{"/Panel/IDCZones/IDCZone[2]", "Coder1", "1"},
                             {"/Panel/IDCZones/IDCZone[2]", "Coder2", "2"},
                             {"/Panel/IDCZones/IDCZone[2]", "Coder3", "3"},
                             {"/Panel/IDCZones/IDCZone[2]", "Coder4", "4"},
                             {"/Panel/IDCZones/IDCZone[2]", "NAC3", "No"},
                             {"/Panel/IDCZones/IDCZone[3]", "NAC4", "No"},
                             {"/Panel/Dialer", "TestMessageFrequency", "T42"},
                             {"/Panel/Dialer", "SelfCheckDelay", "S99"}});
  const QString firstPage = text.section('\f', 0, 0);
  EXPECT_EQ(firstPage.count("Project :"), 1);
  EXPECT_EQ(LineWith(firstPage, "Project :"), "Project : Site A");
  EXPECT_EQ(LineWith(firstPage, "Panel :"), "Panel : description");

  // Three zones of five lines each; NAC 3 and NAC 4 as stored whatever the zone count.
  const QStringList lines = PageTextLines(text);
  for (const char* zone : {"01", "02", "03"}) {
    SCOPED_TRACE(zone);
    qsizetype at = -1;
    for (qsizetype i = 0; i < lines.size() && at < 0; ++i)
      if (lines[i].simplified().startsWith(QLatin1String(zone) + " IDC ")) at = i;
    ASSERT_GE(at, 0) << text.toStdString();
    EXPECT_TRUE(lines.value(at + 1).startsWith("Service Detector Enable"));
    EXPECT_TRUE(lines.value(at + 2).startsWith("Non Latching"));
    EXPECT_TRUE(lines.value(at + 3).startsWith("Matrix RRM Relay"));
    EXPECT_TRUE(lines.value(at + 4).startsWith("Coder"));
  }
  EXPECT_EQ(LineWith(text, "Coder 1-2-3-4"), "Coder 1-2-3-4");
  EXPECT_EQ(PageTextLines(text).filter(QRegularExpression("^Coder\\s+0-0-0-0$")).size(), 2);
  EXPECT_EQ(nacColumns(text, "02"), QStringList({"Yes", "Yes", "No", "Yes"}));
  EXPECT_EQ(nacColumns(text, "03"), QStringList({"Yes", "Yes", "Yes", "No"}));
  EXPECT_FALSE(text.contains("n/a"));

  EXPECT_TRUE(LineWith(text, "Transmission Test Frequency")
                  .contains("Transmission Test Frequency T42"));
  EXPECT_FALSE(text.contains("S99"));
}

TEST_F(PanelReports, NoAccessCodeOrPasscodeSettingPrints) {
  const std::vector<DocEdit> codes = {{"/Panel", "AccessCode", "AC7391"},
                                      {"/Panel", "OldAccessCode", "OC2846"}};
  const QString brellText = brell(codes);
  std::vector<DocEdit> korrCodes = codes;
  korrCodes.push_back({"/Panel", "EnablePasscode", "PC5517"});
  const QString korrText = korr(TPanelType::Korr1004, korrCodes);
  for (const QString& text : {brellText, korrText}) {
    EXPECT_TRUE(text.contains("Panel Data"));
    for (const char* code : {"AC7391", "OC2846", "PC5517", "Access", "Passcode"})
      EXPECT_FALSE(text.contains(QLatin1String(code))) << code;
  }
}

template <class Report>
QString openingError(const QString& file) {
  Report report;
  try {
    report.SetPanelFileName(file);
  } catch (const std::exception& error) {
    return QString::fromUtf8(error.what());
  }
  return QStringLiteral("(no error)");
}

TEST_F(PanelReports, ADocumentThatIsNotWellFormedFailsNamingIt) {
  const QString file = WriteDataFile("Broken.XML", "<Panel Model=\"Brell1004\"><IDCZones>");
  EXPECT_TRUE(openingError<TFormReportConvPanel>(file).contains("Broken.XML"))
      << openingError<TFormReportConvPanel>(file).toStdString();
  EXPECT_TRUE(openingError<TFormReportKorrPanel>(file).contains("Broken.XML"));
}

}  // namespace
