#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <functional>

#include "model/properties/propbase.h"
#include "model/properties/vexo/propdevice.h"

class TVexoPanel;

// Adds devices to one loop by quantity, moves whole modules to another address and deletes
// them, keeping the addresses of a module together: linked pairs, the six-address releasing
// modules (ten per loop) and the 18-address multi-point modules (16 inputs, then 2 outputs).
// The reachable addresses are those of the loop's grid, FirstAddr to LastAddr. Messages and
// questions go to the caller's handlers; nothing here shows a window.
class TDeviceAddressing {
 public:
  TDeviceAddressing(TVexoPanel& panel, int loop, int firstAddr, int lastAddr);

  static constexpr int MultiPointAddresses = 18;
  static constexpr int MultiPointInputs = 16;
  static constexpr int MaxRELModules = 10;

  // An error for the user.
  std::function<void(const QString& text)> OnMessage;
  // A question with Yes and No; true for Yes. Without a handler the answer is No.
  std::function<bool(const QString& text)> OnConfirm;
  // Given to every device added (the form's reactions to edits).
  TOnUpdateProperty OnUpdate;

  // The quantity typed by the user: 1 when the text is not a number.
  static int QuantityOf(const QString& text);
  int Quantity = 1;

  int Loop() const { return fLoop; }
  int FirstAddr() const { return fFirstAddr; }
  int LastAddr() const { return fLastAddr; }
  // The address that should become the grid's current row after a move.
  int CurrentAddr() const { return fCurrentAddr; }

  // Adds Quantity devices of aModel from aAddr on; the device at the start of the last one
  // added, or nullptr (with a message) when nothing was added.
  TPropDevice* AddDevices(int aLoop, int aAddr, TDeviceModel aModel);
  // Adds Quantity multi-point modules for an output-type model: each one its input block and
  // then its output pair. aAddr ends past the modules added; the result is the last device
  // added, nullptr when the first input block was refused.
  TPropDevice* AddMultiPoint(TDeviceModel aModel, int& aAddr);
  // The first address of the multi-point block the device belongs to.
  int MultiPointStart(TPropDevice* aDevice);
  // True when aAddr .. aAddr + aCount - 1 lie within the grid and hold no device.
  bool AddressRangeFree(int aAddr, int aCount);

  // Moves the whole module at FromAddr so that it starts at ToAddr. True when the loop changed
  // (the grid needs refreshing), also when a move failed part-way (then reported).
  bool MoveDeviceBlock(int FromAddr, int ToAddr);
  bool MoveTargetBlocked(TPropDevice* aDevice, int ToAddr);
  void MovePair(TPropDevice* aDevice, int ToAddr);
  void MoveBlock(TPropDevice* aDevice, int ToAddr);

  // Deletes the modules of the selected addresses; a module of several addresses is asked for
  // first unless everything is selected. Deleted addresses leave aSelected. True when
  // something was deleted.
  bool DeleteSelectedDevices(QSet<int>& aSelected, bool aSelectAll);
  // Deletes the whole module at aAddr; its addresses leave aSelected when given.
  void DeleteDeviceBlock(int aLoop, int aAddr, QSet<int>* aSelected = nullptr);

 private:
  TPropDevice* device(int aAddr);
  void message(const QString& text);
  void needSlots(int count);
  // The panel refused the device at aAddr: its error, or a plain one when it gave none.
  void reportRefused(int aAddr);
  int countRELModules(int aLoop);
  void deleteOne(int aLoop, int aAddr, QSet<int>* aSelected);

  TVexoPanel& fPanel;
  int fLoop;
  int fFirstAddr;
  int fLastAddr;
  int fCurrentAddr = 0;
  // The number (from 1) of the multi-point module being added by AddMultiPoint; 0 outside it.
  int fMultiPointIndex = 0;
};
