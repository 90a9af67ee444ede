/*
 * Adds, moves and deletes devices on one loop so that the addresses of a module stay together. An
 * addition checks its target range before it creates anything, then places one device object per
 * address and ties the objects together by start, parent and child addresses. A move or deletion
 * begins at one address, finds the rest of the module through those links, or by walking down the
 * neighbours for a multi-point module, and then handles the module as a whole. Devices are looked
 * up in the panel by address, and errors are passed to the message handler.
 */
#include "model/panels/vexo/deviceaddressing.h"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <vector>

#include "foundation/common/globals.h"
#include "model/panels/vexo/vexopanel.h"
#include "model/properties/vexo/defaultdevices.h"
#include "model/properties/vexo/defaultnotifications.h"

namespace {

QString deviceMessageLine(int loop, int addr) {
  return QStringLiteral("Loop %1 Device %2").arg(loop).arg(addr, 3, 10, QLatin1Char('0'));
}

// The input model whose block comes before the output pair of a multi-point module.
TDeviceModel multiPointInputOf(TDeviceModel output) {
  switch (output) {
    case TDeviceModel::Drosk_RZI_NAC:
      return TDeviceModel::Drosk_RZI_IPT;
    case TDeviceModel::Tarn_RZI_NAC:
      return TDeviceModel::Tarn_RZI_IPT;
    default:
      return TDeviceModel::INVALID_MODEL;
  }
}

}  // namespace

TDeviceAddressing::TDeviceAddressing(TVexoPanel& panel, int loop, int firstAddr, int lastAddr)
    : fPanel(panel), fLoop(loop), fFirstAddr(firstAddr), fLastAddr(lastAddr) {}

int TDeviceAddressing::QuantityOf(const QString& text) {
  bool ok = false;
  const int value = text.trimmed().toInt(&ok);
  return ok ? value : 1;
}

TPropDevice* TDeviceAddressing::device(int aAddr) { return fPanel.GetDeviceByAddr(fLoop, aAddr); }

void TDeviceAddressing::message(const QString& text) {
  if (OnMessage) OnMessage(text);
}

void TDeviceAddressing::needSlots(int count) {
  message(QStringLiteral("Need %1 empty slot for this operation").arg(count));
}

// The end of the range is inclusive: with a last address of 159, a block of 18 fits from 142 but
// not from 143.
bool TDeviceAddressing::AddressRangeFree(int aAddr, int aCount) {
  if (aAddr + aCount - 1 > fLastAddr) return false;
  for (int addr = aAddr; addr < aAddr + aCount; ++addr)
    if (fPanel.FindDevice(fLoop, addr)) return false;
  return true;
}

void TDeviceAddressing::reportRefused(int aAddr) {
  const QString error = fPanel.GetLastError();
  message(error.isEmpty() ? QStringLiteral("The device at address %1 could not be added").arg(aAddr)
                          : error);
}

int TDeviceAddressing::countRELModules(int aLoop) {
  int objects = 0;
  for (const auto& entry : fPanel.LoopDevices(aLoop))
    if (entry.second->Model() == TDeviceModel::Drosk_REL) ++objects;
  TCatalogueDevice* rel = DefaultDevices->GetDefaultDevice(TDeviceModel::Drosk_REL);
  const int perModule = rel && rel->NumberAddresses() > 0 ? rel->NumberAddresses() : 6;
  // Each address of a REL module holds an object of its own, so 12 objects at 6 addresses per
  // module are 2 modules.
  return objects / perModule;
}

