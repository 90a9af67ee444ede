#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include "foundation/common/textroutines.h"
#include "reports/exportreaders.h"
#include "model/properties/vexo/propvexonaczone.h"
#include "reports/vexo/reportvexodialer.h"
#include "vexoreportfixture.h"

namespace {

using Line = DialerReportLine;
using Heading = DialerAccountHeading;

class DialerReport : public VexoReportTest {
 protected:
  // The saved panel's telco accounts (code, format) and IP accounts' numbers.
  void accounts(const char* code1, const char* format1, const char* code2, const char* format2) {
    editSaved("//Dialer/Accounts/Account[1]", "AccountCode", code1);
    editSaved("//Dialer/Accounts/Account[1]", "Format", format1);
    editSaved("//Dialer/Accounts/Account[2]", "AccountCode", code2);
    editSaved("//Dialer/Accounts/Account[2]", "Format", format2);
  }
  // Reports no event of any element to any account, so that a test names the ones it wants.
  void silence() {
    editSaved("//Event", "Account", "None");
    editSaved("//Event", "IPAccount", "0");
  }
  std::unique_ptr<TFormReportVexoDialer> open() {
    auto report = std::make_unique<TFormReportVexoDialer>();
    report->fVexoPanel = &panel;
    report->SetProjectName("Site A");
    report->SetPanelFileName(opened.file);
    return report;
  }
  // The event lines of one account's block, as "group|loop|address|event|cid".
  static QStringList eventsOf(const std::vector<Line>& lines, Heading::Kind kind,
                              const QString& number) {
    QStringList out;
    bool inBlock = false;
    for (const Line& line : lines) {
      if (line.kind == Line::Kind::Heading)
        inBlock = line.heading.kind == kind && line.heading.number == number;
      else if (inBlock && line.kind == Line::Kind::Event)
        out << QStringList{line.group, line.loop, line.address, line.event, line.cid}.join('|');
    }
    return out;
  }
  static int count(const std::vector<Line>& lines, Line::Kind kind) {
    return int(std::count_if(lines.begin(), lines.end(),
                             [kind](const Line& l) { return l.kind == kind; }));
  }
};

TEST(DialerReportValues, IPAccountStringListsTheAccountsFromTheTopBit) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {{"160", "1,3,"}, {"0", "None"}, {"", ""}, {"255", "1,2,3,4,5,6,7,8,"},
               {"1", "8,"},    {"128", "1,"}};
  for (const auto& c : cases) EXPECT_EQ(IPAccountString(c.in), c.out) << c.in;
}

TEST_F(DialerReport, AccountsNotInUseAreDisabledNotes) {
  save();
  silence();
  editSaved("//IPSettings/IPSetting[2]/IPAccount", "Number", "4321");
  const auto report = open();
  const auto& lines = report->Lines();
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0].kind, Line::Kind::Heading);
  EXPECT_EQ(lines[0].heading.kind, Heading::Kind::Telco);
  EXPECT_EQ(lines[0].heading.accountId, "");
  EXPECT_EQ(lines[1].disabledText, "All Telco Accounts are disabled.");
  EXPECT_EQ(lines[2].kind, Line::Kind::Closing);
  // Every IP setting but the second is not in use; the second has no events: not listed.
  int ipSettings = 0;
  for (const Line& line : lines)
    if (line.kind == Line::Kind::Heading && line.heading.kind == Heading::Kind::IP) {
      ++ipSettings;
      EXPECT_NE(line.heading.number, "2");
      EXPECT_EQ(line.heading.accountId, "");
    }
  EXPECT_GT(ipSettings, 0);
  EXPECT_EQ(count(lines, Line::Kind::Disabled), ipSettings + 1);

  const QStringList pages = pdfPages(*report, "dialer-disabled.pdf");
  ASSERT_FALSE(pages.isEmpty());
  const QString all = pages.join('\n');
  EXPECT_EQ(all.count("All Telco Accounts are disabled."), 1);
  EXPECT_EQ(all.count("This IP Account is disabled"), ipSettings);
  EXPECT_TRUE(all.contains("Vexo Dialer Report"));
  EXPECT_TRUE(all.contains("Site A"));
  // Every page's number follows its whole caption, in the PDF and in the RTF.
  for (int page = 0; page < pages.size(); ++page) {
    EXPECT_TRUE(pages[page].contains(QRegularExpression(QString("Page:\\s+%1\\b").arg(page + 1))))
        << pages[page].toStdString();
  }
  const QString rtf = home.file("dialer-disabled.rtf");
  report->SaveRtf(rtf);
  const QString text = RtfPlainText(rtf);
  EXPECT_EQ(text.count("Page:"), pages.size()) << text.toStdString();
  EXPECT_GE(text.count("Account ID:"), ipSettings + 1);
  for (const QString& printed : {all, text}) EXPECT_FALSE(printed.contains(QChar(0x2026)));
}

