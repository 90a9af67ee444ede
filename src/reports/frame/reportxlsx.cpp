#include "reports/frame/reportxlsx.h"

#include "foundation/modules/programmodule.h"
#include "foundation/quenbyerror.h"

namespace {

QuenbyError failure(const QString& reason) {
  return QuenbyError(QStringLiteral("Cannot make the spreadsheet: %1").arg(reason));
}

}  // namespace

QByteArray PreparedReportXlsx(const PreparedReport& report) {
  static QString missing;
  static const TReportXlsx* const writer = LoadProgramModuleTable<TReportXlsx>(
      kReportXlsxModule, "quenby_report_xlsx", kReportXlsxVersion, missing);
  if (!writer) throw failure(missing);
  QByteArray bytes;
  QString reason;
  if (!writer->write(report.title, report.exportRows, bytes, reason)) throw failure(reason);
  return bytes;
}
