/*
 * Holds at most one opened dataset, replaced whole each time a data file is set.
 */
#include "reports/frame/reportdatafeed.h"

#include <QFileInfo>

#include "documents/transforms/xmltransform.h"
#include "foundation/quenbyerror.h"

ReportDataFeed::ReportDataFeed(QString transformFile) : transformFile_(std::move(transformFile)) {}

void ReportDataFeed::SetDataFile(const QString& fileName) {
  Close();
  // Set before opening, so DataFile() and PanelNameLabel() name the new file even when opening it
  // throws.
  dataFile_ = fileName;
  rows_ = std::make_unique<Dataset>(OpenTransformedDataset(transformFile_, fileName));
}

Dataset& ReportDataFeed::rows() {
  if (!rows_) throw QuenbyError(QStringLiteral("Dataset not active"));
  return *rows_;
}

QString ReportDataFeed::PanelNameLabel() const {
  return QFileInfo(dataFile_).completeBaseName();
}
