/*
 * Checks five diagnostic documents (loop progress, mapping errors, message counters, analog status
 * and device status history) from template to file and back. Each template text is written to a
 * temporary home, opened by its loader and filled through setters, then saved and compared as
 * bytes. A new entry stores its attributes in the order they are set, so the order of the setter
 * calls is part of what is tested. Selected values are read again from the saved files, and the
 * loaders must refuse a missing file or a foreign root.
 */
#include <gtest/gtest.h>

#include "common/temphome.h"
#include "documents/builtin/smalltemplates.h"
#include "documents/loopstatus/analogstatus.h"
#include "documents/loopstatus/devicestatushistory.h"
#include "documents/loopstatus/loopprogress.h"
#include "documents/loopstatus/mappingerrors.h"
#include "documents/loopstatus/messagecounters.h"
#include "documents/vexotestfiles.h"
#include "foundation/quenbyerror.h"

namespace {

// Each diagnostic document made from its template and written through its binding, attributes
// set in their stored order, gives exactly these bytes; read back, every value returns.

TEST(DiagnosticDocuments, LoopProgressWritesItsItemsInStoredOrder) {
  TempHome home;
  auto doc = loopprogressdoc::LoadLoopProgress(
      writeFile(home, "P.DLP", NewLoopProgressDocument().toLatin1()));
  // The template brings its four items along, so this test fills existing entries instead of
  // adding any. Positions count from 0 and loops from 1, which makes position 2 loop 3.
  ASSERT_EQ(doc.Count(), 4);
  const auto item = doc.Get_LoopProgressItem(2);
  EXPECT_EQ(item.Get_Loop(), 3);
  EXPECT_EQ(item.Get_DateTime(), "");
  // DateTime is set before the others but stands last in the expected text: the other attributes
  // already exist in the item, and setting them keeps their place.
  item.Set_DateTime("45000.5");
  item.Set_ActDevices(10);
  item.Set_actMapping(7);
  item.Set_expEOL(255);
  // This is the LastUpdate of the root. The item has one of its own, which stays "N/A" in the
  // bytes below.
  doc.Set_LastUpdate("45000.5");
  const QByteArray bytes = readFile(saved(doc));
  // Values that were not set, such as ActSerial and expDevices, must keep the template's 0.
  EXPECT_TRUE(bytes.contains(
      "<LoopProgressItem Loop=\"3\" LastUpdate=\"N/A\" ActDevices=\"10\" ActSerial=\"0\" "
      "actMapping=\"7\" ActEOL=\"0\" expDevices=\"0\" expMapping=\"0\" expEOL=\"255\" "
      "DateTime=\"45000.5\""))
      << bytes.constData();
  // Loads the saved file again, so the checks below see what reached the disk and not the values
  // in memory.
  doc = loopprogressdoc::LoadLoopProgress(doc.OwnerDocument().fileName());
  EXPECT_EQ(doc.Get_LastUpdate(), "45000.5");
  EXPECT_EQ(doc.Get_LoopProgressItem(2).Get_expEOL(), 255);
  EXPECT_EQ(doc.Get_LoopProgressItem(2).Get_DateTime(), "45000.5");
}

TEST(DiagnosticDocuments, EntriesAppendedInTheStoredAttributeOrder) {
  TempHome home;
  const auto errors = mappingerrorsdoc::LoadMappingErrors(
      writeFile(home, "P.DME", NewMappingErrorsDocument().toLatin1()));
  auto e = errors.Add();
  // The new entry starts without attributes, so these calls fix the stored order: DateTime, Loop,
  // Error, Data1, Data2. Swapping two of them changes the file.
  e.Set_DateTime("1.5");
  e.Set_Loop(2);
  e.Set_Error(0);
  e.Set_Data1(17);
  e.Set_Data2(255);

  const auto counters = messagecountersdoc::LoadMessageCounters(
      writeFile(home, "P.DMC", NewMessageCountersDocument().toLatin1()));
  auto c = counters.Add();
  c.Set_ID(65535);
  c.Set_Loop(1);
  // A count with all 32 bits set becomes -1 as an int and is stored as "-1". Counts above
  // 2147483647 therefore appear negative in the file.
  c.Set_Count(static_cast<int>(0xFFFFFFFFu));
  c.Set_Error(3);

  const auto analog = analogstatusdoc::LoadAnalogStatus(
      writeFile(home, "P.DAS", NewAnalogStatusDocument().toLatin1()));
  // Inserts at the front, while the other lists here append.
  auto a = analog.Insert(0);
  a.Set_DateTime("2.25");
  a.Set_AC(24000);
  a.Set_BV(2700);
  a.Set_CC(50);
  // The top bit alone gives the smallest int, so the file holds -2147483648.
  a.Set_GI(static_cast<int>(0x80000000u));

  const auto history = devicestatushistorydoc::LoadDeviceStatusHistory(
      writeFile(home, "P.DSH", NewDeviceStatusHistoryDocument().toLatin1()));
  auto d = history.Add();
  d.Set_Model("Photo");
  d.Set_Serial("12345");
  d.Set_S("_");
  d.Set_M1("Lobby");
  // An empty text is still written as an empty attribute, not left out.
  d.Set_M2("");
  d.Set_PD("1/1/2020");
  d.Set_Loop("1");
  d.Set_Device("4");
  d.Set_IsSensor("True");
  d.Set_IsModule("False");
  d.Set_Comments("Add comments here");
  // Adds a Value element inside the device entry, one level below the entries of the list.
  auto v = d.Add();
  v.Set_DT("3.5");
  v.Set_D("12");
  // SB is handled as text, so the largest unsigned 32-bit number keeps its form instead of turning
  // into -1 as Count does.
  v.Set_SB("4294967295");
  v.Set_TB("0");
  v.Set_Q("50");
  v.Set_L("100");

  struct Case {
    // The common base type lets one loop save documents of different kinds. History is listed
    // twice, once for the device entry and once for the Value inside it.
    const XmlElement& root;
    const char* expected;
  } cases[] = {
      {errors, "<MappingError DateTime=\"1.5\" Loop=\"2\" Error=\"0\" Data1=\"17\" Data2=\"255\""},
      {counters, "<MessageCounter ID=\"65535\" Loop=\"1\" Count=\"-1\" Error=\"3\""},
      {analog,
       "<AnalogStatusItem DateTime=\"2.25\" AC=\"24000\" BV=\"2700\" CC=\"50\" GI=\"-2147483648\""},
      {history,
       "<DeviceStatus Model=\"Photo\" Serial=\"12345\" S=\"_\" M1=\"Lobby\" M2=\"\" "
       "PD=\"1/1/2020\" Loop=\"1\" Device=\"4\" IsSensor=\"True\" IsModule=\"False\" "
       "Comments=\"Add comments here\""},
      {history, "<Value DT=\"3.5\" D=\"12\" SB=\"4294967295\" TB=\"0\" Q=\"50\" L=\"100\""},
  };
  for (const Case& one : cases) {
    const QByteArray bytes = readFile(saved(one.root));
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>")) << one.expected;
    EXPECT_TRUE(bytes.contains(one.expected)) << bytes.constData();
  }

  EXPECT_EQ(messagecountersdoc::LoadMessageCounters(counters.OwnerDocument().fileName())
                .Get_MessageCounter(0)
                .Get_Count(),
            -1);
  // The expected value is written as -2147483647 - 1 because 2147483648 does not fit an int
  // literal, even with a minus sign in front.
  EXPECT_EQ(analogstatusdoc::LoadAnalogStatus(analog.OwnerDocument().fileName())
                .Get_AnalogStatusItem(0)
                .Get_GI(),
            -2147483647 - 1);
  const auto reread =
      devicestatushistorydoc::LoadDeviceStatusHistory(history.OwnerDocument().fileName());
  EXPECT_EQ(reread.Get_DeviceStatus(0).Get_Value(0).Get_SB(), "4294967295");
  EXPECT_EQ(reread.Get_DeviceStatus(0).Get_Comments(), "Add comments here");
}

TEST(DiagnosticDocuments, AMissingFileOrAnotherRootIsRefused) {
  TempHome home;
  // Well-formed XML with a root that belongs to none of the five loaders, so each refusal below
  // comes from the root name.
  const QString other = writeFile(home, "Other.XML", "<LoopStatus/>");
  EXPECT_THROW(loopprogressdoc::LoadLoopProgress(other), QuenbyError);
  EXPECT_THROW(mappingerrorsdoc::LoadMappingErrors(other), QuenbyError);
  EXPECT_THROW(messagecountersdoc::LoadMessageCounters(other), QuenbyError);
  EXPECT_THROW(analogstatusdoc::LoadAnalogStatus(other), QuenbyError);
  EXPECT_THROW(devicestatushistorydoc::LoadDeviceStatusHistory(other), QuenbyError);
  EXPECT_THROW(analogstatusdoc::LoadAnalogStatus(home.file("Missing.DAS")), QuenbyError);
}

}  // namespace
