/*
 * Opens the three report documents of an addressable panel, each as the root type of its own
 * namespace.
 */
#include "documents/reportdata/historyreport.h"
#include "documents/reportdata/sensitivityreport.h"
#include "documents/reportdata/statusreport.h"

namespace historyreportdoc {
TXMLHistoryType LoadHistory(const QString& fileName) {
  return loadDocument<TXMLHistoryType>(fileName, "History");
}
}  // namespace historyreportdoc

namespace statusreportdoc {
TXMLStatusType LoadReportStatus(const QString& fileName) {
  // A conventional panel's status document has the same root tag, so this check can't tell them
  // apart.
  return loadDocument<TXMLStatusType>(fileName, "Status");
}
}  // namespace statusreportdoc

namespace sensitivityreportdoc {
TXMLSensitivityType LoadSensitivity(const QString& fileName) {
  return loadDocument<TXMLSensitivityType>(fileName, "Sensitivity");
}
}  // namespace sensitivityreportdoc
