// The Configure menu's and the tree pop-up's commands through the real main window: regions,
// sites and panels added and deleted, and the panel templates.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <iostream>

#include "comm/session/vexosessionmanager.h"
#include "documents/xml/xmldocument.h"
#include "model/panels/base/panelbase.h"
#include "foundation/files/vexofiles.h"
#include "projectfixture.h"
#include "ui/shell/addpaneltypes.h"
#include "ui/shell/templateform.h"

namespace {

TEST(AddPanelTypes, TheTagAndTheChannelChooseTheModel) {
  struct Case {
    int tag;
    TChannel channel;
    std::optional<TPanelType> type;
  };
  const Case cases[] = {
      {3, TChannel::Vexo_Fennic, TPanelType::Brell302},
      {5, TChannel::Mavro, TPanelType::Brell1004},
      {6, TChannel::Harnel, TPanelType::Sundle302},
      {6, TChannel::Tarn, TPanelType::Tarn3},
      {6, TChannel::Vexo_Yorl, TPanelType::Korr302},
      {8, TChannel::Vexo_Tarn, TPanelType::Tarn10},
      {10, TChannel::Vexo_Mavro, TPanelType::Pelm500},
      {10, TChannel::Vexo_Fennic, TPanelType::Quarn250},
      {11, TChannel::Vexo_Yorl, TPanelType::Olvar4},
      {11, TChannel::Vexo_Fennic, std::nullopt},  // no such model: the item adds nothing
      {9, TChannel::Harnel, std::nullopt},
      {2, TChannel::Vexo_Mavro, std::nullopt},
      {12, TChannel::Vexo_Mavro, std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(AddPanelTypeOf(c.tag, c.channel), c.type) << c.tag << " " << int(c.channel);
}

// A shown, logged-on window with the project Road open and its root selected.
struct Configure : ShellProject {
  explicit Configure(TAuthority user = TAuthority::Administrator)
      : ShellProject(TChannel::Vexo_Mavro, user) {
    show();
    newProject("Road");
    selectRoot();
  }
  void run(const char* item) {
    QAction* action = window().Item(item);
    ASSERT_TRUE(action) << item;
    ASSERT_TRUE(action->isEnabled()) << item;
    action->trigger();
    QCoreApplication::sendPostedEvents();
  }
  QString folder() const { return VexoFiles().ProjectVersionPath("Road", kVersion); }
};

TEST(ConfigureCommands, PanelsSitesAndRegionsAreAddedWhereTheSelectionIs) {
  Configure shell;
  TPropProject& project = shell.project();

  // A panel added to the project: an unnamed region and site hold it; it shows under the root.
  shell.run("mnuAddVexoLarge");
  QTreeWidgetItem* panel1 = shell.node("PANEL1");
  ASSERT_TRUE(panel1);
  EXPECT_EQ(panel1->parent(), shell.root());
  EXPECT_EQ(shell.tree().currentItem(), panel1);
  EXPECT_FALSE(panel1->isExpanded());
  EXPECT_EQ(project.GetRegionInfo(0, "ItemName"), "");
  EXPECT_EQ(project.GetSiteInfo(0, 0, "ItemName"), "");
  EXPECT_EQ(project.GetPanelInfo(0, 0, 0, "ItemName"), "PANEL1");
  EXPECT_EQ(project.GetPanelInfo(0, 0, 0, "PanelType"), "Pelm500");
  EXPECT_TRUE(QFile::exists(shell.folder() + "PANEL1.XML"));
  EXPECT_EQ(shell.window().ShownPage(), shell.window().findChild<QTabWidget*>("pcVexo"));

  // A site added to the project lives in an unnamed region; deleting it deletes that region.
  shell.selectRoot();
  shell.run("MnuAddSite");
  QTreeWidgetItem* site = shell.node("Site 1");
  ASSERT_TRUE(site);
  EXPECT_EQ(project.NumRegion(), 2);
  EXPECT_EQ(project.GetRegionInfo(1, "ItemName"), "");
  shell.tree().setCurrentItem(site);
  shell.run("PopupDelete");
  EXPECT_EQ(shell.messages.shown.last(), "Are you sure to delete the site?");
  EXPECT_FALSE(shell.node("Site 1"));
  EXPECT_EQ(project.NumRegion(), 1);

  // A region, a site in it and a conventional panel in that site.
  shell.selectRoot();
  shell.run("mnuAddRegion");
  QTreeWidgetItem* region = shell.node("Region 1");
  ASSERT_TRUE(region);
  shell.tree().setCurrentItem(region);
  shell.run("MnuAddSite");
  ASSERT_TRUE(shell.node("Site 2"));
  EXPECT_EQ(shell.node("Site 2")->parent(), region);
  shell.tree().setCurrentItem(shell.node("Site 2"));
  shell.run("mnuAddBrell302");
  ASSERT_TRUE(shell.node("PANEL2"));
  EXPECT_EQ(shell.node("PANEL2")->parent(), shell.node("Site 2"));
  EXPECT_EQ(project.GetPanelInfo(1, 0, 0, "PanelType"), "Brell302");
  EXPECT_TRUE(QFile::exists(shell.folder() + "PANEL2.XML"));

  // A region below a site cannot be added.
  shell.run("PopupAddRegion");
  EXPECT_EQ(shell.messages.shown.last(), "Cannot add region to panel");

  // The region goes, once asked, with its site, its panel and the panel's files.
  const int asked = shell.messages.shown.size();
  shell.tree().setCurrentItem(region);
  shell.run("PopupDelete");
  EXPECT_EQ(shell.messages.shown.mid(asked), QStringList{"Are you sure to delete the region?"});
  EXPECT_FALSE(shell.node("Region 1"));
  EXPECT_FALSE(QFile::exists(shell.folder() + "PANEL2.XML"));
  EXPECT_EQ(project.NumRegion(), 1);

  // A panel deleted from its node.
  shell.tree().setCurrentItem(shell.node("PANEL1"));
  shell.run("PopupDelete");
  EXPECT_FALSE(shell.node("PANEL1"));
  EXPECT_EQ(shell.tree().currentItem(), shell.root());
  EXPECT_EQ(shell.window().Panel(), nullptr);
  EXPECT_FALSE(QFile::exists(shell.folder() + "PANEL1.XML"));
  EXPECT_EQ(project.NumRegion(), 0);
}

TEST(ConfigureCommands, AnExistingPanelFileStopsTheAddAndTheNextNumberIsUsed) {
  Configure shell;
  ASSERT_TRUE(SaveStringToFile(shell.folder() + "PANEL1.XML", "<Panel/>"));
  shell.run("mnuAddVexoLarge");
  EXPECT_EQ(shell.messages.shown, QStringList{"Panel name must be unique"});
  EXPECT_EQ(shell.project().NumRegion(), 0);
  shell.selectRoot();
  shell.run("mnuAddVexoLarge");
  EXPECT_TRUE(shell.node("PANEL2"));
}

TEST(ConfigureCommands, APanelIsNotDeletedWhileConnected) {
  Configure shell;
  shell.addPanel("PANEL1", TPanelType::Pelm500);
  ASSERT_TRUE(shell.window().SessionManager());
  shell.window().SessionManager()->SetSMConnectionStatus(TConnectionStatusType::ctConnected);
  shell.tree().setCurrentItem(shell.node("PANEL1"));
  shell.window().DeleteSelectedNode();
  EXPECT_EQ(shell.messages.shown.last(), "Cannot delete panel while connected");
  EXPECT_TRUE(shell.node("PANEL1"));
  shell.window().SessionManager()->SetSMConnectionStatus(TConnectionStatusType::ctDisconnected);
}

TEST(ConfigureCommands, OnlyAdministratorsAndOwnersDelete) {
  Configure shell(TAuthority::Editor);
  shell.addPanel("PANEL1", TPanelType::Pelm500);
  shell.tree().setCurrentItem(shell.node("PANEL1"));
  shell.window().DeleteSelectedNode();
  EXPECT_EQ(shell.messages.shown.last(), "Insufficient privilege to delete node");
  EXPECT_TRUE(shell.node("PANEL1"));
}

QString templateFile(const QString& name, bool extension = false) {
  return VexoFiles().TemplateFileName(name, extension);
}

TEST(PanelTemplates, SavedOverwrittenListedAndDeleted) {
  Configure shell;
  shell.run("mnuAddVexoLarge");
  ASSERT_NE(shell.window().Panel(), nullptr);

  QTemporaryDir pictures(QDir::tempPath() + "/quenby-template-XXXXXX");
  pictures.setAutoRemove(false);
  {
    ModalScript script({[&](QDialog* window) {
      typeInto(window, "EditPanelName", "my pa.nel");
      EXPECT_EQ(window->findChild<QLineEdit*>("EditPanelName")->text(), "my_panel");
      const QString file = pictures.filePath("template.png");
      EXPECT_TRUE(window->grab().save(file));
      std::cout << "Template dialog picture: " << file.toStdString() << std::endl;
      click(window, "BitBtnSaveAs");
    }});
    shell.run("mnuSaveAsTemplate");
  }
  EXPECT_TRUE(QFile::exists(templateFile("my_panel")));
  EXPECT_TRUE(QFile::exists(templateFile("my_panel", true)));
  EXPECT_EQ(TFormPanel::TemplateNames(), QStringList{"my_panel"});

  // Saving over it asks; No keeps the old template.
  ASSERT_TRUE(SaveStringToFile(templateFile("my_panel"), "kept"));
  shell.messages.answer = Prompt::No;
  {
    ModalScript script({[](QDialog* window) {
      typeInto(window, "EditPanelName", "my_panel");
      click(window, "BitBtnSaveAs");
    }});
    shell.run("PopUpSaveAsTemplate");
  }
  EXPECT_EQ(shell.messages.shown.last(), "Overwrite existing template my_panel?");
  QFile kept(templateFile("my_panel"));
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  EXPECT_EQ(kept.readAll(), "kept");

  // A template of one ".XML" lists once and goes with "Template File (A) deleted!".
  ASSERT_TRUE(SaveStringToFile(templateFile("A"), "<Panel/>"));
  EXPECT_EQ(TFormPanel::TemplateNames(), QStringList({"A", "my_panel"}));
  {
    ModalScript script({[](QDialog* window) {
      auto* dialog = static_cast<TFormPanel*>(window);
      dialog->lvPanel->setCurrentItem(dialog->lvPanel->topLevelItem(0));
      click(window, "BitBtnDelete");
    }});
    shell.run("mnuDeleteTemplate");
  }
  EXPECT_EQ(shell.messages.shown.last(), "Template File (A) deleted!");
  EXPECT_FALSE(QFile::exists(templateFile("A")));
  EXPECT_EQ(TFormPanel::TemplateNames(), QStringList{"my_panel"});
}

// A dialog that Enter should have closed fails the test instead of waiting for ever.
void closeIfStillOpen(QDialog* window) {
  if (!window->isVisible()) return;
  ADD_FAILURE() << "Enter left the dialog open";
  window->reject();
}

// Enter in the template dialog presses its OK button, whichever of the three it shows.
TEST(PanelTemplates, EnterPressesTheOKButtonShown) {
  Configure shell;
  shell.run("mnuAddVexoLarge");
  {
    ModalScript script({[](QDialog* window) {
      typeInto(window, "EditPanelName", "by_enter");
      QTest::keyClick(window->findChild<QLineEdit*>("EditPanelName"), Qt::Key_Return);
      closeIfStillOpen(window);
    }});
    shell.run("mnuSaveAsTemplate");
    EXPECT_TRUE(script.finished());
  }
  EXPECT_EQ(TFormPanel::TemplateNames(), QStringList{"by_enter"});
  {
    ModalScript script({[](QDialog* window) {
      auto* dialog = static_cast<TFormPanel*>(window);
      dialog->lvPanel->setFocus();
      QTest::keyClick(dialog->lvPanel, Qt::Key_Return);
      closeIfStillOpen(window);
    }});
    shell.run("mnuDeleteTemplate");
  }
  EXPECT_EQ(shell.messages.shown.last(), "Template File (by_enter) deleted!");
  EXPECT_TRUE(TFormPanel::TemplateNames().isEmpty());
}

TEST(PanelTemplates, ANewPanelTakesTheTemplatesSettingsUnderItsOwnName) {
  Configure shell;
  shell.run("mnuAddVexoLarge");
  // The template: PANEL1's files with a banner line of its own.
  auto document = XmlDocument::load(shell.folder() + "PANEL1.XML");
  document->dom().document_element().attribute("BannerLine1").set_value("FROM TEMPLATE");
  document->saveToFile(templateFile("Lobby"));
  ASSERT_TRUE(QFile::copy(shell.folder() + "PANEL1.EXT", templateFile("Lobby", true)));
  // A template naming no panel type adds nothing.
  ASSERT_TRUE(SaveStringToFile(templateFile("Broken"), "<Panel Model=\"Toaster\"/>"));

  const auto createFrom = [&shell](const QString& name) {
    ModalScript script({[name](QDialog* window) {
      auto* dialog = static_cast<TFormPanel*>(window);
      const auto rows = dialog->lvPanel->findItems(name, Qt::MatchExactly);
      ASSERT_EQ(rows.size(), 1);
      dialog->lvPanel->setCurrentItem(rows.first());
      click(window, "BitBtnCreate");
    }});
    shell.selectRoot();
    shell.run("PopUpCreateFromTemplate");
  };
  createFrom("Broken");
  EXPECT_FALSE(shell.node("PANEL2"));
  ASSERT_FALSE(shell.messages.shown.isEmpty());

  createFrom("Lobby");
  ASSERT_TRUE(shell.node("PANEL2"));
  ASSERT_NE(shell.window().Panel(), nullptr);
  EXPECT_EQ(shell.window().Panel()->GetPanelName(), "PANEL2");
  auto created = XmlDocument::load(shell.folder() + "PANEL2.XML");
  const pugi::xml_node root = created->dom().document_element();
  EXPECT_STREQ(root.attribute("BannerLine1").value(), "FROM TEMPLATE");
  EXPECT_STREQ(root.attribute("PanelName").value(), "PANEL2");
  EXPECT_STREQ(root.attribute("Model").value(), "Pelm500");
  for (const char* extension : {".ACT", ".AMP", ".DIA", ".EXT"})
    EXPECT_TRUE(QFile::exists(shell.folder() + "PANEL2" + extension)) << extension;
  // What a panel reported, mapped or diagnosed is no part of a template: the new panel, never
  // connected, has the read, map and diagnostic copies of a new panel of its type.
  for (const char* extension : {".ACT", ".AMP", ".DIA"}) {
    auto copy = XmlDocument::load(shell.folder() + "PANEL2" + extension);
    EXPECT_STRNE(copy->dom().document_element().attribute("BannerLine1").value(),
                 "FROM TEMPLATE")
        << extension;
  }
}

}  // namespace
