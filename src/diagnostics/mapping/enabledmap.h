#pragma once

// The loop laid out as the tree the panel discovered when it mapped it: each device under the
// device it reports as next toward the panel, in the row of its level. Objects are keyed by
// their short address; the panel is short address 0.

#include <QSet>
#include <map>
#include <utility>
#include <vector>

#include "diagnostics/mapping/connector.h"
#include "diagnostics/mapping/map.h"

// What the tree is built from, per device of the loop.
struct TShortAddress {
  int ShortAddr = 0;
};
// A device of several addresses: its main short address and that of its further address.
struct TDualModule : TShortAddress {
  int SubModule = 0;
};
struct TMapNode : TShortAddress {
  int NextShortAddr = 0;
  int Level = 0;
  bool IsDetector = false;
  bool IsModule = false;
  TMapPicture Picture = TMapPicture::Panel;
};

class TEnabledMap : public TMap {
 public:
  TEnabledMap() = default;
  TEnabledMap(const TEnabledMap&) = delete;
  TEnabledMap& operator=(const TEnabledMap&) = delete;

  // Builds the tree again from the mapped panel: objects, connectors, and the balanced
  // end-of-line paths marked. Each object is placed once, and a path is followed no further
  // than an object it has already passed, so a short address reported twice, or a device at
  // the panel's short address 0, cannot send either into a circle.
  void CreateMapObjects() override;

  // The connector at the cell (its code).
  bool FindConnector(int Col, int Row, TConnector*& Connector) const;
  bool FindConnector(int Col, int Row, int& WireStyle) const;
  // The first connector, in the order they were placed, that serves the object's children.
  bool FindConnector(int Addr, TConnector*& Connector) const;
  // The connectors that are T-taps of the loop (codes 2 to 7).
  int NumTTap() const;

  const std::vector<std::unique_ptr<TConnector>>& Connectors() const { return fConnectors; }

 private:
  static QString keyOf(int shortAddress) { return QString::number(shortAddress); }
  // The object under the address with its Parent, Addr and Level set, created when needed.
  TMapObj* getOrCreate(int parent, int address, int level);
  // A connector in a free cell; a cell keeps the first connector placed in it.
  void addConnector(int parent, int child, int code, int row, int col);
  void collectNodes();
  void linkNodes();
  void layout(int address, int& col, QSet<const TMapObj*>& placed);
  void markEndOfLinePaths();
  void markBetween(int parent, int child, int childCol);

  std::vector<TMapNode> fNodes;
  std::vector<TShortAddress> fEolAnchors;
  std::vector<TDualModule> fDualModules;
  std::vector<std::unique_ptr<TConnector>> fConnectors;
  std::map<std::pair<int, int>, TConnector*> fConnectorCells;  // (row, column)
  // The connectors from the panel to the first device of each balanced end-of-line path.
  std::vector<TConnector*> fLevel1Connectors;
};
