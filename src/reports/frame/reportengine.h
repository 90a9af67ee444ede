#pragma once

// The band engine: lays the bands of a report out on Letter pages, portrait or landscape, in
// page units of 96 per inch, and gives the display list of every page. A preparation runs the
// report from its first row again; the preview prepares at each repaint and the print and
// exports each prepare once.
//
// Layout: the page header (and the continuation headers chained to it as its children) at
// the top of every page, the title after it on the first page, then every detail band with
// its rows, its sub-details, headers and footers, then the summary; the page footer at the
// bottom of every page, the last one included. A band that does not fit below the previous
// one moves to a new page, unless it is the first thing under the page's headers.

#include <QDateTime>
#include <QMarginsF>
#include <QPageLayout>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "reports/frame/reportband.h"
#include "reports/frame/reportpage.h"

class ReportEngine {
 public:
  explicit ReportEngine(QString title = {},
                        QPageLayout::Orientation orientation = QPageLayout::Portrait);
  ~ReportEngine();
  ReportEngine(const ReportEngine&) = delete;
  ReportEngine& operator=(const ReportEngine&) = delete;

  QString title;
  QPageLayout::Orientation orientation;
  // Page units between the paper's edges and the bands.
  QMarginsF margins{48, 38, 48, 38};
  // Prints the headers and footers of one page even when no detail has a row.
  bool printIfEmpty = true;
  // Runs at the start of every preparation, before any band.
  std::function<void()> beforePrint;
  // The date and time the report prints; when not valid, the report clock's at each
  // preparation. A preview holds its own moment, so that everything printed or saved from it
  // carries the date it shows.
  QDateTime moment;

  // Adds a band; the engine owns it. Detail bands named as another detail's sub-details,
  // headers or footers, and children print only through that band.
  ReportBand& addBand(BandType type, double height);

  // Every band, in the order added.
  const std::vector<std::unique_ptr<ReportBand>>& bands() const { return bands_; }

  // The width the bands have between the side margins.
  double contentWidth() const;

  // Lays the report out from the start.
  PreparedReport prepare();
  // How many preparations have run.
  int preparations() const { return preparations_; }
  // Whether the page being started takes a heading carried from the foot of the page before
  // (a heading never ends a page alone): the rows under that heading start on this page, so
  // the page's headers must not announce them as continued.
  bool carryingHeading() const { return carryingHeading_; }

 private:
  class Run;
  std::vector<std::unique_ptr<ReportBand>> bands_;
  int preparations_ = 0;
  bool carryingHeading_ = false;
};

// The width of a text in that font on the page, in page units.
double ReportTextWidth(const QFont& font, const QString& text);
