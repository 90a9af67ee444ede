#include "reports/frame/reportpreview.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPrintPreviewWidget>
#include <QRegularExpression>
#include <QScrollBar>
#include <QShowEvent>
#include <QToolBar>

#include "foundation/common/prompt.h"
#include "foundation/settings/reginiobj.h"
#include "foundation/translation/resstrings.h"
#include "reports/frame/reportclock.h"
#include "reports/frame/reportform.h"
#include "ui/widgets/exceptiontext.h"
#include "ui/widgets/helppages.h"
#include "ui/widgets/helpwindow.h"

namespace {

const char* const kFilters =
    "Prepared report (*.QRP);;PDF document (*.pdf);;RTF document (*.rtf);;"
    "Excel spreadsheet (*.xlsx)";

}  // namespace

ReportPreviewPrinter::ReportPreviewPrinter(const ReportForm& report)
    : printer_(QPrinter::HighResolution) {
  const PreparedReport paper{.orientation = report.engine().orientation};
  printer_.setFullPage(true);
  printer_.setPageLayout(paper.pageLayout());
  printer_.setDocName(report.title());
}

ReportPreview::ReportPreview(ReportForm& report, QWidget* parent)
    : ReportPreviewPrinter(report), QPrintPreviewDialog(&printer_, parent), report_(report) {
  setObjectName(QStringLiteral("ReportPreview"));
  setWindowTitle(report.title());
  setWindowFlags((windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                  Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                  Qt::WindowCloseButtonHint) &
                 ~Qt::WindowMinimizeButtonHint);
  connect(this, &QPrintPreviewDialog::paintRequested, this,
          [this](QPrinter* printer) { paint(printer); });
  // Everything printed or saved from this preview carries the moment it opened, the date
  // it shows.
  report.engine().moment = ReportNow();
  // F1 explains the preview and its formats.
  SetWindowHelpContext(*this, kReportPreviewHelpContext);
  chooseFile = [this] {
    QFileDialog dialog(this, TranslateString(QStringLiteral("Save as")), SaveFolder(),
                       QLatin1String(kFilters));
    dialog.setObjectName(QStringLiteral("SaveDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
    QString fileName = dialog.selectedFiles().first();
    // A name without an extension takes the one of the format chosen in the dialog.
    static const QRegularExpression extension(QStringLiteral("\\(\\*(\\.\\w+)\\)"));
    const QRegularExpressionMatch chosen = extension.match(dialog.selectedNameFilter());
    if (QFileInfo(fileName).suffix().isEmpty() && chosen.hasMatch())
      fileName += chosen.captured(1);
    return fileName;
  };
  if (auto* toolBar = findChild<QToolBar*>()) {
    toolBar->addSeparator();
    QAction* save = toolBar->addAction(TranslateString(QStringLiteral("Save as")));
    save->setObjectName(QStringLiteral("actSaveAs"));
    connect(save, &QAction::triggered, this, [this] { saveAsClicked(); });
  }
}

ReportPreview::~ReportPreview() { report_.engine().moment = QDateTime(); }

QString ReportPreview::SaveFolder() {
  const QString last = RegIniObj().ReportExportPath();
  return !last.isEmpty() && QFileInfo(last).isDir() ? last : QDir::homePath();
}

QPrintPreviewWidget* ReportPreview::previewWidget() const {
  return findChild<QPrintPreviewWidget*>();
}

int ReportPreview::exec() {
  setWindowState(windowState() | Qt::WindowMaximized);
  return QPrintPreviewDialog::exec();
}

void ReportPreview::showEvent(QShowEvent* event) {
  QPrintPreviewDialog::showEvent(event);
  // The dialog fits the whole page when it shows; the reports open fitted to the width.
  bool fitted = false;
  for (QAction* action : findChildren<QAction*>()) {
    if (action->objectName() == QLatin1String("fitWidthAction")) {
      action->trigger();
      fitted = true;
      break;
    }
  }
  QPrintPreviewWidget* widget = previewWidget();
  if (!fitted && widget) widget->setZoomMode(QPrintPreviewWidget::FitToWidth);
  // Fitting the width keeps the view's centre, the middle of the first page, and fits again
  // at every resize of the view (the window maximising as it opens): until the user moves the
  // view, it shows the head of the first page, its title in sight.
  auto* view = findChild<QGraphicsView*>();
  if (widget && view && !headWatched_) {
    headWatched_ = true;
    view->viewport()->installEventFilter(this);
    QScrollBar* bar = view->verticalScrollBar();
    connect(bar, &QScrollBar::actionTriggered, this, [this] { userScrolled_ = true; });
    connect(bar, &QScrollBar::valueChanged, this, [this, bar](int value) {
      if (!userScrolled_ && value != bar->minimum()) bar->setValue(bar->minimum());
    });
    connect(bar, &QScrollBar::rangeChanged, this, [this, bar](int minimum) {
      if (!userScrolled_) bar->setValue(minimum);
    });
    // A page, a zoom or a layout picked on the tool bar is the user's own view.
    if (auto* toolBar = findChild<QToolBar*>())
      for (QWidget* control : toolBar->findChildren<QWidget*>()) control->installEventFilter(this);
    bar->setValue(bar->minimum());
  }
}

bool ReportPreview::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::Wheel:
    case QEvent::MouseButtonPress:
    case QEvent::KeyPress:
      userScrolled_ = true;
      break;
    default:
      break;
  }
  return QPrintPreviewDialog::eventFilter(watched, event);
}

void ReportPreview::paint(QPrinter* printer) {
  // A failure while the report prepares is shown, once however often the preview repaints;
  // the preview stays, empty.
  try {
    PrintPreparedReport(report_.Prepare(), *printer);
  } catch (const std::exception& error) {
    if (!failureShown_) prompt().error(ExceptionText(error));
    failureShown_ = true;
  }
}

void ReportPreview::saveAsClicked() {
  const QString fileName = chooseFile ? chooseFile() : QString();
  if (!fileName.isEmpty()) saveAs(fileName);
}

void ReportPreview::saveAs(const QString& fileName) {
  const QString suffix = QFileInfo(fileName).suffix().toLower();
  try {
    if (suffix == QLatin1String("rtf"))
      report_.SaveRtf(fileName);
    else if (suffix == QLatin1String("xlsx"))
      report_.SaveXlsx(fileName);
    else
      report_.SavePdf(fileName);
    RegIniObj().SetReportExportPath(QFileInfo(fileName).absolutePath());
  } catch (const std::exception& error) {
    prompt().error(ExceptionText(error));
  }
}
