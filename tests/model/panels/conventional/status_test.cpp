/*
 * Checks how a conventional panel creates its status document and how the status model follows it.
 * A test opens a panel in a project folder, calls NewStatus to build the document, then reads or
 * writes through the model's numbered parts. The panel finds the model through
 * setPanelStatusModel, so a model is installed before NewStatus for the document to be bound to
 * it. SaveStatus writes the document out, and the stored text shows which document a value went
 * to.
 */
#include "model/panels/conventional/status.h"

#include <gtest/gtest.h>

#include "common/errortext.h"
#include "model/panels/conventional/convfixture.h"
#include "model/properties/conv/propstatus.h"

namespace {

// The program's one status model, installed for the test's lifetime.
struct InstalledStatus {
  // The destructor body runs before the status member is destroyed, so the program's pointer is
  // cleared while the model still exists.
  InstalledStatus() { setPanelStatusModel(&status); }
  ~InstalledStatus() { setPanelStatusModel(nullptr); }
  TStatus status;
};

// On a missing status file: the empty status document, all "No", named after the panel's
// zones by position (a Korr panel: its NAC names only), bound to the status model.
TEST(ConventionalStatus, NewStatusNamesTheStatusItemsAfterThePanelsZones) {
  const struct {
    TPanelType type;
    bool copiesIDCNames;
  } cases[] = {
      {TPanelType::Brell1004, true}, {TPanelType::Brell302, true}, {TPanelType::Korr1004, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(enumToStr(c.type).toStdString());
    ProjectFolder folder;
    InstalledStatus model;
    // The prefixes go right after the opening quote of the name attributes, so a copied name can
    // be told from an empty or default one by its first word.
    const auto panel = OpenConvModel(folder, c.type, "Panel1", [](const QByteArray& text) {
      QByteArray named = text;
      return named.replace("IDCName=\"", "IDCName=\"Zone ")
          .replace("NACName=\"", "NACName=\"Bell ");
    });
    const QString file = folder.path("Panel1.STA");
    ASSERT_TRUE(panel->NewStatus(file));
    const convstatusdoc::IXMLStatus status = panel->XMLStauts();
    EXPECT_EQ(model.status.XMLStatus(), status);

    const auto idcs = status.Get_StatusIDCs();
    const auto nacs = status.Get_StatusNACs();
    ASSERT_EQ(idcs.Count(), 10);
    ASSERT_EQ(nacs.Count(), 4);
    for (int i = 0; i < 10; ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(idcs.Get_StatusIDC(i).Get_Alarm(), "No");
      EXPECT_EQ(idcs.Get_StatusIDC(i).Get_Disabled(), "No");
      // A Brell302 has three zones, so items 0 to 2 carry names and items 3 to 9 do not, although
      // the document holds ten items in each case.
      const bool named = c.copiesIDCNames && i < panel->NumIDCZones();
      EXPECT_EQ(idcs.Get_StatusIDC(i).Get_IDCName().startsWith("Zone "), named);
    }
    for (int i = 0; i < 4; ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(nacs.Get_StatusNAC(i).Get_Shorted(), "No");
      EXPECT_EQ(nacs.Get_StatusNAC(i).Get_NACName().startsWith("Bell "), i < panel->NumNACZones());
    }
    // The status parts read the bound document.
    EXPECT_EQ(model.status.GetStatusIDC(1)->Alarm(), "No");
  }
}

TEST(ConventionalStatus, TheModelHasItsPartsNumberedFromOne) {
  TStatus status;
  EXPECT_EQ(status.GetStatusIDC(1)->ZoneNum, 1);
  EXPECT_EQ(status.GetStatusIDC(10)->ZoneNum, 10);
  EXPECT_EQ(status.GetStatusNAC(4)->ZoneNum, 4);
  // Zone n is at list index n - 1, so asking for 11 reports index 10 and asking for 0 reports -1.
  EXPECT_EQ(errorText([&] { status.GetStatusIDC(11); }), "List index out of bounds (10)");
  EXPECT_EQ(errorText([&] { status.GetStatusNAC(0); }), "List index out of bounds (-1)");
  EXPECT_TRUE(status.XMLStatus().isNull());
}

// Binding a second document leaves no part on the first: every value written afterwards goes
// to the second.
TEST(ConventionalStatus, BindingAnotherDocumentMovesEveryPart) {
  ProjectFolder folder;
  InstalledStatus model;
  const auto first = OpenConvModel(folder, TPanelType::Brell302, "First");
  const auto second = OpenConvModel(folder, TPanelType::Korr302, "Second");
  ASSERT_TRUE(first->NewStatus(folder.path("First.STA")));
  ASSERT_TRUE(second->NewStatus(folder.path("Second.STA")));

  TStatus& status = model.status;
  status.Panel()->setVersion("9.9");
  status.System()->setAC_Failure("Yes");
  // The second panel was the last to call NewStatus, so the parts now write to its document.
  // Writing to the whole range of zones would expose a part still bound to the first one.
  for (int n = 1; n <= 10; ++n) status.GetStatusIDC(n)->setTrouble("Yes");
  for (int n = 1; n <= 4; ++n) status.GetStatusNAC(n)->setShorted("Yes");
  ASSERT_TRUE(first->SaveStatus());
  ASSERT_TRUE(second->SaveStatus());

  const QByteArray firstFile = folder.read("First.STA");
  EXPECT_FALSE(firstFile.contains("Yes")) << firstFile.toStdString();
  EXPECT_FALSE(firstFile.contains("9.9"));
  const QByteArray secondFile = folder.read("Second.STA");
  EXPECT_EQ(StoredAt(secondFile, "/Status/StatusPanel/@Version"), "9.9");
  EXPECT_EQ(StoredAt(secondFile, "/Status/StatusSystem/@ACFailure"), "Yes");
  EXPECT_EQ(StoredAt(secondFile, "/Status/StatusIDCs/StatusIDC[10]/@Trouble"), "Yes");
  EXPECT_EQ(StoredAt(secondFile, "/Status/StatusNACs/StatusNAC[4]/@Shorted"), "Yes");
}

}  // namespace
