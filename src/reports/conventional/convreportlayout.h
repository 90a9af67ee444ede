#pragma once

// The layout the conventional panels' configuration reports share, declared as tables: the
// page header ("Project :", "Panel :", the date), the panel band with its blocks of captioned
// values, the sections printed once under it, and the ruled tables over a nested set of the
// panel row (a heading with the column captions, one line per row, a closing rule), each with
// its print decision.

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "reports/frame/reportband.h"
#include "reports/frame/reportheader.h"

class Dataset;
class ReportEngine;

// How a value prints.
enum class ValueText {
  Plain,
  Translated,  // "_" read as a blank, then translated
  Date,        // a stored day count as the local short date
  Format,      // an account format: "42" as "4/2"
};
PrintHandler ValueHandler(ValueText text);

// A caption and the value printed beside it: the field of the band's row, or, when `custom`
// is given, the text it makes (the field's text is handed in first).
struct CaptionedValue {
  const char* caption;
  const char* field;
  ValueText text = ValueText::Plain;
  PrintHandler custom{};
};

// A block of the panel band: a bold caption over its rows; a comment block (no rows) prints
// the field `commentField` broken into lines of 90 characters and ends its band.
struct ValueBlock {
  const char* caption;
  std::vector<CaptionedValue> rows{};
  const char* commentField = nullptr;
};

// One column of a table: its width, caption and the fields it prints side by side (several
// for the two digits of a 4/2 code), or a fixed text; `custom` replaces the print handler.
struct TableColumn {
  double width;
  const char* caption;
  QStringList fields{};
  ValueText text = ValueText::Plain;
  const char* fixedText = nullptr;
  PrintHandler custom{};
};

// A column of captioned values with a bold caption over it (none when nullptr).
struct ValueColumn {
  const char* caption;
  std::vector<CaptionedValue> rows;
};

// A row of a start-and-end table: its caption and the two fields under "Start" and "End".
struct StartEndRow {
  const char* caption;
  const char* start;
  const char* end;
  ValueText text = ValueText::Plain;
};

struct TableSection {
  QStringList headings;  // the section caption, then any sub-caption
  // The nested set of the panel row it lists; nullptr for one line of the panel row itself.
  const char* nested = nullptr;
  std::vector<ReportColumn> groups{};  // captions standing over several columns
  std::vector<TableColumn> columns{};
  bool newPage = false;
  std::function<bool()> when{};  // the print decision of every band of the section
};

// The table of a dialer's accounts (the panel row's nested set `nested`).
TableSection AccountsTable(const char* nested, std::function<bool()> when = {});

// The header lines of the conventional reports in a new band of that type (a page header, or
// a title on the first page only): the title centred, "Project :" and "Panel :" with their
// value labels, and the date caption with the date and time. The title and the date caption
// are given as shown (translated); the other captions are translated here.
struct ConvHeaderLabels {
  ReportControl* project = nullptr;
  ReportControl* panel = nullptr;
};
ConvHeaderLabels AddConvHeader(ReportEngine& engine, BandType type, const QString& title,
                               const QString& dateCaption);

// The panel row's nested set of that name; nullptr while the panel rows are closed or have
// no row under the cursor.
Dataset* NestedRows(Dataset* panel, const char* field);

// Builds the bands of one report. The bands it makes keep no reference to it: it may go once
// the report is built.
class ConvReportLayout {
 public:
  // `panel`: the rows of the panel dataset (nullptr while closed).
  ConvReportLayout(ReportEngine& engine, std::function<Dataset*()> panel);

  double width() const { return width_; }
  // The table of a dialer's accounts (the panel row's nested set `nested`).
TableSection AccountsTable(const char* nested, std::function<bool()> when = {});

// The panel row's nested set of that name, or nullptr while the dataset is closed.
  Dataset* nestedRows(const char* field) const;

  // The page header: the title centred, "Project :" with the returned label, "Panel :" with
  // the panel row's `PanelName`, and the date caption with the date and time; the title and
  // the date caption in English, shown translated.
  ReportControl& AddPageHeader(const QString& title, const QString& dateCaption);
  void AddPageFooter();

  // The detail band of the panel row: a "Panel Data" heading and the blocks; a band follows
  // a comment block so that a long comment pushes what comes after it down.
  ReportBand& AddPanelBand(const std::vector<ValueBlock>& blocks);

  // A section printed once under the panel band, after those added before it.
  ReportBand& AddSection(const QStringList& headings, bool newPage, std::function<bool()> when);
  // Rows of captioned values in a column of the band starting at `top`; the band grows to
  // hold them. Returns the bottom of the column.
  double AddValues(ReportBand& band, double left, double top, double columnWidth,
                   const std::vector<CaptionedValue>& rows);
  // Columns of captioned values side by side, under what the band holds.
  void AddColumns(ReportBand& band, const std::vector<ValueColumn>& columns);
  // A table with the columns "Start" and "End", under what the band holds.
  void AddStartEnd(ReportBand& band, const std::vector<StartEndRow>& rows);
  // A bold heading under what the band holds.
  void AddHeading(ReportBand& band, const QString& caption, bool major);

  // The peripherals section on a new page: "Group 1" (the `_A` fields) and "Group 2" (the
  // `_B` fields) side by side, every value translated; the RRM matrix relay's row only where
  // the family has it. `reached` runs when the section is about to print, the last section of
  // a preparation.
  void AddPeripherals(std::function<void()> reached, const char* firstRziCaption, bool matrix);

  // A ruled table under the panel band; returns its line band.
  ReportBand& AddTable(const TableSection& table);

 private:
  ReportBand& addSubDetail(double height);

  ReportEngine& engine_;
  std::function<Dataset*()> panel_;
  double width_;
  ReportBand* panelBand_ = nullptr;
};
