#pragma once

// TStatus, the one status model of a conventional panel: what the panel last reported, as a
// panel part (versions, jumper, download data), a system part (trouble and mode conditions),
// ten IDC zone parts and four NAC parts. Each part reads and writes its values in the status
// document bound last; the program keeps one TStatus for its whole run and every panel's
// NewStatus binds that panel's status document to it.

#include <QObject>
#include <vector>

#include "documents/status/convstatus.h"
#include "model/panels/base/panelservices.h"

class TPropStatusIDC;
class TPropStatusNAC;
class TPropStatusPanel;
class TPropStatusSystem;

class TStatus : public QObject, public PanelStatusModel {
 public:
  static constexpr int kIDCParts = 10;
  static constexpr int kNACParts = 4;

  // Creates the panel and system parts, IDC parts 1 to 10 and NAC parts 1 to 4, unbound.
  explicit TStatus(QObject* owner = nullptr);
  ~TStatus() override;

  // The bound status document; null until one is bound.
  const convstatusdoc::IXMLStatus& XMLStatus() const { return fXMLStatus; }
  // Binds every part to the document; none keeps the one bound before.
  void SetXMLStatus(const convstatusdoc::IXMLStatus& status) override;

  TPropStatusPanel* Panel() const { return fStatusPanel; }
  TPropStatusSystem* System() const { return fStatusSystem; }
  // The part of IDC zone 1 to 10 (NAC 1 to 4); raises "List index out of bounds (n)" outside.
  TPropStatusIDC* GetStatusIDC(int ZoneNum) const;
  TPropStatusNAC* GetStatusNAC(int ZoneNum) const;

 private:
  convstatusdoc::IXMLStatus fXMLStatus;
  TPropStatusPanel* fStatusPanel = nullptr;
  TPropStatusSystem* fStatusSystem = nullptr;
  std::vector<TPropStatusIDC*> fStatusIDCs;
  std::vector<TPropStatusNAC*> fStatusNACs;
};