TEST_F(DialerReport, EachEventOfADeviceIsALineWithItsCodeWhereTheAccountPrintsCodes) {
  addDevice(1, 5, TDeviceModel::Drosk_PS);
  save();
  silence();
  accounts("1234", "CID", "5678", "SIA");
  editSaved("//IPSettings/IPSetting[1]/IPAccount", "Number", "4321");
  const char* detector = "//Loop[1]/Detectors/Detector[@Address='5']/Events/Event";
  editSaved((std::string(detector) + "[1]").c_str(), "Account", "Account_1");
  editSaved((std::string(detector) + "[1]").c_str(), "CID", "130");
  editSaved((std::string(detector) + "[1]").c_str(), "IPAccount", "128");
  editSaved((std::string(detector) + "[2]").c_str(), "Account", "Account_1_2");
  editSaved((std::string(detector) + "[3]").c_str(), "Account", "Account_1");
  editSaved("//Zones/Zone[7]/Events/Event[1]", "Account", "Account_1");
  editSaved("//Zones/Zone[7]/Events/Event[1]", "CID", "110");
  const auto report = open();
  const auto& lines = report->Lines();

  const QStringList first = eventsOf(lines, Heading::Kind::Telco, "01");
  ASSERT_EQ(first.size(), 4) << first.join('\n').toStdString();
  EXPECT_TRUE(first[0].startsWith("Detector|1|005|")) << first[0].toStdString();
  EXPECT_TRUE(first[0].endsWith("|113001005"));
  EXPECT_TRUE(first[1].startsWith("|||"));  // the member's texts on its first line only
  EXPECT_TRUE(first[2].startsWith("|||"));
  EXPECT_EQ(first[3].section('|', 0, 2), "Zone||007");
  EXPECT_TRUE(first[3].endsWith("|111000007"));
  // Account 2 takes the event reported to both, without codes (not a CID account).
  const QStringList second = eventsOf(lines, Heading::Kind::Telco, "02");
  ASSERT_EQ(second.size(), 1);
  EXPECT_TRUE(second[0].startsWith("Detector|1|005|"));
  EXPECT_TRUE(second[0].endsWith("|"));
  // The IP account prints the code as the CID account does.
  const QStringList ip = eventsOf(lines, Heading::Kind::IP, "1");
  ASSERT_EQ(ip.size(), 1);
  EXPECT_TRUE(ip[0].endsWith("|113001005"));

  // The headings: account 1 shows the CID column, account 2 does not.
  for (const Line& line : lines)
    if (line.kind == Line::Kind::Heading && line.heading.kind == Heading::Kind::Telco) {
      EXPECT_EQ(line.heading.showCid, line.heading.number == "01");
    }

  const QString text = pdfPages(*report, "dialer-devices.pdf").join('\n');
  EXPECT_TRUE(text.contains("113001005"));
  EXPECT_TRUE(text.contains("111000007"));
  EXPECT_TRUE(text.contains("Account ID:"));
}

