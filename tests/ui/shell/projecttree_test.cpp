// The project tree of the main window: kind codes and captions of every panel family, the
// levels the user skipped, places in the project, selecting by kind and the tree's events.
#include <QIcon>
#include <QImage>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <vector>

#include "projectfixture.h"
#include "ui/shell/projectitem.h"
#include "ui/editors/objectinspectorform.h"
#include "ui/widgets/waitingform.h"

namespace {

// The kind codes of a node's descendants, depth first.
std::vector<int> subtreeCodes(QTreeWidgetItem* node) {
  std::vector<int> codes;
  for (int i = 0; i < node->childCount(); ++i) {
    codes.push_back(NodeKind(node->child(i)));
    const std::vector<int> below = subtreeCodes(node->child(i));
    codes.insert(codes.end(), below.begin(), below.end());
  }
  return codes;
}

TEST(ProjectTree, EveryPanelFamilyHasItsKindCodesCaptionsAndPictures) {
  ShellProject shell(TChannel::Vexo_Tarn);
  shell.newProject("Lab");
  for (const auto& [name, type] : {std::pair{"B302", TPanelType::Brell302},
                                   {"B502", TPanelType::Brell502},
                                   {"K1004", TPanelType::Korr1004},
                                   {"S502", TPanelType::Sundle502},
                                   {"V1000", TPanelType::Tarn1000}})
    shell.addPanel(name, type);

  const struct {
    const char* panel;
    int code;
    const char* caption;  // nullptr: no node of that code
  } cases[] = {
      {"B302", 3, "B302"},           {"B302", 320, "IDC 1"},
      {"B302", 322, "IDC 3"},        {"B302", 323, nullptr},
      {"B302", 331, "NAC 1"},        {"B302", 332, "NAC 2"},
      {"B302", 333, nullptr},        {"B302", 3411, "Basic Configuration"},
      {"B302", 3434, "Restore"},     {"B502", 4422, "Account 2"},
      {"B502", 424, "IDC 5"},        {"K1004", 820, "IDC 1"},
      {"K1004", 829, "IDC 10"},      {"K1004", 831, "NAC 1"},
      {"K1004", 834, "NAC 4"},       {"K1004", 830, nullptr},
      {"K1004", 8434, nullptr},      {"K1004", 8433, "NAC "},
      {"S502", 7, "S502"},           {"S502", 732, "NAC 2"},
      {"V1000", 9451, "IP Account1"}, {"V1000", 9421, "IP Dialer 1"},
      {"V1000", 942, "IP Dialers "}, {"V1000", 988, "Annunciator 8"},
      {"V1000", 921, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.panel << " " << c.code);
    QTreeWidgetItem* panel = shell.node(c.panel);
    ASSERT_TRUE(panel);
    QTreeWidgetItem* node = FindNodeByKind(panel, c.code);
    if (!c.caption) {
      EXPECT_EQ(node, nullptr);
      continue;
    }
    ASSERT_TRUE(node);
    EXPECT_EQ(node->text(0), c.caption);
    EXPECT_EQ(NodeImage(node), node == panel ? NodeImage(panel) : -1);
    EXPECT_EQ(FindPanelNode(node), panel);
  }

  const std::vector<int> vexo = {
      90,   91,   92,   93,   910,  911,  94,   941,  943,  944,  942,  9421, 9422, 9423,
      9424, 9425, 9426, 9427, 9428, 945,  9451, 9452, 9453, 9454, 9455, 9456, 9457, 9458,
      946,  95,   951,  952,  953,  96,   97,   98,   981,  982,  983,  984,  985,  986,
      987,  988,  99,   991,  992};
  EXPECT_EQ(subtreeCodes(shell.node("V1000")), vexo);
  EXPECT_EQ(subtreeCodes(shell.node("B302")).size(), 22u);
  EXPECT_EQ(subtreeCodes(shell.node("K1004")).size(), 30u);

  // Pictures by panel type; the root is the project, captioned with its name.
  EXPECT_EQ(NodeImage(shell.node("B302")), 3);
  EXPECT_EQ(NodeImage(shell.node("S502")), 11);
  EXPECT_EQ(NodeImage(shell.node("V1000")), 24);
  EXPECT_EQ(shell.root()->text(0), "Lab");
  EXPECT_EQ(NodeImage(shell.root()), 0);
  EXPECT_EQ(NodeKind(shell.root()), 0);
  EXPECT_TRUE(shell.messages.shown.isEmpty()) << shell.messages.shown.join('\n').toStdString();
}

// Everything a subtree's nodes hold, depth first: depth, caption, code, category, picture and
// flags, one line a node.
QStringList subtreeLines(const QTreeWidgetItem* node, int depth = 0) {
  QStringList lines;
  for (int i = 0; i < node->childCount(); ++i) {
    const QTreeWidgetItem* child = node->child(i);
    lines << QStringLiteral("%1 %2 %3 %4 %5 %6")
                 .arg(depth)
                 .arg(child->text(0), child->data(0, projecttree::kKindRole).toString())
                 .arg(NodeImage(child))
                 .arg(child->icon(0).isNull())
                 .arg(static_cast<int>(child->flags()));
    lines << subtreeLines(child, depth + 1);
  }
  return lines;
}

TEST(ProjectTree, PanelsOfOneKindGetTheSameSubtreeAndEachChangesAlone) {
  ShellProject shell(TChannel::Vexo_Tarn);
  shell.newProject("Lab");
  const std::pair<const char*, TPanelType> panels[] = {
      {"B302a", TPanelType::Brell302}, {"K1004", TPanelType::Korr1004},
      {"V1000", TPanelType::Tarn1000}, {"B302b", TPanelType::Brell302},
      {"V254", TPanelType::Tarn254}};
  for (const auto& [name, type] : panels) shell.addPanel(name, type);

  // Each panel's subtree in the built tree is the one made for it alone.
  for (const auto& [name, type] : panels) {
    SCOPED_TRACE(name);
    QTreeWidgetItem alone;
    const int kind = PanelKindOf(type);
    if (kind == 9)
      AddVexoPanelNodes(&alone, kind);
    else
      AddConvPanelNodes(&alone, kind, type);
    ASSERT_TRUE(shell.node(name));
    EXPECT_EQ(subtreeLines(shell.node(name)), subtreeLines(&alone));
    EXPECT_GT(alone.childCount(), 0);
  }

  // A change to a node of one panel leaves the other panel of its kind as it was, and the
  // next build makes the subtree anew.
  const struct {
    const char* changed;
    const char* other;
    int code;
    const char* caption;
  } pairs[] = {{"B302a", "B302b", 320, "IDC 1"}, {"V254", "V1000", 9421, "IP Dialer 1"}};
  for (const auto& pair : pairs) {
    SCOPED_TRACE(pair.changed);
    QTreeWidgetItem* node = FindNodeByKind(shell.node(pair.changed), pair.code);
    ASSERT_TRUE(node);
    node->setText(0, "Changed");
    SetNodeKind(node, 7777);
    SetNodeImage(node, 4);
    QTreeWidgetItem* other = FindNodeByKind(shell.node(pair.other), pair.code);
    ASSERT_TRUE(other);
    EXPECT_EQ(other->text(0), pair.caption);
    EXPECT_EQ(NodeImage(other), -1);
    EXPECT_EQ(FindNodeByKind(shell.node(pair.other), 7777), nullptr);
  }
  shell.window().BuildProjectTree("Lab");
  EXPECT_EQ(FindNodeByKind(shell.node("B302a"), 320)->text(0), "IDC 1");
  EXPECT_EQ(FindNodeByKind(shell.root(), 7777), nullptr);

  // Sharing lasts as long as its scope: copies made in it change apart too.
  QTreeWidgetItem first, second;
  {
    SharedPanelSubtrees shared;
    AddVexoPanelNodes(&first, 9);
    AddVexoPanelNodes(&second, 9);
    EXPECT_EQ(SharedPanelSubtrees::current(), &shared);
  }
  EXPECT_EQ(SharedPanelSubtrees::current(), nullptr);
  first.child(0)->setText(0, "Changed");
  EXPECT_EQ(second.child(0)->text(0), "Contact");
  EXPECT_EQ(subtreeLines(&second).size(), 47);
}

// The nodes expanded in the tree, by caption.
QStringList expandedCaptions(const QTreeWidgetItem* node) {
  QStringList captions;
  for (int i = 0; i < node->childCount(); ++i) {
    if (node->child(i)->isExpanded()) captions << node->child(i)->text(0);
    captions << expandedCaptions(node->child(i));
  }
  return captions;
}

// A build of the whole tree, first into a tree without panels and then over its own nodes,
// gives every panel of every kind, at every level, the node and subtree it gets when made
// alone, in the project's order; the nodes come collapsed and the project node is selected.
TEST(ProjectTree, EveryBuildGivesEachPanelItsOwnNodesInOrderCollapsed) {
  ShellProject shell(TChannel::Vexo_Tarn);
  shell.newProject("Lab");
  TPropProject& project = shell.project();
  const struct {
    const char* name;
    TPanelType type;
    int level;  // 0 beside the project, 1 in the region "North", 2 in its site "Hall"
  } panels[] = {
      {"B302", TPanelType::Brell302, 0},   {"V64", TPanelType::Tarn64, 2},
      {"B502", TPanelType::Brell502, 2},   {"K1004", TPanelType::Korr1004, 0},
      {"V1000", TPanelType::Tarn1000, 0},  {"T5", TPanelType::Tarn5, 1},
      {"Q250", TPanelType::Quarn250, 2},   {"B1004", TPanelType::Brell1004, 1},
      {"S302", TPanelType::Sundle302, 0},  {"V1000b", TPanelType::Tarn1000, 2},
  };
  ASSERT_TRUE(project.AddRegion(0, "North"));
  ASSERT_TRUE(project.AddSite(0, 0, "Hall"));
  int top = 1, inRegion = 1, inSite = 0;
  QStringList topOrder{"North"}, regionOrder{"Hall"}, siteOrder;
  for (const auto& p : panels) {
    if (p.level == 0) {
      ASSERT_TRUE(project.AddPanelAsRegion(top++, p.name, p.type));
      topOrder << p.name;
    } else if (p.level == 1) {
      ASSERT_TRUE(project.AddPanelAsSite(0, inRegion++, p.name, p.type));
      regionOrder << p.name;
    } else {
      ASSERT_TRUE(project.AddPanel(0, 0, inSite++, p.name, p.type));
      siteOrder << p.name;
    }
  }
  TFormZorvik& form = shell.window();
  QTreeWidget& tree = shell.tree();
  const auto captions = [](const QTreeWidgetItem* node) {
    QStringList texts;
    for (int i = 0; i < node->childCount(); ++i) texts << node->child(i)->text(0);
    return texts;
  };
  QStringList firstBuild;
  for (int build = 0; build < 3; ++build) {
    SCOPED_TRACE(build);
    if (build == 2) {
      // Opened and selected deep down before the build over its own nodes (the panels have
      // no files: the window does not show the node).
      shell.node("North")->setExpanded(true);
      shell.node("V1000")->setExpanded(true);
      const QSignalBlocker quiet(tree);
      tree.setCurrentItem(FindNodeByKind(shell.node("V64"), 9453));
      ASSERT_EQ(NodeKind(tree.currentItem()), 9453);
    }
    const bool rootOpen = shell.root()->isExpanded();
    form.BuildProjectTree("Lab");
    EXPECT_EQ(captions(shell.root()), topOrder);
    EXPECT_EQ(captions(shell.node("North")), regionOrder);
    EXPECT_EQ(captions(shell.node("Hall")), siteOrder);
    for (const auto& p : panels) {
      SCOPED_TRACE(p.name);
      QTreeWidgetItem* node = shell.node(p.name);
      ASSERT_TRUE(node);
      EXPECT_EQ(NodeKind(node), PanelKindOf(p.type));
      EXPECT_EQ(NodeImage(node), PanelImageIndex(p.type));
      EXPECT_FALSE(node->icon(0).isNull());
      QTreeWidgetItem alone;
      if (PanelKindOf(p.type) == 9)
        AddVexoPanelNodes(&alone, 9);
      else
        AddConvPanelNodes(&alone, PanelKindOf(p.type), p.type);
      EXPECT_EQ(subtreeLines(node), subtreeLines(&alone));
    }
    EXPECT_EQ(shell.root()->isExpanded(), rootOpen);
    EXPECT_EQ(expandedCaptions(shell.root()), QStringList());
    EXPECT_EQ(tree.selectedItems(), QList<QTreeWidgetItem*>{shell.root()});
    EXPECT_EQ(form.GarbageCollector()->size(), std::size(panels));
    if (build == 0) firstBuild = subtreeLines(shell.root());
    EXPECT_EQ(subtreeLines(shell.root()), firstBuild);
  }
  EXPECT_TRUE(shell.messages.shown.isEmpty()) << shell.messages.shown.join('\n').toStdString();
}

TEST(ProjectTree, ARebuildWithANodeSelectedMovesTheSelectionOnceAndKeepsNoOldData) {
  ShellProject shell(TChannel::Vexo_Tarn);
  shell.newProject("Lab");
  for (const char* name : {"P1", "P2", "P3", "P4"}) shell.addPanel(name, TPanelType::Tarn254);
  TFormZorvik& form = shell.window();
  QTreeWidget& tree = shell.tree();
  ASSERT_EQ(form.GarbageCollector()->size(), 4u);
  // Selected when the tree is built again: a node deep in a panel, then a panel node itself.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    tree.setCurrentItem(round == 0 ? FindNodeByKind(shell.node("P1"), 90) : shell.node("P2"));
    ASSERT_NE(tree.currentItem(), shell.root());
    int changes = 0;
    const QMetaObject::Connection counting =
        QObject::connect(&tree, &QTreeWidget::currentItemChanged, [&changes] { ++changes; });
    form.BuildProjectTree("Lab");
    QObject::disconnect(counting);
    // Straight to the root: not from one going node to the next.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(tree.currentItem(), shell.root());
    EXPECT_EQ(tree.selectedItems(), QList<QTreeWidgetItem*>{shell.root()});
    EXPECT_EQ(shell.root()->childCount(), 4);
    // The data objects of the old panel nodes went with them.
    EXPECT_EQ(form.GarbageCollector()->size(), 4u);
  }
}

