// Playing macros on a front page: finding controls by name, blinking LEDs, pressing buttons
// with the pointer and the click, display lines, sounds and the narrator.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFrame>
#include <QLabel>
#include <QMoveEvent>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>

#include "common/temphome.h"
#include "foundation/files/savestring.h"
#include "trainingfakes.h"
#include "ui/shell/training/pointerform.h"
#include "ui/shell/training/trainingstage.h"
#include "ui/widgets/aled.h"

namespace {

QFrame* panel(QWidget* parent, const QString& name) {
  auto* frame = new QFrame(parent);
  frame->setObjectName(name);
  parent->layout()->addWidget(frame);
  new QVBoxLayout(frame);
  return frame;
}

template <typename T>
T* control(QWidget* parent, const QString& name) {
  auto* widget = new T(parent);
  widget->setObjectName(name);
  parent->layout()->addWidget(widget);
  return widget;
}

// A page of two tabs: on the first a panel holding a nested panel with an LED and a button,
// and a button directly on the tab (outside every panel); on the second a panel with a
// second control of the first tab's LED name.
struct Stage {
  Stage() : stage(&host, inc, sounds, home.path()) {
    host.resize(600, 400);
    page = new QTabWidget(&host);
    page->setGeometry(0, 0, 600, 400);
    auto* first = new QWidget;
    new QVBoxLayout(first);
    page->addTab(first, QStringLiteral("Panel"));
    QFrame* outer = panel(first, QStringLiteral("pnlOuter"));
    QFrame* inner = panel(outer, QStringLiteral("pnlInner"));
    led = control<TALed>(inner, QStringLiteral("LEDAlarm"));
    button = control<QLabel>(inner, QStringLiteral("btnReset"));
    button->setText(QStringLiteral("Reset"));
    loose = control<QLabel>(first, QStringLiteral("btnLoose"));
    auto* second = new QWidget;
    new QVBoxLayout(second);
    page->addTab(second, QStringLiteral("Other"));
    QFrame* other = panel(second, QStringLiteral("pnlOther"));
    secondLed = control<TALed>(other, QStringLiteral("ledalarm"));
    for (TALed* l : {led, secondLed}) l->setBlink(false);
    line1 = new QLabel(&host);
    line2 = new QLabel(&host);
    stage.ShownPage = [this] { return page; };
    stage.DisplayLine = [this](int n) { return n == 1 ? line1 : n == 2 ? line2 : nullptr; };
    stage.Narrator = [this] {
      if (!narrator) narrator = std::make_unique<TFormNarrator>();
      return narrator.get();
    };
    stage.InstallHandlers(training);
    host.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&host));
  }

  void play(const std::vector<MacroCommand>& commands, int from = 0) {
    const QString file = home.path() + QStringLiteral("/Play.MAC");
    QFile::remove(file);
    writeMacro(file, commands);
    training.ExecuteMacro(file, from);
  }

  TempHome home;
  int inc = 10;
  RecordingSoundPlayer sounds;
  QWidget host;
  TTrainingStage stage;
  TTraining training;
  QTabWidget* page = nullptr;
  TALed* led = nullptr;
  TALed* secondLed = nullptr;
  QLabel* button = nullptr;
  QLabel* loose = nullptr;
  QLabel* line1 = nullptr;
  QLabel* line2 = nullptr;
  std::unique_ptr<TFormNarrator> narrator;
};

TEST(TrainingStage, FindsControlsInsidePanelsOfTheTabsInOrderIgnoringCase) {
  Stage s;
  EXPECT_EQ(s.stage.FindControlByName(QStringLiteral("BTNRESET")), s.button);
  // The first tab's LED comes before the second tab's control of the same name.
  EXPECT_EQ(s.stage.FindControlByName(QStringLiteral("LedAlarm")), s.led);
  // A panel is found as well as what it holds.
  EXPECT_EQ(s.stage.FindControlByName(QStringLiteral("pnlInner"))->objectName(), "pnlInner");
  EXPECT_EQ(s.stage.FindControlByName(QStringLiteral("btnLoose")), nullptr);
  EXPECT_EQ(s.stage.FindControlByName(QStringLiteral("nothing")), nullptr);
  s.stage.ShownPage = [] { return nullptr; };
  EXPECT_EQ(s.stage.FindControlByName(QStringLiteral("btnReset")), nullptr);
}