TPropDevice* TDeviceAddressing::AddDevices(int aLoop, int aAddr, TDeviceModel aModel) {
  int quantity = Quantity;
  TCatalogueDevice* proto = DefaultDevices ? DefaultDevices->GetDefaultDevice(aModel) : nullptr;
  if (!proto) return nullptr;

  // The limit is tested for the whole quantity at once: with 8 modules present, a request for 3 is
  // refused entirely, not cut down to 2.
  if (aModel == TDeviceModel::Drosk_REL && countRELModules(aLoop) + quantity > MaxRELModules) {
    message(QStringLiteral("Maximum of %1 REL modules can be added to Loop %2")
                .arg(MaxRELModules)
                .arg(aLoop));
    return nullptr;
  }

  int needed = quantity * proto->NumberAddresses();
  int shown = needed;
  const bool input = IsMultiPointInputModel(aModel);
  const bool output = IsMultiPointOutputModel(aModel);
  if (input || output) {
    // The first input block of a series checks room for the whole series; a direct input
    // addition and the later blocks check their own module.
    if (input) needed = fMultiPointIndex == 1 ? quantity * MultiPointAddresses : MultiPointAddresses;
    if (output) needed = 2;
    // For a series of 3 the first input block needs 54 free addresses and the later ones 18 each,
    // yet the message names 54 every time. The quantity then drops to 1 because AddMultiPoint
    // repeats the call for each module.
    shown = quantity * MultiPointAddresses;
    quantity = 1;
  }
  if (!AddressRangeFree(aAddr, needed)) {
    needSlots(shown);
    return nullptr;
  }

  // j is the next address to fill, start the first address of the current module, and k counts the
  // module's addresses filled so far.
  int j = aAddr;
  int start = 0;
  for (int n = 0; n < quantity; ++n) {
    int k = 0;
    // A one-address device leaves j on its own address, so the next round steps past it here,
    // while longer modules have already moved j beyond their end. Three single devices from 5 on
    // land at 5, 6 and 7.
    if (start == j) ++j;
    start = j;
    int lastAddresses = proto->NumberAddresses();
    while (lastAddresses > k) {
      TPropDevice* d = fPanel.AddDevice(aLoop, j, aModel, true, k + 1);
      if (!d) {
        reportRefused(j);
        return n == 0 && k == 0 ? nullptr : device(start);
      }
      // The created device's own count replaces the catalogue's and decides how many rounds
      // follow.
      lastAddresses = d->NumberAddresses();
      d->LoopNum = fLoop;
      d->setCard_Address(fLoop);
      d->setStart_Address(start);
      d->setMessage_Line_1(deviceMessageLine(fLoop, j));
      ++k;
      d->OnUpdate = OnUpdate;
      const bool multiPoint = IsMultiPointModel(d->Model());
      if (multiPoint) ++j;
      // Such a module may bring a linked second half, which goes one address up. With the first
      // half at 20, that half gets child 21 and the second gets parent 20. MovePair and
      // DeleteDeviceBlock find the partner through these two fields, so both must be set.
      if (d->NumberAddresses() >= 2 && !multiPoint) {
        TCatalogueDevice* linked = nullptr;
        DefaultDevices->AddLinkedModule(*d, linked, k + 1);
        if (auto* l = dynamic_cast<TPropDevice*>(linked)) {
          l->Show({QStringLiteral("Model"), QStringLiteral("Device_Type"),
                   QStringLiteral("Message_Line_1"), QStringLiteral("Message_Line_2")});
          if (CurrentChannel != TChannel::Vexo_Tarn && CurrentChannel != TChannel::Vexo_Fennic)
            l->Show(QStringLiteral("Serial_Number"), true);
          ++j;
          l->LoopNum = fLoop;
          l->setParent_Address(d->Device_Address());
          l->setChild_Address(0);
          l->setStart_Address(start);
          d->setParent_Address(0);
          d->setChild_Address(j);
          l->setMessage_Line_1(deviceMessageLine(fLoop, j));
          l->setCard_Address(fLoop);
          if (!fPanel.AddDevice(aLoop, j, l, true, start)) {
            // The panel did not take it: the pair is incomplete, say so and free the module.
            delete l;
            d->setChild_Address(0);
            reportRefused(j);
            return device(start);
          }
          l->OnUpdate = OnUpdate;
          lastAddresses = l->NumberAddresses();
          ++k;
        } else if (linked) {
          // A linked object of another type is not placed on the loop, so it is freed here; the
          // address still advances.
          delete linked;
        }
        ++j;
      }
    }
  }
  return device(start);
}