TEST(ProjectTree, PanelPicturesAndKindsByType) {
  // Every panel type's node code and picture, one row per TPanelType value.
  const int kinds[] = {3, 4, 5, 6, 7, 8, 6, 7, 8, 6, 7, 8, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9};
  const int images[] = {3,  5,  7,  9,  11, 13, 9,  11, 13, 9,  11, 13,
                        16, 20, 24, 17, 21, 23, 18, 22, 25, 15, 19};
  for (int type = 0; type <= static_cast<int>(TPanelType::Quarn250); ++type) {
    EXPECT_EQ(PanelKindOf(static_cast<TPanelType>(type)), kinds[type]) << type;
    EXPECT_EQ(PanelImageIndex(static_cast<TPanelType>(type)), images[type]) << type;
  }
  EXPECT_EQ(PanelImageIndex(static_cast<TPanelType>(40)), 3);
}

// How many white modules the cabinet of a panel node's picture holds (counted down its middle
// column), and whether the cabinet is in a red (conventional) rather than a green colour.
struct PanelPicture {
  int modules;
  bool red;
};
PanelPicture readPicture(const QTreeWidgetItem* node) {
  const QImage image = node->icon(0).pixmap(16, 16).toImage();
  PanelPicture picture{0, false};
  bool inWhite = false;
  for (int y = 0; y < 16; ++y) {
    const bool white = image.pixelColor(8, y) == QColor(Qt::white);
    if (white && !inWhite) ++picture.modules;
    inWhite = white;
  }
  const QColor cabinet = image.pixelColor(3, 14);
  picture.red = cabinet.red() > cabinet.green();
  return picture;
}

