/*
 * Checks the system events of a panel document from two sides: the list that a new document comes
 * with, and what reading or writing single attributes does to the stored XML. Both tests write
 * their XML to a file in a temporary home and load it from there. The first compares identifiers,
 * shared defaults and a few samples by position. The second works on one sparse and one bare
 * element, and its order matters: the reads store values that the later save and reload look for.
 */
#include <gtest/gtest.h>

#include <functional>

#include "common/errortext.h"
#include "common/temphome.h"
#include "documents/vexo/vexopanel.h"
#include "documents/vexotestfiles.h"

using namespace vexodoc;

namespace {

// The file name is fixed, so a second call with the same home overwrites the first panel's file.
TXMLVexoPanelType openPanel(const TempHome& home, const QByteArray& xml) {
  return LoadVexoPanel(writeFile(home, "Panel.XML", xml));
}

// The identifiers of a new panel's system events, in their stored order.
QStringList newSystemEventIds() {
  QStringList ids;
  // Both ends are included: run(3001, 3029) adds 29 identifiers.
  const auto run = [&](int first, int last) {
    for (int id = first; id <= last; ++id) ids << QString::number(id);
  };
  // These four blocks of ten fill positions 0 to 39, so 12001 stands before 3001: the order is the
  // document's, not the numeric one.
  for (int base : {1000, 2000, 12000, 13000}) run(base + 1, base + 10);
  run(3001, 3029);
  run(4001, 4002);
  run(5001, 5007);
  run(6001, 6017);
  run(7001, 7004);
  run(8001, 8001);
  run(9001, 9008);
  run(14001, 14004);
  return ids;
}

}  // namespace

TEST(VexoPanelSystemEvents, NewDocument) {
  TempHome home;
  const auto panel = openPanel(home, NewVexoPanelDocument("Lobby", "Tarn64").toLatin1());
  const auto systemEvents = panel.Get_SystemEvents();

  QStringList ids;
  int eventRows = 0;
  for (int i = 0; i < systemEvents.Count(); ++i) {
    const auto item = systemEvents.Get_SystemEvent(i);
    ids << item.Get_ID();
    // The sum exceeds the number of system events, so at least one of them holds several event
    // rows.
    eventRows += item.Get_Events().Count();
    SCOPED_TRACE(item.Get_ID().toStdString());
    EXPECT_EQ(item.Get_CorrelationIN1(), "0");
    EXPECT_EQ(item.Get_CorrelationOUT(), "0");
    EXPECT_EQ(item.Get_Zone(), "0");
    EXPECT_EQ(item.Get_BytePool(), QString(96, '0'));
    EXPECT_EQ(item.Get_UserKey(), "0");
    EXPECT_EQ(item.Get_UserKeyFunction(), "17");
  }
  EXPECT_EQ(ids, newSystemEventIds());
  EXPECT_EQ(ids.size(), 112);
  EXPECT_EQ(eventRows, 154);

  // The positions follow from the ranges above: each loop block starts at a multiple of ten, 3001
  // stands at 40 and so 3005 at 44, and 111 is the last of 112.
  const struct {
    int position;
    const char* id;
    const char* name;
    const char* description;
  } samples[] = {{0, "1001", "Loop 1 Initializing", "Loop 1 Initializing"},
                 {10, "2001", "Loop 2 Initializing", "Loop 2 Initializing"},
                 {20, "12001", "Loop 3 Initializing", "Loop 3 Initializing"},
                 {44, "3005", "Panel Silence", "Panel Silence"},
                 {111, "14004", "Firmware Download Completed", "Firmware Download Completed"}};
  for (const auto& s : samples) {
    const auto item = systemEvents.Get_SystemEvent(s.position);
    EXPECT_EQ(item.Get_ID(), s.id);
    EXPECT_EQ(item.Get_Name(), s.name);
    EXPECT_EQ(item.Get_Description(), s.description);
  }
  // Panel Silence is neither shown nor printed.
  const auto silence = systemEvents.Get_SystemEvent(44).Get_Events().Get_Event(0);
  EXPECT_EQ(silence.Get_LCD(), "No");
  EXPECT_EQ(silence.Get_Printer(), "No");
  EXPECT_EQ(silence.Get_CID(), "315");
}

