/*
 * Checks the blinking LED widget by what it paints: the tests grab it and read single pixels, the
 * centre for the face and the corner for the frame or surround. The blinking tests set short
 * intervals and poll for the next face, since the moment of a tick is not exact. The tests of
 * style and colour switch blinking off first, so that the picture stays put between two grabs. The
 * last test compares whole pictures with faces built apart from the widget.
 */
#include "ui/widgets/aled.h"

#include <gtest/gtest.h>

#include <QTest>

namespace {

// The lit and unlit colours of an LED whose colours were not set; the first test relies on both.
const QColor kLime(0x00, 0xFF, 0x00);
const QColor kSilver(0xC0, 0xC0, 0xC0);

// Whole-number halves: an LED of 16 by 22 is read at (8, 11).
QColor centreOf(TALed& led) {
  return led.grab().toImage().pixelColor(led.width() / 2, led.height() / 2);
}

QColor cornerOf(TALed& led) { return led.grab().toImage().pixelColor(0, 0); }

}  // namespace

TEST(ALed, LitBlinkingLedAlternatesStartingWithTheLitFace) {
  TALed led;
  EXPECT_EQ(centreOf(led), kSilver);
  led.setInterval(40);
  int ticks = 0;
  led.OnTimer = [&](QObject*) { ++ticks; };
  led.setValue(true);
  EXPECT_EQ(centreOf(led), kLime);
  QTRY_COMPARE_WITH_TIMEOUT(centreOf(led), kSilver, 2000);
  QTRY_COMPARE_WITH_TIMEOUT(centreOf(led), kLime, 2000);
  // Going from lit to unlit and back takes two ticks; polling may notice the change late, so more
  // are allowed.
  EXPECT_GE(ticks, 2);

  led.setValue(false);
  EXPECT_FALSE(led.IsBlinking());
  EXPECT_EQ(centreOf(led), kSilver);
}

TEST(ALed, LedWithoutBlinkStaysLitUntilBlinkIsSwitchedOn) {
  TALed led;
  led.setInterval(20);
  led.setBlink(false);
  led.setValue(true);
  // Six intervals of 20 ms. After an even number of ticks a blinking LED would be lit again, so
  // the colour alone proves little and IsBlinking is asked as well.
  QTest::qWait(120);
  EXPECT_EQ(centreOf(led), kLime);
  EXPECT_FALSE(led.IsBlinking());
  led.setBlink(true);
  EXPECT_TRUE(led.IsBlinking());
  QTRY_COMPARE_WITH_TIMEOUT(centreOf(led), kSilver, 2000);
}

TEST(ALed, NewColourRestartsBlinkingOnTheLitFace) {
  TALed led;
  led.setInterval(30);
  led.setValue(true);
  // Waits for the unlit face, since only from there does a jump back to the lit one show that the
  // new colour restarted the blinking.
  QTRY_COMPARE_WITH_TIMEOUT(centreOf(led), kSilver, 2000);
  led.setTrueColor(Qt::red);
  EXPECT_EQ(centreOf(led), QColor(Qt::red));
  EXPECT_TRUE(led.IsBlinking());
  QTRY_COMPARE_WITH_TIMEOUT(centreOf(led), kSilver, 2000);
  // Set while the silver face shows, yet the lit face is expected at once: a new unlit colour
  // restarts the blinking too, and blue appears only with the next tick.
  led.setFalseColor(Qt::blue);
  EXPECT_EQ(centreOf(led), QColor(Qt::red));
  QTRY_COMPARE_WITH_TIMEOUT(centreOf(led), QColor(Qt::blue), 2000);
}

