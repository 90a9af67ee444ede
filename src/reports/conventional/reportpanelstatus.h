#pragma once

// The status last read from a Brell or Korr panel (its .STA document): the panel's versions
// and programming state, the seventeen system conditions, and the state of the panel's NAC and
// IDC zones, every "Yes" on red. Rows of the document beyond the panel's zone counts do not
// print.

#include <QString>

#include "reports/frame/reportdatafeed.h"
#include "reports/frame/reportform.h"

class TResStrings;

class TFormReportPanelStatus : public ReportForm {
 public:
  // `strings`: the translation of captions and values; the program's when not given.
  explicit TFormReportPanelStatus(const TResStrings* strings = nullptr);

  const QString& ProjectName() const { return fProjectName; }
  void SetProjectName(const QString& name);
  // The status document; reading it fills the rows. A document that cannot be read fails
  // with an error naming it.
  const QString& StatusFileName() const { return fStatusFileName; }
  void SetStatusFileName(const QString& fileName);
  int NumNAC() const { return fNumNAC; }
  void SetNumNAC(int count) { fNumNAC = count; }
  int NumIDC() const { return fNumIDC; }
  void SetNumIDC(int count) { fNumIDC = count; }

  Dataset* ClientDataSetPanelStatus() const { return feed_.rowsOrNull(); }

 protected:
  void BeforePrint() override;

 private:
  QString translate(const QString& text) const;
  void addMainBand();
  ReportBand& addSystemBand(ReportBand& main);
  void addZones(ReportBand& main, const char* heading, const char* nested,
                const char* nameField,
                const std::vector<std::pair<const char*, const char*>>& columns, int& counter,
                const int& limit);

  const TResStrings* strings_;
  mutable ReportDataFeed feed_;
  QString fProjectName;
  QString fStatusFileName;
  int fNumNAC = 0;
  int fNumIDC = 0;
  // Zone rows of each list met so far in the current preparation.
  int NACCnt = 0;
  int IDCCnt = 0;
  ReportControl* projectLabel_ = nullptr;
  ReportControl* panelName_ = nullptr;
};