TEST(ProjectTree, APanelsPictureShowsItsFamilyAndTheSizeOfItsModel) {
  ShellProject shell(TChannel::Vexo_Tarn);
  shell.newProject("Lab");
  const struct {
    TPanelType type;
    int modules;  // 1 for the smallest model of a family, 3 for the largest
    bool conventional;
  } cases[] = {
      {TPanelType::Brell302, 1, true},  {TPanelType::Brell502, 2, true},
      {TPanelType::Brell1004, 3, true}, {TPanelType::Korr302, 1, true},
      {TPanelType::Korr1004, 3, true},  {TPanelType::Sundle502, 2, true},
      {TPanelType::Tarn64, 1, false},   {TPanelType::Tarn254, 2, false},
      {TPanelType::Tarn1000, 3, false}, {TPanelType::Pelm500, 2, false},
      {TPanelType::Olvar4, 3, false},   {TPanelType::Quarn64, 1, false},
  };
  for (const auto& c : cases) shell.addPanel(enumToStr(c.type), c.type);
  for (const auto& c : cases) {
    SCOPED_TRACE(enumToStr(c.type).toStdString());
    QTreeWidgetItem* node = shell.node(enumToStr(c.type));
    ASSERT_TRUE(node);
    const PanelPicture picture = readPicture(node);
    EXPECT_EQ(picture.modules, c.modules);
    EXPECT_EQ(picture.red, c.conventional);
  }
}