TPropDevice* TDeviceAddressing::AddMultiPoint(TDeviceModel aModel, int& aAddr) {
  const TDeviceModel inputModel = multiPointInputOf(aModel);
  TPropDevice* added = nullptr;
  if (inputModel == TDeviceModel::INVALID_MODEL) return nullptr;
  const int quantity = Quantity;
  for (int i = 1; i <= quantity; ++i) {
    // The index tells AddDevices which module of the series is being added, so that only the first
    // reserves room for all. From address 1 the inputs begin at 1 and the output pair at 17, and
    // aAddr ends at 19. It goes back to 0 after the loop, so a later direct addition checks room
    // for a single module.
    fMultiPointIndex = i;
    added = AddDevices(fLoop, aAddr, inputModel);
    if (!added) break;
    aAddr += MultiPointInputs;
    added = AddDevices(fLoop, aAddr, aModel);
    if (added) aAddr += 2;
  }
  fMultiPointIndex = 0;
  return added;
}

int TDeviceAddressing::MultiPointStart(TPropDevice* aDevice) {
  TPropDevice* current = aDevice;
  const bool startsAtInput = IsMultiPointInputModel(aDevice->Model());
  int outputs = IsMultiPointOutputModel(aDevice->Model()) ? 1 : 0;
  const int loop = aDevice->LoopNum;
  // Walks down one address at a time and stops at a gap or at a device that is not multi-point.
  // Started from an input, it also stops at the first output, which belongs to the module below:
  // with blocks at 1 and 19, address 20 leads to 19. Started from an output, it stops at the third
  // output, the starting one included.
  for (;;) {
    TPropDevice* previous = fPanel.GetDeviceByAddr(loop, current->Device_Address() - 1);
    if (!previous) break;
    const bool previousOutput = IsMultiPointOutputModel(previous->Model());
    if (previousOutput) ++outputs;
    if ((startsAtInput && previousOutput) || outputs > 2 || !IsMultiPointModel(previous->Model()))
      break;
    current = previous;
  }
  return current->Device_Address();
}

bool TDeviceAddressing::MoveTargetBlocked(TPropDevice* aDevice, int ToAddr) {
  // The second half of a linked pair is given its parent's address as start, so the range below is
  // measured from the first half. This changes the device even when the move is then refused.
  if (aDevice->Parent_Address() > 0) aDevice->setStart_Address(aDevice->Parent_Address());
  int last = 0;
  int n = 0;
  if (IsMultiPointModel(aDevice->Model())) {
    last = MultiPointStart(aDevice) + MultiPointAddresses - 1;
    n = MultiPointAddresses;
  } else {
    last = aDevice->Start_Address() + aDevice->NumberAddresses() - 1;
    n = aDevice->NumberAddresses();
  }
  const int start = aDevice->Start_Address();
  const int dist = std::abs(ToAddr - start);
  // A module moving up into its own range needs only the addresses beyond its end, since it
  // vacates the others itself. A block of 18 at 1 moving to 5 needs just 19 to 22 free.
  if (start < ToAddr && ToAddr <= last) return !AddressRangeFree(last + 1, dist);
  // Moving down a short way works likewise: a pair at 10 and 11 moving to 9 has only address 9
  // tested, because 10 is its own.
  if (start > ToAddr && dist <= aDevice->NumberAddresses() + 1)
    return !AddressRangeFree(ToAddr, dist);
  return !AddressRangeFree(ToAddr, n);
}

