// The fixed texts of every report go through the program's translation: under a language
// module that translates every text of the vocabulary, no report keeps an English caption or
// title.

#include <gtest/gtest.h>

#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <functional>
#include <memory>

#include "foundation/translation/resstrings.h"
#include "foundation/vocabulary/vocabulary.h"
#include "reports/conventional/reportconvhistory.h"
#include "reports/conventional/reportconvpanel.h"
#include "reports/conventional/reportconvpaneldiff.h"
#include "reports/conventional/reportkorrpanel.h"
#include "reports/conventional/reportkorrpaneldiff.h"
#include "reports/conventional/reportpanelstatus.h"
#include "reports/project/reportactivity.h"
#include "reports/project/reportproject.h"
#include "reports/project/reportuser.h"
#include "reports/vexo/panelreport.h"
#include "reports/vexo/projectvalidationreport.h"
#include "reports/vexo/reportrel.h"
#include "reports/vexo/reportvexodialer.h"
#include "reports/vexo/vexodevicereports.h"
#include "reports/vexo/vexohistoryreports.h"
#include "reports/vexodiff/diffreport.h"
#include "reports/exportreaders.h"
#include "vexo/vexoreportfixture.h"

namespace {

const QString kMark = QStringLiteral("[fr] ");
// Captions of numbers and signs only ("1", "#") are no words to translate.
const QRegularExpression letter(QStringLiteral("[A-Za-z]"));

// A French module that translates every text of the vocabulary as "[fr] " + the text.
class EveryTextTranslated {
 public:
  explicit EveryTextTranslated(const TempHome& home) {
    QByteArray module = "QUENBY LANGUAGE MODULE 1\n";
    for (const QString& text : vocabularyTexts()) {
      QString line = kMark + text;
      line.replace(u'\\', QStringLiteral("\\\\"))
          .replace(u'\r', QStringLiteral("\\r"))
          .replace(u'\n', QStringLiteral("\\n"))
          .replace(u'\t', QStringLiteral("\\t"));
      module += line.toUtf8() + '\n';
    }
    QFile file(home.file("Quenby.FRC"));
    ready = file.open(QIODevice::WriteOnly) && file.write(module) == module.size();
    file.close();
    QLocale::setDefault(QLocale("fr_CA"));
    TResStrings::ResetInstance();
  }
  ~EveryTextTranslated() {
    QLocale::setDefault(saved_);
    TResStrings::ResetInstance();
  }
  bool ready = false;

