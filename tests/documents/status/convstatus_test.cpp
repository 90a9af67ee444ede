/*
 * Checks the accessors of status documents, first on a new one from NewStatus, then on small files
 * opened with LoadStatus that spell one attribute in two ways.
 */
#include "documents/status/convstatus.h"

#include <gtest/gtest.h>

#include "common/temphome.h"
#include "documents/vexotestfiles.h"

using namespace convstatusdoc;

TEST(ConvStatusDocument, TheTemplateReadsThroughEveryElement) {
  TempHome home;
  const IXMLStatus status = NewStatus(home.path() + "/Panel.STA");
  const auto panel = status.Get_StatusPanel();
  EXPECT_EQ(panel.Get_Version(), "1.0.0");
  EXPECT_EQ(panel.Get_RevisionLevel(), "1");
  EXPECT_EQ(panel.Get_UnattendedDownload(), "Disabled");
  EXPECT_EQ(status.Get_StatusSystem().Get_LampTest(), "No");
  // Indexes count from 0 while the elements are numbered from 1, so index 9 reads Number "10"; the
  // asserted counts keep the indexes below in range.
  ASSERT_EQ(status.Get_StatusNACs().Count(), 4);
  ASSERT_EQ(status.Get_StatusIDCs().Count(), 10);
  EXPECT_EQ(status.Get_StatusNACs().Get_StatusNAC(3).Get_NACName(), "NAC Zone 4");
  EXPECT_EQ(status.Get_StatusIDCs().Get_StatusIDC(9).Get_Number(), "10");
  EXPECT_EQ(status.Get_StatusIDCs().Get_StatusIDC(9).Get_ServiceDetector(), "No");
}

TEST(ConvStatusDocument, UnattendedDownloadReadsBothSpellingsAndWritesOne) {
  struct Case {
    const char* attributes;
    const char* read;
  };
  // When both spellings are present, UnattendedDownload wins even though it comes second; with
  // neither, the getter gives an empty text.
  const Case cases[] = {
      {"UnattendedDownload=\"Enabled\"", "Enabled"},
      {"UnattendedDownLoad=\"Enabled\"", "Enabled"},
      {"UnattendedDownLoad=\"Old\" UnattendedDownload=\"New\"", "New"},
      {"", ""},
  };
  TempHome home;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attributes);
    const QString file = writeFile(
        home, "Panel.STA", QByteArray("<Status><StatusPanel ") + c.attributes + "/></Status>");
    const auto status = LoadStatus(file);
    const auto panel = status.Get_StatusPanel();
    EXPECT_EQ(panel.Get_UnattendedDownload(), c.read);
    // The panel taken before Resync is read again after it, and the raw attribute shows which
    // spelling the setter wrote.
    panel.Set_UnattendedDownload("Disabled");
    status.Resync();
    EXPECT_EQ(panel.Get_UnattendedDownload(), "Disabled");
    EXPECT_STREQ(panel.node().attribute("UnattendedDownload").value(), "Disabled");
  }
}
