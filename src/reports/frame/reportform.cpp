/*
 * Ties a report to its engine: printing and each save run a fresh preparation and hand its pages
 * to the matching export. The hook set on the engine makes every such run begin from the same
 * state.
 */
#include "reports/frame/reportform.h"

#include "foundation/translation/resstrings.h"
#include "reports/frame/reportpreview.h"
#include "ui/widgets/panelobjectsnotice.h"

ReportForm::ReportForm(const QString& title, QPageLayout::Orientation orientation)
    : engine_(TranslateString(title), orientation) {
  engine_.beforePrint = [this] {
    shading.reset();
    BeforePrint();
    if (startReportOnPrepare) StartReport();
  };
}

ReportForm::~ReportForm() = default;

void ReportForm::StartReport() {
  if (OnStartReport) OnStartReport();
}

PreparedReport ReportForm::Prepare() { return engine_.prepare(); }

void ReportForm::Preview(QWidget* parent, bool onTop) {
  ReportPreview preview(*this, parent);
  if (onTop) preview.setWindowFlag(Qt::WindowStaysOnTopHint);
  // The preview prepares its pages at every repaint: it closes before the objects of the
  // panel it reads go.
  const PanelObjectsNotice::Listener panelObjectsGo([this, &preview](const TPanelBase* panel) {
    // Rejecting ends the exec below. The listener is declared after the preview and so destroyed
    // before it, and cannot reach a dialog already gone.
    if (ReadsObjectsOf(panel) && preview.isVisible()) preview.reject();
  });
  preview.exec();
}

bool ReportForm::ReadsObjectsOf(const TPanelBase* panel) const {
  // A report without a panel answers false even when asked about every panel (nullptr).
  const TPanelBase* read = PanelRead();
  return read && NoticeConcerns(panel, read);
}

void ReportForm::Print(QPrinter& printer) { PrintPreparedReport(Prepare(), printer); }

void ReportForm::SavePdf(const QString& fileName) { SaveReportPdf(Prepare(), fileName); }

void ReportForm::SaveRtf(const QString& fileName) { SaveReportRtf(Prepare(), fileName); }

void ReportForm::SaveXlsx(const QString& fileName) { SaveReportXlsx(Prepare(), fileName); }
