#pragma once

// What the loop map does after the user edited an expected device: the device and the
// addresses linked to it are given their catalogue settings and default notifications again,
// and the map hears which cell to recolour.

#include <QList>
#include <QPointer>
#include <QString>
#include <functional>
#include <vector>

class TPropBase;
class TPropDevice;
class TVexoPanel;

class TMapDeviceUpdate {
 public:
  explicit TMapDeviceUpdate(TVexoPanel* ProjectPanel) : fProjectPanel(ProjectPanel) {}
  // Every device it was attached to and that still exists lets go of the handler.
  ~TMapDeviceUpdate();
  TMapDeviceUpdate(const TMapDeviceUpdate&) = delete;
  TMapDeviceUpdate& operator=(const TMapDeviceUpdate&) = delete;

  // ---- What the map redraws (all optional) ----
  std::function<void()> OnRefreshInspector;
  // The cell of the device with that short address.
  std::function<void(int ShortAddress)> OnRefreshCell;
  // Selects the last selected cell again, which shows the device anew.
  std::function<void()> OnReselect;
  // A step that failed; the rest of the update still runs.
  std::function<void(const QString& Text)> OnError;

  // Makes OnDeviceUpdate the device's update handler.
  void Attach(TPropDevice* Device);
  // The update handler: always true. The handler is off the device while it runs, so that its
  // own writes do not come back to it, and on it again afterwards, whatever happened.
  bool OnDeviceUpdate(TPropBase* Sender, const QString& PropName);

  // Notification 1 of the device from the default notification of its device type.
  static void ApplyNotificationFields(TPropDevice& Device);
  // The further address linked to Module takes the catalogue's device type for it, unless it
  // already has the module's match key, and the module's linked settings.
  static void LinkModule(TPropDevice& Module, TPropDevice& Linked);
  // After the map is filled: each project module at the device address of an actual device
  // (ActualAddresses, in map order, as the map read them) gives the further address linked to
  // it the module's linked settings. The linked device keeps the device type the user chose;
  // only its lists follow the module.
  void ApplyLinkedModuleDefaults(int LoopNum, const QList<int>& ActualAddresses) const;

 private:
  void deviceTypeChanged(TPropDevice& Device);
  TPropDevice* projectDevice(TPropDevice& Device, int Address) const;

  TVexoPanel* fProjectPanel;
  std::vector<QPointer<TPropDevice>> fAttached;
};
