#pragma once

// The header and footer conventions the reports share, as bands they add to their engine:
// the title centred in Arial 14 bold across the top; under it the bold captions "Date:" (the
// report clock's date and time), "Project:", "Panel Name:", "Panel Version:" and, in reports
// that can be filtered, "Report Filter:", each with its value label; the column headings in
// bold on a button-face bar spanning the band with a 3-pixel black line under them; and
// "Page:" with the page number in the page footer. Captions are translated when the band is
// built.

#include <QString>
#include <vector>

#include "reports/frame/reportband.h"

class ReportEngine;

struct ReportHeaderOptions {
  bool panelName = true;
  bool panelVersion = true;
  bool reportFilter = false;
};

// The page header band and the labels whose texts the report's inputs set; a label the
// options leave out is nullptr.
struct ReportHeader {
  ReportBand* band = nullptr;
  ReportControl* title = nullptr;
  ReportControl* projectName = nullptr;
  ReportControl* panelName = nullptr;
  ReportControl* panelVersion = nullptr;
  ReportControl* reportFilter = nullptr;
};
ReportHeader AddReportHeader(ReportEngine& engine, const QString& title,
                             const ReportHeaderOptions& options = {});

// One column: its left edge and width in the band, and its caption.
struct ReportColumn {
  double left;
  double width;
  QString caption;
};
// Adds the column headings to the band (a page header, or the header of a detail) below its
// present height, across the engine's content width, and grows the band to hold them.
void AddColumnHeadings(ReportBand& band, double width, const std::vector<ReportColumn>& columns);

// The page footer band with "Page:" and the page number.
ReportBand& AddPageFooter(ReportEngine& engine);
