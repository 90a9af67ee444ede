#pragma once

// The difference report of an addressable panel: the configuration read from the panel
// (column "Panel Data") beside the project's (column "Vexo CU Data"), section by section,
// printing a setting only where the two values differ, or "No differences found". Made with
// the expected panel object as owner, and given the panel object read from the hardware before
// its panel name; it holds both only while they live, and its preview closes before either
// goes.
//
// Each printed actual row is compared with the expected row at the same position (an actual
// row without one compares with empty values); nested expected rows follow their master.

#include <QString>
#include <functional>
#include <memory>

#include "documents/transforms/dataset.h"
#include "reports/frame/reportform.h"
#include "reports/vexodiff/diffdata.h"

class TVexoPanel;

class TFormDiffReportVexoPanel : public ReportForm {
 public:
  explicit TFormDiffReportVexoPanel(TVexoPanel* owner);
  ~TFormDiffReportVexoPanel() override;

  const QString& ProjectName() const { return fProjectName; }
  void SetProjectName(const QString& name);
  // Prepares all the report's data for the panel's files: device documents, comparison walk,
  // user-key documents. Its errors reach the caller.
  const QString& PanelName() const { return fPanelName; }
  // The panel object read from the hardware, compared with the owner; set before the name.
  void SetActualPanel(TVexoPanel* panel);
  bool ReadsObjectsOf(const TPanelBase* panel) const override;
  void SetPanelName(const QString& name);

  const VexoDiffData& Data() const { return data_; }

  // Whether the named field of the current actual row of the set differs from the paired
  // expected row (blanks trimmed, case ignored); a difference marks the section. A value that
  // cannot be read is no difference.
  bool FieldDiffers(DiffSet which, const QString& field);

 private:
  class Builder;
  // The actual set, or an empty one: a detail band over it then prints no row.
  Dataset* actualRows(DiffSet which);
  // The expected row paired with the current actual row of the set (its masters paired
  // alike); nullptr when the actual row has no partner.
  Dataset* peer(DiffSet which);
  QString actualText(DiffSet which, const QString& field);
  QString expectedText(DiffSet which, const QString& field);
  void MarkDifference(bool flag) { fDiff = fDiff || flag; }
  bool deviceKindIs(DiffSide side, const QString& kind);
  bool EitherHasDevice();
  bool BothHaveDevice();
  bool EitherIsDetector();
  bool LoopInRange() const { return fNumLoop >= fLoopNum; }
  bool newDatabase();

  QString fProjectName;
  QString fPanelName;
  VexoDiffData data_;
  Dataset empty_;
  bool fDiff = false;
  int fLoopNum = 0;
  int fNumLoop = 0;
  ReportControl* projectLabel_ = nullptr;
  ReportControl* panelLabel_ = nullptr;
  // The bands' handlers call back into the builder: it lives as long as the report.
  std::unique_ptr<Builder> builder_;
};