// The user-key attributes never fail and store their defaults; the other values fail
// when missing or empty, and the correlation sets read exactly as stored.
TEST(VexoPanelSystemEvents, ReadAndWriteRules) {
  TempHome home;
  const auto panel =
      openPanel(home, R"(<VexoPanel><SystemEvents>)"
                      R"(<SystemEvent ID="3001" UserKeyFunction="" CorrelationIN1="ABC"/>)"
                      R"(<SystemEvent/></SystemEvents></VexoPanel>)");
  const auto item = panel.Get_SystemEvents().Get_SystemEvent(0);
  const auto bare = panel.Get_SystemEvents().Get_SystemEvent(1);

  const struct {
    const char* name;
    std::function<QString()> read;
    const char* result;  // what the read gives, and then what is stored
  } defaults[] = {
      {"UserKey", [&] { return item.Get_UserKey(); }, "0"},
      {"UserKeyFunction", [&] { return item.Get_UserKeyFunction(); }, "17"},
  };
  for (const auto& d : defaults) {
    // The default must not be stored yet, or the check after the read could not show that the read
    // wrote it. UserKey is missing here and UserKeyFunction is empty, so both ways to a default
    // are covered.
    EXPECT_FALSE(QString(item.node().attribute(d.name).value()) == d.result) << d.name;
    EXPECT_EQ(d.read(), d.result) << d.name;
    EXPECT_STREQ(item.node().attribute(d.name).value(), d.result) << d.name;
  }

  const struct {
    std::function<void(const QString&)> write;
    const char* name;
    const char* written;
    const char* stored;
  } writes[] = {
      {[&](const QString& v) { item.Set_UserKey(v); }, "UserKey", "", "0"},
      {[&](const QString& v) { item.Set_UserKey(v); }, "UserKey", "5", "5"},
      {[&](const QString& v) { item.Set_UserKeyFunction(v); }, "UserKeyFunction", "", "17"},
      {[&](const QString& v) { item.Set_UserKeyFunction(v); }, "UserKeyFunction", "3", "3"},
      {[&](const QString& v) { item.Set_Zone(v); }, "Zone", "", ""},
      {[&](const QString& v) { item.Set_Name(v); }, "Name", "", ""},
  };
  for (const auto& w : writes) {
    // Zone and Name are filled again before each write. Without that, an expected empty text would
    // also match an attribute that was never set.
    item.Set_Zone("9");
    item.Set_Name("x");
    w.write(w.written);
    EXPECT_STREQ(item.node().attribute(w.name).value(), w.stored) << w.name << " " << w.written;
  }

  EXPECT_EQ(item.Get_ID(), "3001");
  EXPECT_EQ(item.Get_CorrelationIN1(), "ABC");
  EXPECT_EQ(bare.Get_BytePool(), "");
  EXPECT_EQ(bare.Get_Description(), "");
  const std::function<QString()> failing[] = {
      [&] { return bare.Get_ID(); },
      [&] { return bare.Get_CorrelationIN1(); },
      [&] { return bare.Get_CorrelationIN2(); },
      [&] { return bare.Get_CorrelationOUT(); },
      [&] { return bare.Get_TroubleCorrelation(); },
      [&] { return bare.Get_PreAlarmCorrelation(); },
      [&] { return bare.Get_Zone(); },
  };
  for (const auto& read : failing)
    EXPECT_EQ(errorText(read), "Could not convert variant of type (Null) into type (String)");

  // What the reads stored survives saving.
  const auto again = LoadVexoPanel(saved(panel)).Get_SystemEvents().Get_SystemEvent(1);
  EXPECT_STREQ(again.node().attribute("ID").value(), "");
  // Tests for the attribute itself, since pugixml gives an empty value for a missing attribute
  // too.
  EXPECT_TRUE(again.node().attribute("BytePool"));
  EXPECT_EQ(again.Get_UserKeyFunction(), "17");
}
