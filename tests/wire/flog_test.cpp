// The communication trace file: UTF-16 lines with tick count and indentation.
#include <gtest/gtest.h>

#include <QFile>

#include "wire/trace/flog.h"
#include "wire/vexo/vexoserialcommunication.h"
#include "foundation/quenbyerror.h"
#include "wire/linkfakes.h"
#include "common/temphome.h"
#include "foundation/settings/reginiobj.h"

namespace {

// The file's lines, decoded from UTF-16 little-endian and split at CR LF.
QStringList traceLines(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {"(missing)"};
  const QByteArray bytes = file.readAll();
  QString text;
  // Two bytes make one character, the low one first. The casts to quint8 keep a byte such as 0xE9
  // from being sign-extended into the high half; an odd byte at the end is ignored.
  for (qsizetype i = 0; i + 1 < bytes.size(); i += 2)
    text += QChar(static_cast<char16_t>(static_cast<quint8>(bytes[i]) | (static_cast<quint8>(bytes[i + 1]) << 8)));
  QStringList lines = text.split("\r\n");
  // The CR LF that ends the last line leaves an empty piece after the split. Only that one piece
  // goes, so a blank line before it would stay.
  if (lines.last().isEmpty()) lines.removeLast();
  return lines;
}

// A line with its tick count (ten digits and a blank) taken off.
QString withoutTick(const QString& line) { return line.mid(11); }

// The trace's file name and indentation are globals that outlive a test, so TearDown clears both.
// The temporary home is a member and therefore still exists while TearDown runs.
struct Trace : ::testing::Test {
  void SetUp() override {
    TraceIndent.clear();
    StartVexoTrace();
  }
  void TearDown() override {
    TraceFileName.clear();
    TraceIndent.clear();
  }
  TempHome home;
};

TEST_F(Trace, StartsAfreshWithTheStartLine) {
  EXPECT_EQ(TraceFileName, home.file("VexoComTrace.txt"));
  LogTrace("old", 0);
  StartVexoTrace();
  const QStringList lines = traceLines(TraceFileName);
  ASSERT_EQ(lines.size(), 1);
  // Ten digits, a blank, and the one blank that stands before the text, which is empty here.
  EXPECT_EQ(lines[0].size(), 12);
  EXPECT_EQ(withoutTick(lines[0]), " ");
  EXPECT_EQ(QFile(TraceFileName).size(), 2 * (12 + 2)) << "no byte-order mark";
}

TEST_F(Trace, IndentationGrowsAfterAndShrinksBeforeTheLine) {
  LogTrace("abc", 2);
  LogTrace("def", 0);
  LogTrace("ghi", -2);
  LogTrace("jkl", 2);
  LogTrace("mno", -5);
  const QStringList lines = traceLines(TraceFileName);
  ASSERT_EQ(lines.size(), 6);
  QStringList bodies;
  for (qsizetype i = 1; i < lines.size(); ++i) bodies << withoutTick(lines[i]);
  // The blanks before a text are the indentation plus one: abc has 0 + 1 and then sets 2, def has
  // 2 + 1, ghi first drops back to 0. The -5 meets an indentation of 2 and empties it.
  EXPECT_EQ(bodies, (QStringList{" abc", "   def", " ghi", " jkl", " mno"}));
  EXPECT_TRUE(TraceIndent.isEmpty());
}

TEST_F(Trace, ALineOfKCharactersAddsTwiceKPlusTwoBytes) {
  for (const int k : {0, 1, 40}) {
    const qint64 before = QFile(TraceFileName).size();
    WriteLineToFile(TraceFileName, QString(k, u'é'), false);
    EXPECT_EQ(QFile(TraceFileName).size() - before, 2 * (k + 2)) << k;
  }
}

TEST_F(Trace, NothingIsWrittenWithoutAFileName) {
  TraceFileName.clear();
  LogTrace("abc", 4);
  EXPECT_TRUE(TraceIndent.isEmpty());
  EXPECT_EQ(traceLines(VexoTraceFilePath()).size(), 1) << "only the start line";
}

TEST_F(Trace, AFileThatCannotBeWrittenRaises) {
  TraceFileName = home.file("missing/VexoComTrace.txt");
  EXPECT_THROW(LogTrace("abc", 0), QuenbyError);
}

TEST(TraceTick, TenDigitsWithLeadingZeros) {
  EXPECT_EQ(FormatTraceTick(0), "0000000000");
  EXPECT_EQ(FormatTraceTick(123456), "0000123456");
  EXPECT_EQ(FormatTraceTick(2147483647), "2147483647");
  EXPECT_EQ(FormatTraceTick(-5), "-0000000005");
  // Written as a subtraction because 2147483648 does not fit an int.
  EXPECT_EQ(FormatTraceTick(-2147483647 - 1), "-2147483648");
}

TEST_F(Trace, PacketsGoToTheTraceWhileDebugIsOn) {
  FakePort port;
  TVexoSerialCommunication link(&port);
  link.Connect();
  RegIniObj().SetDebug(true);
  link.Get_Status_Request();
  RegIniObj().SetDebug(false);
  link.Get_Status_Request();
  QStringList bodies;
  // The start line is skipped. The second request, sent with debug off, adds neither its name nor
  // its bytes.
  for (const QString& line : traceLines(TraceFileName).mid(1)) bodies << withoutTick(line);
  EXPECT_EQ(bodies, (QStringList{" Status Request", " [7E][00][04][01][81][43][D5][7C]"}));
}

}  // namespace
