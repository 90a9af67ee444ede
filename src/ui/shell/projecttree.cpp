#include "ui/shell/projecttree.h"

#include <QColor>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QTreeWidget>
#include <QTreeWidgetItem>
#include <array>
#include <optional>

#include "foundation/translation/resstrings.h"
#include "model/panels/records/vexorecordvalues.h"

using namespace projecttree;

namespace {

// How many nodes a subtree row stands for.
enum class Repeat { Once, IDCs, NACs, Two, Eight };

// One node of a panel's subtree, in the order of adding. Its code is scale * k + offset for
// the panel node's kind k (scale 0: a fixed code); a repeated row adds n - 1 to the code and
// the number n to the caption for n = 1 to its count.
struct SubtreeRow {
  int depth;  // 1: a child of the panel node
  int scale;
  int offset;
  const char* caption;  // a resource text; a trailing blank is part of it
  Repeat repeat = Repeat::Once;
  bool brellOnly = false;  // only under the Brell panel types
};

// clang-format off
const SubtreeRow kConvSubtree[] = {
    {1, 10, 0, "Contact"},
    {1, 10, 1, "Banner"},
    {1, 10, 2, "IDCs"},
    {2, 100, 20, "IDC ", Repeat::IDCs},
    {1, 10, 3, "NACs"},
    {2, 100, 31, "NAC ", Repeat::NACs},
    {1, 10, 4, "Dialer"},
    {2, 100, 41, "Configuration"},
    {3, 1000, 411, "Basic Configuration"},
    {3, 1000, 412, "Advanced Configuration"},
    {2, 100, 42, "Accounts"},
    {3, 1000, 421, "Account ", Repeat::Two},
    {2, 100, 43, "Events"},
    {3, 1000, 431, "System"},
    {3, 1000, 432, "IDC "},
    {3, 1000, 433, "NAC "},
    {3, 1000, 434, "Restore", Repeat::Once, true},
    {1, 10, 5, "Peripherals"},
};

const SubtreeRow kVexoSubtree[] = {
    {1, 10, 0, "Contact"},
    {1, 10, 1, "Banner"},
    {1, 10, 2, "NACs"},
    {1, 10, 3, "Zones"},
    {1, 0, 910, "Correlations"},
    {1, 0, 911, "User Keys"},
    {1, 10, 4, "CMS"},
    {2, 0, 941, "Telco Dialer"},
    {2, 0, 943, "Telco Account 1"},
    {2, 0, 944, "Telco Account 2"},
    {2, 0, 942, "IP Dialers "},
    {3, 0, 9421, "IP Dialer ", Repeat::Eight},
    {2, 0, 945, "IP Accounts"},
    {3, 0, 9451, "IP Account", Repeat::Eight},
    {2, 0, 946, "Off Premises Defaults"},
    {1, 10, 5, "Communication"},
    {2, 0, 951, "Modem"},
    {2, 0, 952, "COM Port"},
    {2, 0, 953, "TCP/IP"},
    {1, 10, 6, "Events"},
    {1, 10, 7, "Printer"},
    {1, 10, 8, "Annunciators"},
    {2, 0, 981, "Annunciator ", Repeat::Eight},
    {1, 10, 9, "Devices"},
    {2, 0, 991, "Configuration"},
    {2, 0, 992, "Map"},
};

// By TPanelType value: the panel node's kind code and its picture.
constexpr std::array<int, 23> kPanelKind = {3, 4, 5, 6, 7, 8, 6, 7, 8, 6, 7, 8,
                                            9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9};
constexpr std::array<int, 23> kPanelImage = {3,  5,  7,  9,  11, 13, 9,  11, 13, 9,  11, 13,
                                             16, 20, 24, 17, 21, 23, 18, 22, 25, 15, 19};
// clang-format on

constexpr int kNavigatorImages = 26;

// The size of the model an image index stands for: 0 the smallest of its family, 1 the
// middle one, 2 the largest (the conventional pictures pair up from 3, the addressable ones
// are grouped from 15 by size).
int sizeRankOf(int index) {
  if (index < 15) return ((index - 3) / 2) % 3;
  return index < 19 ? 0 : index < 23 ? 1 : 2;
}

// The picture of an image index: the project, a region and a site by their initials; a panel
// as a cabinet in the colour of its family (conventional red, addressable green) holding one,
// two or three modules by the size of its model. Each is drawn when first asked for (drawing
// text loads a font: a start that shows a few kinds draws only those).
QIcon drawNavigatorImage(int i) {
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  const QColor colour = i < 3    ? QColor::fromHsv(210, 120 + 40 * i, 200)
                        : i < 15 ? QColor::fromHsv(10, 190, 200)
                                 : QColor::fromHsv(130, 200, 150);
  painter.setBrush(colour);
  painter.setPen(colour.darker(160));
  if (i < 3) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 3, 3);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setPixelSize(9);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QString(QLatin1Char("PRS"[i])));
  } else {
    painter.drawRect(QRect(2, 0, 11, 15));
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    for (int module = 0; module <= sizeRankOf(i); ++module)
      painter.drawRect(QRect(4, 2 + 4 * module, 8, 2));
  }
  painter.end();
  return QIcon(pixmap);
}

