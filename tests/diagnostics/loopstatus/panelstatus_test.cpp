// The loop status of the selected panel: the reply's two layouts, the history newest first
// with its cap and its baseline, the flags and LED word, the binding of the history file, and
// the rows of the history list.
#include "common/errortext.h"
#include "diagnostics/diagnosticsfixture.h"
#include "foundation/common/textroutines.h"

namespace {

using loopstatusdoc::TXMLLoopStatusItemType;

class PanelStatus : public DiagnosticsFixture {
 protected:
  TPanelStatus& status() { return TPanelStatus::Instance(); }
  loopstatusdoc::TXMLLoopStatusType history() { return status().XMLLoopStatus(); }
  TXMLLoopStatusItemType item(int i) { return history().Get_LoopStatusItem(i); }
  // A history file of `count` statuses, status k holding k in B1 (low byte) and B2.
  void writeHistory(int count) {
    QByteArray text = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><LoopStatus LastUpdate=\"N/A\">";
    for (int k = 0; k < count; ++k)
      text += QStringLiteral("<LoopStatusItem DateTime=\"%1\" B1=\"%2\" B2=\"%3\"/>")
                  .arg(45000 + k)
                  .arg(k & 0xFF)
                  .arg(k >> 8)
                  .toLatin1();
    text += "</LoopStatus>";
    QFile out(dls());
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(text);
  }
  static int attributeCount(const TXMLLoopStatusItemType& item) {
    int n = 0;
    for (pugi::xml_attribute a = item.node().first_attribute(); a; a = a.next_attribute()) ++n;
    return n;
  }
};

TEST_F(PanelStatus, IsReachedOnlyOnceCreated) {
  TPanelStatus::FreeInstance();
  EXPECT_EQ(errorText([] { TPanelStatus::Instance(); }),
            "Call TPanelStatus.Create() to instantiate object");
  TPanelStatus& made = TPanelStatus::Create();
  EXPECT_EQ(&TPanelStatus::Instance(), &made);
  EXPECT_EQ(&TPanelStatus::Create(), &made);
}

// Each bit has the ID byte x 8 - bit + 8 in the lookup of its layout; the history list names it
// from there.
TEST_F(PanelStatus, HistoryRowsNameEachChangedBitByItsLookupId) {
  struct Case {
    int version;
    int byte;  // n of Bn
    int bit;
    int id;
    const char* caption;
    const char* loop;
    const char* description;
    int image;
  };
  const Case cases[] = {
      {18, 1, 7, 1, "undef", "Card", "Undefined", -1},
      {18, 1, 0, 8, "Fault", "Card", "Service Detector", 4},
      {18, 2, 7, 9, "Normal", "Card", "The loop controller is in standalone", 5},
      {18, 8, 0, 64, "Fault", "Loop4", "Lim card is not communicating", 4},
      {18, 21, 0, 168, "Fault", "Loop4", "Spare", 4},
      {17, 1, 0, 8, "Normal", "Loop1", "Mapping in Progress", 5},
      {17, 8, 0, 64, "Undef", "Loop-1", "Undefined", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    QFile::remove(dls());
    TPanelStatus& s = restart(c.version);
    ASSERT_TRUE(s.FromStream(reply(c.version, {{c.byte, quint8(1u << c.bit)}})));
    const std::vector<TLoopStatusHistoryRow> rows = s.ShowHistory();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].id, c.id);
    EXPECT_EQ(rows[0].caption, c.caption);
    const QStringList expected{c.loop, c.description,
                               FloatStrToDateTimeStr(item(0).Get_DateTime(), QString()), "Active"};
    EXPECT_EQ(rows[0].subItems, expected);
    EXPECT_EQ(rows[0].imageIndex, c.image);
  }
}

TEST_F(PanelStatus, ABitTheLookupLacksIsListedAsNotFound) {
  removeLookupRow("LoopStatus_4Loop_Lookup", "ID=\"168\"");

  TPanelStatus& s = atVersion(18);
  ASSERT_TRUE(s.FromStream(reply(18, {{21, 0x01}, {21, 0x02}})));
  const std::vector<TLoopStatusHistoryRow> rows = s.ShowHistory();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].id, 168);
  EXPECT_EQ(rows[0].caption, "Lookup item not found");
  EXPECT_TRUE(rows[0].subItems.isEmpty());
  EXPECT_EQ(rows[0].imageIndex, -1);
  EXPECT_EQ(rows[1].caption, "Fault");  // ID 167 is still there
}