TEST(ProjectTree, SkippedLevelsHangTheirContentHigherAndNodesKnowTheirPlace) {
  ShellProject shell(TChannel::Vexo_Mavro);
  shell.newProject("Lab");
  TPropProject& project = shell.project();
  // 0: a panel added to the project; 1: a named region with a named site of two panels and an
  // unnamed site of two panels; 2: a site added to the project; 3: an unnamed region of two
  // sites.
  ASSERT_TRUE(project.AddPanelAsRegion(0, "P1", TPanelType::Pelm64));
  ASSERT_TRUE(project.AddRegion(1, "North"));
  ASSERT_TRUE(project.AddSite(1, 0, "Hall"));
  ASSERT_TRUE(project.AddPanel(1, 0, 0, "P2", TPanelType::Brell302));
  ASSERT_TRUE(project.AddPanel(1, 0, 1, "P3", TPanelType::Pelm500));
  ASSERT_TRUE(project.AddPanelAsSite(1, 1, "P4", TPanelType::Korr502));
  ASSERT_TRUE(project.AddPanel(1, 1, 1, "P5", TPanelType::Korr502));
  ASSERT_TRUE(project.AddSiteAsRegion(2, "Lone"));
  ASSERT_TRUE(project.AddSiteAsRegion(3, "SA"));
  ASSERT_TRUE(project.AddSite(3, 1, "SB"));
  ASSERT_TRUE(project.AddPanel(3, 0, 0, "P6", TPanelType::Pelm64));
  shell.window().BuildProjectTree("Lab");

  const auto captions = [](QTreeWidgetItem* node) {
    QStringList texts;
    for (int i = 0; i < node->childCount(); ++i)
      if (NodeImage(node->child(i)) >= 0) texts << node->child(i)->text(0);
    return texts;
  };
  EXPECT_EQ(captions(shell.root()), QStringList({"P1", "North", "Lone"}));
  EXPECT_EQ(captions(shell.node("North")), QStringList({"Hall", "P4"}));
  EXPECT_EQ(captions(shell.node("Hall")), QStringList({"P2", "P3"}));
  for (const char* hidden : {"P5", "SA", "SB", "P6"}) EXPECT_EQ(shell.node(hidden), nullptr);

  const struct {
    const char* caption;
    int region, site, panel;
  } places[] = {{"P1", 0, 0, 0}, {"North", 1, 0, 0}, {"Hall", 1, 0, 0}, {"P2", 1, 0, 0},
                {"P3", 1, 0, 1}, {"P4", 1, 1, 0},    {"Lone", 2, 0, 0}};
  for (const auto& p : places) {
    SCOPED_TRACE(p.caption);
    int region = -1, site = -1, panel = -1;
    shell.window().GetNodeItemNumbers(shell.node(p.caption), region, site, panel);
    EXPECT_EQ(std::tuple(region, site, panel), std::tuple(p.region, p.site, p.panel));
    // A node inside a panel has its panel's place.
    if (NodeImage(shell.node(p.caption)) > 2) {
      QTreeWidgetItem* contact = shell.node(p.caption)->child(0);
      int r = -1, s = -1, n = -1;
      shell.window().GetNodeItemNumbers(contact, r, s, n);
      EXPECT_EQ(std::tuple(r, s, n), std::tuple(p.region, p.site, p.panel));
    }
  }
  // A panel node carries the numbers it was built from.
  const auto* item = dynamic_cast<const TPanelItem*>(
      shell.node("P3")->data(0, projecttree::kPanelItemRole).value<QObject*>());
  ASSERT_TRUE(item);
  EXPECT_EQ(std::tuple(item->fRegionNum, item->fSiteNum, item->fPanelNum), std::tuple(1, 0, 1));

  int untouched = 7;
  shell.window().GetNodeItemNumbers(nullptr, untouched, untouched, untouched);
  EXPECT_EQ(untouched, 7);

  // Captions read again from the project.
  shell.node("P3")->setText(0, "stale");
  shell.node("P4")->setText(0, "stale too");
  shell.window().RefreshPanelNodeCaptions();
  EXPECT_TRUE(shell.node("P3"));
  EXPECT_TRUE(shell.node("P4"));
}