 private:
  QLocale saved_;
};

// Every kind of report the program makes.
using ReportMaker = std::pair<const char*, std::function<std::unique_ptr<ReportForm>()>>;
std::vector<ReportMaker> everyReport(TVexoPanel* panel) {
  return {
      {"Vexo panel", [] { return std::make_unique<TFormReportVexoPanel>(); }},
      {"Vexo dialer", [] { return std::make_unique<TFormReportVexoDialer>(); }},
      {"REL", [] { return std::make_unique<TFormReportREL>(); }},
      {"validation", [] { return std::make_unique<TFormProjectValidationReport>(); }},
      {"Vexo difference", [panel] { return std::make_unique<TFormDiffReportVexoPanel>(panel); }},
      {"Vexo history", [] { return std::make_unique<TFormReportVexoHistory>(); }},
      {"Vexo walk test", [] { return std::make_unique<TFormReportVexoWalkTest>(); }},
      {"Vexo device status", [] { return std::make_unique<TFormReportVexoDeviceStatus>(); }},
      {"Vexo sensitivity", [] { return std::make_unique<TFormReportVexoSensitivity>(); }},
      {"conventional panel", [] { return std::make_unique<TFormReportConvPanel>(); }},
      {"Korr panel", [] { return std::make_unique<TFormReportKorrPanel>(); }},
      {"conventional difference", [] { return std::make_unique<TFormDiffReportConvPanel>(); }},
      {"Korr difference", [] { return std::make_unique<TFormDiffReportKorrPanel>(); }},
      {"panel status", [] { return std::make_unique<TFormReportPanelStatus>(); }},
      {"conventional history", [] { return std::make_unique<TFormReportConvHistory>(); }},
      {"project", [] { return std::make_unique<TFormReportProject>(); }},
      {"user", [] { return std::make_unique<TFormReportUser>(); }},
      {"activity", [] { return std::make_unique<TFormReportActivity>(); }},
  };
}

class ReportTexts : public VexoReportTest {};

TEST_F(ReportTexts, EveryCaptionAndTitleOfEveryReportIsTranslated) {
  EveryTextTranslated french(home);
  ASSERT_TRUE(french.ready);
  ASSERT_EQ(TranslateString("Page:"), kMark + "Page:");

  for (const auto& [name, make] : everyReport(&panel)) {
    SCOPED_TRACE(name);
    const std::unique_ptr<ReportForm> report = make();
    EXPECT_TRUE(report->title().startsWith(kMark)) << report->title().toStdString();
    for (const auto& band : report->engine().bands())
      for (const ReportControl& control : band->controls)
        if (control.kind == ReportControl::Kind::Label && control.text.contains(letter)) {
          EXPECT_TRUE(control.text.startsWith(kMark)) << control.text.toStdString();
        }
  }
}

// Every caption of every report that was given the room of its whole text (a caption measured
// to its text, "Page:" before the page number, a column heading as wide as its caption) prints
// whole in the PDF and the RTF the program writes: nothing is shortened to "...", nothing
// breaks onto a second line. Each caption is printed in a place as wide as its own, in its font
// and alignment, one caption a line.
TEST_F(ReportTexts, EveryCaptionGivenRoomForItsTextPrintsWholeInThePdfAndTheRtf) {
  ReportForm copies(QStringLiteral("Captions"), QPageLayout::Landscape);
  QStringList captions;
  for (const auto& [name, make] : everyReport(&panel)) {
    const std::unique_ptr<ReportForm> report = make();
    for (const auto& band : report->engine().bands())
      for (const ReportControl& control : band->controls) {
        if (control.kind != ReportControl::Kind::Label || !control.text.contains(letter) ||
            control.text.contains(u'\n') ||
            ReportTextWidth(control.font, control.text) > control.rect.width())
          continue;
        ReportBand& line = copies.engine().addBand(BandType::Detail, control.rect.height() + 2);
        ReportControl& copy = line.addLabel(
            QRectF(0, 0, control.rect.width(), control.rect.height()),
            control.text, control.font);
        copy.align = control.align;
        captions << control.text.simplified();
      }
  }
  ASSERT_GT(captions.size(), 300);
  ASSERT_TRUE(captions.contains("Page:"));
  ASSERT_TRUE(captions.contains("Account ID:"));

  const PreparedReport prepared = copies.Prepare();
  QStringList printed;
  for (const ReportPage& page : prepared.pages)
    for (const ReportItem& item : page.items)
      if (item.kind == ReportItem::Kind::Text) {
        EXPECT_FALSE(item.flags & Qt::TextWordWrap) << item.text.toStdString();
        printed << item.text.simplified();
      }
  EXPECT_EQ(printed, captions);

  const QString pdf = home.file("captions.pdf"), rtf = home.file("captions.rtf");
  copies.SavePdf(pdf);
  copies.SaveRtf(rtf);
  const QString pdfText = PdfTextLines(pdf).join('\n');
  const QString rtfText = RtfPlainText(rtf);
  for (const auto& [format, text] : {std::pair{"PDF", pdfText}, std::pair{"RTF", rtfText}}) {
    SCOPED_TRACE(format);
    EXPECT_FALSE(text.contains(QChar(0x2026))) << text.toStdString();
    EXPECT_EQ(LinesMissingInOrder(captions, text).join(" | ").toStdString(), "");
  }
}

}  // namespace