TEST_F(DialerReport, SystemEventsFollowTheLoopsTheNacCircuitsAndTheInternalPoints) {
  save();
  silence();
  accounts("1234", "CID", "FFFF", "CID");
  editSaved("//VexoPanel", "NumberOfLoop", "2");
  for (const char* id : {"1001", "2005", "12005", "7003", "9008"}) {
    const std::string path = std::string("//SystemEvent[@ID='") + id + "']/Events/Event[1]";
    editSaved(path.c_str(), "Account", "Account_1");
    editSaved(path.c_str(), "CID", "627");
  }
  // The system events listed, by their panel numbers through the default internal points.
  const auto listed = [this] {
    QStringList numbers;
    for (const QString& line : eventsOf(open()->Lines(), Heading::Kind::Telco, "01")) {
      EXPECT_TRUE(line.endsWith("|162700000")) << line.toStdString();
      if (line.startsWith("Events|")) numbers << line.section('|', 2, 2);
    }
    return numbers;
  };
  ASSERT_GT(panel.NumNACZones(), 2);
  const QStringList withCircuits = listed();
  // 1001 is the panel's 000 and 9008 its 111; 12005 (a third loop's) is not listed.
  EXPECT_TRUE(withCircuits.contains("000")) << withCircuits.join(',').toStdString();
  EXPECT_TRUE(withCircuits.contains("111")) << withCircuits.join(',').toStdString();
  EXPECT_EQ(withCircuits.size(), 4) << withCircuits.join(',').toStdString();  // 1001 2005 7003 9008
  // NAC circuit 1 wired class A: event 7003 goes.
  panel.GetPropVexoNACZone(1)->setNAC_Class(TClassType::A);
  EXPECT_EQ(listed().size(), 3);
  editSaved("//VexoPanel", "NumberOfLoop", "4");
  EXPECT_EQ(listed().size(), 4);  // 12005 back, 7003 still out
}

// The net receivers' system events print their names on three lines: the RTF holds each whole,
// and the spreadsheet holds each on its event's row, as the PDF prints them.
TEST_F(DialerReport, MessagesOfThreeLinesAreKeptInTheRtfAndOnTheirEventsRowInTheSheet) {
  save();
  silence();
  accounts("1234", "CID", "FFFF", "CID");
  editSaved("//Dialer/Accounts/Account[1]", "PrimaryPhone", "5551234");
  const QStringList ids = {"6001", "6002", "6016"};
  for (const QString& id : ids) {
    const std::string path = "//SystemEvent[@ID='" + id.toStdString() + "']/Events/Event[1]";
    editSaved(path.c_str(), "Account", "Account_1");
  }
  const auto report = open();
  QStringList names, codes;
  for (const Line& line : report->Lines())
    if (line.kind == Line::Kind::Event && line.message1.startsWith("Net Receiver"))
      names << line.message1, codes << line.cid;
  ASSERT_EQ(names.size(), ids.size());

  const QString pdf = home.file("dialer-receivers.pdf"), rtf = home.file("dialer-receivers.rtf"),
                xlsx = home.file("dialer-receivers.xlsx");
  report->SavePdf(pdf);
  report->SaveRtf(rtf);
  report->SaveXlsx(xlsx);
  const QString printed = PdfTextLines(pdf).join(' ').simplified();
  const QString text = RtfPlainText(rtf);
  const auto rows = XlsxRows(xlsx);
  // The word processor draws the RTF with every message, as the PDF prints it.
  const QString folder = home.file("office");
  ASSERT_TRUE(QDir().mkpath(folder));
  const QString drawn = OfficePdf(rtf, folder);
  ASSERT_FALSE(drawn.isEmpty());
  const std::vector<PdfWord> drawnWords = PdfWords(drawn), pdfWords = PdfWords(pdf);
  for (int i = 0; i < names.size(); ++i) {
    SCOPED_TRACE(names[i].toStdString());
    // The PDF prints every word of it, and so does Writer's page of the RTF.
    for (const QString& word : names[i].split(' ')) EXPECT_TRUE(printed.contains(word));
    EXPECT_FALSE(WordsOf(pdfWords, names[i]).empty());
    EXPECT_FALSE(WordsOf(drawnWords, names[i]).empty());
    EXPECT_TRUE(text.contains(names[i])) << text.toStdString();
    const SheetPlace message = FindCell(rows, names[i]);
    ASSERT_GE(message.row, 0);
    // The event's own cells stand on the message's row: its group and its code.
    EXPECT_EQ(CellText(rows, message.row, 0), "Events");
    ASSERT_FALSE(codes[i].isEmpty());
    const SheetPlace code = FindCell(rows, codes[i], int(codes.mid(0, i).count(codes[i])));
    EXPECT_EQ(code.row, message.row);
  }
}

