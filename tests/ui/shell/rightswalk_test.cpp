// Every user type on every channel the program is started under, through the real main window,
// on a project holding every panel model the channel offers (from the program's own lists),
// each in two files: as a new panel is, and with every option the front pages react to set the
// other way (loops mapped, of class A, with a fast group range; NACs and zones of class A; a
// class-A return NAC driving correlation outputs). Every node the tree shows for a panel is
// selected, and on every page and tab reached every enabled control is pressed (buttons, radio
// buttons, check boxes, drop-downs, list rows and pictures), every question answered Yes and
// every window that opens closed. The program never ends, nothing the rights grant is refused,
// no change is refused that an enabled control offered, the Operator's loop group boxes are
// saved, and a user who may not change values leaves the files as they were but for the
// program's own records. The walk counts, per page, the controls pressed and the changes
// refused, and fails on a page whose enabled controls it did not press.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QDirIterator>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <deque>
#include <map>
#include <set>

#include "foundation/common/globals.h"
#include "model/panels/conventional/convpanel.h"
#include "model/panels/conventional/createconvpanel.h"
#include "model/panels/conventional/korrpanel.h"
#include "model/panels/vexo/vexomodels.h"
#include "model/panels/vexo/vexopanel.h"
#include "model/properties/conv/propkorr.h"
#include "model/properties/conv/proppanel.h"
#include "model/properties/userhold.h"
#include "model/properties/vexo/propvexoannunciator.h"
#include "model/properties/vexo/propvexoloop.h"
#include "model/properties/vexo/propvexonaczone.h"
#include "model/properties/vexo/propvexopanel.h"
#include "projectfixture.h"
#include "ui/editors/objectinspectorform.h"
#include "ui/shell/addpaneltypes.h"
#include "ui/shell/presshook.h"
#include "ui/shell/projecttree.h"
#include "ui/widgets/rights.h"
#include "wire/linkfakes.h"