// The channels that discover devices rather than map them hide a change of "Mapping Enabled":
// the status is kept all the same.
TEST_F(PanelStatus, DiscoveringChannelsHideMappingEnabledChanges) {
  struct Case {
    TChannel channel;
    int version;
    std::vector<int> ids;
  };
  const Case cases[] = {
      {TChannel::Vexo_Tarn, 18, {}},
      {TChannel::Vexo_Fennic, 18, {}},
      {TChannel::Vexo_Mavro, 18, {36, 35, 34, 33}},  // bit 0 first
      {TChannel::Vexo_Tarn, 17, {}},
      {TChannel::Vexo_Yorl, 17, {11, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(QStringLiteral("%1 %2").arg(enumToStr(c.channel)).arg(c.version).toStdString());
    CurrentChannel = c.channel;
    QFile::remove(dls());
    TPanelStatus& s = restart(c.version);
    // Every loop's mapping enabled, and nothing else.
    ASSERT_TRUE(s.FromStream(reply(c.version, {{c.version >= 18 ? 5 : 2, c.version >= 18 ? 0xF0 : 0x60}})));
    EXPECT_EQ(history().Count(), 2);
    std::vector<int> ids;
    for (const TLoopStatusHistoryRow& row : s.ShowHistory()) ids.push_back(row.id);
    EXPECT_EQ(ids, c.ids);
  }
}

TEST_F(PanelStatus, TwoLoopRepliesInvertMappingEnabledAndKeepEightBytes) {
  TPanelStatus& s = atVersion(17);
  // All zero once inverted: the same as the baseline of a new history.
  EXPECT_FALSE(s.FromStream(reply(17, {})));
  EXPECT_EQ(history().Count(), 1);
  EXPECT_NE(history().Get_LastUpdate(), "N/A");

  // B2 arriving as 0 means both loops have mapping enabled.
  QByteArray zeros(65, '\0');
  EXPECT_TRUE(s.FromStream(zeros));
  ASSERT_EQ(history().Count(), 2);
  EXPECT_EQ(item(0).Get_B2(), 96);
  EXPECT_EQ(attributeCount(item(0)), 9);  // DateTime, B1 to B8
  EXPECT_TRUE(fileBytes(dls()).contains("B2=\"96\""));
  EXPECT_EQ(fileBytes(statusCopy()), zeros);
}

TEST_F(PanelStatus, FlagsAndLedWordFollowTheLayout) {
  TPanelStatus& s = atVersion(18);
  ASSERT_TRUE(s.FromStream(reply(18, {{16, 0x50}}, 0x8001)));
  EXPECT_TRUE(s.Loop2Available());
  EXPECT_FALSE(s.Loop3Available());
  EXPECT_TRUE(s.Loop4Available());
  EXPECT_EQ(s.LedStatus(), 0x8001);
  EXPECT_EQ(s.NewestStatusByte(16), 0x50);

  ASSERT_TRUE(s.FromStream(reply(18, {{16, 0x20}})));
  EXPECT_FALSE(s.Loop2Available());
  EXPECT_TRUE(s.Loop3Available());
  EXPECT_FALSE(s.Loop4Available());

  // Two loops: B8 bit 3 tells of loop 2; loops 3 and 4 keep what the last reply of four said.
  atVersion(17);
  QByteArray two = reply(17, {{8, 0x08}}, 0x1234);
  ASSERT_TRUE(s.FromStream(two));
  EXPECT_TRUE(s.Loop2Available());
  EXPECT_TRUE(s.Loop3Available());
  EXPECT_FALSE(s.Loop4Available());
  EXPECT_EQ(s.LedStatus(), 0x1234);
  // A short reply: what is missing counts as zero; here the LED word, not the status.
  EXPECT_FALSE(s.FromStream(two.left(40)));
  EXPECT_EQ(s.LedStatus(), 0);
  EXPECT_TRUE(s.Loop2Available());
  EXPECT_EQ(fileBytes(statusCopy()), two.left(40) + QByteArray(25, '\0'));
}

TEST_F(PanelStatus, MappingInProgressFollowsEveryMappingBitOfTheLayout) {
  struct Case {
    int version;
    int byte;
    quint8 bits;
    bool mapping;
  };
  const Case cases[] = {
      {18, 4, 0x01, true},  {18, 4, 0x08, true},  {18, 4, 0x10, false}, {18, 9, 0x02, true},
      {18, 9, 0xF0, false}, {18, 11, 0x10, true}, {18, 11, 0x80, true}, {18, 11, 0x0F, false},
      {18, 5, 0xF0, false}, {17, 1, 0x01, true},  {17, 2, 0x80, true},  {17, 4, 0x01, true},
      {17, 5, 0x80, true},  {17, 5, 0x01, true},  {17, 6, 0x80, true},  {17, 1, 0x02, false},
      {17, 2, 0x60, false}, {17, 6, 0x40, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(QStringLiteral("%1: B%2 %3").arg(c.version).arg(c.byte).arg(c.bits).toStdString());
    TPanelStatus& s = atVersion(c.version);
    s.FromStream(reply(c.version, {{c.byte, c.bits}}));
    EXPECT_EQ(s.MappingInProgress(), c.mapping);
    s.FromStream(reply(c.version, {}));
    EXPECT_FALSE(s.MappingInProgress());
  }
}

TEST_F(PanelStatus, ARepeatedReplyChangesOnlyTheMomentFlagsAndLedWord) {
  TPanelStatus& s = atVersion(18);
  ASSERT_TRUE(s.FromStream(reply(18, {{4, 0x01}, {3, 0x11}}, 0x0001)));
  const QString dateTime = item(0).Get_DateTime();
  history().Set_LastUpdate("1.5");  // so that a new moment shows even within one clock tick
  s.Save();
  const QByteArray before = fileBytes(dls());

  EXPECT_FALSE(s.FromStream(reply(18, {{4, 0x01}, {3, 0x11}}, 0x4000)));
  EXPECT_EQ(history().Count(), 2);
  EXPECT_EQ(item(0).Get_DateTime(), dateTime);
  EXPECT_NE(history().Get_LastUpdate(), "1.5");
  EXPECT_EQ(s.LedStatus(), 0x4000);
  EXPECT_TRUE(s.MappingInProgress());
  // The saved file differs in the moment of the last update alone.
  QByteArray after = fileBytes(dls());
  const auto withoutLastUpdate = [](QByteArray text) {
    const qsizetype at = text.indexOf("LastUpdate=\"") + 12;
    return text.remove(at, text.indexOf('"', at) - at);
  };
  EXPECT_NE(after, before);
  EXPECT_EQ(withoutLastUpdate(after), withoutLastUpdate(before));
}

TEST_F(PanelStatus, TheHistoryKeepsAtMost2001StatusesNewestFirst) {
  writeHistory(2001);
  TPanelStatus& s = restart(17);
  ASSERT_EQ(history().Count(), 2001);
  ASSERT_TRUE(s.FromStream(reply(17, {{3, 0x77}})));
  ASSERT_EQ(history().Count(), 2001);
  EXPECT_EQ(item(0).Get_B3(), 0x77);
  EXPECT_EQ(item(1).Get_B1(), 0);
  EXPECT_EQ(item(2000).Get_B1(), 1999 & 0xFF);  // the oldest went
  EXPECT_EQ(loopstatusdoc::LoadLoopStatus(dls()).Count(), 2001);
}

TEST_F(PanelStatus, AnItemlessHistoryComparesAsAllZero) {
  QFile out(dls());
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  out.write("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><LoopStatus LastUpdate=\"N/A\"/>");
  out.close();
  TPanelStatus& s = restart(18);
  EXPECT_EQ(s.NewestStatusByte(1), 0);
  EXPECT_FALSE(s.FromStream(reply(18, {})));
  EXPECT_EQ(history().Count(), 0);
  EXPECT_TRUE(s.FromStream(reply(18, {{1, 0x80}})));
  EXPECT_EQ(history().Count(), 1);
  EXPECT_TRUE(s.ShowHistory().empty());
}

TEST_F(PanelStatus, ClearingKeepsTheNewestAndTheBaseline) {
  TPanelStatus& s = atVersion(18);
  for (quint8 b : {0x01, 0x02, 0x04, 0x81}) ASSERT_TRUE(s.FromStream(reply(18, {{7, b}, {12, 0x10}})));
  ASSERT_EQ(history().Count(), 5);
  s.ClearXML();
  ASSERT_EQ(history().Count(), 2);
  EXPECT_EQ(item(0).Get_B7(), 0x81);
  EXPECT_EQ(item(1).Get_DateTime(), "N/A");
  EXPECT_EQ(loopstatusdoc::LoadLoopStatus(dls()).Count(), 2);
  // The list now shows exactly the bits of the newest status, all coming.
  std::vector<int> ids;
  for (const TLoopStatusHistoryRow& row : s.ShowHistory()) {
    ids.push_back(row.id);
    EXPECT_EQ(row.subItems.value(3), "Active");
  }
  EXPECT_EQ(ids, (std::vector<int>{56, 49, 92}));
  // Fewer than three statuses: nothing goes.
  s.ClearXML();
  EXPECT_EQ(history().Count(), 2);
}

// An item written for two loops keeps its eight bytes under a panel of four; B9 to B21 are read
// only from an item that carries all of them, and only for a panel of four loops.
TEST_F(PanelStatus, StoredStatusesAreReadByTheirOwnLayout) {
  TPanelStatus& s = atVersion(18);
  const TXMLLoopStatusItemType partial = history().Add();
  partial.Set_DateTime("N/A");
  for (int n = 1; n <= 9; ++n) partial.Set_B(n, n);
  const TXMLLoopStatusItemType full = history().Add();
  full.Set_DateTime("N/A");
  for (int n = 1; n <= 21; ++n) full.Set_B(n, 100 + n);

  TLoopStatusRecord record = s.XMLToLoopStatusRecordTo(partial);
  EXPECT_EQ(record[7], 8);
  EXPECT_EQ(record[8], 0);
  EXPECT_EQ(attributeCount(partial), 10);
  EXPECT_EQ(s.XMLToLoopStatusRecordTo(full)[20], 121);
  atVersion(17);
  EXPECT_EQ(s.XMLToLoopStatusRecordTo(full)[7], 108);
  EXPECT_EQ(s.XMLToLoopStatusRecordTo(full)[8], 0);
  EXPECT_EQ(attributeCount(full), 22);

  const TXMLLoopStatusItemType written = history().Add();
  s.LoopStatusRecordToXML(s.XMLToLoopStatusRecordTo(full), written);
  EXPECT_EQ(attributeCount(written), 8);
}

TEST_F(PanelStatus, BindingTheSameNameKeepsTheDocumentAndAnotherNameLoadsItsFile) {
  TPanelStatus& s = atVersion(18);
  ASSERT_TRUE(s.FromStream(reply(18, {{1, 0x01}})));
  history().Set_LastUpdate("unsaved");
  s.SetFileName(dls());
  EXPECT_EQ(history().Get_LastUpdate(), "unsaved");

  const QString other = home.file("Panel2.DLS");
  s.SetFileName(other);
  EXPECT_EQ(s.FileName(), other);
  EXPECT_EQ(history().Count(), 1);
  EXPECT_EQ(history().Get_LastUpdate(), "N/A");
  // A history not on disk yet is written with its first status, not when it is bound.
  EXPECT_FALSE(QFile::exists(other));
  ASSERT_TRUE(s.FromStream(reply(18, {{2, 0x01}})));
  EXPECT_EQ(loopstatusdoc::LoadLoopStatus(other).Count(), 2);
  s.SetFileName(dls());
  EXPECT_EQ(history().Count(), 2);
}

// A session counts the statuses the panel reported in it: its first reply opens it, a repeat
// of the stored newest status too (dated from the session's start), and every change adds one.
// Clearing keeps the newest; another panel's history holds none of them.
TEST_F(PanelStatus, ASessionCountsTheStatusesReportedInIt) {
  TPanelStatus& s = atVersion(18);
  ASSERT_TRUE(s.FromStream(reply(18, {{1, 0x01}})));
  ASSERT_TRUE(s.FromStream(reply(18, {{1, 0x03}})));
  EXPECT_EQ(s.SessionStatuses(), 0);  // none opened in this run

  s.StartSession();
  EXPECT_FALSE(s.FromStream(reply(18, {{1, 0x03}})));
  EXPECT_TRUE(s.NewestOpenedSession());
  EXPECT_EQ(s.SessionStatuses(), 1);
  EXPECT_EQ(s.SessionStart(), history().Get_LastUpdate());
  EXPECT_NE(item(0).Get_DateTime(), "N/A");
  EXPECT_FALSE(s.FromStream(reply(18, {{1, 0x03}})));
  EXPECT_FALSE(s.NewestOpenedSession());
  EXPECT_EQ(s.SessionStatuses(), 1);
  for (quint8 b : {0x07, 0x0F}) ASSERT_TRUE(s.FromStream(reply(18, {{1, b}})));
  EXPECT_EQ(s.SessionStatuses(), 3);
  EXPECT_EQ(history().Count(), 5);

  s.ClearXML();
  EXPECT_EQ(s.SessionStatuses(), 1);
  s.StartSession();
  s.SetFileName(home.file("Panel2.DLS"));
  EXPECT_EQ(s.SessionStatuses(), 0);
  EXPECT_TRUE(s.FromStream(reply(18, {{2, 0x01}})));
  EXPECT_FALSE(s.NewestOpenedSession()) << "the session began with another panel's history";
}

// A history that cannot be read leaves nothing bound: the next reply is refused and no file is
// written, until a readable history is bound again.
TEST_F(PanelStatus, AnUnreadableHistoryBindsNothingAndRefusesReplies) {
  TPanelStatus& s = atVersion(18);
  ASSERT_TRUE(s.FromStream(reply(18, {{1, 0x01}})));
  const QByteArray good = fileBytes(dls());
  const QByteArray copy = fileBytes(statusCopy());
  const QString broken = home.file("Panel2.DLS");
  QFile out(broken);
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  out.write("<LoopStatus><LoopStatusItem");
  out.close();

  EXPECT_NE(errorText([&] { s.SetFileName(broken); }), "(no error)");
  EXPECT_TRUE(s.FileName().isEmpty());
  EXPECT_TRUE(s.XMLLoopStatus().isNull());
  EXPECT_NE(errorText([&] { s.FromStream(reply(18, {{2, 0x01}}, 0x0101)); }), "(no error)");
  EXPECT_EQ(s.LedStatus(), 0);
  EXPECT_EQ(fileBytes(dls()), good);
  EXPECT_EQ(fileBytes(broken), "<LoopStatus><LoopStatusItem");
  EXPECT_EQ(fileBytes(statusCopy()), copy);
  s.Save();
  EXPECT_EQ(s.NewestStatusByte(1), 0);

  s.SetFileName(dls());
  EXPECT_TRUE(s.FromStream(reply(18, {{2, 0x01}})));
  EXPECT_EQ(history().Count(), 3);
}

TEST_F(PanelStatus, AStatusCopyThatCannotBeWrittenStopsTheDecoding) {
  TPanelStatus& s = atVersion(18);
  QFile blocker(home.file("Uploaded"));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  const QByteArray before = fileBytes(dls());
  EXPECT_TRUE(errorText([&] { s.FromStream(reply(18, {{4, 0x01}}, 7)); }).startsWith("Cannot write"));
  EXPECT_EQ(history().Count(), 1);
  EXPECT_EQ(history().Get_LastUpdate(), "N/A");
  EXPECT_FALSE(s.MappingInProgress());
  EXPECT_EQ(s.LedStatus(), 0);
  EXPECT_EQ(fileBytes(dls()), before);
}

}  // namespace
