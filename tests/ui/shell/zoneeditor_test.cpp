// The zone editor opened from the project tree of the real main window.
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <iostream>

#include "model/panels/vexo/vexopanel.h"
#include "model/properties/vexo/propdevice.h"
#include "projectfixture.h"
#include "ui/editors/zoneform.h"

namespace {

// Runs `look` on the zone editor once it is the modal window on screen with its zones
// listed, then closes it.
void whenZonesShown(const std::function<void(TFormZone&)>& look) {
  // The caller blocks while the editor runs modally, so the check must come from a timer that the
  // dialog's own event loop keeps firing. The handler holds its own copy of `look`, because this
  // function has returned long before it runs.
  auto* poll = new QTimer;
  poll->setInterval(20);
  QObject::connect(poll, &QTimer::timeout, [poll, look] {
    auto* window = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    auto* zones = dynamic_cast<TFormZone*>(window);
    // No modal window yet, a different one, or a zone list still empty: try again at the next
    // tick, 20 ms later.
    if (!zones || zones->lvRelations->topLevelItemCount() == 0) return;
    // Stopped before `look` runs, so that events handled in there cannot start it a second time.
    poll->stop();
    poll->deleteLater();
    look(*zones);
    zones->close();
  });
  poll->start();
}

}  // namespace

TEST(ZoneEditor, TheZonesNodeOpensTheEditorOnTheSelectedPanel) {
  QTemporaryDir pictures(QDir::tempPath() + "/quenby-zone-editor-XXXXXX");
  // The folder outlives the test, so the picture can still be opened at the path printed below.
  pictures.setAutoRemove(false);
  ShellProject shell(TChannel::Vexo_Mavro, TAuthority::Editor);
  TFormZorvik& form = shell.window();
  shell.show();
  shell.newProject("Lab");
  shell.addPanel("LOBBY", TPanelType::Pelm500);
  shell.tree().setCurrentItem(shell.node("LOBBY"));
  auto* panel = dynamic_cast<TVexoPanel*>(form.Panel());
  ASSERT_TRUE(panel);
  TPropDevice* pcos = panel->AddDevice(1, 7, TDeviceModel::Drosk2_PCOS, true, 1);
  ASSERT_TRUE(pcos);
  // The editor is expected to mark this zone at index 3.
  pcos->SetPropValue("Zone", "4");

  QTreeWidgetItem* zones = FindNodeByKind(shell.node("LOBBY"), 93);
  ASSERT_TRUE(zones);
  ASSERT_FALSE(zones->isDisabled());
  for (QTreeWidgetItem* branch = zones->parent(); branch; branch = branch->parent())
    branch->setExpanded(true);

  bool seen = false;
  // Must be set up before the node is selected below: that selection returns only after the editor
  // was closed.
  whenZonesShown([&](TFormZone& editor) {
    seen = true;
    EXPECT_EQ(editor.windowTitle(), "Zones");
    EXPECT_EQ(editor.VexoPanel(), panel);
    EXPECT_EQ(editor.lvRelations->topLevelItemCount(), panel->NumZones());
    QStringList offered;
    for (int i = 0; i < editor.lvSourceInputs->topLevelItemCount(); ++i)
      offered << editor.lvSourceInputs->topLevelItem(i)->text(1);
    EXPECT_EQ(offered, (QStringList{"PCOS-SMOKE", "PCOS-CO"}));
    EXPECT_EQ(editor.RelationMark(3), TFormBaseRelation::kMarkMembers);
    const QString picture = pictures.filePath("zone-editor.png");
    EXPECT_TRUE(editor.grab().save(picture));
    std::cout << "Zone editor picture: " << picture.toStdString() << std::endl;
  });
  shell.tree().setCurrentItem(zones);

  EXPECT_TRUE(seen);
  EXPECT_EQ(shell.tree().currentItem(), shell.node("LOBBY"));
  EXPECT_TRUE(shell.messages.shown.isEmpty()) << shell.messages.shown.join('\n').toStdString();
}
