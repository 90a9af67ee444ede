// A user who may not change values (an Operator, a Visitor) gets past the rights nowhere: every
// window the project tree and the menus open is opened, every place in it that takes an edit is
// tried (found by walking the window's widgets), every question is answered Yes (the reports'
// uploads included), and afterwards the project's documents are as they were and a Visitor has
// opened no session with the panel.
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <algorithm>
#include <deque>
#include <functional>

#include "comm/session/vexosessionmanager.h"
#include "model/panels/vexo/vexopanel.h"
#include "model/properties/userhold.h"
#include "projectfiles.h"
#include "projectfixture.h"
#include "sessionwindows.h"
#include "sim/vexosimulator.h"
#include "twopanelworld.h"
#include "ui/editors/objectinspectorform.h"
#include "wire/linkfakes.h"

namespace {

using enum TConnectionStatusType;

// Tries every place of a window that takes an edit, as a user would: types into each text box,
// steps each number, chooses another entry of each list box, flips each check box and option,
// double-clicks the first rows of each list (a double-click starts an editor there) and edits
// their cells where they can be edited, and shows each page of each tab set. Two passes, as a
// row chosen in one list may fill another.
class EditEverything {
 public:
  // `skip`: widgets tried elsewhere (the project tree, the inspector's grid).
  explicit EditEverything(QList<QPointer<QWidget>> skip = {}) : skip_(std::move(skip)) {}

  void operator()(QWidget* window) {
    QPointer<QWidget> held(window);
    for (int pass = 0; pass < 2; ++pass) {
      QList<QPointer<QWidget>> widgets;
      for (QWidget* widget : window->findChildren<QWidget*>()) widgets << widget;
      for (const QPointer<QWidget>& widget : widgets) {
        if (!held || !held->isVisible()) return;
        if (widget) tryWidget(held, widget);
      }
      if (!held) return;
      for (QTabWidget* tabs : held->findChildren<QTabWidget*>()) {
        QPointer<QTabWidget> pages(tabs);
        for (int page = 0; pages && page < pages->count(); ++page)
          if (pages->isVisible() && pages->isTabEnabled(page)) pages->setCurrentIndex(page);
      }
    }
  }

  int tried = 0;

 private:
  bool skipped(QWidget* widget) const {
    for (const QPointer<QWidget>& skip : skip_)
      if (skip && (widget == skip || skip->isAncestorOf(widget))) return true;
    return false;
  }

  void tryWidget(QWidget* window, QWidget* widget) {
    if (!widget->isVisibleTo(window) || !widget->isEnabled() || skipped(widget)) return;
    QPointer<QWidget> held(widget);
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
      if (edit->isReadOnly()) return;
      ++tried;
      edit->setFocus();
      edit->selectAll();
      QTest::keyClicks(edit, QStringLiteral("7"));
      if (held) QTest::keyClick(edit, Qt::Key_Return);
    } else if (auto* spin = qobject_cast<QAbstractSpinBox*>(widget)) {
      if (spin->isReadOnly()) return;
      ++tried;
      spin->setFocus();
      QTest::keyClick(spin, Qt::Key_Up);
      if (held) QTest::keyClick(spin, Qt::Key_Return);
    } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
      if (combo->count() < 2) return;
      ++tried;
      combo->setFocus();
      QTest::keyClick(combo,
                      combo->currentIndex() + 1 < combo->count() ? Qt::Key_Down : Qt::Key_Up);
    } else if (auto* check = qobject_cast<QAbstractButton*>(widget)) {
      if (!check->isCheckable()) return;
      ++tried;
      QTest::mouseClick(check, Qt::LeftButton);
    } else if (auto* text = qobject_cast<QTextEdit*>(widget)) {
      if (text->isReadOnly()) return;
      ++tried;
      QTest::keyClicks(text, QStringLiteral("7"));
    } else if (auto* view = qobject_cast<QAbstractItemView*>(widget)) {
      tryRows(view);
    }
  }

  void tryRows(QAbstractItemView* view) {
    QPointer<QAbstractItemView> held(view);
    for (int row = 0; row < 3; ++row) {
      if (!held || !held->model()) return;
      QAbstractItemModel* model = held->model();
      if (row >= model->rowCount(held->rootIndex())) return;
      const QModelIndex index = model->index(row, 0, held->rootIndex());
      held->setCurrentIndex(index);
      const QRect place = held->visualRect(index);
      if (place.isValid()) {
        ++tried;
        QTest::mouseDClick(held->viewport(), Qt::LeftButton, {}, place.center());
      }
      for (int column = 0; held && column < model->columnCount(held->rootIndex()); ++column) {
        const QModelIndex cell = model->index(row, column, held->rootIndex());
        if (!(model->flags(cell) & Qt::ItemIsEditable)) continue;
        ++tried;
        held->edit(cell);
        if (QWidget* editor = held->indexWidget(cell)) QTest::keyClicks(editor, "7");
        if (held) QTest::keyClick(held->viewport(), Qt::Key_Return);
      }
    }
  }

  QList<QPointer<QWidget>> skip_;
};

