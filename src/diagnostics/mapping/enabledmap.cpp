/*
 * Builds the tree of a loop in four steps that must run in order. The devices are first read into
 * plain nodes, end-of-line anchors and address pairs, and these are linked into map objects by
 * parent and child. A depth-first walk from the panel then gives the objects their cells and puts
 * connectors between them. Last, the paths from the anchors up to the panel restyle connectors
 * already placed. The connector queries read what the last build left.
 */
#include "diagnostics/mapping/enabledmap.h"

#include <algorithm>
#include <limits>

#include "diagnostics/mapping/mappicture.h"
#include "diagnostics/mapping/storedelement.h"
#include "model/panels/vexo/vexopanel.h"
#include "model/properties/vexo/propdevice.h"

namespace {

constexpr int kBlack = 0;

// Row 2 * level + 1, kept far enough inside the integers that the rows beside it exist,
// whatever level a file gives.
int rowOfLevel(int level) {
  // Worked out in 64 bits, since doubling a large level would overflow an int; level 0 gives row
  // 1, level 3 row 7.
  const qint64 row = 2 * static_cast<qint64>(level) + 1;
  return static_cast<int>(std::clamp<qint64>(row, std::numeric_limits<int>::min() + 1,
                                             std::numeric_limits<int>::max() - 1));
}

}  // namespace

// An object already under the address has these three fields overwritten and keeps the rest, so it
// can be created early as a parent and completed later by its own node.
TMapObj* TEnabledMap::getOrCreate(int parent, int address, int level) {
  TMapObj* object = mapObjAt(keyOf(address));
  object->Parent = parent;
  object->Addr = address;
  object->Level = level;
  return object;
}

void TEnabledMap::addConnector(int parent, int child, int code, int row, int col) {
  TConnector*& cell = fConnectorCells[{row, col}];
  if (cell) return;
  auto connector = std::make_unique<TConnector>();
  connector->setAddr(parent);
  connector->setChild(child);
  connector->setWireStyle(code);
  connector->setRow(row);
  connector->setCol(col);
  connector->setWireColor(kBlack);
  cell = connector.get();
  fConnectors.push_back(std::move(connector));
}

void TEnabledMap::CreateMapObjects() {
  // The first two hold plain pointers to connectors that fConnectors owns, so they must be emptied
  // along with it.
  fLevel1Connectors.clear();
  fConnectorCells.clear();
  fConnectors.clear();
  clearMapObjs();
  getOrCreate(-1, 0, 0);
  collectNodes();
  linkNodes();
  int col = 1;
  MaxRow = 0;
  MaxCol = 0;
  QSet<const TMapObj*> placed;
  layout(0, col, placed);
  markEndOfLinePaths();
}

void TEnabledMap::collectNodes() {
  fNodes.clear();
  fEolAnchors.clear();
  fDualModules.clear();
  if (!ActualPanel) return;
  const std::vector<TPropDevice*>& devices = ActualPanel->LoopDeviceArray(LoopNumber);
  XmlSweepAhead ahead = StoredElementsAhead(devices);
  readsFor(devices.size());
  size_t index = 0;
  for (TPropDevice* device : devices) {
    ahead.before(index++);
    TMapNode node;
    node.ShortAddr = ReadShortAddress(*device);
    noteShortAddress(node.ShortAddr, device);
    node.NextShortAddr = device->Next_Address();
    node.Level = device->Level();
    node.IsDetector = device->IsDetector();
    node.IsModule = device->IsModule();
    node.Picture = pictureOf(*device);
    fNodes.push_back(node);
    if (device->Eol_Anchor() == TNoYes::Yes && device->Balanced() == TNoYes::Yes)
      fEolAnchors.push_back({node.ShortAddr});
    if (const int childAddress = device->Child_Address()) {
      // A further address that holds no device has nothing to link to.
      if (TPropDevice* child = ActualPanel->GetDeviceByAddr(LoopNumber, childAddress)) {
        TDualModule dual;
        dual.ShortAddr = node.ShortAddr;
        dual.SubModule = child->Short_Address();
        fDualModules.push_back(dual);
      }
    }
  }
  readsDone();
}

void TEnabledMap::linkNodes() {
  for (const TMapNode& node : fNodes) {
    TMapObj* object = getOrCreate(node.NextShortAddr, node.ShortAddr, node.Level);
    object->IsDetector = node.IsDetector;
    object->IsModule = node.IsModule;
    object->Picture = node.Picture;
    TMapObj* parent = findMapObj(keyOf(node.NextShortAddr));
    // The next device may come later in the list or not be there at all. If it comes later, its
    // own node replaces this Parent and level. If not, the object is nobody's child and the layout
    // never reaches it.
    if (!parent) parent = getOrCreate(-1, node.NextShortAddr, 0);
    parent->AddAChild(node.ShortAddr);
  }
  for (const TDualModule& dual : fDualModules) {
    if (TMapObj* main = findMapObj(keyOf(dual.ShortAddr))) main->SubModule = 0;
    if (TMapObj* further = findMapObj(keyOf(dual.SubModule))) further->SubModule = dual.ShortAddr;
  }
}

