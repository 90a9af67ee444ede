// Which loop-0 points a configuration write and read transfer, by the panel's model and
// database version. A four-loop panel at database version 17 or below names no internal-point
// categories: its loop 0 is neither written nor read, and the operation's last line says so
// instead of reporting a plain success.
#include "comm/session/configurationfixture.h"

namespace {

class FourLoopPanel : public ConfigurationSession {
 protected:
  FourLoopPanel() : ConfigurationSession(TPanelType::Tarn1000, TChannel::Vexo_Tarn) {}
  void SetUp() override {
    ConfigurationSession::SetUp();
    simulator.panel.brand = 3;
    simulator.panel.modelCode = 'g';
  }
};

TEST_F(FourLoopPanel, Loop0IsTransferredOnlyWhereTheVersionNamesItsCategories) {
  struct Case {
    int database;
    int ranges;       // categories asked for, by the write and again by the read
    QString written;  // the write's last line
    QString read;     // the read's last line
  };
  const Case cases[] = {
      {16, 0,
       "Loop 0 points were not written: the internal points of a Tarn1000 panel at database "
       "version 16 are not known.",
       "Loop 0 points were not read: the internal points of a Tarn1000 panel at database "
       "version 16 are not known."},
      {17, 0,
       "Loop 0 points were not written: the internal points of a Tarn1000 panel at database "
       "version 17 are not known.",
       "Loop 0 points were not read: the internal points of a Tarn1000 panel at database "
       "version 17 are not known."},
      {18, 13, "Disconnected...", "Configuration Upload Complete"},
  };
  for (const Case& c : cases) {
    if (manager.SMConnectionStatus() == TConnectionStatusType::ctConnected) {
      int disconnected = 0;
      window.DisconnectFromPanel([&](QObject*) { ++disconnected; });
      ASSERT_TRUE(waitUntil([&] { return disconnected == 1; }));
    }
    ASSERT_TRUE(connectAt(c.database)) << c.database;
    codec.loaded.clear();

    ASSERT_TRUE(write()) << c.database << ": " << window.lines.join('|').toStdString();
    EXPECT_EQ(window.lines.last(), c.written) << c.database;
    EXPECT_EQ(requestLog().filter("range").size(), c.ranges) << c.database;
    const bool loop0Written = requestLog().filter("W2/0/").size() > 0;
    EXPECT_EQ(loop0Written, c.ranges > 0) << c.database;

    simulator.panel.clearRequests();
    ASSERT_TRUE(read()) << c.database << ": " << window.lines.join('|').toStdString();
    EXPECT_EQ(window.lines.last(), c.read) << c.database;
    EXPECT_EQ(requestLog().filter("range").size(), c.ranges) << c.database;
    EXPECT_EQ(codec.numbers('L').empty(), c.ranges == 0) << c.database;
    // The rest of the configuration went both ways all the same.
    EXPECT_EQ(codec.numbers('H').size(), 8u) << c.database;
    EXPECT_EQ(requestLog().contains("list1"), true) << c.database;
  }
}

}  // namespace
