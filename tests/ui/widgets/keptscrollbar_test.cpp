#include "ui/widgets/keptscrollbar.h"

#include <gtest/gtest.h>

#include <QTest>
#include <functional>

namespace {

// A kept bar and a plain one side by side in the same state, each in a window of its own.
struct TwoBars {
  explicit TwoBars(Qt::Orientation orientation, QSize size) : kept(orientation), plain(orientation) {
    for (QScrollBar* bar : {static_cast<QScrollBar*>(&kept), &plain}) {
      bar->setRange(0, 200);
      bar->setPageStep(20);
      bar->resize(size);
      bar->show();
      EXPECT_TRUE(QTest::qWaitForWindowExposed(bar));
    }
  }
  void both(const std::function<void(QScrollBar&)>& change) {
    change(kept);
    change(plain);
  }
  static QImage shot(QScrollBar& bar) { return bar.grab().toImage(); }

  KeptScrollBar kept;
  QScrollBar plain;
};

}  // namespace

// The bar drawn from its picture looks as a plain bar in every state it is put in, on the
// first paint in that state and on later ones, and a look seen again is not drawn again.
TEST(KeptScrollBar, LooksAsAPlainBarInEachStateAndKeepsEachLookOnce) {
  const struct {
    const char* state;
    std::function<void(QScrollBar&)> make;
  } states[] = {
      {"at the top", [](QScrollBar&) {}},
      {"moved", [](QScrollBar& bar) { bar.setValue(73); }},
      {"at the end", [](QScrollBar& bar) { bar.setValue(bar.maximum()); }},
      {"longer range", [](QScrollBar& bar) { bar.setRange(0, 5000); }},
      {"no range", [](QScrollBar& bar) { bar.setRange(0, 0); }},
      {"disabled", [](QScrollBar& bar) {
         bar.setRange(0, 200);
         bar.setValue(40);
         bar.setEnabled(false);
       }},
      {"enabled again", [](QScrollBar& bar) { bar.setEnabled(true); }},
      {"inverted", [](QScrollBar& bar) { bar.setInvertedAppearance(true); }},
      {"right to left", [](QScrollBar& bar) { bar.setLayoutDirection(Qt::RightToLeft); }},
      {"resized", [](QScrollBar& bar) { bar.resize(bar.size() + QSize(3, 5)); }},
  };
  for (const Qt::Orientation orientation : {Qt::Vertical, Qt::Horizontal}) {
    TwoBars bars(orientation, orientation == Qt::Vertical ? QSize(16, 400) : QSize(500, 16));
    for (const auto& s : states) {
      SCOPED_TRACE(std::string(s.state) + (orientation == Qt::Vertical ? " / rows" : " / cols"));
      bars.both(s.make);
      const QImage plain = TwoBars::shot(bars.plain);
      EXPECT_EQ(TwoBars::shot(bars.kept), plain);
      const int kept = bars.kept.keptPictures();
      EXPECT_EQ(TwoBars::shot(bars.kept), plain);
      EXPECT_EQ(bars.kept.keptPictures(), kept);
    }
    // The comparison sees what differs: the plain bar moved on alone.
    bars.plain.setValue(bars.plain.value() + 30);
    EXPECT_NE(TwoBars::shot(bars.kept), TwoBars::shot(bars.plain));
  }
}

// A button held on the bar sinks the part under it; the bar is drawn as it stands then, not
// from the picture it kept before, and afterwards from its picture again.
TEST(KeptScrollBar, AButtonHeldOnTheBarIsDrawnAsThePlainBarDrawsIt) {
  TwoBars bars(Qt::Vertical, QSize(16, 300));
  bars.both([](QScrollBar& bar) { bar.setValue(100); });
  const QImage before = TwoBars::shot(bars.kept);
  EXPECT_EQ(before, TwoBars::shot(bars.plain));
  // On the slider, which stays where it is while held without a move.
  const QPoint slider(8, 150);
  bars.both([&](QScrollBar& bar) { QTest::mousePress(&bar, Qt::LeftButton, {}, slider); });
  const QImage held = TwoBars::shot(bars.plain);
  EXPECT_EQ(TwoBars::shot(bars.kept), held);
  bars.both([&](QScrollBar& bar) { QTest::mouseRelease(&bar, Qt::LeftButton, {}, slider); });
  EXPECT_EQ(TwoBars::shot(bars.kept), TwoBars::shot(bars.plain));
}
