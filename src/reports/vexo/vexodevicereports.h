#pragma once

// The device status (.ADS) and maintenance / sensitivity (.SEN) reports of an addressable
// panel, portrait. The device status report prints each active state of a device, with
// "Page:" in a page footer; the sensitivity report each device's dirtiness, sensitivity and
// the months of CO sensor life left, with "Page:" in its page header. The CO life column
// shows "N/A" for a detector of the panel that has no CO sensor, and is left out altogether
// on the Fennic channel, the messages moving into its place.

#include "reports/vexo/vexolistreport.h"

class TVexoPanel;

class TFormReportVexoDeviceStatus : public TFormVexoListReport {
 public:
  TFormReportVexoDeviceStatus();
  // The rows the filter expression keeps; empty keeps all. A faulty expression raises.
  void SetFilter(const QString& expression);
};

class TFormReportVexoSensitivity : public TFormVexoListReport {
 public:
  TFormReportVexoSensitivity();
  void SetFilter(const QString& expression);

  // The panel whose devices tell whether a row's detector has a CO sensor; set before the
  // data file. Not owned.
  TVexoPanel* fPanel = nullptr;
  const TPanelBase* PanelRead() const override;

  // What the CO life column prints for the current row of the rows.
  QString COLifeText(const QString& stored);

 protected:
  void BeforePrint() override;

 private:
  bool fennic_ = false;
  ReportControl* coLifeHeading_ = nullptr;
  ReportControl* coLifeField_ = nullptr;
  ReportControl* messageHeading_ = nullptr;
  ReportControl* messageField_ = nullptr;
  double messageLeft_ = 0;
  double messageWidth_ = 0;
};
