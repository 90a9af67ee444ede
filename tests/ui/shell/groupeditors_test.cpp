// The correlation-group and user-key editors opened from the project tree of the real main
// window.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QMessageBox>
#include <QToolButton>
#include <QDir>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <iostream>

#include "model/panels/vexo/vexopanel.h"
#include "model/properties/vexo/propdevice.h"
#include "projectfixture.h"
#include "foundation/settings/reginiobj.h"
#include "model/properties/vexo/propuserkey.h"
#include "model/properties/vexo/propvexopanel.h"
#include "ui/editors/correlationform.h"
#include "ui/editors/userkeysform.h"
#include "ui/shell/messageboxprompt.h"

namespace {

// Runs `look` on the editor of type Form once it is the modal window on screen with its
// relations listed, then closes it.
template <class Form>
void whenShown(const std::function<void(Form&)>& look) {
  // A timer does the looking because the tree selection that opens the editor returns only after
  // the editor has closed; the ticks arrive through the editor's own event loop. So whenShown has
  // to be called before the selection.
  auto* poll = new QTimer;
  poll->setInterval(20);
  QObject::connect(poll, &QTimer::timeout, [poll, look] {
    auto* editor = dynamic_cast<Form*>(QApplication::activeModalWidget());
    if (!editor || editor->lvRelations->topLevelItemCount() == 0) return;
    // Stopped before `look` runs, so that events handled inside it cannot start a second look. The
    // timer is deleted later because this code runs from its own signal.
    poll->stop();
    poll->deleteLater();
    look(*editor);
    // Ends the modal loop, which lets the test's setCurrentItem call return.
    editor->close();
  });
  poll->start();
}

// A Mavro project with one addressable panel selected, its node's branches open.
struct GroupEditorShell {
  GroupEditorShell() : shell(TChannel::Vexo_Mavro, TAuthority::Editor) {
    shell.show();
    shell.newProject("Lab");
    shell.addPanel("LOBBY", TPanelType::Pelm500);
    shell.tree().setCurrentItem(shell.node("LOBBY"));
    // Read after the selection, as the window's panel follows the tree. It is null if that panel
    // is of another class, so the tests assert it first.
    panel = dynamic_cast<TVexoPanel*>(shell.window().Panel());
  }
  QTreeWidgetItem* node(int kind) {
    // Null when the panel has no node of that kind. Only the branches above a found node are
    // opened, not the node itself.
    QTreeWidgetItem* found = FindNodeByKind(shell.node("LOBBY"), kind);
    if (found)
      for (QTreeWidgetItem* branch = found->parent(); branch; branch = branch->parent())
        branch->setExpanded(true);
    return found;
  }
  QString picture(const QString& name) {
    // Keeps the folder after the test, so the picture can still be opened at the printed path. A
    // test that asks for no picture leaves no folder behind.
    pictures.setAutoRemove(false);
    return pictures.filePath(name);
  }

  ShellProject shell;
  TVexoPanel* panel = nullptr;
  QTemporaryDir pictures{QDir::tempPath() + "/quenby-group-editors-XXXXXX"};
};

}  // namespace

TEST(GroupEditors, TheCorrelationsNodeOpensTheEditorOnTheSelectedPanel) {
  GroupEditorShell lab;
  ASSERT_TRUE(lab.panel);
  TPropDevice* smoke = lab.panel->AddDevice(1, 7, TDeviceModel::Drosk_PS, true, 1);
  ASSERT_TRUE(smoke);
  // The group values used here fit one bit per group, group n being 2^(n-1): 4 is group 3, and 8
  // in the next test is group 4.
  smoke->SetPropValue("Correlation_IN1", "4");  // group 3
  QTreeWidgetItem* correlations = lab.node(910);
  ASSERT_TRUE(correlations);
  ASSERT_FALSE(correlations->isDisabled());

  // Shows that the callback ran; without it, an editor that never opened would skip the checks
  // inside unnoticed.
  bool seen = false;
  whenShown<TFormCorrelation>([&](TFormCorrelation& editor) {
    seen = true;
    EXPECT_EQ(editor.windowTitle(), "Correlations");
    EXPECT_EQ(editor.VexoPanel(), lab.panel);
    // Every group has a row, though the test gave a member to just one.
    EXPECT_EQ(editor.lvRelations->topLevelItemCount(), 199);
    EXPECT_EQ(editor.RelationMark(3), TFormBaseRelation::kMarkMembers);
    const QString picture = lab.picture("correlation-editor.png");
    EXPECT_TRUE(editor.grab().save(picture));
    std::cout << "Correlation editor picture: " << picture.toStdString() << std::endl;
  });
  lab.shell.tree().setCurrentItem(correlations);

  EXPECT_TRUE(seen);
  EXPECT_EQ(lab.shell.tree().currentItem(), lab.shell.node("LOBBY"));
  EXPECT_TRUE(lab.shell.messages.shown.isEmpty()) << lab.shell.messages.shown.join('\n').toStdString();
}

