#pragma once

// A logged-on main window in a data folder of its own, with a project opened the way the
// project manager opens one and panels added the way the Configure commands add them.

#include <QTreeWidget>
#include <QTest>
#include <memory>

#include "common/recordingprompt.h"
#include "common/temphome.h"
#include "documents/project/project.h"
#include "foundation/common/globals.h"
#include "foundation/files/savestring.h"
#include "model/panels/vexo/vexopanel.h"
#include "model/properties/project/propproject.h"
#include "model/properties/userhold.h"
#include "model/properties/vexo/proptcpip.h"
#include "model/properties/vexo/propvexopanel.h"
#include "shellfixture.h"
#include "ui/shell/projecttree.h"
#include "ui/editors/objectinspectorform.h"
#include "ui/editors/propsheetview.h"
#include "ui/shell/zorvikform.h"
#include "ui/widgets/propeditor.h"
#include "ui/widgets/propframeip.h"
#include "ui/widgets/rights.h"

// While one lives, the project is set up as an administrator sets it up before the user of the
// test logs on: nothing the test writes is held to that user's rights.
class SetUpAsAdministrator {
 public:
  explicit SetUpAsAdministrator(TAuthority user) : user_(user) { TUserHold::Release(); }
  ~SetUpAsAdministrator() {
    TUserHold::Set(HasRight(user_, TRight::ChangeValues), HasRight(user_, TRight::Communicate),
                   HasRight(user_, TRight::UseDeviceLoopGroups));
  }
  SetUpAsAdministrator(const SetUpAsAdministrator&) = delete;
  SetUpAsAdministrator& operator=(const SetUpAsAdministrator&) = delete;

 private:
  TAuthority user_;
};

class ShellProject {
 public:
  static inline const QString kVersion = QStringLiteral("01_00_00");

  // `beforeStart` runs in the test's data folder before the window is made (settings).
  explicit ShellProject(TChannel channel, TAuthority user = TAuthority::Administrator,
                        const std::function<void()>& beforeStart = {})
      : user(user) {
    if (beforeStart) beforeStart();
    seedUsers({{"admin", "pass", user}});
    ModalScript script({logOnAs("admin", "pass")});
    form = std::make_unique<TFormZorvik>(channel);
  }
  ~ShellProject() { form.reset(); }

  TFormZorvik& window() { return *form; }
  // Shows the window and waits until it is on screen, so that pages report their visibility.
  void show() {
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
  }
  TPropProject& project() { return *form->PropProject(); }
  QTreeWidget& tree() { return *form->ProjectTree(); }
  QTreeWidgetItem* root() { return tree().topLevelItem(0); }

  // A new project of one empty version, opened and shown with its tree.
  void newProject(const QString& name) {
    const SetUpAsAdministrator setUp(user);
    VexoFiles().CreateNewProjFolder(name, kVersion);
    ASSERT_TRUE(SaveStringToFile(VexoFiles().ProjFileName(name, kVersion),
                                 projectdoc::NewProjectDocument(name, kVersion).toLatin1()));
    ASSERT_TRUE(project().OpenProject(VexoFiles().ProjFileName(name, kVersion)));
    project().setFolder(VexoFiles().ProjectVersionPath(name, kVersion));
    CurrentProjectName = name;
    form->BuildProjectTree(name);
    form->ShowProjectView();
  }

  // A panel of the type written and added directly to the project (its own unnamed region
  // and site, after the others); the tree is built again.
  void addPanel(const QString& name, TPanelType type) {
    const SetUpAsAdministrator setUp(user);
    ASSERT_TRUE(project().NewPanel(type, name));
    ASSERT_TRUE(project().AddPanelAsRegion(project().NumRegion(), name, type));
    form->BuildProjectTree(CurrentProjectName);
  }

  // A project ("Lab" unless named) with one panel of the type, shown on the window, the tree
  // open and the panel's node selected; the addressable panel object the window shows (nullptr
  // for another kind).
  TVexoPanel* showPanel(const QString& name, TPanelType type,
                        const QString& project = QStringLiteral("Lab")) {
    show();
    newProject(project);
    addPanel(name, type);
    root()->setExpanded(true);
    tree().setCurrentItem(node(name));
    return dynamic_cast<TVexoPanel*>(form->Panel());
  }

