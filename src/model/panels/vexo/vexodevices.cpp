// The device lists of the loops: adding, finding, moving and deleting devices, and linking
// the halves of devices that take more than one address.

#include <QSet>
#include <algorithm>
#include <charconv>
#include <cstring>
#include <iterator>
#include <memory>

#include "documents/catalogue/catalogue.h"
#include "foundation/common/globals.h"
#include "foundation/common/panelvalues.h"
#include "foundation/translation/resstrings.h"
#include "model/panels/vexo/vexopanel.h"
#include "model/properties/vexo/defaultdevices.h"
#include "model/properties/vexo/defaultnotifications.h"
#include "model/properties/vexo/propdetector.h"
#include "model/properties/vexo/propmodule.h"

namespace {

// "Device_<loop>_<address>", written in one go: every device of a panel gets one.
QString deviceName(int aLoop, int aAddr) {
  // "Device_", at most eleven characters of each number and the "_" between them.
  char text[32] = "Device_";
  char* const loopEnd = std::to_chars(text + 7, text + 18, aLoop).ptr;
  loopEnd[0] = '_';
  const char* const end = std::to_chars(loopEnd + 1, std::end(text), aAddr).ptr;
  return QString::fromLatin1(text, end - text);
}

QString messageLine(int aLoop, int aAddr) {
  static const QString english = QStringLiteral("Loop %d Device %3.3d");
  QString text = TranslateString(english);
  if (text == english && aAddr >= 0) {
    // The English wording, which most panels get, written in one go: every device of a panel
    // gets one.
    char line[48] = "Loop ";
    char* end = std::to_chars(line + 5, line + 16, aLoop).ptr;
    std::memcpy(end, " Device ", 8);
    end += 8;
    char digits[12];
    const char* const digitsEnd = std::to_chars(digits, std::end(digits), aAddr).ptr;
    for (auto width = digitsEnd - digits; width < 3; ++width) *end++ = '0';
    end = std::copy(static_cast<const char*>(digits), digitsEnd, end);
    return QString::fromLatin1(line, end - line);
  }
  text.replace(QStringLiteral("%3.3d"), QStringLiteral("%1").arg(aAddr, 3, 10, QChar(u'0')));
  text.replace(QStringLiteral("%d"), QString::number(aLoop));
  return text;
}

// Where a device of the address goes in the list: a panel lists its devices in address order,
// so the place is mostly past the last, found without a search.
TVexoPanel::TLoopDevices::iterator placeOf(TVexoPanel::TLoopDevices& devices, int aAddr) {
  if (devices.empty() || devices.rbegin()->first < aAddr) return devices.end();
  return devices.lower_bound(aAddr);
}

template <class Pred>
TPropDevice* firstDevice(const TVexoPanel::TLoopDevices& devices, Pred pred) {
  for (const auto& [address, device] : devices)
    if (pred(*device)) return device;
  return nullptr;
}

}  // namespace

const std::vector<TPropDevice*>& TVexoPanel::LoopDeviceArray(int aLoop) {
  const TLoopDevices& devices = LoopDevices(aLoop);
  DeviceArray& kept = fDeviceArrays[static_cast<size_t>(aLoop)];
  // The length is compared too, as a cheap guard: the list is handed out for writing.
  if (!kept.made || kept.listChanges != fDeviceListChanges || kept.moves != fDeviceMoves ||
      kept.devices.size() != devices.size()) {
    kept.devices.clear();
    kept.devices.reserve(devices.size());
    for (const auto& [address, device] : devices) kept.devices.push_back(device);
    kept.listChanges = fDeviceListChanges;
    kept.moves = fDeviceMoves;
    kept.made = true;
  }
  return kept.devices;
}

int TVexoPanel::GetNumDetectors(int aLoop) {
  int count = 0;
  for (const TPropDevice* device : LoopDeviceArray(aLoop)) count += device->IsDetector() ? 1 : 0;
  return count;
}

int TVexoPanel::GetNumModules(int aLoop) { return GetNumDevices(aLoop) - GetNumDetectors(aLoop); }

TPropDevice* TVexoPanel::GetDevice(int aLoop, int Idx) {
  const TLoopDevices& devices = LoopDevices(aLoop);
  if (Idx < 0 || Idx >= static_cast<int>(devices.size())) return nullptr;
  DeviceCursor& cursor = fDeviceCursor;
  if (cursor.loop != aLoop || cursor.index < 0 || cursor.index > Idx ||
      cursor.listChanges != fDeviceListChanges || cursor.moves != fDeviceMoves) {
    cursor = {aLoop, 0, devices.begin(), fDeviceListChanges, fDeviceMoves};
  }
  cursor.at = std::next(cursor.at, Idx - cursor.index);
  cursor.index = Idx;
  return cursor.at->second;
}