void TDeviceAddressing::MovePair(TPropDevice* aDevice, int ToAddr) {
  TPropDevice* first = aDevice;
  if (first->Parent_Address() > 0) {
    first = device(first->Parent_Address());
    if (!first) return;
  }
  // Both addresses are read before the links are rewritten, as the old child address is the only
  // way to the second half. For a pair at 10 and 11 moving to 11, the second half goes to 12 first
  // and then the first half to 11.
  const int a = first->Device_Address();
  const int b = first->Child_Address();
  first->setStart_Address(ToAddr);
  TPropDevice* second = b > 0 ? device(b) : nullptr;
  if (second) {
    first->setChild_Address(ToAddr + 1);
    first->setParent_Address(0);
    second->setParent_Address(ToAddr);
    second->setChild_Address(0);
    // Move the half on the far side first so that neither lands on the other.
    if (ToAddr < a) {
      fPanel.MoveDevice(first, ToAddr);
      fPanel.MoveDevice(second, ToAddr + 1);
    } else {
      fPanel.MoveDevice(second, ToAddr + 1);
      fPanel.MoveDevice(first, ToAddr);
    }
    second->setStart_Address(ToAddr);
  } else {
    fPanel.MoveDevice(first, ToAddr);
  }
  first->setStart_Address(ToAddr);
  fCurrentAddr = ToAddr;
}

void TDeviceAddressing::MoveBlock(TPropDevice* aDevice, int ToAddr) {
  const bool multiPoint = IsMultiPointModel(aDevice->Model());
  const int start = multiPoint ? MultiPointStart(aDevice) : aDevice->Start_Address();
  const int length = multiPoint ? MultiPointAddresses : aDevice->NumberAddresses();
  std::vector<TPropDevice*> entries;
  entries.reserve(static_cast<size_t>(length));
  // The devices are collected before the first move, because afterwards the old addresses no
  // longer tell which device belonged where. A gap in the block stays a null entry and is skipped.
  for (int i = 0; i < length; ++i) entries.push_back(device(start + i));

  auto moveEntry = [&](int i) {
    TPropDevice* d = entries[static_cast<size_t>(i)];
    if (!d) return;
    const int target = ToAddr + i;
    // Linked halves sit at offsets 0 and 1, 2 and 3, and so on, so the partner is one above an
    // even offset and one below an odd one. With a target start of 7, offset 2 lands at 9 with
    // child 10, and offset 3 at 10 with parent 9. Multi-point devices get no links here.
    if (!IsMultiPointModel(d->Model())) {
      if (i % 2 == 0) {
        if (d->Parent_Address() == 0) {
          d->setParent_Address(0);
          d->setChild_Address(target + 1);
        } else {
          d->setParent_Address(target + 1);
          d->setChild_Address(0);
        }
      } else if (d->Child_Address() == 0) {
        d->setParent_Address(target - 1);
        d->setChild_Address(0);
      } else {
        d->setChild_Address(target - 1);
        d->setParent_Address(0);
      }
    }
    fPanel.MoveDevice(d, target);
    d->setStart_Address(ToAddr);
  };
  // Moving up into its own range, the far end goes first: every target is then free when
  // its device arrives (the panel does not place a device on a taken address).
  if (ToAddr > start) {
    for (int i = length - 1; i >= 0; --i) moveEntry(i);
  } else {
    for (int i = 0; i < length; ++i) moveEntry(i);
  }
  fCurrentAddr = ToAddr;
}

bool TDeviceAddressing::MoveDeviceBlock(int FromAddr, int ToAddr) {
  try {
    TPropDevice* d = device(FromAddr);
    if (!d) return false;
    // The source address is first brought to the module's start, so the user may pick another of
    // its addresses. A multi-point module is tested for its full 18 addresses, inputs and outputs
    // together.
    if (IsMultiPointModel(d->Model())) {
      FromAddr = MultiPointStart(d);
      if (fLastAddr < ToAddr + MultiPointAddresses - 1) {
        needSlots(MultiPointAddresses);
        return false;
      }
    } else {
      FromAddr = d->Start_Address();
    }
    d = device(FromAddr);
    if (!d) return false;
    const int n = d->NumberAddresses();
    if (n <= 1 && fPanel.FindDevice(fLoop, ToAddr)) {
      message(QStringLiteral("Cannot move device to an existing address"));
      return false;
    }
    if (ToAddr + n - 1 > fLastAddr) {
      needSlots(n);
      return false;
    }
    // A single device only had to find its target free. Longer modules go through
    // MoveTargetBlocked, which allows an overlap with their own range; then linked pairs keep
    // their two-way links in MovePair and the rest go through MoveBlock.
    if (n <= 1) {
      fPanel.MoveDevice(d, ToAddr);
      d->setStart_Address(ToAddr);
      fCurrentAddr = ToAddr;
    } else if (MoveTargetBlocked(d, ToAddr)) {
      message(QStringLiteral("Cannot move device to an existing address"));
      return false;
    } else if (n == 2 && !IsMultiPointModel(d->Model())) {
      MovePair(d, ToAddr);
    } else {
      MoveBlock(d, ToAddr);
    }
    return true;
  } catch (const std::exception& e) {
    // Part of the module may have moved already: the grid must show where things are now.
    message(QString::fromUtf8(e.what()));
    return true;
  }
}