const QIcon& navigatorImage(int index) {
  static std::array<std::optional<QIcon>, kNavigatorImages> images;
  static const QIcon none;
  if (index < 0 || index >= kNavigatorImages) return none;
  std::optional<QIcon>& image = images[size_t(index)];
  if (!image) image = drawNavigatorImage(index);
  return *image;
}

int typeValue(TPanelType panelType) { return static_cast<int>(panelType); }

int repeatCount(Repeat repeat, TPanelType panelType) {
  const int type = typeValue(panelType);
  const bool fiveZones = type == 1 || type == 4 || type == 7 || type == 10;
  const bool tenZones = type == 2 || type == 5 || type == 8 || type == 11;
  switch (repeat) {
    case Repeat::Once:
      return 1;
    case Repeat::IDCs:
      return tenZones ? 10 : fiveZones ? 5 : 3;
    case Repeat::NACs:
      return tenZones ? 4 : 2;
    case Repeat::Two:
      return 2;
    case Repeat::Eight:
      return 8;
  }
  return 1;
}

template <size_t N>
void addSubtree(QTreeWidgetItem* panelNode, int k, const SubtreeRow (&rows)[N],
                TPanelType panelType) {
  const bool brell = typeValue(panelType) <= typeValue(TPanelType::Brell1004);
  // The last node added on each depth: a row hangs under the last one of the depth above.
  std::array<QTreeWidgetItem*, 4> last{panelNode, nullptr, nullptr, nullptr};
  for (const SubtreeRow& row : rows) {
    if (row.brellOnly && !brell) continue;
    const int count = repeatCount(row.repeat, panelType);
    const QString text = TranslateString(QLatin1String(row.caption));
    for (int n = 1; n <= count; ++n) {
      auto* node = new QTreeWidgetItem(last[size_t(row.depth - 1)]);
      node->setText(0, row.repeat == Repeat::Once ? text : text + QString::number(n));
      // A new node has no image yet: only its code is written.
      node->setData(0, kKindRole, QString::number(row.scale * k + row.offset + (n - 1)));
      last[size_t(row.depth)] = node;
    }
  }
}

// Copies the children of `from`, with theirs, under `to`. A copy shares its captions and
// codes with its original until either is changed.
void copyChildren(const QTreeWidgetItem& from, QTreeWidgetItem* to) {
  for (int i = 0; i < from.childCount(); ++i) {
    const QTreeWidgetItem& child = *from.child(i);
    auto* copy = new QTreeWidgetItem(child);
    to->addChild(copy);
    copyChildren(child, copy);
  }
}

thread_local NodesAddedTogether* currentTogether = nullptr;

// A panel kind's subtree: the addressable one (one for every addressable type, whose key
// holds -1 for no type) or the conventional one of `panelType`.
std::pair<int, int> subtreeKey(bool vexo, int k, TPanelType panelType) {
  return {k, vexo ? -1 : typeValue(panelType)};
}

void makeSubtree(QTreeWidgetItem* under, bool vexo, int k, TPanelType panelType) {
  if (vexo)
    addSubtree(under, k, kVexoSubtree, TPanelType::Tarn64);
  else
    addSubtree(under, k, kConvSubtree, panelType);
}

// Adds the subtree of the key under the panel node: a copy of the one made first while
// subtrees are shared, else made anew.
void addPanelSubtree(QTreeWidgetItem* node, std::pair<int, int> key,
                     const std::function<void(QTreeWidgetItem*)>& make) {
  if (SharedPanelSubtrees* shared = SharedPanelSubtrees::current())
    copyChildren(shared->subtree(key, make), node);
  else
    make(node);
}

thread_local SharedPanelSubtrees* currentSharedSubtrees = nullptr;

}  // namespace

SharedPanelSubtrees::SharedPanelSubtrees() : previous_(currentSharedSubtrees) {
  currentSharedSubtrees = this;
}

SharedPanelSubtrees::~SharedPanelSubtrees() { currentSharedSubtrees = previous_; }

SharedPanelSubtrees* SharedPanelSubtrees::current() { return currentSharedSubtrees; }

const QTreeWidgetItem& SharedPanelSubtrees::subtree(
    std::pair<int, int> key, const std::function<void(QTreeWidgetItem*)>& make) {
  std::unique_ptr<QTreeWidgetItem>& subtree = made_[key];
  if (!subtree) {
    subtree = std::make_unique<QTreeWidgetItem>();
    make(subtree.get());
  }
  return *subtree;
}