namespace {

// ---- The table, from the program's own lists ----

struct WalkRow {
  TChannel channel;
  TAuthority user;
};

// The channels of the names the program is installed under, and of its own name.
std::vector<TChannel> programChannels() {
  QStringList names = QStringLiteral(QUENBY_CHANNEL_NAMES).split(',', Qt::SkipEmptyParts);
  names.prepend(QStringLiteral("quenby"));
  std::vector<TChannel> channels;
  for (const QString& name : names) {
    const TChannel channel = ExeNameToChannel(name);
    if (std::find(channels.begin(), channels.end(), channel) == channels.end())
      channels.push_back(channel);
  }
  return channels;
}

std::vector<WalkRow> walkRows() {
  std::vector<WalkRow> rows;
  for (const TChannel channel : programChannels())
    for (int user = int(TAuthority::Administrator); user <= int(TAuthority::Visitor); ++user)
      rows.push_back({channel, TAuthority(user)});
  return rows;
}

std::string rowName(const ::testing::TestParamInfo<WalkRow>& info) {
  return (enumToStr(info.param.channel) + "_" + enumToStr(info.param.user)).toStdString();
}

// Every model an Add Panel item of the channel adds.
std::vector<TPanelType> offeredModels(TChannel channel) {
  std::vector<TPanelType> models;
  for (int tag = 3; tag <= 11; ++tag)
    if (const auto type = AddPanelTypeOf(tag, channel))
      if (std::find(models.begin(), models.end(), *type) == models.end()) models.push_back(*type);
  return models;
}

bool addressable(TPanelType type) { return int(type) >= int(TPanelType::Tarn64); }

// ---- The options the front pages react to ----

// Sets every option of the panel's file that a page reacts to the other way from a new panel.
void setOptionsTheOtherWay(TPanelBase& panel) {
  if (auto* vexo = dynamic_cast<TVexoPanel*>(&panel)) {
    const int loops = int(vexo->PropLoops().size());
    // As many loops as the model offers: a count its setting hides is put back on opening.
    TPropVexoPanel& panelSettings = *vexo->PropPanel();
    int offered = 1;
    for (int n = 2; n <= loops; ++n)
      if (!panelSettings.IsHidden("Number_of_Loops") &&
          !panelSettings.IsEnumHidden("Number_of_Loops", QStringLiteral("nl%1").arg(n)))
        offered = n;
    panelSettings.SetPropValue("Number_of_Loops", QStringLiteral("nl%1").arg(offered));
    for (int loop = 1; loop <= loops; ++loop) {
      TPropVexoLoop* settings = vexo->GetPropLoop(loop);
      settings->setMapping(TNoYes::Yes);
      settings->setLoop_Class(TClassType::A);
      if (loop > 1) settings->setFast_Group_Range(TLoopFastGroupRange::gr1To25);
    }
    const int nacs = vexo->NumNACZones();
    for (int n = 1; n <= nacs; ++n) {
      TPropVexoNACZone* nac = vexo->GetPropVexoNACZone(n);
      if (n <= 2) nac->setNAC_Class(TClassType::A);
      // A class-A return drives outputs: the page puts that right as it shows.
      nac->setCorrelation_OUT("1");
    }
    for (int n = 1; n <= 8; ++n)
      vexo->GetPropAnnunciator(n)->SetPropValue("Annunciator_Type", "LCD_C");
    return;
  }
  // A conventional panel: the first pair of zones and NACs of class A, and the Brell's own
  // dialer (its restore events have a tab of their own).
  if (auto* brell = dynamic_cast<TConvPanel*>(&panel)) {
    if (brell->Panel_Type() != TPanelType::Brell302) {
      brell->GetPropIDCZone(1)->SetPropValue("IDC_Class", "A");
      brell->GetPropNACZone(1)->SetPropValue("NAC_Class", "A");
    }
    brell->PropPanel()->SetPropValue("Dialer_Model", "BrellDACT");
  } else if (auto* korr = dynamic_cast<TKorrPanel*>(&panel)) {
    if (korr->NumIDCZones() >= 2) korr->GetPropIDCZone(1)->SetPropValue("IDC_Class", "A");
    if (korr->NumNACZones() >= 2) korr->GetPropNACZone(1)->SetPropValue("NAC_Class", "ppA");
  }
}

// Every value a panel's file gives its objects, by object and property, as the program opens
// it. An Operator's saves write the panels whose loop group boxes he changed, with what the
// opening and the pages set up (the document filled in, a class-A return NAC's outputs): the
// values are compared, his loop group boxes and those outputs left out.
std::map<QString, QString> panelValues(TPanelType type, const QString& file) {
  std::unique_ptr<TPanelBase> panel;
  if (addressable(type))
    panel = CreateVexoPanel(type);
  else
    panel = CreateConvPanel(type);
  std::map<QString, QString> values;
  if (!panel || !panel->OpenPanel(file)) return values;
  panel->Initialize();
  int index = 0;
  for (TPropBase* object : panel->findChildren<TPropBase*>()) {
    const QString at = QString::number(index++) + u'|' + object->objectName() + u'|';
    const bool loop = dynamic_cast<TPropVexoLoop*>(object) != nullptr;
    const bool nac = dynamic_cast<TPropVexoNACZone*>(object) != nullptr;
    for (const QString& name : object->GetAllPropNames()) {
      if (loop && (name == "Mapping" || name == "Loop_Class" || name == "Fast_Group_Range")) continue;
      if (nac && name == "Correlation_OUT") continue;
      // Every save stamps its time.
      if (name == "Last_Modified") continue;
      try {
        values[at + name] = object->GetPropValue(name);
      } catch (const std::exception& error) {
        values[at + name] = QStringLiteral("(unreadable: %1)").arg(QString::fromLocal8Bit(error.what()));
      }
    }
  }
  return values;
}

// ---- The walk ----

// What the walk did on one page (a tab of the panel's front page, with its inner tabs).
struct PageCount {
  int found = 0;     // enabled when the walk came to the page
  int pressed = 0;
  int vanished = 0;  // hidden or disabled by an earlier press on the page (a choice that hides)
  int refused = 0;
};

// The kind of control, as the counts name it.
QString kindOf(QWidget* widget) {
  if (qobject_cast<QRadioButton*>(widget)) return "radio button";
  if (qobject_cast<QCheckBox*>(widget)) return "check box";
  if (qobject_cast<QAbstractButton*>(widget)) return "button";
  if (qobject_cast<QComboBox*>(widget)) return "drop-down";
  if (qobject_cast<QListWidget*>(widget)) return "list row";
  if (qobject_cast<QLineEdit*>(widget) || qobject_cast<QAbstractSpinBox*>(widget)) return "edit";
  return "picture";
}

// Controls the walk leaves alone, and why: they start an operation with a panel, which waits
// on a panel no test answers here (the communication roads have tests of their own).
bool leftAlone(const QString& name) {
  static const QStringList names = {"btnConnect", "btnReadFromPanel", "btnWriteToPanel"};
  return names.contains(name);
}

class RightsWalk : public ::testing::TestWithParam<WalkRow> {
 protected:
  RightsWalk() : shell(GetParam().channel, GetParam().user) {}

