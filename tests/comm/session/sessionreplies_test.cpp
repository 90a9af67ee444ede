// The replies the session reads itself: the status fields a connect checks, internal-point
// ranges and the internal points file, valid device lists and actual device replies.
#include <gtest/gtest.h>

#include <QFile>

#include "comm/session/sessionreplies.h"
#include "comm/session/vexosessionmanager.h"
#include "foundation/quenbyerror.h"
#include "common/temphome.h"
#include "documents/internalpoints/internalpoints.h"

namespace {

QByteArray hexBytes(const char* text) { return QByteArray::fromHex(text); }

QByteArray statusWith(int firstByte, std::initializer_list<int> values) {
  QByteArray status(65, '\0');
  int at = firstByte;
  for (const int v : values) status[at++] = static_cast<char>(v);
  return status;
}

QByteArray readAll(const QString& file) {
  QFile in(file);
  return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

// The internal points of a file as "CU_ID>PANEL_ID" texts, in file order.
QStringList pointsOf(const QString& file) {
  const auto points = internalpointsdoc::LoadInternalPoints(file);
  QStringList out;
  for (int i = 0; i < points.Count(); ++i)
    out << QStringLiteral("%1>%2")
               .arg(points.Get_InternalPoint(i).Get_CU_ID())
               .arg(points.Get_InternalPoint(i).Get_PANEL_ID());
  return out;
}

}  // namespace

TEST(ConnectStatus, DatabaseVersionJoinsTheDigitsOfFourBytes) {
  struct Case {
    std::initializer_list<int> bytes;
    int version;
    bool accepted;
  };
  const Case cases[] = {
      {{0, 0, 0, 18}, 18, true},
      {{0, 0, 1, 2}, 12, false},         // "0012"
      {{0, 0, 0, 13}, 13, true},
      {{0, 0, 0, 20}, 20, true},
      {{0, 0, 0, 21}, 21, false},
      {{2, 5, 5, 0}, 2550 % 256, false},  // "2550"
      {{255, 255, 255, 255}, 1, false},   // too long for a number: read as 1
  };
  for (const Case& c : cases) {
    const int version = DatabaseVersionFromStatus(statusWith(4, c.bytes));
    EXPECT_EQ(version, c.version) << *c.bytes.begin();
    EXPECT_EQ(IsAcceptedDatabaseVersion(version), c.accepted) << version;
  }
}

TEST(ConnectStatus, FirmwareVersionIsThreeTwoDigitNumbers) {
  EXPECT_EQ(FirmwareVersionFromStatus(statusWith(1, {1, 0, 5})), "01.00.05");
  EXPECT_EQ(FirmwareVersionFromStatus(statusWith(1, {4, 2, 17})), "04.02.17");
  EXPECT_EQ(FirmwareVersionFromStatus(statusWith(1, {100, 0, 255})), "100.00.255");
  EXPECT_EQ(FirmwareVersionFromStatus(QByteArray()), "00.00.00");
}

TEST(InternalPointRanges, CategoryCountByModelAndVersion) {
  struct Case {
    TPanelType model;
    int version;
    int count;
  };
  const Case cases[] = {
      {TPanelType::Tarn1000, 19, 14}, {TPanelType::Pelm1000, 20, 14},
      {TPanelType::Olvar4, 18, 13},   {TPanelType::Tarn1000, 17, 0},
      {TPanelType::Pelm500, 14, 11},  {TPanelType::Tarn64, 20, 11},
      {TPanelType::Olvar2, 13, 10},   {TPanelType::Quarn250, 13, 10},
  };
  for (const Case& c : cases)
    EXPECT_EQ(InternalPointCategoryCount(c.model, c.version), c.count)
        << enumToStr(c.model).toStdString() << " " << c.version;
}

TEST(InternalPointRanges, RangeRepliesAndTheShortEndOfCategoryFive) {
  struct Case {
    const char* reply;
    int category;
    int version;
    int start;
    int end;
  };
  const Case cases[] = {
      {"00000A0013", 0, 18, 10, 19},
      {"05000000FF", 5, 15, 0, 0x0100},  // the end carries into its high byte
      {"0500100123", 5, 20, 0x10, 0x0124},
      {"05000000FF", 5, 14, 0, 0x00FF},  // older panels report the end as it is
      {"06000000FF", 6, 20, 0, 0x00FF},  // only category 5 is short
      {"03FFFFFFFF", 3, 18, 0xFFFF, 0xFFFF},
      {"00000A", 0, 18, 10, 0},          // short reply: the rest reads zero
  };
  for (const Case& c : cases) {
    const TInternalPointRangeRecord range =
        ReadInternalPointRange(hexBytes(c.reply), c.category, c.version);
    EXPECT_EQ(range.StartAddress, c.start) << c.reply;
    EXPECT_EQ(range.EndAddress, c.end) << c.reply << " version " << c.version;
  }
}

TEST(InternalPointsFile, RebuiltFromTheRangesOnly) {
  TempHome home;
  const QString file = home.file("InternatlPoints.XML");
  // A category without points, one whose end lies below its start, and one with two points.
  const std::vector<TInternalPointRangeRecord> ranges = {
      {0, 10, 19}, {1, kNoInternalPoints, kNoInternalPoints}, {2, 5, 4}, {3, 0, 1}};
  RebuildInternalPoints(file, ranges);  // the file is missing: built from the built-in text
  QStringList expected;
  for (int k = 1; k <= 10; ++k) expected << QStringLiteral("%1>%2").arg(1000 + k).arg(10 + k);
  expected << "4001>1" << "4002>2";
  EXPECT_EQ(pointsOf(file), expected);

  // Rebuilding again replaces every point.
  RebuildInternalPoints(file, {{0, 0, 0}});
  EXPECT_EQ(pointsOf(file), QStringList{"1001>1"});
}

TEST(InternalPointsFile, AnUnreadableFileFailsAndStaysAsItWas) {
  TempHome home;
  const QString file = home.file("InternatlPoints.XML");
  const QByteArray broken = "<InternalPoints><InternalPoint>";
  QFile out(file);
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  out.write(broken);
  out.close();
  EXPECT_THROW(RebuildInternalPoints(file, {{0, 0, 3}}), QuenbyError);
  EXPECT_EQ(readAll(file), broken);
}

TEST(ValidDeviceLists, BitSevenOfEachByteIsTheLowestId) {
  // Version 18 on: bitmaps at 1-41 and 43-83.
  QByteArray wide(84, '\0');
  wide[1] = static_cast<char>(0x80);  // ID 0
  wide[2] = static_cast<char>(0x01);  // ID 15
  wide[41] = static_cast<char>(0x01); // ID 327
  wide[43] = static_cast<char>(0x41); // IDs 1 and 7
  wide[42] = static_cast<char>(0xFF); // unused byte
  const TValidDeviceLists lists = ReadValidDeviceLists(wide, 18);
  EXPECT_EQ(lists.Configured, (QStringList{"0", "15", "327"}));
  EXPECT_EQ(lists.Actual, (QStringList{"1", "7"}));
  EXPECT_EQ(lists.ActualOrConfigured, (QStringList{"0", "1", "7", "15", "327"}));
}

TEST(ValidDeviceLists, UpToVersionSeventeenTwoBitmapsOfThirtyTwoBytes) {
  QByteArray narrow(66, '\0');
  narrow[1] = static_cast<char>(0x01);   // ID 7
  narrow[32] = static_cast<char>(0x01);  // ID 255, the last configured one
  narrow[33] = static_cast<char>(0xFF);  // unused byte
  narrow[34] = static_cast<char>(0x80);  // found ID 0
  narrow[65] = static_cast<char>(0x01);  // found ID 255
  const TValidDeviceLists lists = ReadValidDeviceLists(narrow, 17);
  EXPECT_EQ(lists.Configured, (QStringList{"7", "255"}));
  EXPECT_EQ(lists.Actual, (QStringList{"0", "255"}));
  EXPECT_EQ(lists.ActualOrConfigured, (QStringList{"0", "7", "255"}));

  // The same bytes read in the wide layout would be wrong: bytes 34-65 are the found bitmap.
  EXPECT_NE(ReadValidDeviceLists(narrow, 18).Actual, lists.Actual);
  // A short reply lists what it holds.
  EXPECT_EQ(ReadValidDeviceLists(hexBytes("0040"), 17).Configured, QStringList{"1"});
  EXPECT_TRUE(ReadValidDeviceLists(QByteArray(), 17).ActualOrConfigured.isEmpty());
}

TEST(ActualDeviceReply, AddressModelAndPositionFromTheReply) {
  QByteArray reply(kActualDeviceReplySize, '\0');
  reply[7] = 0x00;
  reply[8] = 0x2A;
  reply[14] = 0x01;  // only the low byte names the model
  reply[15] = 0x17;
  reply[45] = 0x00;
  reply[46] = 0x02;
  const TActualDeviceFields fields = ReadActualDeviceFields(reply);
  EXPECT_EQ(fields.Address, 42);
  EXPECT_EQ(fields.Model, 0x17);
  EXPECT_EQ(fields.ModelAddress, 2);
  EXPECT_EQ(ReadActualDeviceFields(reply.left(8)).Address, 0);
}
