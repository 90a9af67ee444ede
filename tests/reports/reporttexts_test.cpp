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

class ReportTexts : public VexoReportTest {};

TEST_F(ReportTexts, EveryCaptionAndTitleOfEveryReportIsTranslated) {
  EveryTextTranslated french(home);
  ASSERT_TRUE(french.ready);
  ASSERT_EQ(TranslateString("Page:"), kMark + "Page:");

  const std::vector<std::pair<const char*, std::function<std::unique_ptr<ReportForm>()>>> reports = {
      {"Vexo panel", [] { return std::make_unique<TFormReportVexoPanel>(); }},
      {"Vexo dialer", [] { return std::make_unique<TFormReportVexoDialer>(); }},
      {"REL", [] { return std::make_unique<TFormReportREL>(); }},
      {"validation", [] { return std::make_unique<TFormProjectValidationReport>(); }},
      {"Vexo difference", [this] { return std::make_unique<TFormDiffReportVexoPanel>(&panel); }},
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
  for (const auto& [name, make] : reports) {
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

}  // namespace
