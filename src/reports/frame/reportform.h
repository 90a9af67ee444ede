#pragma once

// A report: its band engine, its data feeds and its start event. A report is made by its
// caller for one preview: given its inputs, previewed (or printed, or saved), then destroyed.
//
// Every preparation (each repaint of the preview, each print and save) starts the same way:
// the report's own resets (its row shading starts again, so a print from the preview shades
// as the preview did), then OnStartReport, with which the caller closes its waiting window.

#include <QPageLayout>
#include <QString>
#include <functional>

#include "reports/frame/printhandlers.h"
#include "reports/frame/reportengine.h"
#include "reports/frame/reportexport.h"

class QWidget;
class TPanelBase;

class ReportForm {
 public:
  // `title`: the report's English title, which the report shows translated.
  ReportForm(const QString& title, QPageLayout::Orientation orientation);
  virtual ~ReportForm();
  ReportForm(const ReportForm&) = delete;
  ReportForm& operator=(const ReportForm&) = delete;

  ReportEngine& engine() { return engine_; }
  const ReportEngine& engine() const { return engine_; }
  const QString& title() const { return engine_.title; }

  // Fired at the start of every preparation, unless the report fires it itself from one of
  // its bands (then it sets startReportOnPrepare to false and calls StartReport there).
  std::function<void()> OnStartReport;
  bool startReportOnPrepare = true;
  void StartReport();

  // The row shading of the report's detail rows; reset at every preparation.
  RowShading shading;

  PreparedReport Prepare();

  // The preview: modal, maximised, fitted to the page width, without a minimize button,
  // with Print and "Save as"; returns when the user closes it. `onTop` keeps it above the
  // other windows.
  void Preview(QWidget* parent = nullptr, bool onTop = false);

  void Print(QPrinter& printer);
  void SavePdf(const QString& fileName);
  // The prepared-report file (.QRP): the PDF of the prepared pages.
  void SavePrepared(const QString& fileName) { SavePdf(fileName); }
  void SaveRtf(const QString& fileName);
  void SaveXlsx(const QString& fileName);

  // The panel whose objects the report reads as it prepares its pages, at every repaint of
  // its preview; nullptr when it reads only the files and values it was given. Its preview
  // closes before those objects go.
  virtual const TPanelBase* PanelRead() const { return nullptr; }
  // Whether the report reads objects of `panel` (nullptr: of every panel) as it prepares its
  // pages; a report that reads two panels says so for both.
  virtual bool ReadsObjectsOf(const TPanelBase* panel) const;

 protected:
  // The report's own resets at the start of a preparation, before OnStartReport.
  virtual void BeforePrint() {}

 private:
  ReportEngine engine_;
};