bool TVexoPanel::FindDevice(int aLoop, int aAddr, TPropDevice*& aDevice) {
  aDevice = GetDeviceByAddr(aLoop, aAddr);
  return aDevice != nullptr;
}

bool TVexoPanel::FindDevice(int aLoop, int aAddr) { return GetDeviceByAddr(aLoop, aAddr); }

TPropDevice* TVexoPanel::GetDeviceByAddr(int aLoop, int Addr) {
  const TLoopDevices& devices = LoopDevices(aLoop);
  const auto it = devices.find(Addr);
  return it == devices.end() ? nullptr : it->second;
}

TPropDevice* TVexoPanel::GetDeviceByShortAddr(int aLoop, int aShortAddr) {
  return firstDevice(LoopDevices(aLoop),
                     [&](TPropDevice& d) { return d.Short_Address() == aShortAddr; });
}

TPropDevice* TVexoPanel::GetDeviceBySerialNum(int aLoop, const QString& aSerialNum) {
  return firstDevice(LoopDevices(aLoop),
                     [&](TPropDevice& d) { return d.Serial_Number() == aSerialNum; });
}

int TVexoPanel::GetDeviceIdx(int aLoop, int Addr) {
  int index = 0;
  for (const auto& [address, device] : LoopDevices(aLoop)) {
    if (device->Device_Address() == Addr) return index;
    ++index;
  }
  return -1;
}

TPropDevice* TVexoPanel::AddDevice(int aLoop, int aAddr, TDeviceModel aModel, bool aAddToStorage,
                                   int aModelAddress) {
  TCatalogueDevice* prototype =
      DefaultDevices ? DefaultDevices->GetDefaultDevice(aModel) : nullptr;
  if (!prototype) return nullptr;
  std::unique_ptr<TPropDevice> device;
  if (prototype->IsDetector()) {
    device = std::make_unique<TPropDetector>();
    device->Clone(prototype->PropObject());
  } else {
    device = std::make_unique<TPropModule>();
    device->Clone(prototype->PropObject());
    if (aModelAddress > 1)
      DefaultDevices->AddModule(device->ModelID(), *device, aModelAddress, true);
  }
  TLoopDevices& devices = LoopDevices(aLoop);
  if (const auto place = placeOf(devices, aAddr); place != devices.end() && place->first == aAddr)
    DeleteDevice(aLoop, aAddr, true);
  if (!AddDevice(aLoop, aAddr, device.get(), aAddToStorage, 0)) return nullptr;
  TPropDevice* added = device.release();
  added->OnDuplicateSerialNumber = [this](TPropBase* sender, const QString& serial) {
    return IsDuplicateSerialNumber(sender, serial);
  };
  // Devices of one model keep one set of lists: the rows are shown through the catalogue.
  static const TDefaultDevices::Rows withSerial{
      QStringLiteral("Model"), QStringLiteral("Device_Type"), QStringLiteral("Message_Line_1"),
      QStringLiteral("Message_Line_2"), QStringLiteral("Serial_Number")};
  static const TDefaultDevices::Rows withoutSerial{
      QStringLiteral("Model"), QStringLiteral("Device_Type"), QStringLiteral("Message_Line_1"),
      QStringLiteral("Message_Line_2")};
  const bool serialShown =
      CurrentChannel != TChannel::Vexo_Tarn && CurrentChannel != TChannel::Vexo_Fennic;
  DefaultDevices->ShowRows(*added, serialShown ? withSerial : withoutSerial);
  return added;
}

bool TVexoPanel::AddDevice(int aLoop, int aAddr, TPropDevice* aDevice, bool aAddToStorage,
                           int aStartAddr) {
  TLoopDevices& devices = LoopDevices(aLoop);
  // The device's place in the list, found once.
  const auto place = placeOf(devices, aAddr);
  if (place != devices.end() && place->first == aAddr) return false;
  const unsigned long long listChanges = fDeviceListChanges;
  const unsigned long long moves = fDeviceMoves;
  QObject* previousParent = aDevice->parent();
  aDevice->setParent(this);
  aDevice->LoopNum = aLoop;
  aDevice->setDevice_Address(aAddr);
  aDevice->setObjectName(deviceName(aLoop, aAddr));
  aDevice->setMessage_Line_1(messageLine(aLoop, aAddr));
  aDevice->setStart_Address(aStartAddr > 0 ? aStartAddr : aAddr);
  // The place stands unless the owner listed, unlisted or moved a device meanwhile.
  if (listChanges == fDeviceListChanges && moves == fDeviceMoves)
    devices.emplace_hint(place, aAddr, aDevice);
  else
    devices.emplace(aAddr, aDevice);
  ++fDeviceListChanges;
  if (aAddToStorage && !AddDeviceToStorage(aLoop, aAddr, aDevice)) {
    devices.erase(aAddr);
    aDevice->setParent(previousParent);
    return false;
  }
  return true;
}

