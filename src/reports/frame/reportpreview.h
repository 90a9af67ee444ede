#pragma once

// The report preview: a print preview dialog that prepares the report at each repaint and
// offers Print and "Save as" (the prepared report .QRP, PDF, RTF or XLSX). It opens
// maximised, fitted to the page width, without a minimize button. Everything it shows,
// prints and saves carries the date and time it opened.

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

  // Saves the report in the format that the file's extension names (.pdf, .rtf, .xlsx, and
  // .QRP or anything else as the prepared report) and keeps its folder as the folder of the
  // next "Save as"; a failure is shown.
  void saveAs(const QString& fileName);
  // Asks for the file "Save as" saves to; an empty answer saves nothing. A file dialog
  // (object name "SaveDialog") opened in SaveFolder(), unless replaced.
  std::function<QString()> chooseFile;
  // The folder of the last report saved with this data folder's settings, while it exists;
  // else the user's home folder.
  static QString SaveFolder();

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
