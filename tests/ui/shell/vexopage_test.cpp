// The addressable page following the panel as it is edited, on the real main window: the
// annunciator pictures and their check boxes, the IP account pictures, and the window's
// reactions to a new panel name, number of loops and market place.
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QStyle>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include "model/panels/vexo/vexopanel.h"
#include "model/properties/vexo/propuserkey.h"
#include "model/properties/vexo/propvexoannunciator.h"
#include "model/properties/vexo/propvexodialer.h"
#include "model/properties/vexo/propvexopanel.h"
#include "projectfixture.h"

namespace {

int imageOf(TFormZorvik& form, const QString& picture) {
  auto* label = form.findChild<QLabel*>(picture);
  return label ? label->property("imageIndex").toInt() : -1;
}

QCheckBox* annunciatorBox(TFormZorvik& form, int n) {
  return form.findChild<QCheckBox*>(QStringLiteral("cbAnnunciator%1").arg(n));
}

// A window with one opened Tarn1000 panel "TARN".
struct OpenedPanel {
  explicit OpenedPanel(TAuthority user = TAuthority::Administrator)
      : shell(TChannel::Vexo_Tarn, user) {
    shell.show();
    shell.newProject("Page");
    shell.addPanel("TARN", TPanelType::Tarn1000);
    shell.tree().setCurrentItem(shell.node("TARN"));
    panel = dynamic_cast<TVexoPanel*>(shell.window().Panel());
  }
  ShellProject shell;
  TVexoPanel* panel = nullptr;
};

TEST(VexoPage, AnAnnunciatorCheckBoxAndItsTypeFollowEachOther) {
  OpenedPanel opened;
  TFormZorvik& form = opened.shell.window();
  ASSERT_TRUE(opened.panel);
  TPropVexoAnnunciator* fifth = opened.panel->GetPropAnnunciator(5);
  fifth->SetPropValue("Annunciator_Type", "Off");
  form.SelectNodeByKind(98, false);
  QCheckBox* box = annunciatorBox(form, 5);
  ASSERT_TRUE(box);
  EXPECT_FALSE(box->isChecked());
  EXPECT_EQ(imageOf(form, "imgVexoAnnunciator5"), 1);

  // Checking installs it as an LCD and shows its node.
  QTest::mouseClick(box, Qt::LeftButton);
  EXPECT_EQ(fifth->Annunciator_Type(), TLCRAType::LCD_C);
  EXPECT_EQ(imageOf(form, "imgVexoAnnunciator5"), 0);
  EXPECT_EQ(NodeKind(opened.shell.tree().currentItem()), 985);
  EXPECT_EQ(form.ObjectInspector()->Prop(), fifth);

  // A type set elsewhere (the inspector) redraws the picture and the box.
  fifth->SetPropValue("Annunciator_Type", "Off");
  EXPECT_FALSE(box->isChecked());
  EXPECT_EQ(imageOf(form, "imgVexoAnnunciator5"), 1);
  fifth->SetPropValue("Annunciator_Type", "LED");
  EXPECT_TRUE(box->isChecked());
  // Another annunciator's picture stays as its own type says.
  opened.panel->GetPropAnnunciator(2)->SetPropValue("Annunciator_Type", "Off");
  EXPECT_EQ(imageOf(form, "imgVexoAnnunciator2"), 1);
  EXPECT_EQ(imageOf(form, "imgVexoAnnunciator5"), 0);
  EXPECT_TRUE(opened.shell.messages.shown.isEmpty())
      << opened.shell.messages.shown.join('\n').toStdString();
}

TEST(VexoPage, OperatorsAndVisitorsCannotTickAnnunciators) {
  for (TAuthority user : {TAuthority::auOperator, TAuthority::Visitor, TAuthority::Administrator}) {
    SCOPED_TRACE(enumToStr(user).toStdString());
    OpenedPanel opened(user);
    TFormZorvik& form = opened.shell.window();
    form.SelectNodeByKind(98, false);
    const bool editable = user == TAuthority::Administrator;
    for (int n = 1; n <= 8; ++n) EXPECT_EQ(annunciatorBox(form, n)->isEnabled(), editable);
  }
}

TEST(VexoPage, AnIPAccountPictureShowsWhetherTheAccountIsUsed) {
  OpenedPanel opened;
  TFormZorvik& form = opened.shell.window();
  ASSERT_TRUE(opened.panel);
  TPropVexoIPAccount* third = opened.panel->GetPropVexoIPAccounts(3);
  third->SetPropValue("Account_ID", "1234");
  EXPECT_EQ(imageOf(form, "imgVexoCMSOHReceiver3"), 1);
  third->SetPropValue("Account_ID", "FFFF");
  EXPECT_EQ(imageOf(form, "imgVexoCMSOHReceiver3"), 0);
  // The node of an IP account marks the panel of its picture.
  form.SelectNodeByKind(9453, false);
  EXPECT_EQ(form.ObjectInspector()->Prop(), third);
}

// Opening one panel after another redraws every picture from the panel opened: each shows
// the image its index names, never the one the previous panel left there.
TEST(VexoPage, EachPanelOpenedShowsItsOwnAnnunciatorAndAccountPictures) {
  OpenedPanel opened;
  ShellProject& shell = opened.shell;
  shell.addPanel("SECOND", TPanelType::Tarn1000);
  TFormZorvik& form = shell.window();
  shell.tree().setCurrentItem(shell.node("TARN"));
  auto* first = dynamic_cast<TVexoPanel*>(form.Panel());
  ASSERT_TRUE(first);
  // A new panel has no annunciator and no IP account in use.
  first->GetPropAnnunciator(3)->SetPropValue("Annunciator_Type", "LCD_C");
  first->GetPropVexoIPAccounts(2)->SetPropValue("Account_ID", "1234");

  const auto image = [&form](QStyle::StandardPixmap icon) {
    return form.style()->standardIcon(icon).pixmap(48, 48).toImage();
  };
  const QImage installed = image(QStyle::SP_ComputerIcon);
  const QImage notInstalled = image(QStyle::SP_DialogCancelButton);
  const QImage unused = image(QStyle::SP_DialogCancelButton);
  const QImage used = image(QStyle::SP_DriveNetIcon);
  struct Shown {
    const char* picture;
    int index;
    const QImage& image;
  };
  const std::vector<Shown> ofFirst = {{"imgVexoAnnunciator3", 0, installed},
                                      {"imgVexoAnnunciator4", 1, notInstalled},
                                      {"imgVexoCMSOHReceiver2", 1, used},
                                      {"imgVexoCMSOHReceiver3", 0, unused}};
  const std::vector<Shown> ofSecond = {{"imgVexoAnnunciator3", 1, notInstalled},
                                       {"imgVexoAnnunciator4", 1, notInstalled},
                                       {"imgVexoCMSOHReceiver2", 0, unused},
                                       {"imgVexoCMSOHReceiver3", 0, unused}};
  const auto expectShown = [&form](const std::vector<Shown>& pictures) {
    for (const Shown& shown : pictures) {
      SCOPED_TRACE(shown.picture);
      auto* label = form.findChild<QLabel*>(QLatin1String(shown.picture));
      ASSERT_TRUE(label);
      EXPECT_EQ(label->property("imageIndex").toInt(), shown.index);
      EXPECT_TRUE(label->pixmap().toImage() == shown.image);
    }
  };
  expectShown(ofFirst);
  // The first panel's edits are saved when the second opens and come back with it.
  for (const char* name : {"SECOND", "TARN", "SECOND"}) {
    SCOPED_TRACE(name);
    shell.tree().setCurrentItem(shell.node(name));
    ASSERT_TRUE(form.Panel());
    ASSERT_EQ(form.Panel()->GetPanelName(), QLatin1String(name));
    expectShown(qstrcmp(name, "TARN") == 0 ? ofFirst : ofSecond);
  }
  EXPECT_TRUE(shell.messages.shown.isEmpty()) << shell.messages.shown.join('\n').toStdString();
}

TEST(VexoPage, FewerLoopsDeleteTheDevicesOfTheLoopsGivenUpWithoutAQuestion) {
  OpenedPanel opened;
  TFormZorvik& form = opened.shell.window();
  TVexoPanel* panel = opened.panel;
  ASSERT_TRUE(panel);
  panel->PropPanel()->SetPropValue("Number_of_Loops", "nl4");
  for (int loop = 1; loop <= 4; ++loop)
    ASSERT_TRUE(panel->AddDevice(loop, 5, TDeviceModel::Tarn_PHD, true, 1))
        << loop << " " << panel->NumOfLoop() << " " << panel->GetLastError().toStdString();
  form.SelectNodeByKind(96, false);
  auto* events = form.findChild<QListWidget*>("lbVexoEvents");
  const int fourLoopRows = events->count();

  panel->PropPanel()->SetPropValue("Number_of_Loops", "nl2");
  EXPECT_EQ(panel->GetNumDevices(1), 1);
  EXPECT_EQ(panel->GetNumDevices(2), 1);
  EXPECT_EQ(panel->GetNumDevices(3), 0);
  EXPECT_EQ(panel->GetNumDevices(4), 0);
  // The events of loops 3 and 4 leave the list at once.
  EXPECT_EQ(events->count(), fourLoopRows - 20);
  EXPECT_TRUE(opened.shell.messages.shown.isEmpty())
      << opened.shell.messages.shown.join('\n').toStdString();
  // Saved, the document keeps no device of the loops given up.
  ASSERT_TRUE(panel->SavePanel());
  panel->PropPanel()->SetPropValue("Number_of_Loops", "nl4");
  EXPECT_EQ(panel->GetNumDevices(3), 0);
}

TEST(VexoPage, TheMarketPlaceDecidesUserKeyOnesFunction) {
  const QString toCanada = QStringLiteral(
      "User Key 1 function will be defaulted to \"Alarm ON\" to\r\ncomply with ULC S527 "
      "requirements.\r\nDo you want to Continue?");
  const QString fromCanada = QStringLiteral(
      "User Key 1 function will be defaulted to \"None\" as the\r\nmarket place is no longer "
      "Canada.");
  const struct {
    const char* before;
    const char* market;
    Prompt::Button answer;
    TUserKeyFunction after;
    QString asked;  // empty: nothing shown
  } cases[] = {
      {"ufDisable", "Canada", Prompt::No, TUserKeyFunction::ufDisable, toCanada},
      {"ufDisable", "Canada", Prompt::Yes, TUserKeyFunction::ufAlarmOn, toCanada},
      {"ufNone", "Canada", Prompt::No, TUserKeyFunction::ufAlarmOn, {}},
      {"ufAlarmOn", "US", Prompt::No, TUserKeyFunction::ufNone, fromCanada},
      {"ufAlarmOn", "International", Prompt::No, TUserKeyFunction::ufNone, fromCanada},
      {"ufUnlatch", "US", Prompt::No, TUserKeyFunction::ufUnlatch, {}},
  };
  OpenedPanel opened;
  ASSERT_TRUE(opened.panel);
  TPropUserKey* key = opened.panel->GetUserKey(0);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.before) + " to " + c.market);
    key->SetPropValue("User_Key_Function", c.before);
    // A market place other than the one wanted first, so that the edit is a change.
    opened.panel->PropPanel()->SetPropValue(
        "Marketplace", QLatin1String(c.market) == "Canada" ? "US" : "Canada");
    key->SetPropValue("User_Key_Function", c.before);
    opened.shell.messages.shown.clear();
    opened.shell.messages.answer = c.answer;
    opened.panel->PropPanel()->SetPropValue("Marketplace", c.market);
    EXPECT_EQ(key->User_Key_Function(), c.after);
    EXPECT_EQ(opened.shell.messages.shown,
              c.asked.isEmpty() ? QStringList() : QStringList{c.asked});
  }
}

