// The telephony status display: it follows the modem line it is given, says whether the call
// is dialled or answered, stays on top when asked, and Cancel ends the call it follows.
#include "ui/commwindows/formtapistatus.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "wire/linkfakes.h"
#include "wire/modem/modemline.h"

namespace {

TEST(FormTapiStatus, FollowsItsModemLineAndCancelEndsTheCall) {
  FakePort port;
  ModemLine line(&port);
  line.InitCommand.clear();
  TFormTapiStatus display;
  display.SetTapiDevice(&line);
  display.SetStayOnTop(true);
  display.SetAnswering(false);
  display.UpdateDisplay();
  EXPECT_TRUE(display.isVisible());
  EXPECT_TRUE(display.windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(display.windowTitle(), "Dialing");

  line.Dial("5550101");  // the fake port opens at once; the dial waits for the modem
  EXPECT_EQ(display.lblStatus->text(), "Dialing 5550101 (attempt 1 of 3)");
  display.SetAnswering(true);
  EXPECT_EQ(display.windowTitle(), "Answering call");

  QTest::mouseClick(display.btnCancel, Qt::LeftButton);
  EXPECT_FALSE(display.isVisible());
  EXPECT_EQ(line.state(), ModemLine::State::Idle);

  // Detached, it no longer follows the line.
  display.SetTapiDevice(nullptr);
  line.Dial("5550102");
  EXPECT_EQ(display.lblStatus->text(), "Dialing 5550101 (attempt 1 of 3)");
  line.CancelCall();
}

}  // namespace
