/*
 * Tests the typed binding of the Korr panel document with three kinds of input: the templates for
 * new panels, a hand-written document and a Brell document. Each text is written to a temporary
 * file and opened with LoadKorrPanel, after which values are read through nested elements and
 * lists addressed by position. Reading is not free of effects, since asking for a missing
 * attribute can add it to the document. The changes made in the second test are saved and must be
 * there when the file is opened again.
 */
#include "documents/korr/korrpanel.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <functional>

#include "common/errortext.h"
#include "common/temphome.h"
#include "documents/brell/brellpanel.h"
#include "documents/korr/korrtemplates.h"
#include "documents/vexotestfiles.h"
#include "foundation/common/textroutines.h"

using namespace korrdoc;

namespace {

// Uses one file name for every text, so a second call in the same test overwrites the first file.
TXMLPanelType openText(const TempHome& home, const QByteArray& text) {
  return LoadKorrPanel(writeFile(home, "Korr.XML", text));
}

QString zoneNumbers(const TXMLIDCZonesType& zones) {
  QStringList numbers;
  for (int i = 0; i < zones.Count(); ++i) numbers << zones.Get_IDCZone(i).Get_Number();
  return numbers.join(',');
}

}  // namespace

TEST(KorrPanelDocument, NewDocumentOfEachSizeThroughTheBinding) {
  const struct {
    std::function<QString(const QString&)> make;
    const char* model;
    int nacZones, idcZones;
  } sizes[] = {
      {NewKorr302PanelDocument, "Korr302", 2, 3},
      {NewKorr502PanelDocument, "Korr502", 2, 5},
      {NewKorr1004PanelDocument, "Korr1004", 4, 10},
  };
  TempHome home;
  for (const auto& s : sizes) {
    SCOPED_TRACE(s.model);
    // The template takes the model name as its argument and must store it in Model, which the next
    // check reads back.
    const auto panel = openText(home, s.make(s.model).toLatin1());
    EXPECT_EQ(panel.Get_Model(), s.model);
    EXPECT_EQ(panel.Get_NACZones().Count(), s.nacZones);
    EXPECT_EQ(panel.Get_IDCZones().Count(), s.idcZones);
    // Positions start at 0, so the last zone of a Korr302 is at position 2.
    EXPECT_EQ(panel.Get_IDCZones().Get_IDCZone(s.idcZones - 1).Get_Coder4(), "0");
    EXPECT_EQ(panel.Get_Dialer().Get_Accounts().Count(), 2);
    const auto events = panel.Get_Events();
    EXPECT_EQ(events.Get_System().Count(), 22);
    EXPECT_EQ(events.Get_IDC().Count(), 6);
    EXPECT_EQ(events.Get_NAC().Count(), 2);
    EXPECT_EQ(events.Get_NAC().Get_NACEvent(0).Get_Name(), "Disable");
    EXPECT_EQ(panel.Get_Peripherals().Get_RRM3_B(), "Unknown");
    // Phone is not written by the templates: the first read adds it.
    EXPECT_FALSE(panel.node().attribute("Phone"));
    EXPECT_EQ(panel.Get_Phone(), "");
    EXPECT_TRUE(panel.node().attribute("Phone"));
  }
}