  TFormZorvik& form() { return shell.window(); }
  bool mayChangeValues() const { return HasRight(GetParam().user, TRight::ChangeValues); }

  // The project: two files of every model the channel offers, "<model>" as new and
  // "<model>_SET" with its options set the other way; each set up and saved by an
  // administrator.
  void build() {
    shell.show();
    shell.newProject("Walk");
    for (const TPanelType type : offeredModels(GetParam().channel))
      for (const bool set : {false, true}) {
        const QString name = enumToStr(type).toUpper() + (set ? "_SET" : "");
        shell.addPanel(name, type);
        panels.push_back({name, type});
      }
    shell.root()->setExpanded(true);
    for (const auto& [name, type] : panels) {
      if (!name.endsWith("_SET")) continue;
      select(shell.node(name));
      TPanelBase* panel = form().Panel();
      ASSERT_TRUE(panel) << name.toStdString();
      const SetUpAsAdministrator admin(GetParam().user);
      setOptionsTheOtherWay(*panel);
      ASSERT_TRUE(panel->SavePanel()) << name.toStdString();
      // The class-A returns (NAC 3 and 4) drive outputs in the file, as a file written elsewhere
      // may: the page the program shows them on takes them away.
      const QString file = folder() + name + ".XML";
      QFile document(file);
      ASSERT_TRUE(document.open(QIODevice::ReadOnly));
      QString text = QString::fromLatin1(document.readAll());
      document.close();
      static const QRegularExpression returns(
          R"((<NACZone Number="0?[34]"[^>]*? CorrelationOUT=")[^"]*")");
      QList<QRegularExpressionMatch> found;
      for (QRegularExpressionMatchIterator it = returns.globalMatch(text); it.hasNext();)
        found.prepend(it.next());
      // From the last, so that the places of the others stay.
      for (const QRegularExpressionMatch& at : found)
        text.replace(at.capturedStart(0), at.capturedLength(0), at.captured(1) + "1\"");
      ASSERT_TRUE(document.open(QIODevice::WriteOnly | QIODevice::Truncate));
      document.write(text.toLatin1());
    }
    shell.selectRoot();
    QCoreApplication::processEvents();
    before = documents();
    // The files as they were, to open as the program opens them.
    ASSERT_TRUE(snapshot.isValid());
    QDirIterator it(folder(), {"*.XML", "*.EXT"}, QDir::Files);
    while (it.hasNext()) {
      const QString path = it.next();
      ASSERT_TRUE(QFile::copy(path, snapshot.filePath(QFileInfo(path).fileName())));
    }
  }

  void select(QTreeWidgetItem* node) {
    if (!node) return;
    shell.tree().setCurrentItem(node);
    QCoreApplication::processEvents();
  }

