#pragma once

#include "documents/status/convstatus.h"
#include "model/properties/propbase.h"

// Which remote modules a conventional panel reported. Read-only in the inspector; the
// communication writes them after reading the panel. Relayed with the object as sender
// through its own two events.
class TPropRemoteModule : public TPropBase {
 public:
  explicit TPropRemoteModule(QObject* owner = nullptr);

  // clang-format off
  QUENBY_PROPERTIES(TPropRemoteModule, TPropBase,
      (TRemoteModule, RSI_A),
      (TRemoteModule, RZI1_A),
      (TRemoteModule, RZI2_A),
      (TRemoteModule, RRM1_A),
      (TRemoteModule, RRM2_A),
      (TRemoteModule, RRM3_A),
      (TRemoteModule, RRM4_A),
      (TRemoteModule, RSI_B),
      (TRemoteModule, RZI1_B),
      (TRemoteModule, RZI2_B),
      (TRemoteModule, RRM1_B),
      (TRemoteModule, RRM2_B),
      (TRemoteModule, RRM3_B),
      (TRemoteModule, RRM4_B))
  // clang-format on
  QUENBY_DECLARES_META(TPropRemoteModule)

  bool FireGetProperty(const QString& propName, QString& value) override;
  void FireSetProperty(const QString& propName) override;

  TSetProperty OnSetRemoteModule;
  TGetProperty OnGetRemoteModule;
};

// A view of one element of a conventional panel's status document: each property reads and
// writes one attribute of the element directly, with no owner. Until the document is set, or
// when the element is missing, reads keep the cached value and writes stay in the object.
class TPropStatusView : public TPropBase {
 public:
  // What a status read holds, not a value of the project.
  bool heldByUserRights() const override { return false; }
  using TPropBase::TPropBase;

  bool FireGetProperty(const QString& propName, QString& value) override;
  void FireSetProperty(const QString& propName) override;

  convstatusdoc::IXMLStatus XMLStatus;

 protected:
  // The attribute behind a relayed name (compared exactly): its reader and writer on the
  // view's element.
  struct Attribute {
    const char* relay;
    QString (*read)(const convstatusdoc::IXMLStatus& status, int zoneNum);
    void (*write)(const convstatusdoc::IXMLStatus& status, int zoneNum, const QString& value);
  };
  virtual const std::vector<Attribute>& attributes() const = 0;
  virtual int zoneNumber() const { return 0; }

 private:
  const Attribute* attributeOf(const QString& relay) const;
};

// The panel's versions and download data.
class TPropStatusPanel : public TPropStatusView {
 public:
  explicit TPropStatusPanel(QObject* owner = nullptr);

  // clang-format off
  QUENBY_PROPERTIES(TPropStatusPanel, TPropStatusView,
      (QString, Version),
      (QString, Dialer_Version),
      (int, Revision_Level),
      (QString, Jumper),
      (QString, Unattended_DownLoad, plain, "Unattended_Download"),
      (QString, Download_Date),
      (QString, Download_Time))
  // clang-format on
  QUENBY_DECLARES_META(TPropStatusPanel)

 protected:
  const std::vector<Attribute>& attributes() const override;
};

// The panel's system trouble conditions.
class TPropStatusSystem : public TPropStatusView {
 public:
  explicit TPropStatusSystem(QObject* owner = nullptr);

  // clang-format off
  QUENBY_PROPERTIES(TPropStatusSystem, TPropStatusView,
      (QString, XFRMR2_Trouble),
      (QString, AC_Failure),
      (QString, Annunciator_Supervision_Trouble),
      (QString, Internal_Comm_Failure),
      (QString, Drill),
      (QString, Panel_Silenced),
      (QString, Ground_Fault),
      (QString, Battery_Missing),
      (QString, Annunciator_Communication_Trouble),
      (QString, Aux_Power_Trouble),
      (QString, Reset),
      (QString, Charger_Trouble),
      (QString, Battery_Bad),
      (QString, Annunciator_Disabled),
      (QString, Walk_Test),
      (QString, Signal_Silenced),
      (QString, Trouble_Silenced),
      (QString, Remote_Disconnect),
      (QString, Lamp_Test))
  // clang-format on
  QUENBY_DECLARES_META(TPropStatusSystem)

 protected:
  const std::vector<Attribute>& attributes() const override;
};

// The state of NAC circuit ZoneNum (the item ZoneNum - 1 of the NAC-status list).
class TPropStatusNAC : public TPropStatusView {
 public:
  explicit TPropStatusNAC(QObject* owner = nullptr);

  // clang-format off
  QUENBY_PROPERTIES(TPropStatusNAC, TPropStatusView,
      (QString, Disabled),
      (QString, Over_Current),
      (QString, Shorted),
      (QString, Trouble))
  // clang-format on
  QUENBY_DECLARES_META(TPropStatusNAC)

  int ZoneNum = 0;

 protected:
  const std::vector<Attribute>& attributes() const override;
  int zoneNumber() const override { return ZoneNum; }
};

// The state of IDC circuit ZoneNum (the item ZoneNum - 1 of the IDC-status list).
class TPropStatusIDC : public TPropStatusView {
 public:
  explicit TPropStatusIDC(QObject* owner = nullptr);

  // clang-format off
  QUENBY_PROPERTIES(TPropStatusIDC, TPropStatusView,
      (QString, Disabled),
      (QString, Trouble),
      (QString, WaterFlow),
      (QString, Supervisory),
      (QString, Monitor),
      (QString, Alarm),
      (QString, Service_Detector))
  // clang-format on
  QUENBY_DECLARES_META(TPropStatusIDC)

  int ZoneNum = 0;

 protected:
  const std::vector<Attribute>& attributes() const override;
  int zoneNumber() const override { return ZoneNum; }
};
