#include "reports/vexodiff/diffreport.h"

TFormDiffReportVexoPanel::TFormDiffReportVexoPanel(TVexoPanel* owner)
    : ReportForm(QStringLiteral("Difference Report"), QPageLayout::Portrait), data_(owner) {}

TFormDiffReportVexoPanel::~TFormDiffReportVexoPanel() = default;

void TFormDiffReportVexoPanel::SetProjectName(const QString& name) { fProjectName = name; }

void TFormDiffReportVexoPanel::SetPanelName(const QString& name) {
  fPanelName = name;
  data_.Prepare(name);
}
