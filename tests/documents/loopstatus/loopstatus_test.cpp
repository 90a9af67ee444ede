/*
 * Checks the loop status history, a list of entries that each hold a time and 21 numbered status
 * bytes. Files are written to a temporary home, loaded, changed through the binding, saved and
 * loaded again. A byte can be reached by number or by its own named accessor, and the tests write
 * through one form and read through the other. Unusable files must be refused when loading.
 */
#include <gtest/gtest.h>

#include "common/temphome.h"
#include "documents/builtin/smalltemplates.h"
#include "documents/loopstatus/loopstatus.h"
#include "documents/vexotestfiles.h"
#include "foundation/quenbyerror.h"

namespace {

using loopstatusdoc::LoadLoopStatus;

TEST(LoopStatusDocument, ANewHistoryHoldsTheAllZeroBaseline) {
  TempHome home;
  const auto history =
      LoadLoopStatus(writeFile(home, "Panel1.DLS", NewLoopStatusDocument().toLatin1()));
  EXPECT_EQ(history.Get_LastUpdate(), "N/A");
  EXPECT_EQ(history.Get_PanelBrand(), 0);
  // A new history is not empty: it starts with one entry whose bytes are 0.
  ASSERT_EQ(history.Count(), 1);
  const auto baseline = history.Get_LoopStatusItem(0);
  EXPECT_EQ(baseline.Get_DateTime(), "N/A");
  for (int n = 1; n <= loopstatusdoc::kLoopStatusBytes; ++n) EXPECT_EQ(baseline.Get_B(n), 0) << n;
  // Byte numbers run from 1 to 21, so the neighbours on both sides, 22 and 0, must throw.
  EXPECT_THROW(baseline.Get_B(22), QuenbyError);
  EXPECT_THROW(baseline.Get_B(0), QuenbyError);
}

TEST(LoopStatusDocument, StatusBytesReadAndWriteByNumberAndAnEmptyByteReadsZero) {
  TempHome home;
  const QString file = writeFile(home, "Panel1.DLS",
                                 "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"
                                 "<LoopStatus LastUpdate=\"45000.5\"><LoopStatusItem "
                                 "DateTime=\"45000.5\" B1=\"1\" B8=\"8\" B9=\"\"/></LoopStatus>");
  auto history = LoadLoopStatus(file);
  // The new entry goes to the front, which moves the one from the file to position 1.
  const auto item = history.Insert(0);
  item.Set_DateTime("45001.25");
  // Set by number here and read after the reload through Get_B16; B21 goes the other way round.
  item.Set_B(16, 112);
  item.Set_B21(3);
  const auto older = history.Get_LoopStatusItem(1);
  EXPECT_EQ(older.Get_B1(), 1);
  EXPECT_EQ(older.Get_B(8), 8);
  // B9 is present but empty in the file, and reads as 0 instead of failing.
  EXPECT_EQ(older.Get_B9(), 0);
  history = LoadLoopStatus(saved(history));
  ASSERT_EQ(history.Count(), 2);
  EXPECT_EQ(history.Get_LoopStatusItem(0).Get_B16(), 112);
  EXPECT_EQ(history.Get_LoopStatusItem(0).Get_B(21), 3);
  EXPECT_EQ(history.Get_LoopStatusItem(0).Get_DateTime(), "45001.25");
}

TEST(LoopStatusDocument, AMissingFileOrAnotherDocumentIsRefused) {
  TempHome home;
  EXPECT_THROW(LoadLoopStatus(home.file("Panel1.DLS")), QuenbyError);
  EXPECT_THROW(LoadLoopStatus(writeFile(home, "Other.DLS", "<Status/>")), QuenbyError);
  // The root has the right name but is never closed, so a parse error must surface as the same
  // exception type as a missing file or a wrong root.
  EXPECT_THROW(LoadLoopStatus(writeFile(home, "Broken.DLS", "<LoopStatus>")), QuenbyError);
}

}  // namespace
