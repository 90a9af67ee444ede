/*
 * Lays out the activity log as a title band with column headings and one detail row per record.
 * The constructor builds the bands once, before any document is read. SetFileName then loads a
 * document into the feed, and the detail band's callback fetches the feed's rows when asked, so no
 * band has to be rebuilt.
 */
#include "reports/project/reportactivity.h"

#include "foundation/files/vexofiles.h"
#include "foundation/translation/resstrings.h"
#include "reports/frame/printhandlers.h"
#include "reports/frame/reportengine.h"
#include "reports/frame/reportheader.h"
#include "reports/project/adminheader.h"

namespace {

constexpr double kLine = 16;
constexpr double kActivityGap = 25;  // between the "User Name" heading and "Activity"

}  // namespace

TFormReportActivity::TFormReportActivity()
    : ReportForm(QStringLiteral("Activity Report"), QPageLayout::Portrait),
      feed_(VexoFiles().ActivityTransformFile()) {
  ReportEngine& report = engine();
  const double width = report.contentWidth();
  // The column headings below join this title band, so they print with the title and not on every
  // page.
  ReportBand& title = AddAdminHeader(report, BandType::Title, engine().title);

  // The "User Name" heading is as wide as its caption; the action starts a little right of it.
  const QString userName = TranslateString(QStringLiteral("User Name"));
  const double userLeft = 170;
  const double userWidth = ReportTextWidth(ReportFont(9, true), userName);
  // Follows the translated caption: a heading 60 wide puts the action at 170 + 60 + 25 = 255.
  const double actionLeft = userLeft + userWidth + kActivityGap;
  AddColumnHeadings(title, width,
                    {{2, 86, QStringLiteral("Date")},
                     {90, 76, QStringLiteral("Time")},
                     {userLeft, userWidth, userName},
                     {actionLeft, width - actionLeft, QStringLiteral("Activity")}});

  ReportBand& rows = report.addBand(BandType::Detail, kLine);
  rows.dataSet = [this] { return feed_.rowsOrNull(); };
  rows.addShape(QRectF(0, 0, width, kLine), ButtonFaceColor()).onPrint = shading.handler();
  const QFont font = ReportFont(9);
  rows.addField(QRectF(2, 1, 86, kLine - 2), QStringLiteral("Date"), font);
  rows.addField(QRectF(90, 1, 76, kLine - 2), QStringLiteral("Time"), font);
  // The name may run past its heading into the gap, stopping 4 short of the action: 255 - 170 - 4
  // = 81 wide for a heading of 60.
  rows.addField(QRectF(userLeft, 1, actionLeft - userLeft - 4, kLine - 2),
                QStringLiteral("UserName"), font);
  rows.addField(QRectF(actionLeft, 1, width - actionLeft, kLine - 2), QStringLiteral("Action"),
                font);
  AddPageFooter(report);
}

void TFormReportActivity::SetFileName(const QString& fileName) {
  shading.reset();
  feed_.SetDataFile(fileName);
  // Stored only after the feed has taken the document, so a failed read leaves the previous name
  // in FileName().
  fFileName = fileName;
}
