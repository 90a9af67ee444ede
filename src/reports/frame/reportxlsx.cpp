#include "reports/frame/reportxlsx.h"

#include "foundation/modules/programmodule.h"
#include "foundation/quenbyerror.h"

namespace {

QuenbyError failure(const QString& reason) {
  return QuenbyError(QStringLiteral("Cannot make the spreadsheet: %1").arg(reason));
}

}  // namespace

QByteArray PreparedReportXlsx(const PreparedReport& report) {
  const auto& writer = ProgramModuleTableOnce<TReportXlsx>(
      kReportXlsxModule, kReportXlsxEntry, kReportXlsxVersion);
  if (!writer.table) throw failure(writer.failure);
  QByteArray bytes;
  QString reason;
  if (!writer.table->write(report.title, report.exportRows, bytes, reason)) throw failure(reason);
  return bytes;
}