TEST_F(DialerReport, GroupsNothingNamesAreLeftOutAndLaterGroupsStillListTheAccount) {
  save();
  silence();
  accounts("1234", "CID", "FFFF", "CID");
  // Group 2 is named by a zone; group 3 is named by nothing; only group 2's event reports.
  editSaved("//Zones/Zone[1]", "CorrelationIN1", "2");
  editSaved("//Correlations/Correlation[2]/Events/Event[1]", "Account", "Account_1");
  editSaved("//Correlations/Correlation[3]/Events/Event[1]", "Account", "Account_1");
  const auto report = open();
  const QStringList events = eventsOf(report->Lines(), Heading::Kind::Telco, "01");
  ASSERT_EQ(events.size(), 1) << events.join('\n').toStdString();
  EXPECT_TRUE(events[0].startsWith("Correlation||002|"));
  EXPECT_TRUE(events[0].endsWith("00000"));
}

TEST_F(DialerReport, TheInternalPointsFileIsWrittenWhenMissingAndAnUnreadableOneIsNamed) {
  save();
  const QString points = VexoFiles().InternalPointsFile();
  QFile::remove(points);
  open();
  EXPECT_TRUE(QFile::exists(points));
  QFile broken(points);
  ASSERT_TRUE(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
  broken.write("<InternalPoints><InternalPoint>");
  broken.close();
  try {
    open();
    ADD_FAILURE() << "an unreadable internal-points file was used";
  } catch (const QuenbyError& e) {
    EXPECT_TRUE(e.text().contains("InternatlPoints.XML")) << e.text().toStdString();
  }
}

}  // namespace

namespace {

// An account's heading never ends a page: as telco account 1 gets more events, the headings
// after it meet the foot of a page at every height, and go to the next page with their first
// line, printed there once (not again as a continued heading).
TEST_F(DialerReport, AnAccountHeadingNeverEndsAPageAloneNorPrintsTwice) {
  addDevice(2, 1, TDeviceModel::Drosk_PS);
  int carriedMet = 0;
  for (int detectors = 1; detectors <= 48; ++detectors) {
    SCOPED_TRACE(detectors);
    addDevice(1, detectors, TDeviceModel::Drosk_PS);
    save();
    silence();
    accounts("1234", "CID", "5678", "CID");
    editSaved("//Loop[1]/Detectors/Detector/Events/Event[1]", "Account", "Account_1");
    editSaved("//Loop[2]/Detectors/Detector/Events/Event[1]", "Account", "Account_2");
    const PreparedReport prepared = open()->Prepare();
    for (size_t page = 0; page < prepared.pages.size(); ++page) {
      std::vector<const ReportItem*> texts;
      double footer = 0;
      for (const ReportItem& item : prepared.pages[page].items)
        if (item.kind == ReportItem::Kind::Text) {
          texts.push_back(&item);
          if (item.text == "Page:") footer = item.rect.top();
        }
      // The lowest line above the page's footer, and each heading on the page.
      double lowest = 0;
      for (const ReportItem* text : texts)
        if (text->rect.top() < footer - 1) lowest = std::max(lowest, text->rect.top());
      // The lowest line is not the heading's: not its captions alone.
      const QSet<QString> ofHeading = {"Group", "Loop",        "Address",       "Messages",
                                       "Event", "CID",         "Account ID:",   "Telco Account",
                                       "IP Account", "(continued)"};
      bool onlyHeading = true;
      for (const ReportItem* text : texts)
        if (std::abs(text->rect.top() - lowest) < 1 && !ofHeading.contains(text->text))
          onlyHeading = false;
      QStringList headings;
      bool continued = false;
      for (size_t i = 0; i + 1 < texts.size(); ++i) {
        if (texts[i]->text == "(continued)") continued = true;
        if (texts[i]->text != "Telco Account" && texts[i]->text != "IP Account") continue;
        headings << texts[i]->text + ' ' + texts[i + 1]->text;
        // A heading that opens a page after the first: its account starts there.
        if (page > 0 && !continued && headings.size() == 1) ++carriedMet;
      }
      // (A page whose only heading is the continued one at its top ends under it only when
      // nothing but the account's closing rule went on to it.)
      if (!(continued && headings.size() == 1)) {
        EXPECT_FALSE(onlyHeading) << "a heading alone at the foot of page " << page + 1;
      }
      EXPECT_EQ(headings.removeDuplicates(), 0) << "page " << page + 1;
    }
  }
  EXPECT_GE(carriedMet, 1);
}

}  // namespace