void TVexoPanel::DeleteDevice(int aLoop, int aAddr, bool FreeDevice) {
  TLoopDevices& devices = LoopDevices(aLoop);
  const auto it = devices.find(aAddr);
  if (it == devices.end()) return;
  TPropDevice* device = it->second;
  if (device->IsDetector())
    DeleteStorageDetector(aLoop, aAddr);
  else
    DeleteStorageModule(aLoop, aAddr);
  devices.erase(it);
  ++fDeviceListChanges;
  if (FreeDevice) delete device;
}

void TVexoPanel::MoveDevice(int aLoop, int FromAddr, int ToAddr) {
  if (TPropDevice* device = GetDeviceByAddr(aLoop, FromAddr)) MoveDevice(device, ToAddr);
}

void TVexoPanel::MoveDevice(TPropDevice* aPropDevice, int ToAddr) {
  const int loop = aPropDevice->LoopNum;
  const int from = aPropDevice->Device_Address();
  TLoopDevices& devices = LoopDevices(loop);
  const auto it = devices.find(from);
  if (it == devices.end() || it->second != aPropDevice) return;
  TLoopLookups::NextAddresses& next = fLoopLookups[static_cast<size_t>(loop)].next;
  const bool kept = nextAddressesKept(next, devices);
  devices.erase(it);
  devices.emplace(ToAddr, aPropDevice);
  ++fDeviceMoves;
  const unsigned long long writesBefore = fNextAddressWrites;
  aPropDevice->setDevice_Address(ToAddr);
  aPropDevice->setStart_Address(ToAddr);
  aPropDevice->setShort_Address(
      static_cast<int>(static_cast<quint32>(aPropDevice->Short_Address()) | 0x80000000u));
  aPropDevice->setObjectName(deviceName(loop, ToAddr));
  for (const auto& notification : aPropDevice->Event_Notifications())
    notification->ParentNum = ToAddr;
  // Every device of the loop that names `from` as its next address names ToAddr now. Which
  // devices those are was kept from the last move unless something else changed the loop.
  if (!kept || fNextAddressWrites != writesBefore) {
    readNextAddresses(next, devices);
  } else {
    auto& named = next.devices[next.nextOf.value(aPropDevice)];
    named.erase(from);
    named.emplace(ToAddr, aPropDevice);
  }
  const auto pointing = next.devices.find(from);
  if (pointing == next.devices.end()) {
    keepNextAddresses(next);
    return;
  }
  const std::map<int, TPropDevice*> named = std::move(pointing->second);
  next.devices.erase(pointing);
  const unsigned long long writesAtRewiring = fNextAddressWrites;
  unsigned long long rewired = 0;
  for (const auto& [address, device] : named) {
    int itsNext = device->Next_Address();
    if (itsNext == from) {
      device->setNext_Address(ToAddr);
      ++rewired;
      itsNext = ToAddr;
    }
    next.devices[itsNext].emplace(address, device);
    next.nextOf.insert(device, itsNext);
  }
  keepNextAddresses(next);
  // A handler that wrote another next address while the devices were rewired leaves nothing
  // kept.
  if (fNextAddressWrites - writesAtRewiring != rewired) next.built = false;
}

bool TVexoPanel::nextAddressesKept(const TLoopLookups::NextAddresses& next,
                                   const TLoopDevices& devices) const {
  return next.built && next.revision == fXMLVexoPanel.OwnerDocument().revision() &&
         next.deviceListChanges == fDeviceListChanges &&
         next.nextAddressWrites == fNextAddressWrites &&
         static_cast<size_t>(next.nextOf.size()) == devices.size();
}

void TVexoPanel::readNextAddresses(TLoopLookups::NextAddresses& next,
                                   const TLoopDevices& devices) {
  next.devices.clear();
  next.nextOf.clear();
  for (const auto& [address, device] : devices) {
    const int itsNext = device->Next_Address();
    next.devices[itsNext].emplace(address, device);
    next.nextOf.insert(device, itsNext);
  }
  next.built = true;
}

