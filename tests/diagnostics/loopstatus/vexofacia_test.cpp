// How the LED word of an addressable panel's loop status lights the front page: which bit
// lights which LED in which colour, the panel-key LEDs only on the panels that have them, and
// no word trusted while no loop-status history is bound.
#include <QFile>

#include "diagnostics/diagnosticsfixture.h"
#include "diagnostics/loopstatus/vexofacia.h"

namespace {

TVexoFaciaLight lightOf(const std::vector<TVexoFaciaLight>& lights, TVexoFaciaLed led) {
  for (const TVexoFaciaLight& light : lights)
    if (light.led == led) return light;
  ADD_FAILURE() << "no LED " << enumToStr(led).toStdString();
  return {led, false, 0};
}

TEST(VexoFacia, EachBitLightsItsOwnLedInItsColour) {
  const struct {
    int bit;
    TVexoFaciaLed led;
    TColor colour;
  } cases[] = {
      {15, TVexoFaciaLed::Trouble, clYellow},       {14, TVexoFaciaLed::ACPower, clLime},
      {13, TVexoFaciaLed::GroundFault, clYellow},   {12, TVexoFaciaLed::WalkTest, clYellow},
      {11, TVexoFaciaLed::Supervisory, clYellow},   {10, TVexoFaciaLed::SignalSilence, clYellow},
      {9, TVexoFaciaLed::RemoteDisconnect, clYellow}, {8, TVexoFaciaLed::Disable, clYellow},
      {7, TVexoFaciaLed::FireAlarm, clRed},         {6, TVexoFaciaLed::ServiceDetector, clYellow},
      {5, TVexoFaciaLed::UserKey1, clYellow},       {4, TVexoFaciaLed::UserKey2, clYellow},
      {3, TVexoFaciaLed::Reset, clYellow},          {2, TVexoFaciaLed::PanelSilence, clYellow},
      {1, TVexoFaciaLed::Drill, clYellow},          {0, TVexoFaciaLed::Monitor, clYellow},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bit);
    const auto lights = VexoFaciaLights(quint16(1u << c.bit), TChannel::Vexo_Mavro);
    ASSERT_EQ(lights.size(), 16u);
    for (const TVexoFaciaLight& light : lights) {
      EXPECT_EQ(light.on, light.led == c.led) << enumToStr(light.led).toStdString();
      EXPECT_EQ(light.colour, light.led == c.led ? c.colour : clSilver);
    }
  }
}

TEST(VexoFacia, TroubleAndFireAlarmTogetherLeaveTheOthersSilver) {
  const auto lights = VexoFaciaLights(0x8080, TChannel::Vexo_Yorl);
  EXPECT_EQ(lightOf(lights, TVexoFaciaLed::Trouble).colour, clYellow);
  EXPECT_EQ(lightOf(lights, TVexoFaciaLed::FireAlarm).colour, clRed);
  int silver = 0;
  for (const TVexoFaciaLight& light : lights) silver += light.colour == clSilver;
  EXPECT_EQ(silver, 14);
  // An all-clear word lights every LED of the page in silver: none stays as it was.
  for (const TVexoFaciaLight& light : VexoFaciaLights(0, TChannel::Vexo_Mavro)) {
    EXPECT_FALSE(light.on);
    EXPECT_EQ(light.colour, clSilver);
  }
}

// Only the Mavro and Yorl panels have the panel keys' LEDs: elsewhere bits 0 to 3 light
// nothing, and the LEDs to put out are the same twelve.
TEST(VexoFacia, PanelKeyLedsOnlyOnTheChannelsWhosePanelsHaveThem) {
  const QList<TVexoFaciaLed> keys = {TVexoFaciaLed::Monitor, TVexoFaciaLed::Reset,
                                     TVexoFaciaLed::PanelSilence, TVexoFaciaLed::Drill};
  for (TChannel channel : {TChannel::Vexo_Tarn, TChannel::Vexo_Fennic, TChannel::Vexo_Mavro,
                           TChannel::Vexo_Yorl}) {
    SCOPED_TRACE(enumToStr(channel).toStdString());
    const bool hasKeys = FaciaHasPanelKeyLeds(channel);
    EXPECT_EQ(hasKeys, channel == TChannel::Vexo_Mavro || channel == TChannel::Vexo_Yorl);
    const auto lights = VexoFaciaLights(0x000F, channel);
    const auto leds = VexoFaciaLeds(channel);
    ASSERT_EQ(lights.size(), leds.size());
    EXPECT_EQ(leds.size(), hasKeys ? 16u : 12u);
    for (size_t i = 0; i < leds.size(); ++i) {
      EXPECT_EQ(lights[i].led, leds[i]);
      EXPECT_EQ(lights[i].on, keys.contains(leds[i]));
    }
  }
}

class BoundFacia : public DiagnosticsFixture {};

// A word is trusted only from a bound history: before any status object, and after the
// panel's history could not be read, there is none.
TEST_F(BoundFacia, TheLedWordIsReadOnlyFromABoundHistory) {
  TPanelStatus::Instance().FromStream(reply(18, {}, 0x8080));
  EXPECT_EQ(BoundLedStatus(), std::optional<quint16>(0x8080));

  QFile bad(home.file("Bad.DLS"));
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  bad.write("<not a history");
  bad.close();
  EXPECT_ANY_THROW(TPanelStatus::Instance().SetFileName(bad.fileName()));
  EXPECT_EQ(BoundLedStatus(), std::nullopt);

  TPanelStatus::FreeInstance();
  EXPECT_EQ(BoundLedStatus(), std::nullopt);
}

}  // namespace
