/*
 * Hands a project name to the header label once that exists, and a panel file to the feed before
 * remembering its name.
 */
#include "reports/conventional/convpanelreportform.h"

ConvPanelReportForm::ConvPanelReportForm(const QString& title, const QString& transformFile)
    : ReportForm(title, QPageLayout::Portrait), feed_(transformFile) {}

void ConvPanelReportForm::SetProjectName(const QString& name) {
  fProjectName = name;
  if (projectName_) projectName_->text = name;
}

void ConvPanelReportForm::SetPanelFileName(const QString& fileName) {
  feed_.SetDataFile(fileName);
  fPanelFileName = fileName;
}