TEST(VexoPage, ANewPanelNameCaptionsThePanelNodeAsItIsWritten) {
  OpenedPanel opened;
  ASSERT_TRUE(opened.panel);
  TFormZorvik& form = opened.shell.window();
  form.SelectNodeByKind(941, false);
  QTreeWidgetItem* panelNode = FindPanelNode(opened.shell.tree().currentItem());
  ASSERT_TRUE(panelNode);
  TPropVexoPanel* object = opened.panel->PropPanel();
  object->SetPropValue("Panel_Name", "Lobby");
  EXPECT_EQ(panelNode->text(0), "Lobby");
  EXPECT_EQ(form.PanelNode(), panelNode);
  // Other properties leave the caption alone.
  object->SetPropValue("Panel_Name", "TARN");
  object->SetPropValue("Zone_Resound", "Yes");
  EXPECT_EQ(panelNode->text(0), "TARN");
}

}  // namespace

// The page's controls are measured when the page is made, at logon: the first panel shown
// lays the page out and paints it exactly as it is shown again later, every control where
// it stands then.
TEST(VexoPage, TheFirstShowingOfThePageIsLaidOutAsLaterOnes) {
  ShellProject shell(TChannel::Vexo_Tarn);
  shell.show();
  shell.newProject("Page");
  shell.addPanel("TARN", TPanelType::Tarn1000);
  auto* page = shell.window().findChild<QTabWidget*>(QStringLiteral("pcVexo"));
  ASSERT_TRUE(page);
  ASSERT_FALSE(page->isVisible());
  const auto shown = [&] {
    QApplication::processEvents();
    QStringList places;
    for (QWidget* control : page->findChildren<QWidget*>())
      if (control->isVisible()) {
        const QRect at(control->mapTo(page, QPoint(0, 0)), control->size());
        places << control->objectName() + QStringLiteral(" %1,%2 %3x%4")
                                              .arg(at.x()).arg(at.y())
                                              .arg(at.width()).arg(at.height());
      }
    return std::make_pair(places, page->grab().toImage());
  };
  shell.tree().setCurrentItem(shell.node("TARN"));
  ASSERT_TRUE(page->isVisible());
  const auto first = shown();
  shell.selectRoot();
  ASSERT_FALSE(page->isVisible());
  shell.tree().setCurrentItem(shell.node("TARN"));
  const auto again = shown();
  EXPECT_GT(first.first.size(), 20);
  EXPECT_EQ(first.first, again.first);
  EXPECT_TRUE(first.second == again.second);
  EXPECT_TRUE(shell.messages.shown.isEmpty()) << shell.messages.shown.join('\n').toStdString();
}