TEST(ProjectTree, SelectingByKindStaysInsideTheSelectedPanelAndOnOneLevel) {
  ShellProject shell(TChannel::Vexo_Mavro);
  shell.newProject("Lab");
  shell.addPanel("CONV", TPanelType::Korr302);
  shell.addPanel("VEXO", TPanelType::Pelm500);
  QTreeWidget& tree = shell.tree();
  TFormZorvik& form = shell.window();

  // 941 exists only under the next panel: nothing is selected, nothing shown.
  tree.setCurrentItem(shell.node("CONV"));
  ASSERT_EQ(form.SelectedNode(), shell.node("CONV"));
  form.SelectNodeByKind(941, false);
  EXPECT_TRUE(tree.selectedItems().isEmpty());
  EXPECT_EQ(form.SelectedNode(), shell.node("CONV"));

  // The addressable NACs node has no children.
  QTreeWidgetItem* vexo = shell.node("VEXO");
  tree.setCurrentItem(vexo);
  form.SelectNodeByKind(921, false);
  EXPECT_TRUE(tree.selectedItems().isEmpty());
  EXPECT_EQ(form.SelectedNode(), vexo);

  // One level: two IP accounts together; a node of another level alone.
  tree.setCurrentItem(vexo);
  form.SelectNodeByKind(9453, false);
  EXPECT_EQ(form.SelectedNode(), FindNodeByKind(vexo, 9453));
  form.SelectNodeByKind(9451, true);
  EXPECT_EQ(tree.selectedItems().size(), 2);
  EXPECT_EQ(form.SelectedNode(), FindNodeByKind(vexo, 9451));
  form.SelectNodeByKind(941, true);
  EXPECT_EQ(tree.selectedItems(), QList<QTreeWidgetItem*>{FindNodeByKind(vexo, 941)});

  // Every node's window exists: each node can be selected.
  for (const int ready : {93, 910, 911, 95, 96, 991, 992})
    EXPECT_FALSE(FindNodeByKind(vexo, ready)->isDisabled()) << ready;

  // With the devices' map selected (as while its window is open; selecting it otherwise
  // comes back to the panel node), a branch opened or closed becomes selected.
  form.SelectNodeByKind(941, false);
  {
    const QSignalBlocker quiet(&tree);
    tree.selectionModel()->setCurrentIndex(tree.indexFromItem(FindNodeByKind(vexo, 992)),
                                           QItemSelectionModel::ClearAndSelect);
  }
  ASSERT_EQ(tree.currentItem(), FindNodeByKind(vexo, 992));
  QTreeWidgetItem* cms = FindNodeByKind(vexo, 94);
  cms->setExpanded(true);
  EXPECT_EQ(tree.currentItem(), cms);
  EXPECT_EQ(form.SelectedNode(), cms);
  // Not with any other node selected.
  FindNodeByKind(vexo, 95)->setExpanded(true);
  EXPECT_EQ(tree.currentItem(), cms);
}