TEST(TrainingStage, BlinkLightsTheLedBlinkingOrSteadyOrPutsItOut) {
  Stage s;
  s.led->setSignalColor(Qt::red);
  s.play({{"blink", "LEDAlarm", {"True"}},
          {"Blink ", "LEDAlarm", {"True"}},
          {"Blink", "NoSuchLED", {"True"}},
          {"Blink", "btnReset", {"True"}}});
  EXPECT_FALSE(s.led->Value());
  EXPECT_FALSE(s.led->IsBlinking());
  // Each look after the one before it; the parameter ignores case, and any text but "True"
  // and "Off" lights the LED steadily.
  const struct {
    const char* param;
    bool lit;
    bool blinking;
  } looks[] = {
      {"true", true, true}, {"FALSE", true, false}, {"TRUE", true, true}, {"off", false, false},
      {"Yes", true, false}, {"Off", false, false},  {"True", true, true},
  };
  for (const auto& look : looks) {
    SCOPED_TRACE(look.param);
    s.play({{"Blink", "ledalarm", {look.param}}});
    EXPECT_EQ(s.led->Value(), look.lit);
    EXPECT_EQ(s.led->IsBlinking(), look.blinking);
    // A steady or dark LED shows its lit or its unlit face, never a blink's other face.
    if (!look.blinking) {
      EXPECT_EQ(s.led->ColorTemp(), !look.lit);
    }
  }
  // Lit in the colour of its condition; the second tab's LED of the same name is not touched.
  EXPECT_EQ(s.led->TrueColor(), QColor(Qt::red));
  EXPECT_FALSE(s.secondLed->Value());
}

TEST(TrainingStage, TheStageStartsAndEndsWithEveryLedOut) {
  Stage s;
  // What a panel status left: lit in silver, steady.
  for (TALed* l : {s.led, s.secondLed}) {
    l->setTrueColor(Qt::lightGray);
    l->setValue(true);
  }
  s.led->setSignalColor(Qt::red);
  s.stage.SetTheStage();
  EXPECT_FALSE(s.led->Value());
  EXPECT_FALSE(s.secondLed->Value());
  s.play({{"Blink", "LEDAlarm", {"True"}}});
  ASSERT_TRUE(s.led->IsBlinking());
  ASSERT_EQ(s.led->TrueColor(), QColor(Qt::red));
  // Training ends with the page hidden; what the lesson lit goes out all the same, and the
  // LED blinks and colours as before for the statuses to come.
  s.stage.ShownPage = [] { return nullptr; };
  s.stage.ClearTheStage();
  EXPECT_FALSE(s.led->Value());
  EXPECT_FALSE(s.led->IsBlinking());
  EXPECT_FALSE(s.led->Blink());
  EXPECT_EQ(s.led->TrueColor(), QColor(Qt::lightGray));
}

TEST(TrainingStage, SoundsPlayOnlyFromFilesThatExist) {
  Stage s;
  const QString wav = s.home.path() + QStringLiteral("/beep.wav");
  ASSERT_TRUE(SaveStringToFile(wav, "RIFF"));
  s.play({{"PlaySoundFile", "", {s.home.path() + "/missing.wav", "True"}},
          {"PlaySoundFile", "", {wav, "True"}},
          {"PlaySoundFile", "", {wav, "no"}}});
  const std::vector<std::pair<QString, bool>> expected{{wav, true}, {wav, false}};
  EXPECT_EQ(s.sounds.played, expected);
}

TEST(TrainingStage, DisplayLinesShowTheirTexts) {
  Stage s;
  s.play({{"DisplayLine1", "", {"FIRE ALARM"}}, {"DisplayLine2", "", {"ZONE 1"}}});
  EXPECT_EQ(s.line1->text(), "FIRE ALARM");
  EXPECT_EQ(s.line2->text(), "ZONE 1");
}