  // Selects the project node anew (after a build it is selected without being shown).
  void selectRoot() {
    tree().setCurrentItem(nullptr);
    tree().setCurrentItem(root());
  }

  // The node captioned `caption` anywhere in the tree; nullptr when none is.
  QTreeWidgetItem* node(const QString& caption) {
    const auto found = tree().findItems(caption, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
  }

  TAuthority user;
  TempHome home;
  PromptRecorder messages;
  std::unique_ptr<TFormZorvik> form;
};

// The windows' layouts settle: a container lays itself out again on an event that the one
// inside it posted, one level at a time (an inspector's least width follows the rows it shows).
inline void settleLayouts() {
  for (int level = 0; level < 20; ++level)
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  QCoreApplication::processEvents();
}

// The inspector's row of the property; -1 when it shows none.
inline int InspectorRow(const TFormObjectInspector& inspector, const QString& propName) {
  for (int i = 0; i < inspector.PropCount(); ++i)
    if (inspector.GetPropName(i) == propName) return i;
  return -1;
}

// The text drawn in the value cell of the inspector's row `propName`.
inline QString InspectorCellText(TFormObjectInspector& inspector, const QString& propName) {
  const QAbstractItemModel* model = inspector.GridProps->model();
  return model->data(model->index(InspectorRow(inspector, propName), 1)).toString();
}

// The in-place text box open over the inspector's current row; nullptr when none is.
inline QLineEdit* InspectorOpenBox(TFormObjectInspector& inspector) {
  for (auto* box : inspector.GridProps->viewport()->findChildren<QLineEdit*>(
           Qt::FindDirectChildrenOnly))
    if (!box->isHidden()) return box;
  return nullptr;
}

// Types `text` over the value of the inspector's row `propName` in its editor (the name
// editor unless another is named) and leaves the row.
inline void typeInInspector(TFormObjectInspector& inspector, const QString& propName,
                            const QString& text, TPropBaseEditor* rowEditor = nullptr) {
  const int row = InspectorRow(inspector, propName);
  ASSERT_GE(row, 0) << propName.toStdString();
  inspector.setRow(row);
  TPropBaseEditor* editor = rowEditor ? rowEditor : inspector.fPropNameEditor;
  ASSERT_FALSE(editor->isHidden());
  editor->selectAll();
  QTest::keyClicks(editor, text);
  inspector.ValidateValues();
  // Deferred messages are shown once the event has returned.
  QCoreApplication::sendPostedEvents();
}

// Types the four octets of an address into the inspector's address editor of the row
// `firstOctet` (e.g. "IP1"), one field after the other as a user tabs through them, then leaves
// the editor for the project tree.
inline void typeAddressInInspector(TFormZorvik& form, const QString& firstOctet,
                                   const QStringList& octets) {
  TFormObjectInspector& inspector = *form.ObjectInspector();
  const int row = InspectorRow(inspector, firstOctet);
  ASSERT_GE(row, 0) << firstOctet.toStdString();
  inspector.setRow(row);
  TPropFrameIP* frame = inspector.fPropFrameIP;
  ASSERT_FALSE(frame->isHidden());
  ASSERT_EQ(octets.size(), 4);
  for (int k = 0; k < 4; ++k) {
    frame->edCoders[size_t(k)]->setFocus();
    frame->edCoders[size_t(k)]->selectAll();
    QTest::keyClicks(frame->edCoders[size_t(k)], octets[k]);
  }
  form.ProjectTree()->setFocus();
  QCoreApplication::processEvents();
}

// The panel calls the panel simulator listening on `port` of this machine over TCP/IP.
inline void CallSimulatorOverTcp(TVexoPanel& panel, quint16 port) {
  panel.PropPanel()->setConnection_Type(TConnectionType::ctTcpIp);
  TPropTCPIP* tcp = panel.PropTCPIP();
  tcp->setIP1(127);
  tcp->setIP2(0);
  tcp->setIP3(0);
  tcp->setIP4(1);
  tcp->setTCP_IP_Port(port);
}

// The activity log's texts, newest first.
inline QStringList activityTexts(const TPropProject& project) {
  QStringList texts;
  const auto& log = project.Activities();
  for (int i = 0; i < log.Count(); ++i) texts << log.Get_Activity(i).Get_Action();
  return texts;
}

