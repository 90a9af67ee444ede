#pragma once

// The configuration report of an addressable panel file, on landscape pages: the panel's
// settings and contact, the telco dialer and its accounts, the IP settings, every loop with its
// detectors and modules, every zone with the devices in it, the user keys with the groups they
// drive, the correlation groups with their members, the annunciators, the printer and the NAC
// circuits. Passwords and the off-premises events of the document are not printed.

#include <QString>
#include <memory>

#include "reports/frame/reportdatafeed.h"
#include "reports/frame/reportform.h"

class Dataset;
class TVexoPanel;

class TFormReportVexoPanel : public ReportForm {
 public:
  TFormReportVexoPanel();
  ~TFormReportVexoPanel() override;

  const QString& ProjectName() const { return fProjectName; }
  void SetProjectName(const QString& name);
  // The panel object of the document: read while the data open and while printing, so it is
  // set before the file.
  TVexoPanel* ExpectedPanel() const { return fPanel; }
  void SetExpectedPanel(TVexoPanel* panel) { fPanel = panel; }
  const TPanelBase* PanelRead() const override;
  // Reads the panel document through the panel transformation, then writes and reads back the
  // panel's correlations document; errors (a missing file, a .COR that cannot be written)
  // reach the caller.
  const QString& PanelFileName() const { return fPanelFileName; }
  void SetPanelFileName(const QString& fileName);

  // The device type the report prints for the device at that loop and address.
  QString GetDevicetype(const QString& loop, const QString& address) const;

 protected:
  void BeforePrint() override;

 private:
  class Layout;
  friend class Layout;

  Dataset* panelRows() const;
  Dataset* nested(const char* name) const;
  Dataset* loops() const { return nested("Loop"); }
  Dataset* loopSet(const char* name) const;
  // The display text of a device setting, as the panel object shows the stored value (with
  // its prefix); the stored text when the panel has no device there.
  QString DeviceSettingText(const Dataset& devices, const QString& field, const QString& prefix,
                            const QString& propName) const;
  void clearZoneFilters();

  QString fProjectName;
  QString fPanelFileName;
  TVexoPanel* fPanel = nullptr;
  ReportDataFeed feed_;
  std::unique_ptr<Dataset> correlations_;  // the correlations document read back
  std::unique_ptr<Layout> layout_;
};
