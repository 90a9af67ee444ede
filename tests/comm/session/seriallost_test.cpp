// A serial line pulled in the middle of a configuration read (an adapter unplugged, here the
// simulator's end of the pseudo-terminal closed) ends the read at once with the lost line's
// error, long before any reply time-out, and nothing of the read is kept as read.
#include "comm/session/configurationfixture.h"

namespace {

class SerialLineLost : public ConfigurationSession {
 protected:
  SimLine line() const override { return SimLine::Serial; }
};

TEST_F(SerialLineLost, APulledLineEndsTheReadAtOnceAndKeepsNothing) {
  // A reply time-out far longer than the wait below: the read can only end in time when the
  // lost line ends it.
  constexpr int kReplyTimeOutMs = 120000;
  ASSERT_TRUE(connectAt(18, kReplyTimeOutMs));
  const auto before = filesOf(panels.folder());
  codec.loaded.clear();
  const int pullAfter = simulator.answered() + 4;
  QObject::connect(&simulator, &VexoSimulator::requestAnswered, &simulator, [&] {
    if (simulator.answered() == pullAfter) simulator.closePty();
  });
  // The link's own lines, which the Communication Status window shows.
  QStringList infos;
  CurrentVexoLink()->OnInfo = [&](QObject*, const QString& text) { infos << text; };
  int done = 0;
  manager.Configuration_Upload([&](QObject*) { ++done; });
  const QString lost = "The connection to the panel was lost: the serial port " +
                       CurrentVexoLink()->Port()->settings().device +
                       " went away (adapter unplugged or line closed)";
  ASSERT_TRUE(waitUntil([&] { return !manager.ChainInFlight(); }, kReplyTimeOutMs / 4))
      << window.lines.join('|').toStdString();
  drainEvents();
  EXPECT_EQ(done, 0);
  EXPECT_TRUE(infos.contains(lost)) << infos.join('|').toStdString();
  // The read under way ends in a message box.
  EXPECT_TRUE(window.lines.contains("Retry Failed and Communications Were Aborted (popup)"))
      << window.lines.join('|').toStdString();
  EXPECT_EQ(manager.SMConnectionStatus(), TConnectionStatusType::ctDisconnected);
  // Nothing was sent again on the dead line (the request after the last reply may have gone
  // out before the line closed), and the project's files are as they were.
  EXPECT_LE(simulator.requests().size(), static_cast<size_t>(5));
  EXPECT_EQ(filesOf(panels.folder()), before);
}

}  // namespace