TEST(ProjectTree, NoNodeIsShownUnderTheWaitWindowOrDuringARebuild) {
  ShellProject shell(TChannel::Vexo_Mavro);
  shell.newProject("Lab");
  TFormZorvik& form = shell.window();
  // Opening the project showed its node.
  EXPECT_EQ(form.ObjectInspector()->Prop(), form.PropProject());
  shell.addPanel("PANEL1", TPanelType::Pelm64);
  QTreeWidget& tree = shell.tree();

  // The rebuild left the root selected without showing it again.
  EXPECT_EQ(tree.currentItem(), shell.root());
  EXPECT_EQ(form.SelectedNode(), nullptr);

  ShowWaitingForm("Loading");
  tree.setCurrentItem(shell.node("PANEL1"));
  EXPECT_EQ(form.SelectedNode(), nullptr);
  EXPECT_EQ(form.Panel(), nullptr);
  CloseWaitingForm();

  tree.setCurrentItem(shell.root());
  EXPECT_EQ(form.SelectedNode(), shell.root());
  EXPECT_EQ(form.ObjectInspector()->Prop(), form.PropProject());

  // A node text that is no number is reported, not taken for a kind.
  QTreeWidgetItem* banner = FindNodeByKind(shell.node("PANEL1"), 91);
  banner->setData(0, projecttree::kKindRole, "9x1");
  tree.setCurrentItem(banner);
  EXPECT_EQ(shell.messages.shown.last(), "Navigate '9x1' is not a valid integer value");
}

}  // namespace