void TVexoPanel::keepNextAddresses(TLoopLookups::NextAddresses& next) {
  next.revision = fXMLVexoPanel.OwnerDocument().revision();
  next.deviceListChanges = fDeviceListChanges;
  next.nextAddressWrites = fNextAddressWrites;
}

void TVexoPanel::DeleteLoopDevices(int aLoop) {
  TLoopDevices& devices = LoopDevices(aLoop);
  while (!devices.empty())
    DeleteDevice(aLoop, std::prev(devices.end())->second->Device_Address(), true);
  const vexodoc::TXMLLoopType loop = fXMLVexoPanel.Get_Devices().Get_Loops().Get_Loop(aLoop - 1);
  loop.Get_Detectors().Clear();
  loop.Get_Modules().Clear();
}

void TVexoPanel::DeleteAllDevices() {
  const int loops = GetNumOfLoop();
  for (int loop = 1; loop <= loops; ++loop) DeleteLoopDevices(loop);
}

void TVexoPanel::MatchDualAddressDevices() {
  const QList<int> ids = cataloguedoc::MultiAddressModelIDs();
  const QSet<int> multiAddress(ids.begin(), ids.end());
  const int loops = GetNumOfLoop();
  for (int loop = 1; loop <= loops; ++loop) {
    int start = 0;
    int run = 0;
    for (const auto& [address, device] : LoopDevices(loop)) {
      if (IsMultiPointModel(device->Model())) continue;
      const bool releasing = device->Model() == TDeviceModel::Drosk_REL;
      if (releasing) {
        if (++run == 1) start = device->Device_Address();
      } else {
        start = device->Device_Address();
      }
      device->setStart_Address(start);
      const QString serial = device->Serial_Number();
      if (multiAddress.contains(device->ModelID()) && (Swap32(SerialNumberToKey(serial)) & 1u) == 0) {
        if (TPropDevice* partner = GetDeviceBySerialNum(loop, PartnerSerialNumber(serial))) {
          partner->setStart_Address(start);
          device->setChild_Address(partner->Device_Address());
          device->setParent_Address(0);
          partner->setParent_Address(device->Device_Address());
          partner->setChild_Address(0);
        }
      }
      if (releasing && run == device->NumberAddresses()) run = 0;
    }
  }
}

