#pragma once

// The nodes of the project tree. Every node carries a kind code as decimal text, which every
// reader converts strictly, and a category as its image index: 0 project, 1 region, 2 site,
// 3 or more a panel (its picture), -1 a node inside a panel's subtree. Under each panel node
// hangs a fixed subtree of the panel's configuration areas, built from the tables of
// projecttree.cpp.

#include <QList>
#include <QString>
#include <Qt>
#include <functional>
#include <map>
#include <memory>
#include <utility>

#include "foundation/types.h"

class QTreeWidgetItem;

namespace projecttree {

inline constexpr int kKindRole = Qt::UserRole;       // the kind code, decimal text
inline constexpr int kImageRole = Qt::UserRole + 1;  // the image index (category)
inline constexpr int kPanelItemRole = Qt::UserRole + 2;  // a panel node's TPanelItem

// Structural kind codes.
inline constexpr int kProjectKind = 0;
inline constexpr int kRegionKind = 1;
inline constexpr int kSiteKind = 2;

}  // namespace projecttree

// The node's kind code; raises "'<text>' is not a valid integer value" when its text is no
// number.
int NodeKind(const QTreeWidgetItem* node);
// Writes the code as decimal text and gives the node no image (-1).
void SetNodeKind(QTreeWidgetItem* node, int kind);
// The image index, which doubles as the category; -1 for a node without one.
int NodeImage(const QTreeWidgetItem* node);
// Sets the image and selected image (one value) and the picture shown for it.
void SetNodeImage(QTreeWidgetItem* node, int image);
// The node's position among its parent's children (or the tree's top-level nodes).
int NodeIndex(const QTreeWidgetItem* node);
// A panel node's code lies between 3 and 11.
inline bool IsPanelKind(int kind) { return kind >= 3 && kind <= 11; }

// The panel node's kind code of a panel type: 3 to 8 for the conventional types (with their
// subtree), 9 for the addressable types; 0 for a value outside the enumeration.
int PanelKindOf(TPanelType panelType);
// The picture of a panel node (an image index of 3 or more).
int PanelImageIndex(TPanelType panelType);

// The node itself when its code is a panel's, else the same test up its ancestors; nullptr
// when none is a panel node.
QTreeWidgetItem* FindPanelNode(QTreeWidgetItem* node);
// The node itself when its code is 2 or less, else its nearest such ancestor.
QTreeWidgetItem* FindContainerNode(QTreeWidgetItem* node);
// The first node of `node`'s subtree (itself first, depth first) whose code is `kind`;
// nullptr when none is. The search never leaves the subtree.
QTreeWidgetItem* FindNodeByKind(QTreeWidgetItem* node, int kind);

// While one lives, the panel subtrees added on this thread are made once per kind of subtree
// and copied for every further panel of that kind: the copies share their captions and codes
// until one of them is changed, which saves most of a node's allocations on a large project.
// A build of the whole tree holds one; the texts are translated when a kind is first made.
class SharedPanelSubtrees {
 public:
  SharedPanelSubtrees();
  ~SharedPanelSubtrees();
  SharedPanelSubtrees(const SharedPanelSubtrees&) = delete;
  SharedPanelSubtrees& operator=(const SharedPanelSubtrees&) = delete;

  // The one living last made on this thread, nullptr when none lives.
  static SharedPanelSubtrees* current();
  // The node holding the subtree of the key, made by `make` under an empty node the first
  // time it is asked for.
  const QTreeWidgetItem& subtree(std::pair<int, int> key,
                                 const std::function<void(QTreeWidgetItem*)>& make);

 private:
  std::map<std::pair<int, int>, std::unique_ptr<QTreeWidgetItem>> made_;
  SharedPanelSubtrees* previous_;
};

// Hangs `node`, made whole with its subtree outside any tree, last under `parent`. Under a node
// of a shown tree the tree hears of one insertion, and the subtree's nodes keep sharing their
// captions and codes with the copies made from the same subtree (adding them one by one would
// give every node its own copy of them as it enters the tree).
void AddWholeNode(QTreeWidgetItem* parent, QTreeWidgetItem* node);

// While one lives, the nodes AddWholeNode hangs under its parent on this thread wait and go in
// together, in their order, when it ends: the tree and its view hear of one insertion for all.
// Nothing may look for them under the parent before then.
class NodesAddedTogether {
 public:
  explicit NodesAddedTogether(QTreeWidgetItem* parent);
  ~NodesAddedTogether();
  NodesAddedTogether(const NodesAddedTogether&) = delete;
  NodesAddedTogether& operator=(const NodesAddedTogether&) = delete;

 private:
  friend void AddWholeNode(QTreeWidgetItem* parent, QTreeWidgetItem* node);
  QTreeWidgetItem* parent_;
  QList<QTreeWidgetItem*> nodes_;
  NodesAddedTogether* previous_;
};

// Sets a panel node's code to k (3 to 8) and adds the conventional subtree of a panel of
// `panelType` (which decides the numbers of IDC and NAC nodes and the "Restore" node).
void AddConvPanelNodes(QTreeWidgetItem* node, int k, TPanelType panelType);
// Sets a panel node's code to k (9) and adds the addressable subtree.
void AddVexoPanelNodes(QTreeWidgetItem* node, int k);
// A new node for a panel of `panelType`, without caption or picture, holding the code and the
// subtree of its kind as the two above give them (neither for a value outside the
// enumeration).
std::unique_ptr<QTreeWidgetItem> NewPanelNode(TPanelType panelType);