void TDeviceAddressing::deleteOne(int aLoop, int aAddr, QSet<int>* aSelected) {
  fPanel.DeleteDevice(aLoop, aAddr, true);
  if (aSelected) aSelected->remove(aAddr);
}

void TDeviceAddressing::DeleteDeviceBlock(int aLoop, int aAddr, QSet<int>* aSelected) {
  TPropDevice* d = fPanel.GetDeviceByAddr(aLoop, aAddr);
  // An empty address is passed over. DeleteSelectedDevices relies on this, since its list may
  // still name addresses that went with an earlier module.
  if (!d) return;
  if (IsMultiPointModel(d->Model())) {
    const int start = MultiPointStart(d);
    d->setStart_Address(start);
    // Only the block's own objects go: an address of the range may hold another device
    // when the block is incomplete.
    for (int addr = start; addr < start + MultiPointAddresses; ++addr) {
      TPropDevice* member = fPanel.GetDeviceByAddr(aLoop, addr);
      if (member && IsMultiPointModel(member->Model())) deleteOne(aLoop, addr, aSelected);
    }
  } else if (d->Model() == TDeviceModel::Drosk_REL) {
    // Start and count are copied first because the loop deletes the very device they are read
    // from.
    const int start = d->Start_Address();
    const int count = d->NumberAddresses();
    for (int addr = start; addr < start + count; ++addr) {
      TPropDevice* member = fPanel.GetDeviceByAddr(aLoop, addr);
      if (member && member->Model() == TDeviceModel::Drosk_REL) deleteOne(aLoop, addr, aSelected);
    }
  } else {
    // Both links are read before any deletion. For a pair at 20 and 21 selected by 21, the parent
    // at 20 goes first and 21 itself last.
    const int parentAddr = d->Parent_Address();
    const int childAddr = d->Child_Address();
    if (parentAddr != 0) deleteOne(aLoop, parentAddr, aSelected);
    if (childAddr != 0) deleteOne(aLoop, childAddr, aSelected);
    deleteOne(aLoop, aAddr, aSelected);
  }
}

bool TDeviceAddressing::DeleteSelectedDevices(QSet<int>& aSelected, bool aSelectAll) {
  // A sorted copy is walked because DeleteDeviceBlock removes addresses from aSelected while the
  // loop runs.
  QList<int> addresses(aSelected.begin(), aSelected.end());
  std::sort(addresses.begin(), addresses.end());
  bool go = aSelectAll;
  if (!aSelectAll && !addresses.isEmpty()) {
    TPropDevice* first = device(addresses.first());
    if (first && first->NumberAddresses() > 1) {
      go = OnConfirm &&
           OnConfirm(QStringLiteral(
               "Deletion of single address will lead to deletion of all addresses associated "
               "with the module. Do you wish to proceed?"));
    } else {
      go = true;
    }
  }
  // A refusal leaves the selection as it was. Once the deletion has started, the selection is
  // emptied at the end, even when an exception stopped it part-way.
  if (!go) return false;
  bool deleted = false;
  try {
    for (int addr : addresses) {
      DeleteDeviceBlock(fLoop, addr, &aSelected);
      deleted = true;
    }
  } catch (const std::exception& e) {
    message(QString::fromUtf8(e.what()));
  }
  aSelected.clear();
  return deleted;
}