  // The project's documents, as bytes but for the time each save stamps.
  std::map<QString, QString> documents() {
    static const QRegularExpression stamp(R"( LastModified="[^"]*")");
    std::map<QString, QString> files;
    QDirIterator it(folder(), {"*.XML", "*.EXT"}, QDir::Files);
    while (it.hasNext()) {
      const QString path = it.next();
      QFile file(path);
      QString text = QString::fromLatin1(file.open(QIODevice::ReadOnly) ? file.readAll() : "");
      text.remove(stamp);
      files[QFileInfo(path).fileName()] = text;
    }
    return files;
  }
  QString folder() const { return VexoFiles().ProjectVersionPath("Walk", ShellProject::kVersion); }

  // The key of the page shown: the front page and its tabs in front, inner tabs included.
  QString pageKey() {
    QTabWidget* page = form().ShownPage();
    if (!page || !page->isVisible() || !page->currentWidget()) return {};
    QString key = page->objectName() + "/" + page->currentWidget()->objectName();
    for (QTabWidget* inner : page->currentWidget()->findChildren<QTabWidget*>())
      if (inner->isVisible() && inner->currentWidget())
        key += "/" + inner->currentWidget()->objectName();
    return key;
  }

  // The controls of the page shown that a user can press now.
  QList<QPointer<QWidget>> pressable() {
    QList<QPointer<QWidget>> controls;
    std::map<QString, int> likeCount;
    QTabWidget* page = form().ShownPage();
    if (!page || !page->currentWidget()) return controls;
    for (QWidget* widget : page->currentWidget()->findChildren<QWidget*>()) {
      if (!widget->isVisible() || !widget->isEnabled()) continue;
      if (qobject_cast<QTabBar*>(widget->parentWidget()) || qobject_cast<QScrollBar*>(widget))
        continue;
      const bool picture = !widget->findChildren<PressHook*>(Qt::FindDirectChildrenOnly).isEmpty();
      const bool control = qobject_cast<QAbstractButton*>(widget) ||
                           qobject_cast<QComboBox*>(widget) ||
                           qobject_cast<QListWidget*>(widget) ||
                           qobject_cast<QLineEdit*>(widget) ||
                           qobject_cast<QAbstractSpinBox*>(widget);
      if (!picture && !control) continue;
      // The line of a spin box or drop-down is pressed with it.
      if (qobject_cast<QLineEdit*>(widget) && qobject_cast<QAbstractSpinBox*>(widget->parentWidget()))
        continue;
      if (qobject_cast<QLineEdit*>(widget) && qobject_cast<QComboBox*>(widget->parentWidget()))
        continue;
      // Like controls of a long row (eight IP accounts, eight annunciators) by their first two.
      static const QRegularExpression digits(QStringLiteral("[0-9]+"));
      const QString like = QString::fromLatin1(widget->metaObject()->className()) + u'|' +
                           widget->objectName().remove(digits);
      if (++likeCount[like] > 2) continue;
      controls << widget;
    }
    return controls;
  }

  // Presses one control as a user does.
  void press(QWidget* widget) {
    QPointer<QWidget> held(widget);
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
      QTest::mouseClick(button, Qt::LeftButton, {},
                        button->isCheckable() ? QPoint(6, button->height() / 2)
                                              : button->rect().center());
    } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
      combo->setFocus();
      QTest::keyClick(combo, combo->currentIndex() + 1 < combo->count() ? Qt::Key_Down : Qt::Key_Up);
    } else if (auto* list = qobject_cast<QListWidget*>(widget)) {
      // A long list by its first two rows.
      for (int row = 0; row < std::min(2, list->count()) && held; ++row) {
        const QRect place = list->visualItemRect(list->item(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, place.center());
        QCoreApplication::processEvents();
      }
    } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
      if (edit->isReadOnly()) return;
      edit->setFocus();
      edit->selectAll();
      QTest::keyClicks(edit, "7");
      if (held) QTest::keyClick(edit, Qt::Key_Return);
    } else if (auto* spin = qobject_cast<QAbstractSpinBox*>(widget)) {
      spin->setFocus();
      QTest::keyClick(spin, Qt::Key_Up);
      if (held) QTest::keyClick(spin, Qt::Key_Return);
    } else {
      QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(2, 2));
    }
    QCoreApplication::processEvents();
  }

  // The page shown and every control on it pressed once, coming back to the node and the tab
  // after each press that took the walk elsewhere.
  void pressPage(QTreeWidgetItem* node, const QString& panelName) {
    const QString key = pageKey();
    if (key.isEmpty()) return;
    reachedTabs[panelName].insert(key.section('/', 1, 1));
    // The file with its options set the other way shows the pages that react to them anew
    // (the devices, the NACs, the annunciators, a conventional panel's zones); the others are
    // the pages of the model's first file, pressed there.
    const QString tab = key.section('/', 1, 1);
    const bool reacts = tab.contains("Devices") || tab.contains("NAC") ||
                        tab.contains("Annunciator") || tab.endsWith("Panel");
    const QString owner = panelName.endsWith("_SET") && !reacts ? panelName.chopped(4) : panelName;
    if (!pagesDone.insert(owner + "|" + key).second) return;
    PageCount& count = pages[key];
    const QList<QPointer<QWidget>> controls = pressable();
    for (const QPointer<QWidget>& control : controls) {
      if (!control || leftAlone(control->objectName())) continue;
      ++count.found;
      if (!control->isVisible() || pageKey() != key) {
        // An earlier press took the walk elsewhere: back to the node and the tab.
        select(node);
        restoreTab(key);
      }
      if (!control || !control->isVisible() || !control->isEnabled()) {
        ++count.vanished;
        continue;
      }
      const QString kind = kindOf(control);
      const int refusals = TUserHold::Refusals();
      press(control);
      ++count.pressed;
      ++kindsPressed[kind];
      count.refused += TUserHold::Refusals() - refusals;
      refusedTotal += TUserHold::Refusals() - refusals;
    }
    select(node);
  }

  // Brings the tab (and the inner tabs) of the key forward again.
  void restoreTab(const QString& key) {
    QTabWidget* page = form().ShownPage();
    if (!page) return;
    const QStringList parts = key.split('/');
    for (int i = 1; i < parts.size(); ++i) {
      QWidget* tab = page->findChild<QWidget*>(parts[i]);
      for (QWidget* up = tab ? tab->parentWidget() : nullptr; up; up = up->parentWidget())
        if (auto* tabs = qobject_cast<QTabWidget*>(up)) {
          tabs->setCurrentWidget(tab);
          break;
        }
    }
    QCoreApplication::processEvents();
  }

  // A sample of the inspector's rows: the first and the last, each put into its editor and left.
  void tryInspector() {
    TFormObjectInspector* inspector = form().ObjectInspector();
    if (!inspector || !inspector->Prop() || inspector->PropCount() == 0) return;
    for (const int row : {0, inspector->PropCount() - 1}) {
      inspector->setRow(row);
      inspector->ValidateValues();
      QCoreApplication::sendPostedEvents();
    }
  }

  // Every node under the panel's node (a list of like nodes, the eight IP accounts or the devices
  // of a loop, by its first two), selected as a user clicks it, and the page it shows pressed.
  void walkNode(QTreeWidgetItem* node, const QString& panelName) {
    select(node);
    ++nodesWalked;
    tryInspector();
    pressPage(node, panelName);
    node->setExpanded(true);
    // Like nodes are those whose captions differ in their numbers only.
    static const QRegularExpression digits(QStringLiteral("[0-9]+"));
    std::map<QString, int> like;
    for (int i = 0; i < node->childCount(); ++i) {
      QTreeWidgetItem* child = node->child(i);
      if (++like[child->text(0).remove(digits)] <= 2) walkNode(child, panelName);
    }
  }

  // The loop settings of every addressable panel as the walk left them.
  std::map<QString, QStringList> loopSettings() {
    std::map<QString, QStringList> settings;
    for (const auto& [name, type] : panels) {
      if (!addressable(type)) continue;
      select(shell.node(name));
      auto* vexo = dynamic_cast<TVexoPanel*>(form().Panel());
      if (!vexo) continue;
      for (int loop = 1; loop <= int(vexo->PropLoops().size()); ++loop) {
        TPropVexoLoop* l = vexo->GetPropLoop(loop);
        settings[name] << enumToStr(l->Mapping()) + enumToStr(l->Loop_Class()) +
                              enumToStr(l->Fast_Group_Range());
      }
    }
    return settings;
  }

  ShellProject shell;
  std::vector<std::pair<QString, TPanelType>> panels;
  std::map<QString, QString> before;
  QTemporaryDir snapshot;
  std::map<QString, PageCount> pages;
  std::set<QString> pagesDone;
  std::map<QString, std::set<QString>> reachedTabs;
  std::map<QString, int> kindsPressed;
  int refusedTotal = 0;
  int nodesWalked = 0;
  int windowsOpened = 0;
};