namespace {

// The address an element's Address reads as, as FindStorageDetectorIndex reads it: false
// when it cannot be read (missing or empty; that search then fails as it does), `number`
// false when it is no number.
bool readElementAddress(pugi::xml_node item, int& address, bool& number) {
  const pugi::xml_attribute attribute = item.attribute("Address");
  if (!attribute || !*attribute.value()) return false;
  QString text = QString::fromUtf8(attribute.value());
  // An 8-bit attribute reads a character beyond Latin-1 as "?".
  for (const QChar c : std::as_const(text)) {
    if (c.unicode() > 0xFF) {
      text = QString::fromLatin1(text.toLatin1());
      break;
    }
  }
  address = text.trimmed().toInt(&number);
  return true;
}

// The elements of the list by the address each reads as; false when an element's Address
// cannot be read.
bool readElementAddresses(pugi::xml_node parent, const char* tag,
                          TLoopLookups::Elements& elements) {
  elements.nodes.clear();
  elements.addressOf.clear();
  elements.built = false;
  for (pugi::xml_node item = parent.child(tag); item; item = item.next_sibling(tag)) {
    int address = 0;
    bool number = false;
    if (!readElementAddress(item, address, number)) return false;
    if (!number) continue;
    elements.nodes[address].append(item);
    elements.addressOf.insert(item.internal_object(), address);
  }
  elements.built = true;
  return true;
}

void forgetElement(TLoopLookups::Elements& elements, const void* node) {
  const auto kept = elements.addressOf.find(node);
  if (kept == elements.addressOf.end()) return;
  const auto list = elements.nodes.find(kept.value());
  list->removeIf([node](const pugi::xml_node& each) { return each.internal_object() == node; });
  if (list->isEmpty()) elements.nodes.erase(list);
  elements.addressOf.erase(kept);
}

// Brings the lookup up to date with the elements the document's touch log names since it was
// last read: items appended to the list, items whose Address was written, items removed. False
// when the log cannot tell, or when what it names cannot be placed (an element that cannot be
// read, or an element from before whose address another holds, whose order the log does not
// give): the list is then read whole. Items appended come after every other, in the order
// they were appended.
bool catchUpElements(const XmlDocument& document, pugi::xml_node parent, const char* tag,
                     TLoopLookups::Elements& elements) {
  if (!elements.built) return false;
  const XmlDocument::Touch* touches = nullptr;
  size_t count = 0;
  if (!document.touchesSince(elements.mark, touches, count)) return false;
  // What became of each element in the end: an element removed may have had its place taken
  // by a new one since, and only its last touch tells which; and where it was last appended.
  struct Fate {
    const XmlDocument::Touch* last = nullptr;
    const XmlDocument::Touch* appended = nullptr;
  };
  QHash<const void*, Fate> fates;
  for (size_t i = 0; i < count; ++i) {
    const XmlDocument::Touch& touch = touches[i];
    if (touch.parent != parent) continue;
    Fate& fate = fates[touch.node.internal_object()];
    fate.last = &touch;
    if (touch.kind == XmlDocument::Touch::Appended) fate.appended = &touch;
    if (touch.kind == XmlDocument::Touch::Removed) fate.appended = nullptr;
  }
  std::vector<const XmlDocument::Touch*> older;
  std::vector<const XmlDocument::Touch*> appended;
  for (auto each = fates.cbegin(); each != fates.cend(); ++each) {
    forgetElement(elements, each.key());
    const Fate& fate = each.value();
    // Not removed since, the element is still an item of the list when it bears the tag.
    if (fate.last->kind == XmlDocument::Touch::Removed ||
        std::strcmp(fate.last->node.name(), tag) != 0)
      continue;
    if (fate.appended)
      appended.push_back(fate.appended);
    else
      older.push_back(fate.last);
  }
  std::sort(appended.begin(), appended.end());
  for (const auto* group : {&older, &appended}) {
    for (const XmlDocument::Touch* touch : *group) {
      int address = 0;
      bool number = false;
      if (!readElementAddress(touch->node, address, number)) return false;
      if (!number) continue;
      QList<pugi::xml_node>& list = elements.nodes[address];
      if (group == &older && !list.isEmpty()) return false;
      list.append(touch->node);
      elements.addressOf.insert(touch->node.internal_object(), address);
    }
  }
  return true;
}

}  // namespace

template <class List>
bool TVexoPanel::dropStorageElement(const List& list, const char* tag,
                                    TLoopLookups::Elements& elements, int aAddr) {
  XmlDocument& document = list.OwnerDocument();
  const pugi::xml_node parent = list.readNode();
  if (!catchUpElements(document, parent, tag, elements)) {
    // Watched from before the list is read, so that nothing read goes unlogged.
    document.watchList(parent, "Address");
    if (!readElementAddresses(parent, tag, elements)) return false;
  }
  const auto found = elements.nodes.find(aAddr);
  const bool held = found != elements.nodes.end();
  if (held) {
    const pugi::xml_node node = found->front();
    forgetElement(elements, node.internal_object());
    list.Items().Drop(node);
  }
  // Up to date, the removal just made included.
  document.watchList(parent, "Address");
  elements.mark = document.touchMark();
  return held;
}

bool TVexoPanel::DeleteStorageDetector(int aLoop, int aAddr) {
  const vexodoc::TXMLDetectorsType detectors =
      fXMLVexoPanel.Get_Devices().Get_Loops().Get_Loop(aLoop - 1).Get_Detectors();
  TLoopLookups::Elements& elements = fLoopLookups[static_cast<size_t>(aLoop)].detectors;
  if (dropStorageElement(detectors, "Detector", elements, aAddr)) return true;
  if (elements.built) return false;
  // An element whose address cannot be read: the search reports it as it always did.
  int index = 0;
  if (!FindStorageDetectorIndex(aLoop, aAddr, index)) return false;
  detectors.Delete(index);
  return true;
}

bool TVexoPanel::DeleteStorageModule(int aLoop, int aAddr) {
  const vexodoc::TXMLModulesType modules =
      fXMLVexoPanel.Get_Devices().Get_Loops().Get_Loop(aLoop - 1).Get_Modules();
  TLoopLookups::Elements& elements = fLoopLookups[static_cast<size_t>(aLoop)].modules;
  if (dropStorageElement(modules, "Module", elements, aAddr)) return true;
  if (elements.built) return false;
  int index = 0;
  if (!FindStorageModuleIndex(aLoop, aAddr, index)) return false;
  modules.Delete(index);
  return true;
}
