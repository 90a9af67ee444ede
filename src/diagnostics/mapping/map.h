#pragma once

// The model behind the loop map window: one loop of the mapped panel as a grid of cells, the
// panel and the devices in odd rows and columns, the wiring between them around them.

#include <QHash>
#include <QString>
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "diagnostics/mapping/mapobj.h"
#include "diagnostics/mapping/mapobjblocks.h"
#include "diagnostics/mapping/mappicture.h"

class TPropDevice;
class TVexoPanel;

// What making a map read of one device: what drawing its picture read, and its address where it
// was read settled (ReadSettledAddress).
struct TMapDeviceReads {
  TMapPictureReads picture;
  bool addressSettled = false;
  int address = 0;
};

// What making a map read of the loop's devices, for the pass that fills and colours it.
struct TMapReads {
  // Of each device drawn, in the order the making read them (one entry a device).
  std::vector<std::pair<const TPropDevice*, TMapDeviceReads>> devices;
  // The devices under their short addresses as read, the first in address order holding each
  // (as DevicesByShortAddress finds them); `byShortAddressMade` once every device was read.
  QHash<int, TPropDevice*> byShortAddress;
  bool byShortAddressMade = false;

  // What was read of the device; nullptr where it was not drawn. A pass in the making's order
  // finds each where the last was found; any other order searches once sorted.
  const TMapDeviceReads* find(const TPropDevice* device);

 private:
  size_t next_ = 0;
  std::vector<std::pair<const TPropDevice*, size_t>> sorted_;
};

// The device's address as a read gives it; `clean` where reading it again, with nothing written
// meanwhile, would store the same and change nothing else: the read counted no failure and
// left the address it replaced (OrigAddr) holding the address itself.
TNotedRead<int> ReadSettledAddress(TPropDevice& device);

class TMap {
 public:
  // Map objects under their text keys, in key order; keys compare as text, so "10" comes
  // before "2". The objects belong to the map.
  using TMapObjs = std::vector<std::pair<QString, TMapObj*>>;

  virtual ~TMap() = default;

  // Largest row and column in use.
  int MaxRow = 0;
  int MaxCol = 0;
  // The loop shown, from 1, and the mapped panel (not owned); both set before
  // CreateMapObjects.
  int LoopNumber = 0;
  TVexoPanel* ActualPanel = nullptr;

  // Builds the objects of the loop and sets MaxRow and MaxCol.
  virtual void CreateMapObjects() = 0;

  const TMapObjs& MapObjs() const { return fMapObjs; }
  int MapObjCount() const { return static_cast<int>(fMapObjs.size()); }
  // The object at a position in key order; nullptr outside.
  TMapObj* GetMapObj(int index) const;
  // The first object in key order at the cell; false and nullptr when none.
  bool FindColRow(int Col, int Row, TMapObj*& MapObj) const;
  // The cell of the first object in key order with that short address.
  bool FindDeviceOnMap(int Addr, int& Col, int& Row) const;
  // What making the objects read of the devices; handed over once (the values hold only until
  // something is written), empty afterwards.
  TMapReads TakeReads() { return std::exchange(fReads, {}); }

 protected:
  TMapObj* findMapObj(const QString& key) const;
  // The object under the key, created with its defaults when there is none.
  TMapObj* mapObjAt(const QString& key);
  void clearMapObjs() {
    fMapObjs.clear();
    fObjects.clear();
    fReads = {};
    fStoredTexts = {};
  }
  // The picture of the device, what was read for it noted; a read that would change nothing,
  // as another device's read of the same stored text shows, is not made.
  TMapPicture pictureOf(TPropDevice& device) {
    return MapPictureOf(device, &readsOf(device).picture, &fStoredTexts);
  }
  // Before the reads of a loop of `devices` devices: room for what is noted of each, and for
  // their objects.
  void readsFor(size_t devices) {
    fReads.devices.reserve(devices);
    fMapObjs.reserve(devices + 1);
    fObjects.reserve(devices + 1);
    fReads.byShortAddress.reserve(static_cast<qsizetype>(devices));
  }
  // Each device of the loop in address order with the short address read of it.
  void noteShortAddress(int shortAddress, TPropDevice* device) {
    if (!fReads.byShortAddress.contains(shortAddress))
      fReads.byShortAddress.insert(shortAddress, device);
  }
  // After the last device: every short address noted, and the stored texts learned let go, with
  // the devices' metadata they hold (see TMapStoredTexts).
  void readsDone() {
    fReads.byShortAddressMade = true;
    fStoredTexts = {};
  }
  // The device's address, noted where it was read settled.
  int addressOf(TPropDevice& device);

 private:
  // What is noted of the device: the making reads each device once, its reads one after
  // another.
  TMapDeviceReads& readsOf(const TPropDevice& device) {
    if (fReads.devices.empty() || fReads.devices.back().first != &device)
      fReads.devices.emplace_back(&device, TMapDeviceReads{});
    return fReads.devices.back().second;
  }

  TMapObjs fMapObjs;
  TMapObjBlocks fObjects;
  TMapReads fReads;
  TMapStoredTexts fStoredTexts;
};
