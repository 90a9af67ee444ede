// The port's trace and log: kept only while on, bounded, and written out only by a dump
// (replacing the file) or an append (adding to it).
#include "wire/trace/porttrace.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "common/temphome.h"
#include "wire/linkfakes.h"

namespace {

QByteArray contentOf(const QString& path) {
  QFile file(path);
  // A marker instead of empty content, so that a file never written differs from an empty one.
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
}

TEST(PortTrace, KeepsBothDirectionsWhileOnAndWritesThemOutOnlyWhenAsked) {
  TempHome home;
  FakePort port;
  PortTrace records(&port, home.file("Trace.txt"), home.file("Log.txt"));
  port.write("AT\r");  // off: not kept
  records.SetTracing(TTraceLogState::tlOn);
  records.SetLogging(TTraceLogState::tlOn);
  port.open();
  port.write("ATDT1\r");
  port.deliver("\r\nCONNECT 2400\r\n");
  EXPECT_FALSE(QFile::exists(home.file("Trace.txt")));

  records.SetTracing(TTraceLogState::tlAppend);
  // An append is a single action, not a lasting state: it writes what was kept and leaves tracing
  // off, so tracing must be turned on again before further bytes are kept.
  EXPECT_EQ(records.Tracing(), TTraceLogState::tlOff);
  EXPECT_EQ(contentOf(home.file("Trace.txt")),
            "Write: 41 54 44 54 31 0D\r\n"
            "Read:  0D 0A 43 4F 4E 4E 45 43 54 20 32 34 30 30 0D 0A\r\n");
  // Appending again adds the new call's bytes only.
  records.SetTracing(TTraceLogState::tlOn);
  port.write("+");
  records.SetTracing(TTraceLogState::tlAppend);
  // The first call's Read line stands directly before the new one: the earlier append emptied what
  // was kept, so nothing is written twice.
  EXPECT_TRUE(contentOf(home.file("Trace.txt")).endsWith("0D 0A\r\nWrite: 2B\r\n"));
  // A dump replaces the file.
  records.SetTracing(TTraceLogState::tlOn);
  port.write("Z");
  records.SetTracing(TTraceLogState::tlDump);
  EXPECT_EQ(contentOf(home.file("Trace.txt")), "Write: 5A\r\n");

  records.SetLogging(TTraceLogState::tlDump);
  // Splitting at LF leaves the CR on each line, which is why the expected endings carry it.
  const QList<QByteArray> log = contentOf(home.file("Log.txt")).split('\n');
  ASSERT_GE(log.size(), 3);
  EXPECT_TRUE(log[0].endsWith("Opened \r")) << log[0].toStdString();
  EXPECT_TRUE(log[1].endsWith("Wrote 6 bytes\r")) << log[1].toStdString();
  // CR LF, the twelve characters of CONNECT 2400 and CR LF again: 2 + 12 + 2 = 16.
  EXPECT_TRUE(log[2].endsWith("Received 16 bytes\r")) << log[2].toStdString();
}

TEST(PortTrace, KeepsAtMostItsSizeAndNamesAFileItCannotWrite) {
  TempHome home;
  FakePort port;
  PortTrace records(&port, home.file("no/such/folder/Trace.txt"), home.file("Log.txt"));
  records.TraceSize = 3;
  records.SetTracing(TTraceLogState::tlOn);
  port.write("ABCDE");
  records.SetTracing(TTraceLogState::tlDump);
  // The folder does not exist, so the dump cannot write; the failure is kept as text that begins
  // with the path.
  EXPECT_TRUE(records.LastError().startsWith(home.file("no/such/folder/Trace.txt")))
      << records.LastError().toStdString();
  // Turned off without a dump, nothing is written.
  records.SetLogging(TTraceLogState::tlOn);
  port.write("A");
  records.SetLogging(TTraceLogState::tlOff);
  // Turning logging off dropped the entry for A, so this dump has nothing to write and creates no
  // file.
  records.SetLogging(TTraceLogState::tlDump);
  EXPECT_FALSE(QFile::exists(home.file("Log.txt")));

  PortTrace bounded(&port, home.file("Trace.txt"), home.file("Log.txt"));
  bounded.TraceSize = 3;
  bounded.SetTracing(TTraceLogState::tlOn);
  port.write("ABCDE");
  bounded.SetTracing(TTraceLogState::tlDump);
  // Of 41 42 43 44 45 the last three stay: beyond TraceSize the oldest bytes go first, even within
  // a single write.
  EXPECT_EQ(contentOf(home.file("Trace.txt")), "Write: 43 44 45\r\n");
}

}  // namespace