// A parent takes the column of its first child, and a childless object moves col on by 2. With
// childless level 1 devices A, B and C under the panel, the panel and A get column 1, B 3 and C 5;
// their connectors lie in row 2, with runs in columns 2 and 4.
void TEnabledMap::layout(int address, int& col, QSet<const TMapObj*>& placed) {
  TMapObj* object = findMapObj(keyOf(address));
  if (!object || placed.contains(object)) return;
  placed.insert(object);
  object->Col = col;
  object->Row = rowOfLevel(object->Level);
  MaxCol = std::max(MaxCol, object->Col);
  MaxRow = std::max(MaxRow, object->Row);
  const int connectorRow = object->Row + 1;
  const int children = object->ChildrenCount();
  if (children == 0) {
    col += 2;
    return;
  }
  const TMapObj* previous = nullptr;
  for (int i = 0; i < children; ++i) {
    const int child = object->GetChildAddr(i);
    const int code = children == 1         ? TConnector::OnlyChild
                     : i == 0              ? TConnector::FirstChild
                     : i == children - 1   ? TConnector::LastChild
                                           : TConnector::Tee;
    addConnector(address, child, code, connectorRow, col);
    layout(child, col, placed);
    const TMapObj* current = findMapObj(keyOf(child));
    // A wide subtree under the previous child leaves several cells to bridge: siblings in columns
    // 1 and 7 need runs in 2 to 6.
    if (previous && current)
      for (int c = previous->Col + 1; c < current->Col; ++c)
        addConnector(address, 0, TConnector::Run, previous->Row - 1, c);
    previous = current;
  }
  // The only child being a further address of this device: the two are one device.
  const TMapObj* only = children == 1 ? previous : nullptr;
  if (only && only->IsSubModule() && only->SubModule == address) {
    TConnector* first = nullptr;
    if (FindConnector(address, first)) first->setWireStyle(TConnector::MultiLink);
  }
}

void TEnabledMap::markEndOfLinePaths() {
  for (const TShortAddress& anchor : fEolAnchors) {
    QSet<const TMapObj*> passed;
    int address = anchor.ShortAddr;
    for (;;) {
      const TMapObj* object = findMapObj(keyOf(address));
      if (!object || passed.contains(object)) break;
      passed.insert(object);
      markBetween(object->Parent, address, object->Col);
      if (object->Parent == 0) break;
      address = object->Parent;
    }
  }
  // First-level connectors are settled only after all paths are walked, as the rightmost is not
  // known before. If it is a tee it turns down, while tees further left that another path marked
  // as crossed go back to plain.
  int rightmost = 0;
  for (TConnector* connector : fLevel1Connectors)
    rightmost = std::max(rightmost, connector->Col());
  for (TConnector* connector : fLevel1Connectors) {
    const int code = connector->WireStyle();
    if (connector->Col() == rightmost) {
      if (code == TConnector::Tee || code == TConnector::TeeEolAcross)
        connector->setWireStyle(TConnector::TeeEolDown);
    } else if (code == TConnector::TeeEolDown || code == TConnector::TeeEolAcross) {
      connector->setWireStyle(TConnector::Tee);
    }
  }
}

// Restyles the connectors of one parent up to the child's column. With children in columns 1, 3
// and 5 below a device, a path through the middle one turns code 5 into 7 and code 2 into 3; a
// path through the last gives 7 and 4 and leaves the last as 8.
void TEnabledMap::markBetween(int parent, int child, int childCol) {
  for (const auto& connector : fConnectors) {
    if (connector->Addr() != parent || connector->Col() > childCol) continue;
    connector->setWireColor(kBlack);
    const bool onPath = connector->Child() == child;
    if (parent == 0 && onPath) {
      fLevel1Connectors.push_back(connector.get());
      continue;
    }
    // Only unmarked styles are handled, so a later path leaves a connector already marked as it
    // is.
    switch (connector->WireStyle()) {
      case TConnector::Tee:
        connector->setWireStyle(onPath ? TConnector::TeeEolDown : TConnector::TeeEolAcross);
        break;
      case TConnector::FirstChild:
        connector->setWireStyle(onPath ? TConnector::FirstChildEolDown
                                       : TConnector::FirstChildEolAcross);
        break;
      default:
        break;
    }
  }
}

bool TEnabledMap::FindConnector(int Col, int Row, TConnector*& Connector) const {
  const auto it = fConnectorCells.find({Row, Col});
  Connector = it == fConnectorCells.end() ? nullptr : it->second;
  return Connector != nullptr;
}

bool TEnabledMap::FindConnector(int Col, int Row, int& WireStyle) const {
  TConnector* connector = nullptr;
  // On a miss the caller's WireStyle keeps its value.
  if (!FindConnector(Col, Row, connector)) return false;
  WireStyle = connector->WireStyle();
  return true;
}

bool TEnabledMap::FindConnector(int Addr, TConnector*& Connector) const {
  for (const auto& connector : fConnectors) {
    if (connector->Addr() == Addr) {
      Connector = connector.get();
      return true;
    }
  }
  Connector = nullptr;
  return false;
}

int TEnabledMap::NumTTap() const {
  return static_cast<int>(std::count_if(fConnectors.begin(), fConnectors.end(), [](const auto& c) {
    const int code = c->WireStyle();
    // Relies on the numeric order of the codes. End-of-line marking moves a connector only within
    // 2 to 7, so it does not change the count.
    return code >= TConnector::Tee && code <= TConnector::FirstChildEolAcross;
  }));
}
