#pragma once

// A small report on the frame, as the report forms build theirs: the shared page header with
// the column headings, one shaded detail line per Record of a Records document (its date,
// translated state and message), a comment line under each, and the page footer; and the
// documents and tools the frame's tests read it with.

#include <QString>
#include <QStringList>
#include <functional>

#include "common/temphome.h"
#include "reports/frame/reportdatafeed.h"
#include "reports/frame/reportform.h"
#include "reports/frame/reportheader.h"

class TResStrings;

class TestReport : public ReportForm {
 public:
  explicit TestReport(QPageLayout::Orientation orientation = QPageLayout::Portrait,
                      const TResStrings* strings = nullptr);

  // The data file: fills the rows, and the panel name header with the file's name.
  void SetDataFile(const QString& fileName);
  void SetProjectName(const QString& name) { header_.projectName->text = name; }

  ReportDataFeed& feed() { return feed_; }
  int startCount = 0;

 private:
  ReportDataFeed feed_;
  ReportHeader header_;
};

// Writes the transformation file into the data folder and returns its name.
QString WriteRecordsTransform(const TempHome& home);
// Writes a Records document with these rows (State, Message, Date, Comment; a null entry
// leaves the attribute out) and returns its name.
struct TestRecord {
  QString state;
  QString message;
  QString date = QStringLiteral("43831.5");
  QString comment{};
};
QString WriteRecords(const TempHome& home, const QString& name, const std::vector<TestRecord>& rows);
// `count` rows "Message 001", "Message 002", ... with state "Normal".
std::vector<TestRecord> NumberedRecords(int count);

// Every text item of every page, in drawing order, pages separated.
std::vector<QStringList> PageTexts(const PreparedReport& report);

// The output of a poppler tool run on the file; fails the test when it does not run.
QString RunPoppler(const QString& tool, const QStringList& arguments);
