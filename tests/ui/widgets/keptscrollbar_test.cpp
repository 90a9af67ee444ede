#include "ui/widgets/keptscrollbar.h"

#include <gtest/gtest.h>

#include <QCursor>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
#include <functional>
#include <memory>

namespace {

// A kept bar and a plain one side by side in the same state, each in a window of its own.
struct TwoBars {
  explicit TwoBars(Qt::Orientation orientation, QSize size) : kept(orientation), plain(orientation) {
    // The pointer away from the bars, which draw themselves while it is over them.
    QCursor::setPos(5000, 5000);
    for (QScrollBar* bar : {static_cast<QScrollBar*>(&kept), &plain}) {
      bar->move(100, 100);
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
      const int drawn = KeptScrollBar::picturesDrawn();
      EXPECT_EQ(TwoBars::shot(bars.kept), plain);
      EXPECT_EQ(KeptScrollBar::picturesDrawn(), drawn);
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
  // On the arrow at the end, which sinks while held.
  const QPoint arrow(8, 293);
  bars.both([&](QScrollBar& bar) {
    QTest::mousePress(&bar, Qt::LeftButton, {}, arrow);
    // The pointer gone off the bar with the button still held, as when dragging past it.
    bar.setAttribute(Qt::WA_UnderMouse, false);
  });
  const QImage held = TwoBars::shot(bars.plain);
  EXPECT_EQ(TwoBars::shot(bars.kept), held);
  EXPECT_NE(held, before);
  bars.both([&](QScrollBar& bar) { QTest::mouseRelease(&bar, Qt::LeftButton, {}, arrow); });
  EXPECT_EQ(TwoBars::shot(bars.kept), TwoBars::shot(bars.plain));
}

// A bar made later in a look another bar took (a window opened again) puts that bar's picture
// in place; a bar under a style sheet, whose rules may tell it from the other, draws itself.
TEST(KeptScrollBar, ABarMadeLaterInTheSameLookUsesThePictureUnlessAStyleSheetRulesIt) {
  const auto shown = [](QScrollBar& bar) {
    bar.setRange(0, 300);
    bar.setValue(120);
    bar.resize(16, 350);
    bar.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&bar));
    return bar.grab().toImage();
  };
  QScrollBar plain(Qt::Vertical);
  const QImage expected = shown(plain);
  {
    KeptScrollBar first(Qt::Vertical);
    EXPECT_EQ(shown(first), expected);
  }
  const int drawn = KeptScrollBar::picturesDrawn();
  KeptScrollBar later(Qt::Vertical);
  EXPECT_EQ(shown(later), expected);
  EXPECT_EQ(KeptScrollBar::picturesDrawn(), drawn);

  const QString sheet = QStringLiteral("QScrollBar:vertical { background: #40a040; width: 16px; }");
  KeptScrollBar styled(Qt::Vertical);
  QScrollBar plainStyled(Qt::Vertical);
  styled.setStyleSheet(sheet);
  plainStyled.setStyleSheet(sheet);
  const QImage styledShot = shown(styled);
  EXPECT_EQ(styledShot, shown(plainStyled));
  EXPECT_NE(styledShot, expected);
  EXPECT_EQ(KeptScrollBar::picturesDrawn(), drawn);
}

// The bar answers its size hint as a plain bar in the same state, after each change in turn: an
// answer kept from before a change it depends on would show.
TEST(KeptScrollBar, AnswersTheSizeHintOfAPlainBar) {
  std::unique_ptr<QStyle> windows(QStyleFactory::create(QStringLiteral("Windows")));
  ASSERT_NE(windows, nullptr);
  const struct {
    const char* state;
    std::function<void(QScrollBar&)> make;
  } states[] = {
      {"as made", [](QScrollBar&) {}},
      {"a range", [](QScrollBar& bar) { bar.setRange(0, 5000); }},
      {"across", [](QScrollBar& bar) { bar.setOrientation(Qt::Horizontal); }},
      {"disabled", [](QScrollBar& bar) { bar.setEnabled(false); }},
      {"right to left", [](QScrollBar& bar) { bar.setLayoutDirection(Qt::RightToLeft); }},
      {"a larger font",
       [](QScrollBar& bar) {
         QFont larger = bar.font();
         larger.setPointSize(larger.pointSize() + 9);
         bar.setFont(larger);
       }},
      {"down again", [](QScrollBar& bar) { bar.setOrientation(Qt::Vertical); }},
      {"under a style sheet",
       [](QScrollBar& bar) { bar.setStyleSheet(QStringLiteral("QScrollBar { width: 31px; }")); }},
      {"the style sheet gone", [](QScrollBar& bar) { bar.setStyleSheet(QString()); }},
      {"in a style of its own", [&windows](QScrollBar& bar) { bar.setStyle(windows.get()); }},
  };
  KeptScrollBar kept(Qt::Vertical);
  QScrollBar plain(Qt::Vertical);
  for (const auto& s : states) {
    SCOPED_TRACE(s.state);
    s.make(kept);
    s.make(plain);
    EXPECT_EQ(kept.sizeHint(), plain.sizeHint());
    EXPECT_EQ(kept.sizeHint(), plain.sizeHint());
  }
}
