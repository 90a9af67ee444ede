/*
 * Lays out the user list: for each user a grid of eight boxes, then a memo of the assigned
 * projects. The constructor only builds bands and callbacks; SetFileName loads the document into
 * the feed afterwards. When a callback runs, users() finds the user rows nested in the feed's
 * current root row. Values stay enciphered in the rows and are deciphered by the print handlers,
 * one text at a time.
 */
#include "reports/project/reportuser.h"

#include "documents/transforms/dataset.h"
#include "foundation/cipher/stringcipher.h"
#include "foundation/files/vexofiles.h"
#include "foundation/translation/resstrings.h"
#include "model/properties/propenums.h"
#include "reports/frame/printhandlers.h"
#include "reports/frame/reportengine.h"
#include "reports/frame/reportheader.h"
#include "reports/project/adminheader.h"

namespace {

constexpr double kCaption = 14;
constexpr double kValue = 18;

// The stored text deciphered; a text that cannot be deciphered prints empty.
void onDecrypt(PrintText& print) { print.text = DecryptString(print.text); }

}  // namespace

// Expects the name already deciphered. The comparison ignores case, and any other name passes
// through unchanged.
QString AuthorityText(const QString& stored) {
  // The one type whose stored name is not its caption.
  if (stored.compare(enumToStr(TAuthority::auOperator), Qt::CaseInsensitive) == 0)
    return QStringLiteral("Operator");
  return stored;
}

QString UserProjectsText(const QStringList& storedNames) {
  QStringList names;
  for (const QString& name : storedNames) names << DecryptString(name);
  // With no projects the join is empty and the result is a single blank.
  return QLatin1Char(' ') + names.join(QStringLiteral(", "));
}

TFormReportUser::TFormReportUser(const TResStrings* strings)
    : ReportForm(QStringLiteral("User Report"), QPageLayout::Portrait),
      feed_(VexoFiles().UserTransformFile()) {
  ReportEngine& report = engine();
  const double width = report.contentWidth();
  ReportBand& header = AddAdminHeader(report, BandType::PageHeader, engine().title);
  // Shares the row of the "Date:" label at 34, so the header's height need not grow. The date ends
  // at 360, so the two stay apart while the width is at least 470.
  header.addLabel(QRectF(width - 110, 34, 50, 18), TranslateString(QStringLiteral("Page:")),
                  ReportFont(10, true));
  header.addPageNumber(QRectF(width - 60, 34, 60, 18), ReportFont(10));

  ReportBand& user = report.addBand(BandType::Detail, 0);
  user.dataSet = [this] { return users(); };
  // Shared by both bands: without user rows neither the grid nor the projects box prints.
  const auto anyUser = [this] {
    Dataset* rows = users();
    return rows && !rows->isEmpty();
  };
  user.beforePrint = anyUser;
  // The order matters: the stored name is deciphered first, because AuthorityText compares plain
  // names, and only the resulting caption is translated.
  const PrintHandler authority = [translate = OnTranslate(strings)](PrintText& print) {
    onDecrypt(print);
    print.text = AuthorityText(print.text);
    translate(print);
  };
  const struct {
    const char* caption;
    const char* field;
    bool enciphered;
  } boxes[2][4] = {{{"User ID", "id", false},
                    {"User Name:", "UserName", true},
                    {"Last Name", "LastName", true},
                    {"First Name", "FirstName", true}},
                   {{"Phone", "Phone", true},
                    {"E Mail", "EMail", true},
                    {"Change Password", "ChangePassword", true},
                    {"Type", "Authority", true}}};
  // A box is 14 + 18 + 4 = 36 high, so the rows start at 8 and 44 and the band ends at 80. A width
  // of 720 gives boxes of 180, the third starting at 360.
  const double boxWidth = width / 4, boxHeight = kCaption + kValue + 4;
  for (int row = 0; row < 2; ++row) {
    for (int column = 0; column < 4; ++column) {
      const auto& box = boxes[row][column];
      const QRectF rect(column * boxWidth, 8 + row * boxHeight, boxWidth, boxHeight);
      user.addShape(rect, {});
      user.addLabel(QRectF(rect.left() + 4, rect.top() + 2, boxWidth - 8, kCaption),
                    TranslateString(QLatin1String(box.caption)), ReportFont(8, true));
      ReportControl& value =
          user.addField(QRectF(rect.left() + 4, rect.top() + kCaption + 2, boxWidth - 8, kValue),
                        QLatin1String(box.field), ReportFont(9));
      // Tested before the enciphered flag, which is also set for this field; the other way round
      // the type would be deciphered but not captioned or translated. Only the id is marked as
      // plain and gets no handler.
      if (QLatin1String(box.field) == QLatin1String("Authority"))
        value.onPrint = authority;
      else if (box.enciphered)
        value.onPrint = onDecrypt;
    }
  }
  user.height = 8 + 2 * boxHeight;

  // The user's projects in one memo, once per user.
  ReportBand& projects = report.addBand(BandType::Detail, kCaption + kValue + 8);
  projects.beforePrint = anyUser;
  projects.addShape(QRectF(0, 0, width, kCaption + kValue + 4), {});
  projects.addLabel(QRectF(4, 2, width - 8, kCaption),
                    TranslateString(QStringLiteral("Assigned Project(s)")), ReportFont(8, true));
  // Created without text; the handler below fills it at print time, when the current user is
  // known.
  ReportControl& memo = projects.addLabel(QRectF(4, kCaption + 2, width - 8, kValue), {},
                                          ReportFont(9));
  memo.wordWrap = true;
  memo.onPrint = [this](PrintText& print) {
    QStringList names;
    Dataset* rows = users();
    // The nested projects belong to the current user row, so there must be one; otherwise the list
    // stays empty and the memo prints a blank.
    if (rows && !rows->isEmpty() && !rows->eof()) {
      Dataset& assigned = rows->nested(QStringLiteral("UserProj"));
      // Reads the records by index, so the loop does not depend on a current row in the nested
      // set.
      for (int i = 0; i < assigned.recordCount(); ++i)
        names << assigned.record(i).text(QStringLiteral("Name"));
    }
    print.text = UserProjectsText(names);
  };
  // As a sub-detail without a data set of its own, the band takes its user from the row the user
  // band stands on.
  user.subDetails.push_back(&projects);
  // The page number stands in the page header only: the report has no page footer.
}

// Returns nullptr when there are no rows or the root has no current row, so callers must test the
// result. It is looked up afresh on each call and not kept, since loading another document can
// change it.
Dataset* TFormReportUser::users() const {
  Dataset* root = feed_.rowsOrNull();
  if (!root || root->isEmpty() || root->eof()) return nullptr;
  return &root->nested(QStringLiteral("User"));
}

void TFormReportUser::SetFileName(const QString& fileName) {
  feed_.SetDataFile(fileName);
  // Reached only when the feed has taken the document; after an error FileName() still gives the
  // earlier name.
  fFileName = fileName;
}
