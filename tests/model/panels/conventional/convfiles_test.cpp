#include <gtest/gtest.h>

#include <QDateTime>

#include "common/localeguard.h"
#include "foundation/common/textroutines.h"
#include "model/panels/conventional/convfixture.h"
#include "model/properties/conv/propkorr.h"
#include "model/properties/conv/proppanel.h"

namespace {

const TPanelType kFamilies[] = {TPanelType::Brell502, TPanelType::Korr502};

bool isKorr(TPanelType type) { return type == TPanelType::Korr502; }

// A missing file and a file that is no panel document: false with the error text; only the
// Korr family tells the user itself.
TEST(ConventionalFiles, OpenPanelReportsWhatWentWrong) {
  for (TPanelType type : kFamilies) {
    SCOPED_TRACE(enumToStr(type).toStdString());
    ProjectFolder folder;
    PromptRecorder prompt;
    const auto panel = NewConvModel(type);
    EXPECT_FALSE(panel->OpenPanel(folder.path("Missing.XML")));
    EXPECT_EQ(panel->GetLastError(), " File does not exist!");
    EXPECT_FALSE(panel->OpenPanel(folder.write("Broken.XML", "<Panel><IDCZones>")));
    EXPECT_EQ(panel->GetLastError(), "Cannot parse data");
    EXPECT_FALSE(panel->SavePanel());  // still nothing bound
    EXPECT_FALSE(panel->SavePanelAs(folder.path("Copy.XML")));
    if (isKorr(type)) {
      ASSERT_EQ(prompt.shown.size(), 2);
      EXPECT_EQ(prompt.shown[0], " File does not exist!");
      EXPECT_NE(prompt.shown[1], "Cannot parse data");  // the reader's own message
    } else {
      EXPECT_TRUE(prompt.shown.isEmpty());
    }
  }
}

// LastModified is the local moment as a day count written with "." in any locale; SavePanelAs
// writes the copy and leaves the document on its own file.
TEST(ConventionalFiles, SavingStampsLastModifiedWithADecimalPoint) {
  for (TPanelType type : kFamilies) {
    SCOPED_TRACE(enumToStr(type).toStdString());
    ProjectFolder folder;
    const auto panel = OpenConvModel(folder, type);
    LocaleGuard french(kCommaDecimalLocales[0]);
    const double before = DateTimeToDayCount(QDateTime::currentDateTime());
    ASSERT_TRUE(panel->SavePanelAs(folder.path("Panel1.ORG")));
    const QString stamp = StoredAt(folder.read("Panel1.ORG"), "/Panel/@LastModified");
    EXPECT_TRUE(stamp.contains(u'.')) << stamp.toStdString();
    EXPECT_FALSE(stamp.contains(u','));
    double days = 0;
    ASSERT_TRUE(StrToFloatUS(stamp, &days)) << stamp.toStdString();
    EXPECT_NEAR(days, before, 1.0 / 24 / 60);

    panel->SetPanel(nullptr, "Version", "2.5");
    ASSERT_TRUE(panel->SavePanel());
    EXPECT_EQ(StoredAt(folder.read("Panel1.XML"), "/Panel/@Version"), "2.5");
    EXPECT_NE(StoredAt(folder.read("Panel1.ORG"), "/Panel/@Version"), "2.5");
  }
}

// The panel is saved before its file moves, so an edit not saved yet is in the renamed file;
// the history file follows; the new name is in the document.
TEST(ConventionalFiles, RenameKeepsUnsavedEditsAndMovesTheHistory) {
  for (TPanelType type : kFamilies) {
    for (bool withHistory : {true, false}) {
      SCOPED_TRACE(enumToStr(type).toStdString() + (withHistory ? " with" : " without"));
      ProjectFolder folder;
      const auto panel = OpenConvModel(folder, type, "Old");
      if (withHistory) folder.write("Old.HST", "history");
      panel->PropPanelContact()->setCity("Kingston");

      ASSERT_TRUE(panel->RenamePanel("Old", "New"));
      EXPECT_EQ(panel->PanelName(), "New");
      EXPECT_EQ(folder.files(),
                withHistory ? QStringList({"New.HST", "New.XML"}) : QStringList({"New.XML"}));
      EXPECT_EQ(StoredAt(folder.read("New.XML"), "/Panel/Contact/@City"), "Kingston");

      // The objects now work on the moved file.
      panel->PropPanelContact()->setState("ON");
      ASSERT_TRUE(panel->SavePanel());
      const QByteArray saved = folder.read("New.XML");
      EXPECT_EQ(StoredAt(saved, "/Panel/@PanelName"), "New");
      EXPECT_EQ(StoredAt(saved, "/Panel/Contact/@State"), "ON");
      if (withHistory) {
        EXPECT_EQ(folder.read("New.HST"), "history");
      }
    }
  }
}

// A name that has a panel file already is refused through the error event; nothing is saved
// or moved. The PANEL object's update handler is held back while the name is written.
TEST(ConventionalFiles, RenameOntoAnExistingPanelFails) {
  for (TPanelType type : kFamilies) {
    SCOPED_TRACE(enumToStr(type).toStdString());
    ProjectFolder folder;
    const auto panel = OpenConvModel(folder, type, "Old");
    folder.write("Taken.XML", "taken");
    const QByteArray before = folder.read("Old.XML");
    QStringList errors;
    panel->OnShowError = [&](TPanelBase* sender, const QString& text) {
      EXPECT_EQ(sender, panel.get());
      errors << text;
    };
    panel->PropPanelContact()->setCity("Unsaved");

    EXPECT_FALSE(panel->RenamePanel("Old", "Taken"));
    EXPECT_EQ(errors, QStringList({"Panel name must be unique"}));
    EXPECT_EQ(folder.read("Old.XML"), before);
    EXPECT_EQ(folder.read("Taken.XML"), "taken");

    int updates = 0;
    panel->findChild<TPropBase*>("PANEL")->OnUpdate = [&](TPropBase*, const QString&) {
      ++updates;
      return true;
    };
    ASSERT_TRUE(panel->RenamePanel("Old", "Free"));
    EXPECT_EQ(updates, 0);
    EXPECT_TRUE(static_cast<bool>(panel->findChild<TPropBase*>("PANEL")->OnUpdate));
  }
}

// A move that fails leaves the panel on its old file.
TEST(ConventionalFiles, RenameWithAFailingMoveKeepsTheOldFile) {
  for (TPanelType type : kFamilies) {
    SCOPED_TRACE(enumToStr(type).toStdString());
    ProjectFolder folder;
    const auto panel = OpenConvModel(folder, type, "Old");
    EXPECT_FALSE(panel->RenamePanel("Old", "sub/New"));
    EXPECT_EQ(folder.files(), QStringList({"Old.XML"}));
    panel->PropPanelContact()->setCity("Still here");
    ASSERT_TRUE(panel->SavePanel());
    EXPECT_EQ(StoredAt(folder.read("Old.XML"), "/Panel/Contact/@City"), "Still here");
  }
}

}  // namespace