TEST_P(RightsWalk, EveryPageEveryControlEveryModel) {
  ASSERT_NO_FATAL_FAILURE(build());
  // Every window that opens is closed; every question is answered Yes. A window that prepares
  // itself while it shows (a relation editor fills its lists under a progress window) is closed
  // once it is the modal window on screen: closed while still showing, it would end before its
  // own loop starts. A progress window closes itself when its work is done.
  std::function<void(QPointer<QDialog>, int)> close = [this, &close](QPointer<QDialog> window,
                                                                      int waits) {
    if (!window || window->objectName() == QLatin1String("FormProgress")) return;
    if (waits == 0) ++windowsOpened;
    if (QApplication::activeModalWidget() != window && waits < 200) {
      QTimer::singleShot(20, [&close, window, waits] { close(window, waits + 1); });
      return;
    }
    if (window) window->reject();
  };
  std::deque<ModalScript::Answer> answers;
  for (int i = 0; i < 2000; ++i) answers.push_back([&close](QDialog* window) { close(window, 0); });
  ModalScript windows(std::move(answers));
  shell.messages.answer = Prompt::Yes;
  const int refusalsBefore = TUserHold::Refusals();

  for (const auto& [name, type] : panels) {
    SCOPED_TRACE(name.toStdString());
    QTreeWidgetItem* node = shell.node(name);
    ASSERT_TRUE(node);
    walkNode(node, name);
    ASSERT_TRUE(form().isVisible()) << "the window is still there";
    // Each tab of the panel's page clicked as a user clicks it: a tab whose node opens a
    // window (the zones) shows only while the user clicks it.
    select(node);
    for (int i = 0; form().ShownPage() && i < form().ShownPage()->count(); ++i) {
      QTabWidget* page = form().ShownPage();
      if (!page->isTabVisible(i) || !page->isTabEnabled(i)) continue;
      const QString tab = page->widget(i)->objectName();
      const int opened = windowsOpened;
      QTest::mouseClick(page->tabBar(), Qt::LeftButton, {}, page->tabBar()->tabRect(i).center());
      QCoreApplication::processEvents();
      // A tab whose node opens a window is reached when the window opens.
      if (windowsOpened > opened) reachedTabs[name].insert(tab);
      if (QTreeWidgetItem* shown = shell.tree().currentItem()) pressPage(shown, name);
      select(node);
    }
    // Every tab of the panel's page that a user can bring forward was reached from the tree.
    select(node);
    if (QTabWidget* page = form().ShownPage(); page && page->isVisible()) {
      for (int i = 0; i < page->count(); ++i) {
        if (!page->isTabVisible(i) || !page->isTabEnabled(i)) continue;
        EXPECT_TRUE(reachedTabs[name].count(page->widget(i)->objectName()))
            << page->widget(i)->objectName().toStdString() << " of " << name.toStdString()
            << " was never reached";
      }
    }
  }
  const std::map<QString, QStringList> loopsLeft = loopSettings();

  // The counts, per page.
  QStringList table;
  for (const auto& [key, count] : pages) {
    table << QStringLiteral("%1: %2 of %3 pressed (%4 hidden by an earlier press), %5 refused")
                 .arg(key)
                 .arg(count.pressed)
                 .arg(count.found)
                 .arg(count.vanished)
                 .arg(count.refused);
    EXPECT_EQ(count.pressed + count.vanished, count.found) << key.toStdString();
    // A page whose enabled controls were not pressed fails the walk.
    if (count.found > 0) {
      EXPECT_GT(count.pressed, count.vanished) << key.toStdString();
    }
    // The pages a user reaches offer controls, a held user's read-only ones disabled.
    EXPECT_EQ(count.refused, 0) << key.toStdString() << ": an enabled control offered a change "
                                << "the rights refuse";
  }
  std::cout << "[ walk ] " << enumToStr(GetParam().channel).toStdString() << " "
            << enumToStr(GetParam().user).toStdString() << ": " << nodesWalked << " nodes, "
            << pages.size() << " pages\n  " << table.join("\n  ").toStdString() << std::endl;
  EXPECT_GT(nodesWalked, int(panels.size()) * 3);
  EXPECT_EQ(TUserHold::Refusals() - refusalsBefore, refusedTotal);
  // The kinds of control pressed. The front pages always offer pictures and lists, and an
  // addressable page the loop group boxes to a user who may use them (the mapping boxes where
  // the panels do not find their devices themselves); a held user's read-only ones are disabled.
  QStringList kinds;
  for (const auto& [kind, pressed] : kindsPressed)
    kinds << QStringLiteral("%1 %2").arg(pressed).arg(kind);
  std::cout << "  pressed: " << kinds.join(", ").toStdString() << std::endl;
  QStringList expected = {"picture", "list row"};
  const TChannel channel = GetParam().channel;
  if (HasRight(GetParam().user, TRight::UseDeviceLoopGroups) && channel != TChannel::Harnel) {
    expected << "radio button";
    if (channel != TChannel::Vexo_Tarn && channel != TChannel::Vexo_Fennic) expected << "check box";
  }
  for (const QString& kind : expected)
    EXPECT_GT(kindsPressed[kind], 0) << kind.toStdString() << " never pressed";

  // The window ends as the user ends it; the saves write what they may.
  form().close();
  QCoreApplication::processEvents();
  shell.form.reset();
  if (!mayChangeValues()) {
    const bool ownBoxes = HasRight(GetParam().user, TRight::UseDeviceLoopGroups);
    const auto after = documents();
    for (const auto& [file, text] : after) {
      const auto was = before.find(file);
      if (was == before.end()) {
        ADD_FAILURE() << file.toStdString() << " is new";
        continue;
      }
      const QString panelName = QFileInfo(file).completeBaseName();
      const auto panel = std::find_if(panels.begin(), panels.end(),
                                      [&](const auto& p) { return p.first == panelName; });
      if (ownBoxes && panel != panels.end() && addressable(panel->second)) {
        // Written for his loop group boxes: the values are those the file held.
        if (!file.endsWith(".XML")) continue;
        const auto held = panelValues(panel->second, folder() + file);
        const auto were = panelValues(panel->second, snapshot.filePath(file));
        EXPECT_FALSE(held.empty()) << file.toStdString();
        for (const auto& [key, value] : held) {
          const auto old = were.find(key);
          EXPECT_TRUE(old != were.end() && old->second == value)
              << file.toStdString() << " " << key.toStdString() << " is now "
              << value.toStdString() << ", was "
              << (old == were.end() ? std::string("nothing") : old->second.toStdString());
        }
        EXPECT_EQ(held.size(), were.size()) << file.toStdString();
        continue;
      }
      EXPECT_TRUE(was->second == text) << file.toStdString() << " changed";
    }
    EXPECT_EQ(after.size(), before.size());
  }
  // The loop group boxes as the walk left them are what the files hold (an Operator's too).
  if (HasRight(GetParam().user, TRight::UseDeviceLoopGroups)) {
    const SetUpAsAdministrator reading(GetParam().user);
    for (const auto& [name, settings] : loopsLeft) {
      std::unique_ptr<TVexoPanel> saved = CreateVexoPanel(
          std::find_if(panels.begin(), panels.end(), [&](const auto& p) { return p.first == name; })
              ->second);
      ASSERT_TRUE(saved->OpenPanel(VexoFiles().ProjectVersionPath("Walk", ShellProject::kVersion) +
                                   name + ".XML"));
      saved->Initialize();
      QStringList held;
      for (int loop = 1; loop <= int(saved->PropLoops().size()); ++loop) {
        TPropVexoLoop* l = saved->GetPropLoop(loop);
        held << enumToStr(l->Mapping()) + enumToStr(l->Loop_Class()) +
                    enumToStr(l->Fast_Group_Range());
      }
      EXPECT_EQ(held, settings) << name.toStdString();
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EveryUserEveryChannel, RightsWalk, ::testing::ValuesIn(walkRows()),
                         rowName);

}  // namespace
