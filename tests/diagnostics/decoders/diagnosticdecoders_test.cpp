/*
 * Feeds hand-built reply bytes to the four diagnostic singletons and checks the XML documents they
 * fill. A test binds a singleton to a file in a temporary data folder with SetFilename, passes
 * replies to FromStream and reads the entries through a document handle that sees later changes
 * too. The singletons outlive a test body, so the fixture frees them after each one; TMappingError
 * and TMessageCounter also need Create before Instance. Files are compared as raw bytes to tell a
 * change in memory from a saved one.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <functional>

#include "common/temphome.h"
#include "diagnostics/advanced/analogstatus.h"
#include "diagnostics/advanced/messagecounter.h"
#include "diagnostics/loopstatus/loopprogress.h"
#include "diagnostics/mappingerrors/mappingerror.h"
#include "documents/builtin/builtinfiles.h"
#include "foundation/common/globals.h"
#include "foundation/quenbyerror.h"

namespace {

// A file that cannot be opened yields a marker instead of empty bytes, so a missing file is not
// taken for an empty one.
QByteArray bytesOf(const QString& name) {
  QFile in(name);
  return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray("<missing>");
}

QByteArray hex(const char* text) { return QByteArray::fromHex(text); }

// The decoders of the diagnostic upload, with the built-in lookups written to the data folder
// and every singleton started afresh.
class DiagnosticDecoders : public ::testing::Test {
 protected:
  // The member home is built before SetUp runs, so QUENBY_HOME already points at the temporary
  // folder when the lookups are written.
  void SetUp() override { WriteStartupFiles(TChannel::Vexo_Mavro, 0); }
  // Runs before home is destroyed, so the singletons are gone by the time their folder is removed.
  void TearDown() override {
    TLoopProgress::FreeInstance();
    TMappingError::FreeInstance();
    TMessageCounter::FreeInstance();
    TAnalogStatus::FreeInstance();
  }
  QString file(const char* name) const { return home.file(name); }
  TempHome home;
};

TEST_F(DiagnosticDecoders, LoopProgressSetsOnlyItsLoopsItemAndSavesOnlyOnRequest) {
  TLoopProgress& progress = TLoopProgress::Instance();
  EXPECT_TRUE(progress.XMLLoopProgress().isNull());
  progress.SetFilename(file("P.DLP"));
  const QByteArray before = bytesOf(file("P.DLP"));

  QByteArray reply(28, '\xEE');  // uninterpreted bytes hold anything
  // Byte 0 is the loop number counted from 1, so loop 3 fills the item at index 2.
  reply[0] = 3;
  // Bytes 5 to 11 become 50, 60 and so on up to 110. Each field expects a different value, so two
  // swapped offsets would show.
  for (int i = 5; i <= 11; ++i) reply[i] = char(i * 10);
  progress.FromStream(reply);

  const auto doc = progress.XMLLoopProgress();
  const auto third = doc.Get_LoopProgressItem(2);
  EXPECT_EQ(third.Get_ActDevices(), 50);
  EXPECT_EQ(third.Get_ActSerial(), 60);
  EXPECT_EQ(third.Get_actMapping(), 70);
  EXPECT_EQ(third.Get_ActEOL(), 80);
  EXPECT_EQ(third.Get_expDevices(), 90);
  EXPECT_EQ(third.Get_expMapping(), 100);
  EXPECT_EQ(third.Get_expEOL(), 110);
  EXPECT_NE(doc.Get_LastUpdate(), "N/A");
  EXPECT_EQ(third.Get_DateTime(), doc.Get_LastUpdate());
  for (int other : {0, 1, 3}) {
    EXPECT_EQ(doc.Get_LoopProgressItem(other).Get_ActDevices(), 0) << other;
    EXPECT_FALSE(doc.Get_LoopProgressItem(other).node().attribute("DateTime")) << other;
  }
  EXPECT_EQ(bytesOf(file("P.DLP")), before);  // not saved by a reply

  // The first reply of loop 1: the template's item time stays beside the new one.
  reply[0] = 1;
  progress.FromStream(reply);
  EXPECT_EQ(QString::fromUtf8(doc.Get_LoopProgressItem(0).node().attribute("LastUpdate").value()),
            "N/A");
  progress.Save();
  EXPECT_TRUE(bytesOf(file("P.DLP")).contains("actMapping=\"70\""));
}

TEST_F(DiagnosticDecoders, BadRepliesRaiseAndChangeNothing) {
  TLoopProgress& progress = TLoopProgress::Instance();
  progress.SetFilename(file("P.DLP"));
  TMappingError& errors = TMappingError::Create();
  errors.SetFilename(file("P.DME"));
  TMessageCounter& counters = TMessageCounter::Create();
  counters.SetFilename(file("P.DMC"));
  TAnalogStatus& analog = TAnalogStatus::Instance();
  analog.SetFilename(file("P.DAS"));
  // Joins the four documents into one byte array, so a change in any of them shows in a single
  // comparison.
  const auto snapshot = [&] {
    return progress.XMLLoopProgress().OwnerDocument().toBytes() +
           errors.XMLMappingErrors().OwnerDocument().toBytes() +
           counters.XMLMessageCounters().OwnerDocument().toBytes() +
           analog.XMLAnalogStatus().OwnerDocument().toBytes();
  };
  const QByteArray before = snapshot();

  QByteArray loop0(28, '\0'), loop5(28, '\0');
  loop5[0] = 5;
  // Each short reply is one byte below the full length of its kind: 28, 30, 55 and 10 bytes.
  // Filled with 1, the progress reply names a valid loop and can be refused for its length alone;
  // loop5 has the full length and is refused for its loop number.
  const struct {
    const char* what;
    std::function<void()> decode;
  } cases[] = {
      {"short progress", [&] { progress.FromStream(QByteArray(27, '\1')); }},
      {"progress loop 5", [&] { progress.FromStream(loop5); }},
      {"short mapping errors", [&] { errors.FromStream(QByteArray(29, '\1')); }},
      {"short counters", [&] { counters.FromStream(QByteArray(54, '\1')); }},
      {"short analog", [&] { analog.FromStream(QByteArray(9, '\1')); }},
  };
  for (const auto& one : cases) {
    EXPECT_THROW(one.decode(), QuenbyError) << one.what;
    EXPECT_EQ(snapshot(), before) << one.what;
  }
  // The empty answer about a loop the panel's configuration leaves out names loop 0: nothing
  // to keep, and nothing wrong.
  EXPECT_NO_THROW(progress.FromStream(loop0));
  EXPECT_EQ(snapshot(), before);
}

TEST_F(DiagnosticDecoders, MappingErrorsAppendEightEntriesPerReplyAndExplainTheirCodes) {
  EXPECT_THROW(TMappingError::Instance(), QuenbyError);
  try {
    TMappingError::Instance();
  } catch (const QuenbyError& e) {
    EXPECT_EQ(e.text(), "Call Create() to instantiate TMappingError");
  }
  TMappingError& errors = TMappingError::Create();
  EXPECT_EQ(&TMappingError::Instance(), &errors);
  errors.SetFilename(file("P.DME"));
  ASSERT_TRUE(QFile::exists(file("P.DME")));

  QByteArray reply(30, '\0');
  reply[0] = 2;
  for (int i = 1; i <= 5; ++i) reply[i] = '\x5A';  // no effect
  // Entry k takes its data from bytes 7 + 3k and 8 + 3k, so the last entry, k = 7, ends at byte 29
  // of the 30. The bytes at 6 + 3k stay 0, which is the code expected below. Data from 200 up
  // would come back negative if the bytes were read as signed.
  for (int k = 0; k < 8; ++k) {
    reply[7 + 3 * k] = char(k + 1);
    reply[8 + 3 * k] = char(200 + k);
  }
  errors.FromStream(reply);
  const auto doc = errors.XMLMappingErrors();
  ASSERT_EQ(doc.Count(), 8);
  for (int k = 0; k < 8; ++k) {
    const auto entry = doc.Get_MappingError(k);
    EXPECT_EQ(entry.Get_Loop(), 2);
    EXPECT_EQ(entry.Get_Error(), 0);
    EXPECT_EQ(entry.Get_Data1(), k + 1);
    EXPECT_EQ(entry.Get_Data2(), 200 + k);
    EXPECT_EQ(entry.Get_DateTime(), doc.Get_LastUpdate());
  }
  // The same reply again adds eight more entries: replies are appended, not compared with what is
  // already there.
  errors.FromStream(reply);
  EXPECT_EQ(doc.Count(), 16);

  // Code 0 has a row of its own; a code the lookup lacks explains as nothing.
  EXPECT_FALSE(errors.GetMappingErrorDescription(doc.Get_MappingError(0)).isEmpty());
  doc.Get_MappingError(1).Set_Error(250);
  EXPECT_EQ(errors.GetMappingErrorDescription(doc.Get_MappingError(1)), "");
  EXPECT_EQ(errors.GetMappingErrorDescription({}), "");

  const QString lastUpdate = doc.Get_LastUpdate();
  errors.ClearXML();
  EXPECT_EQ(doc.Count(), 0);
  // Read without a call to Save, so ClearXML itself must have written the emptied document, with
  // its old update time.
  const QByteArray stored = bytesOf(file("P.DME"));
  EXPECT_TRUE(stored.contains(("LastUpdate=\"" + lastUpdate + "\"").toLatin1())) << stored.constData();
  // The space after the name matters: without it the root element MappingErrors would match as
  // well.
  EXPECT_FALSE(stored.contains("<MappingError "));

  // A second Create keeps the lookup it has.
  Dataset* lookup = errors.cdsMappingErrors_Lookup();
  EXPECT_EQ(TMappingError::Create().cdsMappingErrors_Lookup(), lookup);
}

TEST_F(DiagnosticDecoders, MessageCountersAreBigEndianAndCountIsSigned) {
  try {
    TMessageCounter::Instance();
    ADD_FAILURE() << "no instance yet";
  } catch (const QuenbyError& e) {
    EXPECT_EQ(e.text(), "Call Create() to instantiate TMessageCounter");
  }
  TMessageCounter& counters = TMessageCounter::Create();
  counters.SetFilename(file("P.DMC"));
  QByteArray reply(55, '\x77');  // bytes 1-6 and 39-54 hold anything
  reply[0] = 1;
  // Each row holds a two-byte id, a four-byte count and a two-byte error, high byte first. In the
  // first row ffffffff reads as count -1; in the third, ffff reads as error 65535, so only the
  // count is signed.
  const char* entries[] = {"0008" "ffffffff" "0000", "0009" "00000100" "0001",
                           "000a" "00000000" "ffff", "000b" "80000000" "0002"};
  // Eight bytes replace eight, so the reply keeps its 55 bytes; the four rows fill bytes 7 to 38.
  for (int k = 0; k < 4; ++k) reply.replace(7 + 8 * k, 8, hex(entries[k]));
  counters.FromStream(reply);
  const auto doc = counters.XMLMessageCounters();
  ASSERT_EQ(doc.Count(), 4);
  const struct {
    int id, count, error;
  } expected[] = {{8, -1, 0}, {9, 256, 1}, {10, 0, 65535}, {11, -2147483647 - 1, 2}};
  for (int k = 0; k < 4; ++k) {
    const auto entry = doc.Get_MessageCounter(k);
    EXPECT_EQ(entry.Get_ID(), expected[k].id) << k;
    EXPECT_EQ(entry.Get_Loop(), 1) << k;
    EXPECT_EQ(entry.Get_Count(), expected[k].count) << k;
    EXPECT_EQ(entry.Get_Error(), expected[k].error) << k;
  }
  EXPECT_NE(doc.Get_LastUpdate(), "N/A");

  // A whole upload of a four-loop panel: sixteen requests per loop.
  counters.ClearXML();
  // 4 loops times 16 requests times 4 entries makes 256. The repeated ids are neither merged nor
  // dropped.
  for (int loop = 1; loop <= 4; ++loop)
    for (int request = 0; request < 16; ++request) {
      reply[0] = char(loop);
      counters.FromStream(reply);
    }
  EXPECT_EQ(doc.Count(), 256);
}

TEST_F(DiagnosticDecoders, AnalogSamplesGoNewestFirstAndTheOldestGoesAboveTheLimit) {
  TAnalogStatus& analog = TAnalogStatus::Instance();  // never refuses
  analog.SetFilename(file("P.DAS"));
  // Three two-byte values and a four-byte one, high byte first: 5DC0 is 24000, 0A8C is 2700, 0032
  // is 50 and 0000012C is 300. The next reply has 80000000 in the last place, the lowest signed
  // 32-bit value.
  analog.FromStream(hex("5DC00A8C00320000012C"));
  analog.FromStream(hex("5DC00A8C003280000000"));
  const auto doc = analog.XMLAnalogStatus();
  ASSERT_EQ(doc.Count(), 2);
  const auto older = doc.Get_AnalogStatusItem(1);
  EXPECT_EQ(older.Get_AC(), 24000);
  EXPECT_EQ(older.Get_BV(), 2700);
  EXPECT_EQ(older.Get_CC(), 50);
  EXPECT_EQ(older.Get_GI(), 300);
  EXPECT_EQ(doc.Get_AnalogStatusItem(0).Get_GI(), -2147483647 - 1);
  EXPECT_EQ(doc.Get_AnalogStatusItem(0).Get_DateTime(), doc.Get_LastUpdate());

  // Filled up to the limit: one more is kept, then the oldest goes one per reply.
  doc.Clear();
  // Add appends at the end, where the oldest sample belongs, so the sample numbered
  // kMostSamplesKept - 1 is the first to go.
  for (int i = 0; i < TAnalogStatus::kMostSamplesKept; ++i) doc.Add().Set_AC(i);
  const QByteArray reply = hex("00010002000300000004");
  analog.FromStream(reply);
  EXPECT_EQ(doc.Count(), TAnalogStatus::kMostSamplesKept + 1);
  analog.FromStream(reply);
  EXPECT_EQ(doc.Count(), TAnalogStatus::kMostSamplesKept + 1);
  // The first reply only took the count one above the limit; the second pushed out the last
  // sample, which leaves the one numbered kMostSamplesKept - 2 at the end.
  EXPECT_EQ(doc.Get_AnalogStatusItem(doc.Count() - 1).Get_AC(), TAnalogStatus::kMostSamplesKept - 2);

  // A larger file loses only one sample per reply.
  for (int i = 0; i < 5000; ++i) doc.Add();
  const int large = doc.Count();
  analog.FromStream(reply);
  // One sample came in and one went out, so an oversized file keeps its size and is not cut down
  // to the limit.
  EXPECT_EQ(doc.Count(), large);
}

// A file that cannot be read leaves nothing bound: no later reply, save or clear writes into
// the file of the panel bound before (the old document is not kept under the new name).
TEST_F(DiagnosticDecoders, AnUnreadableFileUnbindsAndLaterRepliesAndSavesRaise) {
  TMappingError& errors = TMappingError::Create();
  errors.SetFilename(file("Good.DME"));
  QByteArray reply(30, '\0');
  reply[0] = 1;
  errors.FromStream(reply);

  QFile bad(file("Bad.DME"));
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  // The text breaks off inside the start tag, so it cannot be parsed as XML.
  bad.write("<MappingErrors LastUpdate=");
  bad.close();
  // Taken after the good reply, so the comparison below covers the failed binding and the three
  // calls that follow it.
  const QByteArray goodBefore = bytesOf(file("Good.DME"));
  EXPECT_THROW(errors.SetFilename(file("Bad.DME")), QuenbyError);
  EXPECT_TRUE(errors.XMLMappingErrors().isNull());
  EXPECT_EQ(errors.Filename(), "");
  EXPECT_THROW(errors.FromStream(reply), QuenbyError);
  EXPECT_THROW(errors.Save(), QuenbyError);
  EXPECT_THROW(errors.ClearXML(), QuenbyError);
  EXPECT_EQ(bytesOf(file("Good.DME")), goodBefore);
  EXPECT_EQ(bytesOf(file("Bad.DME")), "<MappingErrors LastUpdate=");

  // Before any binding, likewise.
  EXPECT_THROW(TAnalogStatus::Instance().FromStream(QByteArray(10, '\0')), QuenbyError);
  EXPECT_THROW(TLoopProgress::Instance().Save(), QuenbyError);
}

}  // namespace