// What is never pressed: the end of the program and of the project (the window's close ends
// the test), and the conventional link's commands, which wait on a port no panel answers.
bool leftAlone(const QString& name) {
  static const QStringList names = {"mnuExit", "mnuClose", "mnuCommunication",
                                    "PopupMenuDialer"};
  return names.contains(name);
}

// The two panels' project (the addressable panel's reports upload through the panel simulator)
// on the window of a user who may not change values.
class HeldWorld : public TwoPanelWorld {
 public:
  explicit HeldWorld(TAuthority user) : TwoPanelWorld(user, "Held") {}
  bool communicates() const { return HasRight(user, TRight::Communicate); }

  void build() {
    TwoPanelWorld::build();
    before = documents();
    ASSERT_EQ(before.count("Project.XML"), 1u);
  }

  // The project's own documents: the project file and each panel's file and extension.
  std::map<QString, QString> documents() {
    std::map<QString, QString> files;
    for (auto& [path, text] : projectFiles(folder(), communicates())) {
      const QString suffix = QFileInfo(path).suffix().toUpper();
      if (suffix == "XML" || suffix == "EXT") files[path] = text;
    }
    return files;
  }

  void show(QTreeWidgetItem* node) {
    shell.tree().setCurrentItem(node);
    QCoreApplication::processEvents();
    settle();
  }

  // What a command began with the panel has ended.
  void settle() {
    if (!manager()) return;
    waitUntil(
        [&] {
          QCoreApplication::processEvents();
          return !manager()->ChainInFlight() &&
                 manager()->SMConnectionStatus() != ctTryingToConnect;
        },
        60000);
  }

  // Every node of the tree (a long list of like nodes by its first two), selected and
  // double-clicked, then the window and each row of the inspector tried.
  void walkTree(QTreeWidgetItem* node, EditEverything& edit) {
    show(node);
    QTreeWidget& tree = shell.tree();
    const QRect place = tree.visualItemRect(node);
    if (place.isValid()) QTest::mouseDClick(tree.viewport(), Qt::LeftButton, {}, place.center());
    settle();
    tryInspector(edit);
    edit(&form());
    node->setExpanded(true);
    // A long list of like nodes (the devices, zones or groups of a panel) by its first two.
    const int children = node->childCount() > 12 ? 2 : node->childCount();
    for (int i = 0; i < children; ++i) walkTree(node->child(i), edit);
  }

  void tryInspector(EditEverything& edit) {
    TFormObjectInspector* inspector = form().ObjectInspector();
    if (!inspector || !inspector->Prop()) return;
    for (int row = 0; row < inspector->PropCount(); ++row) {
      inspector->setRow(row);
      edit(inspector);
      inspector->ValidateValues();
      QCoreApplication::sendPostedEvents();
    }
  }

  // Every item on offer in every menu of the bar and of the tree's pop-up, pressed once.
  QStringList pressEveryItem() {
    QList<QMenu*> menus;
    for (QAction* top : form().menuBar()->actions())
      if (QMenu* menu = top->menu()) menus << menu;
    if (auto* popup = form().findChild<QMenu*>("PopupMenuAdd")) menus << popup;
    QStringList pressed;
    while (!menus.isEmpty()) {
      QMenu* menu = menus.takeFirst();
      if (leftAlone(menu->objectName())) continue;
      for (QAction* item : menu->actions()) {
        if (item->isSeparator() || leftAlone(item->objectName())) continue;
        if (QMenu* sub = item->menu()) {
          menus << sub;
          continue;
        }
        if (!item->isVisible() || !item->isEnabled() || pressed.contains(item->objectName()))
          continue;
        pressed << item->objectName();
        item->trigger();
        // A report's upload posts its report when the upload is ready.
        for (int round = 0; round < 2; ++round) {
          QCoreApplication::processEvents();
          settle();
        }
      }
    }
    return pressed;
  }