TEST(ALed, EveryStyleHasItsSizeAndRecoloursFaceAndSurround) {
  const struct {
    TLEDStyle style;
    QSize size;
  } cases[] = {
      {TLEDStyle::LEDSmall, {16, 16}},    {TLEDStyle::LEDLarge, {22, 22}},
      {TLEDStyle::LEDSqSmall, {16, 16}},  {TLEDStyle::LEDSqLarge, {22, 22}},
      {TLEDStyle::LEDVertical, {16, 22}}, {TLEDStyle::LEDHorizontal, {22, 16}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(enumToStr(c.style).toStdString());
    TALed led;
    led.setBlink(false);
    led.setLEDStyle(c.style);
    EXPECT_EQ(led.size(), c.size);
    led.setValue(true);
    led.setTrueColor(Qt::yellow);
    EXPECT_EQ(centreOf(led), QColor(Qt::yellow));
    EXPECT_EQ(cornerOf(led), QColor(Qt::white));  // the raised frame
    led.setBorderColor(Qt::darkCyan);
    EXPECT_EQ(cornerOf(led), QColor(Qt::white));  // only a borderless surround takes it
    led.setBordered(false);
    EXPECT_EQ(led.size(), c.size);
    EXPECT_EQ(cornerOf(led), QColor(Qt::darkCyan));
    EXPECT_EQ(centreOf(led), QColor(Qt::yellow));
    // The surround is one area: its far corner follows too, and nothing silver is left over.
    const QImage picture = led.grab().toImage();
    EXPECT_EQ(picture.pixelColor(c.size.width() - 1, c.size.height() - 1), QColor(Qt::darkCyan));
    // The face is yellow at this point, so a silver pixel could only be a piece of the surround
    // that the recolouring missed.
    int silver = 0;
    for (int y = 0; y < picture.height(); ++y) {
      for (int x = 0; x < picture.width(); ++x) silver += picture.pixelColor(x, y) == kSilver;
    }
    EXPECT_EQ(silver, 0);
    led.setValue(false);  // the silver unlit face stays apart from the surround
    EXPECT_EQ(centreOf(led), kSilver);
  }
}

TEST(ALed, LedsOnAPanelFollowItsColour) {
  QWidget panel;
  panel.setAutoFillBackground(true);
  auto* onPanel = new TALed(&panel);
  onPanel->setBordered(false);
  // Declared after `panel`, so it is destroyed first and takes itself off the panel's children. In
  // the other order the panel would delete an object on the stack.
  QWidget inner(&panel);
  auto* nested = new TALed(&inner);
  nested->setBordered(false);
  const QColor nestedBefore = cornerOf(*nested);

  QPalette marked = panel.palette();
  marked.setColor(panel.backgroundRole(), Qt::red);
  // Copied before the panel is marked, to be put back below: the LED has to follow a second change
  // as well.
  const QPalette original = panel.palette();
  panel.setPalette(marked);
  LedsFollowPanelColor(&panel);
  EXPECT_EQ(cornerOf(*onPanel), QColor(Qt::red));
  EXPECT_EQ(cornerOf(*nested), nestedBefore);  // only LEDs placed directly on the panel

  panel.setPalette(original);
  LedsFollowPanelColor(&panel);
  EXPECT_EQ(cornerOf(*onPanel), original.color(panel.backgroundRole()));
}

TEST(ALed, EachLedShowsTheFaceOfItsOwnSettingsWhateverOthersShow) {
  // LEDs alike but for one setting each, all alive at once: every one shows the face drawn for
  // its own style, border, colour and surround, before and after the others were made.
  const QColor colours[] = {Qt::red, Qt::yellow};
  // The LED is held by pointer because a widget can be neither copied nor moved.
  struct Made {
    std::unique_ptr<TALed> led;
    QImage expected;
  };
  // Keeps all 48 LEDs alive together: 6 styles, with and without border, 2 fills and 2 surrounds.
  std::vector<Made> made;
  for (const TLEDStyle style : {TLEDStyle::LEDSmall, TLEDStyle::LEDLarge, TLEDStyle::LEDSqSmall,
                                TLEDStyle::LEDSqLarge, TLEDStyle::LEDVertical,
                                TLEDStyle::LEDHorizontal}) {
    for (const bool bordered : {true, false}) {
      for (const QColor& fill : colours) {
        for (const QColor& surround : colours) {
          auto led = std::make_unique<TALed>();
          led->setBlink(false);
          led->setLEDStyle(style);
          led->setBordered(bordered);
          led->setTrueColor(fill);
          led->setBorderColor(surround);
          led->setValue(true);
          // Built without the widget: the bare face, filled from its centre and, only without a
          // border, from its corner. A bordered LED keeps its frame, whatever its surround colour.
          QImage expected = LedFace(style, bordered);
          FloodFill(expected, QPoint(expected.width() / 2, expected.height() / 2), fill);
          if (!bordered) FloodFill(expected, QPoint(0, 0), surround);
          // Converted first, because QImage finds pictures of different formats unequal even when
          // their pixels agree.
          EXPECT_EQ(led->grab().toImage().convertToFormat(QImage::Format_RGB32), expected)
              << enumToStr(style).toStdString() << bordered << fill.name().toStdString()
              << surround.name().toStdString();
          made.push_back({std::move(led), expected});
        }
      }
    }
  }
  // A second round once all exist: a face shared between LEDs and recoloured for a later one would
  // pass above and show only here.
  for (const Made& m : made)
    EXPECT_EQ(m.led->grab().toImage().convertToFormat(QImage::Format_RGB32), m.expected);
}
