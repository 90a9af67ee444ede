#pragma once

// The conventional link's view of the panel objects: a Brell or Korr panel object and the
// program's one status model, as the link reads and writes them.

#include <memory>

#include "comm/conventional/convlinkpanel.h"

class ConvMemoryChains;
class ConvPanelValues;
class TCommunication;
class TPanelBase;
class TStatus;

class ConvPanelLink : public ConvLinkPanel {
 public:
  // The panel object is not owned; it must outlive this view.
  explicit ConvPanelLink(TPanelBase* panel);
  ~ConvPanelLink() override;

  Family PanelFamily() override;
  QString GetPanelName() override;
  TPanelType Panel_Type() override;
  int GetNumIDCZones() override;
  QString PhoneNumber() override;
  TPropPanel* PropPanel() override;
  bool NewStatus(const QString& fileName) override;
  bool SaveStatus() override;
  bool SavePanel() override;
  QString DocumentFileName() override;
  void EnableUpdate(bool aEnable) override;

  TPanelBase* panel() const { return panel_; }
  // The memory blocks of the panel, written and read through its property objects.
  ConvMemoryMap* MemoryMap();
  // Makes the link serve this panel: its document and its memory blocks.
  void Attach(TCommunication& link);

 private:
  TPanelBase* panel_;
  std::unique_ptr<ConvPanelValues> values_;
  std::unique_ptr<ConvMemoryChains> chains_;
};

class ConvStatusLink : public ConvLinkStatus {
 public:
  explicit ConvStatusLink(TStatus* status) : status_(status) {}

  TPropStatusPanel* Panel() override;
  TPropStatusSystem* System() override;
  TPropStatusIDC* GetStatusIDC(int ZoneNum) override;
  TPropStatusNAC* GetStatusNAC(int ZoneNum) override;

 private:
  TStatus* status_;
};
