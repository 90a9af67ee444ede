#pragma once

// The report preview: a print preview dialog that prepares the report at each repaint and
// offers Print and "Save as" (the prepared report .QRP, PDF, RTF, XLSX, ODF or HTML). It opens
// maximised, fitted to the page width, without a minimize button.

#include <QPrintPreviewDialog>
#include <QPrinter>
#include <functional>

class QPrintPreviewWidget;
class ReportForm;

// The preview's printer, made (Letter, the report's orientation, full page) before the dialog
// that shows it.
struct ReportPreviewPrinter {
  explicit ReportPreviewPrinter(const ReportForm& report);
  QPrinter printer_;
};

class ReportPreview : private ReportPreviewPrinter, public QPrintPreviewDialog {
 public:
  explicit ReportPreview(ReportForm& report, QWidget* parent = nullptr);
  ~ReportPreview() override;

  int exec() override;
  QPrintPreviewWidget* previewWidget() const;

  // Saves the report in the format that the file's extension names (.pdf, .rtf, .xlsx, .odt,
  // .html or .htm, and .QRP or anything else as the prepared report); a failure is shown.
  void saveAs(const QString& fileName);
  // Asks for the file "Save as" saves to; an empty answer saves nothing. A file dialog
  // unless replaced.
  std::function<QString()> chooseFile;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void paint(QPrinter* printer);
  void saveAsClicked();

  ReportForm& report_;
  bool failureShown_ = false;
  bool headWatched_ = false;
  bool userScrolled_ = false;
};