TEST(KorrPanelDocument, ReadsAndWritesItsSchema) {
  TempHome home;
  const auto panel = openText(
      home,
      "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"
      "<Panel PanelName=\"description\" Model=\"Korr302\" ACFailDelay=\"3\" "
      "WaterFlowDelay=\"15\" DisableLockOut=\"None\">"
      "<Dialer SelfCheckDelay=\"Daily\" AC_Fail_Delay=\"6_hours\" TestMessageFrequency=\"6\">"
      "<AdvancedConfiguration CallingPartyDisconnect=\"1\"/>"
      "<Accounts><Account Number=\"01\"/><Account Number=\"02\"/></Accounts></Dialer>"
      "<IDCZones><IDCZone Number=\"01\" Coder4=\"0\"/><IDCZone Number=\"02\"/>"
      "<IDCZone Number=\"03\"/></IDCZones>"
      "<Events><System><SystemEvent Name=\"AC_Failure\" Act_42_Digit_1=\"6\" Dialer=\"Account_1\"/>"
      "</System><NAC><NACEvent Name=\"Disable\"/><NACEvent Name=\"Trouble\" Res_42_Digit_2=\"Z\"/>"
      "</NAC></Events></Panel>");

  EXPECT_EQ(panel.Get_Model(), "Korr302");
  EXPECT_EQ(panel.Get_ACFailDelay(), "3");
  EXPECT_EQ(panel.Get_WaterFlowDelay(), "15");
  EXPECT_EQ(panel.Get_Phone(), "");
  const auto dialer = panel.Get_Dialer();
  EXPECT_EQ(dialer.Get_AC_Fail_Delay(), "6_hours");
  EXPECT_EQ(dialer.Get_TestMessageFrequency(), "6");
  EXPECT_EQ(dialer.Get_AdvancedConfiguration().Get_CallingPartyDisconnect(), "1");
  // Position 1 is the second account, and its Number is the text "02" with its leading zero, not a
  // number.
  EXPECT_EQ(dialer.Get_Accounts().Get_Account(1).Get_Number(), "02");
  EXPECT_EQ(panel.Get_IDCZones().Get_IDCZone(0).Get_Coder4(), "0");

  // Unlike the Brell document's, NAC is a list of events with restore codes.
  const auto events = panel.Get_Events();
  EXPECT_EQ(events.Get_NAC().Count(), 2);
  EXPECT_EQ(events.Get_NAC().Get_NACEvent(1).Get_Res_42_Digit_2(), "Z");
  EXPECT_EQ(events.Get_System().Get_SystemEvent(0).Get_Act_42_Digit_1(), "6");
  EXPECT_EQ(events.Get_System().Get_SystemEvent(0).Get_Dialer(), "Account_1");

  // A moment is a day count with a decimal point, whatever the locale.
  panel.Set_StartDate(FloatToStrUS(DateTimeToDayCount(QDateTime(QDate(2020, 1, 1), QTime(12, 0)))));
  // 1 January 2020 is day 43831 counted from 30 December 1899, and noon adds half a day.
  EXPECT_EQ(panel.Get_StartDate(), "43831.5");

  // Zones by position: an insertion moves the others on, their Number stays as it was.
  const auto zones = panel.Get_IDCZones();
  // Three zones have positions 0 to 2, so 3 is the first one out of range.
  EXPECT_EQ(errorText([&] { zones.Get_IDCZone(3); }), "List index out of bounds (3)");
  // Insert returns the new, still unnumbered zone, now at position 0. Setting its Number leaves
  // the others as they were, so the numbers read 04,01,02,03 and no longer follow the positions.
  zones.Insert(0).Set_Number("04");
  EXPECT_EQ(zoneNumbers(zones), "04,01,02,03");

  const auto again = LoadKorrPanel(saved(panel));
  EXPECT_EQ(again.Get_StartDate(), "43831.5");
  EXPECT_EQ(zoneNumbers(again.Get_IDCZones()), "04,01,02,03");
  // The input had no Phone. Reading it above added the attribute, and saving wrote it to the file,
  // where it is found before anything has asked this second document for it.
  EXPECT_TRUE(again.node().attribute("Phone"));
}

TEST(KorrPanelDocument, OpensABrellDocumentAndRefusesOtherRoots) {
  TempHome home;
  // The same root tag: a Brell document opens, the Korr-only attributes read empty.
  const auto brell = openText(home, brelldoc::NewBrell302PanelDocument().toLatin1());
  EXPECT_EQ(brell.Get_Model(), "Brell302");
  EXPECT_EQ(brell.Get_ACFailDelay(), "");
  EXPECT_EQ(brell.Get_IDCZones().Get_IDCZone(0).Get_MatrixRRMRelay(), "");
  EXPECT_EQ(brell.Get_Events().Get_System().Get_SystemEvent(0).Get_Act_42_Digit_1(), "");
  // Elements and attributes that both documents share are still read normally, so only the
  // Korr-specific values come back empty.
  EXPECT_EQ(brell.Get_Events().Get_System().Get_SystemEvent(0).Get_Name(), "AC_Failure");

  const QString wrongRoot = errorText([&] { openText(home, "<VexoPanel/>"); });
  // Only the end is compared, because the message begins with the path of the temporary file.
  EXPECT_TRUE(wrongRoot.endsWith(" holds a \"VexoPanel\" document, not the \"Panel\" document "
                                 "expected here"))
      << wrongRoot.toStdString();
}