  // The project's documents as the user found them.
  void expectDocumentsUnchanged() {
    const auto after = documents();
    for (const auto& [path, text] : after) {
      const auto was = before.find(path);
      EXPECT_TRUE(was != before.end() && was->second == text) << path.toStdString() << " changed";
    }
    EXPECT_EQ(after.size(), before.size());
  }

  std::map<QString, QString> before;
};

void everyWindowEveryEdit(TAuthority user) {
  HeldWorld world(user);
  world.build();
  TFormZorvik& form = world.form();
  EditEverything edit({&world.shell.tree(), form.ObjectInspector()->GridProps});
  // A window that prepares itself while it shows (a relation editor fills its lists under a
  // progress window) is answered once it is the modal window on screen: an answer while it is
  // still showing would end it before its own loop starts.
  std::function<void(QPointer<QDialog>, int)> answer = [&edit, &answer](QPointer<QDialog> window,
                                                                         int waits) {
    // A progress window closes itself when its work is done.
    if (!window || window->objectName() == QLatin1String("FormProgress")) return;
    if (QApplication::activeModalWidget() != window && waits < 200) {
      QTimer::singleShot(20, [&answer, window, waits] { answer(window, waits + 1); });
      return;
    }
    edit(window);
    if (window) window->reject();
  };
  std::deque<ModalScript::Answer> answers;
  for (int i = 0; i < 400; ++i)
    answers.push_back([&answer](QDialog* window) { answer(window, 0); });
  ModalScript script(std::move(answers));
  world.shell.messages.answer = Prompt::Yes;

  world.walkTree(world.shell.root(), edit);
  world.show(world.shell.node("PANEL1"));
  const QStringList pressed = world.pressEveryItem();
  // The relation editors, the reports and the other windows opened, and places that take an
  // edit were tried in them.
  for (const char* window : {"FormZone", "FormCorrelation", "FormUserKeys"})
    EXPECT_TRUE(script.shown().contains(window)) << window << ": " << script.shown().join(' ').toStdString();
  for (const char* item : {"mnuReportPanelHistory", "mnuReportDifference", "mnuOpenProject"})
    EXPECT_TRUE(pressed.contains(item)) << item << ": " << pressed.join(' ').toStdString();
  EXPECT_GT(edit.tried, 100);
  // Every report offered its upload to a user who may communicate, and none to another.
  const int offered = int(world.shell.messages.shown.count(
      QStringLiteral("Would you like to upload new data from panel?")));
  EXPECT_EQ(offered, world.communicates() ? 4 : 0);

  closeOpenSession(world.shell);
  form.close();
  QCoreApplication::processEvents();
  world.shell.form.reset();
  world.expectDocumentsUnchanged();
  if (!world.communicates()) {
    EXPECT_TRUE(world.simulator.requests().empty());
  }
}

}  // namespace

TEST(HeldRights, AnOperatorChangesNothingThroughAnyWindowReportOrDoubleClick) {
  everyWindowEveryEdit(TAuthority::auOperator);
}

TEST(HeldRights, AVisitorChangesNothingAndOpensNoSession) {
  everyWindowEveryEdit(TAuthority::Visitor);
}

// Ways in that no window offers: the values, the saves and the session hold the rights
// themselves, and what the panel reports goes in through its one door.
TEST(HeldRights, TheValuesTheSavesAndTheSessionHoldWhateverCallsThem) {
  HeldWorld world(TAuthority::Visitor);
  world.build();
  TVexoPanel* panel = world.panel();
  ASSERT_TRUE(panel);
  const QString name = panel->PropPanel()->Panel_Name();
  EXPECT_THROW(panel->PropPanel()->SetPropValue("Panel_Name", "VISITED"), TPropRelayError);
  EXPECT_EQ(panel->PropPanel()->Panel_Name(), name);
  {
    const TUserHold::RecordingPanelReport recording;
    panel->PropPanel()->setFirmware_Version("9.9");
  }
  EXPECT_EQ(panel->PropPanel()->Firmware_Version(), "9.9");
  world.form().Connect_Disconnect();
  QCoreApplication::processEvents();
  EXPECT_EQ(world.manager()->SMConnectionStatus(), ctDisconnected);
  EXPECT_TRUE(world.simulator.requests().empty());
}