TEST(TrainingStage, PressButtonGlidesToTheButtonFlashesItRedAndWaitsForTheClick) {
  Stage s;
  ASSERT_TRUE(QDir().mkpath(s.home.path() + "/Sound"));
  const QString clicker = s.home.path() + QStringLiteral("/Sound/Clicker.wav");
  ASSERT_TRUE(SaveStringToFile(clicker, "RIFF"));
  const QPoint target = s.button->mapToGlobal(QPoint(s.button->width() / 2, 0));
  QColor during;
  QPoint pointerAt;
  bool pointerShown = false;
  s.sounds.onPlay = [&] {
    during = s.button->palette().color(QPalette::Window);
    pointerShown = s.stage.Pointer() && s.stage.Pointer()->isVisible();
    if (s.stage.Pointer()) pointerAt = s.stage.Pointer()->pos();
  };
  const QColor before = s.button->palette().color(QPalette::Window);
  QElapsedTimer timer;
  timer.start();
  s.play({{"PressButton", "BTNRESET", {"Reset"}}});
  const std::vector<std::pair<QString, bool>> expected{{clicker, true}};
  EXPECT_EQ(s.sounds.played, expected);
  EXPECT_EQ(during, QColor(Qt::red));
  EXPECT_TRUE(pointerShown);
  EXPECT_LE((pointerAt - target).manhattanLength(), 2 * s.inc) << pointerAt.x() << ","
                                                                << pointerAt.y();
  // The press is shown for half a second, then the button looks as before.
  EXPECT_GE(timer.elapsed(), 500);
  EXPECT_EQ(s.button->palette().color(QPalette::Window), before);
  // The pointer lives for the run only.
  EXPECT_EQ(s.stage.Pointer(), nullptr);
}

TEST(TrainingStage, AButtonThatIsNotThereIsNotPressed) {
  Stage s;
  s.play({{"PressButton", "btnLoose", {}}, {"PressButton", "btnNone", {}}});
  EXPECT_TRUE(s.sounds.played.empty());
}

TEST(TrainingStage, ASynchronousNarrationHoldsTheNextCommandUntilTheVoiceEnds) {
  for (const bool sync : {true, false}) {
    SCOPED_TRACE(sync);
    Stage s;
    bool blinkingAtEnd = false;
    bool ended = false;
    auto voice = std::make_unique<TimedVoice>(100, [&] {
      blinkingAtEnd = s.led->Blink();
      ended = true;
    });
    TimedVoice* spoken = voice.get();
    TFormNarrator::SetVoiceFactory([&voice] { return std::move(voice); });
    s.play({{"Narrate", "", {"Press the reset button", sync ? "True" : "False"}},
            {"Blink", "LEDAlarm", {"True"}}});
    TFormNarrator::SetVoiceFactory({});
    EXPECT_EQ(ended, sync);
    EXPECT_TRUE(QTest::qWaitFor([&] { return ended; }, 5000));
    EXPECT_EQ(blinkingAtEnd, !sync);
    EXPECT_EQ(spoken->spoken, QStringList{"Press the reset button"});
    EXPECT_EQ(s.narrator->Memo()->toPlainText(), "Press the reset button");
  }
}

TEST(TrainingStage, ABlinkingAlarmLedDings) {
  Stage s;
  ASSERT_TRUE(QDir().mkpath(s.home.path() + "/Sound"));
  const QString ding = s.home.path() + QStringLiteral("/Sound/Ding.wav");
  ASSERT_TRUE(SaveStringToFile(ding, "RIFF"));
  // Lit and steady, or set to blink but dark: no ding.
  s.led->setValue(true);
  s.stage.LEDAlarmTimer(s.led);
  s.led->setValue(false);
  s.led->setBlink(true);
  s.stage.LEDAlarmTimer(s.led);
  EXPECT_TRUE(s.sounds.played.empty());
  s.led->setValue(true);
  s.stage.LEDAlarmTimer(s.led);
  const std::vector<std::pair<QString, bool>> expected{{ding, false}};
  EXPECT_EQ(s.sounds.played, expected);
}

}  // namespace