int NodeKind(const QTreeWidgetItem* node) {
  return vexorecord::RequireWholeNumber(node->data(0, kKindRole).toString());
}

void SetNodeKind(QTreeWidgetItem* node, int kind) {
  node->setData(0, kKindRole, QString::number(kind));
  if (node->data(0, kImageRole).isValid()) SetNodeImage(node, -1);
}

int NodeImage(const QTreeWidgetItem* node) {
  const QVariant image = node->data(0, kImageRole);
  return image.isValid() ? image.toInt() : -1;
}

void SetNodeImage(QTreeWidgetItem* node, int image) {
  node->setData(0, kImageRole, image);
  node->setIcon(0, navigatorImage(image));
}

int PanelKindOf(TPanelType panelType) {
  const int type = typeValue(panelType);
  return type >= 0 && type < int(kPanelKind.size()) ? kPanelKind[size_t(type)] : 0;
}

int PanelImageIndex(TPanelType panelType) {
  const int type = typeValue(panelType);
  return type >= 0 && type < int(kPanelImage.size()) ? kPanelImage[size_t(type)] : 3;
}

QTreeWidgetItem* FindPanelNode(QTreeWidgetItem* node) {
  for (; node; node = node->parent())
    if (IsPanelKind(NodeKind(node))) return node;
  return nullptr;
}

QTreeWidgetItem* FindContainerNode(QTreeWidgetItem* node) {
  for (; node; node = node->parent())
    if (NodeKind(node) <= kSiteKind) return node;
  return nullptr;
}

QTreeWidgetItem* FindNodeByKind(QTreeWidgetItem* node, int kind) {
  if (!node) return nullptr;
  if (NodeKind(node) == kind) return node;
  for (int i = 0; i < node->childCount(); ++i)
    if (QTreeWidgetItem* found = FindNodeByKind(node->child(i), kind)) return found;
  return nullptr;
}

NodesAddedTogether::NodesAddedTogether(QTreeWidgetItem* parent)
    : parent_(parent), previous_(currentTogether) {
  currentTogether = this;
}

NodesAddedTogether::~NodesAddedTogether() {
  currentTogether = previous_;
  if (!nodes_.isEmpty()) parent_->addChildren(nodes_);
}

void AddWholeNode(QTreeWidgetItem* parent, QTreeWidgetItem* node) {
  if (currentTogether && currentTogether->parent_ == parent) {
    currentTogether->nodes_.append(node);
    return;
  }
  // QTreeWidgetItem::addChild reserves room in the data of every node it walks into a tree,
  // which takes a node's data that is shared apart; insertChildren walks the same nodes
  // without touching their data.
  parent->addChildren({node});
}

void AddConvPanelNodes(QTreeWidgetItem* node, int k, TPanelType panelType) {
  // The panel node keeps its picture: only its code changes.
  node->setData(0, kKindRole, QString::number(k));
  addPanelSubtree(node, subtreeKey(false, k, panelType),
                  [&](QTreeWidgetItem* under) { makeSubtree(under, false, k, panelType); });
}

void AddVexoPanelNodes(QTreeWidgetItem* node, int k) {
  node->setData(0, kKindRole, QString::number(k));
  addPanelSubtree(node, subtreeKey(true, k, TPanelType::Tarn64), [&](QTreeWidgetItem* under) {
    makeSubtree(under, true, k, TPanelType::Tarn64);
  });
}

std::unique_ptr<QTreeWidgetItem> NewPanelNode(TPanelType panelType) {
  const int k = PanelKindOf(panelType);
  if (k == 0) return std::make_unique<QTreeWidgetItem>();
  const bool vexo = k == 9;
  SharedPanelSubtrees* shared = SharedPanelSubtrees::current();
  if (!shared) {
    auto node = std::make_unique<QTreeWidgetItem>();
    if (vexo)
      AddVexoPanelNodes(node.get(), k);
    else
      AddConvPanelNodes(node.get(), k, panelType);
    return node;
  }
  // The node is a copy of the one holding the shared subtree, made whole in one step: hanging
  // the copies of its nodes one by one under a new node walks the nodes below each of them.
  const QTreeWidgetItem& made =
      shared->subtree(subtreeKey(vexo, k, panelType), [&](QTreeWidgetItem* under) {
        makeSubtree(under, vexo, k, panelType);
      });
  std::unique_ptr<QTreeWidgetItem> node(made.clone());
  node->setData(0, kKindRole, QString::number(k));
  return node;
}

int NodeIndex(const QTreeWidgetItem* node) {
  const QTreeWidgetItem* parent = node->parent();
  return parent ? parent->indexOfChild(const_cast<QTreeWidgetItem*>(node))
                : node->treeWidget()->indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(node));
}