TEST(GroupEditors, TheUserKeysNodeOpensTheEditorOnTheSelectedPanel) {
  GroupEditorShell lab;
  ASSERT_TRUE(lab.panel);
  // GetUserKey counts from 0, so index 1 is User Key 2; the saved selection, the button and the
  // panel's property names count from 1.
  lab.panel->GetUserKey(1)->SetPropValue("User_Key_Function", "ufDisable");
  lab.panel->GetUserKey(1)->SetPropValue("Correlation_Groups", "8");  // group 4 as a whole
  RegIniObj().SetLastSelUserKey(2);
  QTreeWidgetItem* keys = lab.node(911);
  ASSERT_TRUE(keys);
  ASSERT_FALSE(keys->isDisabled());

  bool seen = false;
  whenShown<TFormUserKeys>([&](TFormUserKeys& editor) {
    seen = true;
    EXPECT_EQ(editor.windowTitle(), "User Keys");
    EXPECT_EQ(editor.VexoPanel(), lab.panel);
    EXPECT_TRUE(editor.sbUserKey2->isChecked());
    EXPECT_EQ(editor.cbxUserKeyFunction->currentText(), "Disable");
    EXPECT_EQ(editor.lvSourceInputs->topLevelItemCount(), 199);
    // Asserted because the next line reads row 0. A failure leaves only this callback, so the
    // editor is still closed.
    ASSERT_EQ(editor.lvDestinationInputs->topLevelItemCount(), 1);
    EXPECT_EQ(editor.lvDestinationInputs->topLevelItem(0)->text(2), "Group");
    const QString picture = lab.picture("user-key-editor.png");
    EXPECT_TRUE(editor.grab().save(picture));
    std::cout << "User key editor picture: " << picture.toStdString() << std::endl;
  });
  lab.shell.tree().setCurrentItem(keys);

  EXPECT_TRUE(seen);
  EXPECT_EQ(lab.shell.tree().currentItem(), lab.shell.node("LOBBY"));
  EXPECT_TRUE(lab.shell.messages.shown.isEmpty()) << lab.shell.messages.shown.join('\n').toStdString();
  // Closing settled the keys: key 2 acts on a group, key 1 on nothing.
  EXPECT_EQ(lab.panel->PropPanel()->GetPropValue("User_Key_2_Enabled"), "Yes");
  EXPECT_EQ(lab.panel->PropPanel()->GetPropValue("User_Key_1_Enabled"), "No");
}

// Each relation editor's launcher refuses a panel that is not addressable, with one message.
TEST(GroupEditors, AConventionalPanelGetsEachLaunchersMessage) {
  ShellProject shell(TChannel::Vexo_Mavro);
  TFormZorvik& form = shell.window();
  shell.show();
  shell.newProject("Lab");
  shell.addPanel("HALL", TPanelType::Korr502);
  shell.tree().setCurrentItem(shell.node("HALL"));
  // The refusal text also covers having no panel selected, so this makes sure the panel's type is
  // what gets refused.
  ASSERT_TRUE(form.Panel());
  form.ShowZoneEditor();
  form.ShowCorrelationEditor();
  form.ShowUserKeyEditor();
  const QString refusal = "No Panel Selected or Selected Panel is not a Vexo Panel";
  EXPECT_EQ(shell.messages.shown, (QStringList{refusal, refusal, refusal}));
}

TEST(GroupEditors, TheProgramsPromptShowsTheCaptionsItIsGiven) {
  TMessageBoxPrompt boxes;
  QStringList captions;
  // Queued first because the prompt blocks until answered; the callback runs inside the box's own
  // loop.
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_TRUE(box);
    for (QAbstractButton* button : box->buttons()) captions << button->text();
    // The button is found by its role, which a changed caption leaves alone.
    box->button(QMessageBox::Cancel)->click();
  });
  const Prompt::Button answer = boxes.messageWithCaptions(
      Prompt::Kind::Information, {}, "Go on?", Prompt::Ok | Prompt::Cancel, Prompt::Ok,
      {{Prompt::Ok, "Continue"}, {Prompt::Cancel, "Cancel"}});
  EXPECT_EQ(answer, Prompt::Cancel);
  // Sorted so that the check does not depend on the order in which the box lists its buttons.
  captions.sort();
  EXPECT_EQ(captions, (QStringList{"Cancel", "Continue"}));
}
