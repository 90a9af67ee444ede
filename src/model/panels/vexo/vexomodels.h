#pragma once

// The brand and model classes of the addressable panels: each fixes its model's capacities
// (device addresses per loop, zones, NAC zones) and adapts the NAC zones and the panel
// settings to the model. Only the Tarn brand proposes the next free device address.
//
// | model    | addresses per loop | zones | NAC zones | Number_of_Loops      |
// | *64, Olvar1 | 64              | 16    | 2         | hidden               |
// | Tarn254, Quarn250 | 127       | 32    | 4         | 1 or 2               |
// | Tarn1000 | 125 (modules at 201-325) | 32 | 4      | 1 to 4               |
// | Pelm500, Olvar2 | 250         | 32    | 4         | 1 or 2               |
// | Pelm1000, Olvar4 | 250        | 32    | 4         | 1 to 4               |
//
// Which loop counts the PANEL object offers is decided when it is created, from the
// process-wide four-loop flag: whoever selects a four-loop model sets it (SetFourLoopPanel)
// before the model's Initialize.

#include <memory>

#include "model/panels/vexo/vexopanel.h"

// A model whose loops hold 64 devices: two NAC zones (the document keeps only two NACZone
// elements) and one loop, so Number_of_Loops is hidden.
template <class Brand>
class T64DevicePanel : public Brand {
 public:
  explicit T64DevicePanel(QObject* owner) : Brand(owner) { this->fMaxDevicePerLoop = 64; }
  void CreatePropNACZones() override;
  void EnableUpdate(bool aEnable) override;
  void CreatePropPanel() override;
};

// A model with 32 zones and four NAC zones.
template <class Brand>
class TLargePanel : public Brand {
 public:
  TLargePanel(QObject* owner, int maxDevicePerLoop) : Brand(owner) {
    this->fNumCorrelations = 199;
    this->fMaxDevicePerLoop = maxDevicePerLoop;
  }
  int GetNumZones() override { return 32; }
  void CreatePropNACZones() override { this->CreateVexoNACZones(4); }
};

class TPanelTarn : public TVexoPanel {
 public:
  using TVexoPanel::TVexoPanel;
  // The address after the highest one in use on the loop (1 on an empty loop); true when it
  // lies beyond the model's last address. Free addresses below the highest are not proposed.
  bool NextAddress(int aLoop, int& aAddr) override;
};
class TPanelMavro : public TVexoPanel {
 public:
  using TVexoPanel::TVexoPanel;
};
class TPanelYorl : public TVexoPanel {
 public:
  using TVexoPanel::TVexoPanel;
};
class TPanelFennic : public TVexoPanel {
 public:
  using TVexoPanel::TVexoPanel;
};

class TPanelTarn64 : public T64DevicePanel<TPanelTarn> {
 public:
  explicit TPanelTarn64(QObject* owner = nullptr) : T64DevicePanel(owner) {}
};
class TPanelTarn254 : public TLargePanel<TPanelTarn> {
 public:
  explicit TPanelTarn254(QObject* owner = nullptr) : TLargePanel(owner, 127) {}
};
class TPanelTarn1000 : public TPanelTarn254 {
 public:
  explicit TPanelTarn1000(QObject* owner = nullptr) : TPanelTarn254(owner) {
    fMaxDevicePerLoop = 125;
  }
  // Its modules stand 200 addresses above its detectors (201 to 325).
  bool IsDeviceAddress(int aAddr, bool aDetector) const override {
    return TPanelTarn254::IsDeviceAddress(aAddr, aDetector) ||
           (!aDetector && aAddr > 200 && aAddr <= 200 + fMaxDevicePerLoop);
  }
};
class TPanelPelm64 : public T64DevicePanel<TPanelMavro> {
 public:
  explicit TPanelPelm64(QObject* owner = nullptr) : T64DevicePanel(owner) {}
};
class TPanelPelm500 : public TLargePanel<TPanelMavro> {
 public:
  explicit TPanelPelm500(QObject* owner = nullptr) : TLargePanel(owner, 250) {}
};
class TPanelPelm1000 : public TPanelPelm500 {
 public:
  using TPanelPelm500::TPanelPelm500;
};
class TPanelOlvar1 : public T64DevicePanel<TPanelYorl> {
 public:
  explicit TPanelOlvar1(QObject* owner = nullptr) : T64DevicePanel(owner) {}
};
class TPanelOlvar2 : public TLargePanel<TPanelYorl> {
 public:
  explicit TPanelOlvar2(QObject* owner = nullptr) : TLargePanel(owner, 250) {}
};
class TPanelOlvar4 : public TPanelOlvar2 {
 public:
  using TPanelOlvar2::TPanelOlvar2;
};
class TPanelQuarn64 : public T64DevicePanel<TPanelFennic> {
 public:
  explicit TPanelQuarn64(QObject* owner = nullptr) : T64DevicePanel(owner) {}
};
class TPanelQuarn250 : public TLargePanel<TPanelFennic> {
 public:
  explicit TPanelQuarn250(QObject* owner = nullptr) : TLargePanel(owner, 127) {}
};

// A new, unopened panel object of the model class of an addressable panel type (Tarn64 to
// Quarn250); nullptr for any other type.
std::unique_ptr<TVexoPanel> CreateVexoPanel(TPanelType panelType, QObject* owner = nullptr);

// Completes the files of an addressable panel just made (configuration with its extension,
// read, mapped and diagnostic) as its first open would complete them, with the zones,
// correlation groups and user keys the new-panel document lacks: so that opening the new
// panel writes nothing. A file that is missing or cannot be opened is left alone (opening the
// panel reports it). Nothing for any other type.
void CompleteNewVexoPanel(TPanelType panelType, const QString& panelName);
