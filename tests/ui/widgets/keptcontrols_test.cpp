#include <gtest/gtest.h>

#include <QComboBox>
#include <QCursor>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLinearGradient>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleFactory>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "ui/widgets/keptcombobox.h"
#include "ui/widgets/keptgroupbox.h"
#include "ui/widgets/keptlabel.h"
#include "ui/widgets/keptpushbutton.h"
#include "ui/widgets/keptradiobutton.h"

namespace {

// Where a control stands: on the window's plain fill, which it fills itself, or in a group box,
// over the box's own ground, which it does not fill.
enum class Ground { OwnFill, InBox };

// A control of the kind, captioned as a button of the map, or showing a few loops.
template <class Control>
Control* made(QWidget* parent) {
  if constexpr (std::is_base_of_v<QComboBox, Control>) {
    auto* box = new Control(parent);
    box->addItems({QStringLiteral("Loop 1"), QStringLiteral("Loop 2"), QStringLiteral("Loop 3")});
    return box;
  } else {
    return new Control(QStringLiteral("Accept All"), parent);
  }
}

// A kept control and a plain one in the same state, each in a window of its own that places it
// off its corner.
template <class Kept, class Plain>
struct TwoControls {
  explicit TwoControls(Ground ground = Ground::OwnFill) {
    // The pointer away from the controls, which draw themselves lit while it is over them.
    QCursor::setPos(5000, 5000);
    QWidget* keptParent = &keptWindow;
    QWidget* plainParent = &plainWindow;
    if (ground == Ground::InBox) {
      keptParent = new QGroupBox(QStringLiteral("Match by"), &keptWindow);
      plainParent = new QGroupBox(QStringLiteral("Match by"), &plainWindow);
      for (QWidget* box : {keptParent, plainParent}) box->setGeometry(3, 5, 250, 190);
    }
    kept = made<Kept>(keptParent);
    plain = made<Plain>(plainParent);
    for (QWidget* window : {&keptWindow, &plainWindow}) {
      window->resize(260, 200);
      window->show();
      EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
    }
    both([ground](Plain& control) {
      control.setGeometry(17, 23, 131, 97);
      if (ground == Ground::InBox) return;
      control.setBackgroundRole(QPalette::Window);
      control.setAutoFillBackground(true);
    });
  }
  void both(const std::function<void(Plain&)>& change) {
    change(*kept);
    change(*plain);
  }
  QImage keptShot() { return keptWindow.grab().toImage(); }
  QImage plainShot() { return plainWindow.grab().toImage(); }

  QWidget keptWindow, plainWindow;
  Kept* kept;
  Plain* plain;
};

// The window painted where no picture is put as drawn: scaled, or into 16-bit pixels. Over black,
// so that a pixel nothing painted shows.
QImage scaledShot(QWidget& window) {
  QImage shot(window.size() * 2, QImage::Format_RGB32);
  shot.fill(Qt::black);
  QPainter painter(&shot);
  painter.scale(2, 2);
  window.render(&painter);
  return shot;
}
QImage sixteenBitShot(QWidget& window) {
  QImage shot(window.size(), QImage::Format_RGB16);
  shot.fill(Qt::black);
  window.render(&shot);
  return shot;
}

// The control drawn alone into a picture of its size, over nothing.
QImage aloneShot(QWidget& control, QWidget::RenderFlags flags) {
  QImage shot(control.size(), QImage::Format_ARGB32_Premultiplied);
  shot.fill(Qt::transparent);
  control.render(&shot, QPoint(), QRegion(), flags);
  return shot;
}

// How many pictures the control's kind (or the label itself) drew so far.
template <class Kept>
int drawnBy(const Kept&) {
  return Kept::picturesDrawn();
}
int drawnBy(const KeptLabel& label) { return label.picturesDrawn(); }

template <class Plain>
struct State {
  const char* what;
  std::function<void(Plain&)> make;
};

// The kept control looks as the plain one in each state, on the first paint in that state and
// on later ones, and a look seen again is not drawn again; the comparison itself sees a change
// made to the plain one alone.
template <class Kept, class Plain>
void expectLooksAsPlainInEachState(const std::vector<State<Plain>>& states,
                                   Ground ground = Ground::OwnFill) {
  TwoControls<Kept, Plain> controls(ground);
  const int before = drawnBy(*controls.kept);
  for (const auto& s : states) {
    SCOPED_TRACE(s.what);
    controls.both(s.make);
    const QImage plain = controls.plainShot();
    EXPECT_EQ(controls.keptShot(), plain);
    const int drawn = drawnBy(*controls.kept);
    EXPECT_EQ(controls.keptShot(), plain);
    EXPECT_EQ(drawnBy(*controls.kept), drawn);
  }
  // Put from pictures, not drawn as always: a picture for each look but those seen before.
  EXPECT_GE(drawnBy(*controls.kept) - before, int(states.size()) - 3);
  controls.plain->resize(controls.plain->size() + QSize(1, 1));
  EXPECT_NE(controls.keptShot(), controls.plainShot());
}

// Where the control does not fill a plain ground of its own (what lies under it shows in its
// paint) or a style sheet rules it, it draws itself as the plain control does, from no picture.
template <class Plain>
struct Setting {
  const char* what;
  std::function<void(QWidget& window, Plain& control)> make;
};

template <class Kept, class Plain>
void expectDrawnAsAlwaysUnlessOnItsOwnGround(std::vector<Setting<Plain>> more = {}) {
  std::vector<Setting<Plain>> cases = {
      {"on a dithered window, not filling its ground",
       [](QWidget& window, Plain& control) {
         QPalette dithered = window.palette();
         dithered.setBrush(QPalette::Window, QBrush(QColor(0x20, 0x60, 0xA0), Qt::Dense4Pattern));
         window.setPalette(dithered);
         // A plain colour of its own, which it does not fill.
         QPalette own = control.palette();
         own.setColor(QPalette::Window, QColor(0xEF, 0xEF, 0xEF));
         control.setPalette(own);
         control.setAutoFillBackground(false);
       }},
      {"filling a dithered ground",
       [](QWidget&, Plain& control) {
         QPalette dithered = control.palette();
         dithered.setBrush(QPalette::Window, QBrush(QColor(0x20, 0x60, 0xA0), Qt::Dense4Pattern));
         control.setPalette(dithered);
       }},
      {"filling a see-through ground",
       [](QWidget&, Plain& control) {
         QPalette faint = control.palette();
         faint.setColor(QPalette::Window, QColor(0x20, 0x60, 0xA0, 0x80));
         control.setPalette(faint);
       }},
      {"under a style sheet",
       [](QWidget&, Plain& control) {
         control.setStyleSheet(QStringLiteral("* { color: #a04020; }"));
       }},
  };
  cases.insert(cases.end(), more.begin(), more.end());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TwoControls<Kept, Plain> controls;
    c.make(controls.keptWindow, *controls.kept);
    c.make(controls.plainWindow, *controls.plain);
    const int drawn = drawnBy(*controls.kept);
    const QImage plain = controls.plainShot();
    EXPECT_EQ(controls.keptShot(), plain);
    EXPECT_EQ(drawnBy(*controls.kept), drawn);
  }
}

}  // namespace

namespace {

// A button in turn in each of its states (menu: the menu it is given in one).
std::vector<State<QPushButton>> buttonStates(QMenu& menu) {
  return {
      {"as made", [](QPushButton&) {}},
      {"held down", [](QPushButton& b) { b.setDown(true); }},
      {"let go", [](QPushButton& b) { b.setDown(false); }},
      {"checked",
       [](QPushButton& b) {
         b.setCheckable(true);
         b.setChecked(true);
       }},
      {"the default button",
       [](QPushButton& b) {
         b.setChecked(false);
         b.setDefault(true);
       }},
      {"flat",
       [](QPushButton& b) {
         b.setDefault(false);
         b.setFlat(true);
       }},
      {"with a menu",
       [&menu](QPushButton& b) {
         b.setFlat(false);
         b.setMenu(&menu);
       }},
      {"with a picture",
       [](QPushButton& b) {
         b.setMenu(nullptr);
         QPixmap square(12, 12);
         square.fill(Qt::darkGreen);
         b.setIcon(QIcon(square));
       }},
      {"another caption", [](QPushButton& b) { b.setText(QStringLiteral("&Mismatches ...")); }},
      {"disabled", [](QPushButton& b) { b.setEnabled(false); }},
      {"enabled again", [](QPushButton& b) { b.setEnabled(true); }},
      {"right to left", [](QPushButton& b) { b.setLayoutDirection(Qt::RightToLeft); }},
      {"bold",
       [](QPushButton& b) {
         QFont bold = b.font();
         bold.setBold(true);
         b.setFont(bold);
       }},
      {"another colour",
       [](QPushButton& b) {
         QPalette colours = b.palette();
         colours.setColor(QPalette::Button, QColor(0xC0, 0xE0, 0xA0));
         b.setPalette(colours);
       }},
      {"resized", [](QPushButton& b) { b.resize(b.size() + QSize(7, -40)); }},
      {"moved", [](QPushButton& b) { b.move(b.pos() + QPoint(33, 41)); }},
  };
}

}  // namespace

TEST(KeptPushButton, LooksAsAPlainButtonInEachStateAndKeepsEachLookOnce) {
  QMenu menu;
  expectLooksAsPlainInEachState<KeptPushButton, QPushButton>(buttonStates(menu));
}

namespace {

// A group box in turn in each of its states.
std::vector<State<QGroupBox>> boxStates() {
  return {
      {"as made", [](QGroupBox&) {}},
      {"checkable", [](QGroupBox& b) { b.setCheckable(true); }},
      {"unchecked", [](QGroupBox& b) { b.setChecked(false); }},
      {"without a title",
       [](QGroupBox& b) {
         b.setCheckable(false);
         b.setTitle(QString());
       }},
      {"another title", [](QGroupBox& b) { b.setTitle(QStringLiteral("Match by")); }},
      {"title at the right", [](QGroupBox& b) { b.setAlignment(Qt::AlignRight); }},
      {"flat", [](QGroupBox& b) { b.setFlat(true); }},
      {"disabled",
       [](QGroupBox& b) {
         b.setFlat(false);
         b.setEnabled(false);
       }},
      {"enabled again", [](QGroupBox& b) { b.setEnabled(true); }},
      {"right to left", [](QGroupBox& b) { b.setLayoutDirection(Qt::RightToLeft); }},
      {"another colour",
       [](QGroupBox& b) {
         QPalette colours = b.palette();
         colours.setColor(QPalette::Window, QColor(0xE0, 0xE0, 0xC0));
         b.setPalette(colours);
       }},
      {"resized", [](QGroupBox& b) { b.resize(b.size() + QSize(9, 61)); }},
      {"moved", [](QGroupBox& b) { b.move(b.pos() + QPoint(29, 3)); }},
  };
}

}  // namespace

TEST(KeptGroupBox, LooksAsAPlainBoxInEachStateAndKeepsEachLookOnce) {
  expectLooksAsPlainInEachState<KeptGroupBox, QGroupBox>(boxStates());
}

TEST(KeptPushButton, IsDrawnAsAlwaysUnlessItFillsAPlainGroundOfItsOwn) {
  expectDrawnAsAlwaysUnlessOnItsOwnGround<KeptPushButton, QPushButton>();
}

TEST(KeptGroupBox, IsDrawnAsAlwaysUnlessItFillsAPlainGroundOfItsOwn) {
  expectDrawnAsAlwaysUnlessOnItsOwnGround<KeptGroupBox, QGroupBox>();
}

namespace {

// A control on a plain ground of its own paints over all of it, and Qt leaves that ground to it
// once it painted there. Changed then so that it no longer stands on such a ground, or painted
// where no picture is put, it shows on the very next paint every pixel the plain control shows,
// and so does the window around it. Each control has a colour of its own, apart from the
// window's, so that a ground filled by the wrong one shows.
template <class Kept, class Plain>
void expectGroundAsPlainAfterEachChange() {
  using Shot = std::function<QImage(QWidget & window, Plain & control)>;
  const Shot windowShot = [](QWidget& window, Plain&) { return window.grab().toImage(); };
  std::unique_ptr<QStyle> windows(QStyleFactory::create(QStringLiteral("Windows")));
  const struct {
    const char* what;
    std::function<void(QWidget& window, Plain& control)> make;
    Shot shot;
  } cases[] = {
      {"filling a see-through ground",
       [](QWidget&, Plain& c) {
         QPalette faint = c.palette();
         faint.setColor(QPalette::Window, QColor(0x20, 0x60, 0xA0, 0x80));
         c.setPalette(faint);
       },
       windowShot},
      {"filling a dithered ground",
       [](QWidget&, Plain& c) {
         QPalette dithered = c.palette();
         dithered.setBrush(QPalette::Window, QBrush(QColor(0x20, 0x60, 0xA0), Qt::Dense4Pattern));
         c.setPalette(dithered);
       },
       windowShot},
      // Qt tells the control nothing of this: the window's fill shows under it.
      {"its fill turned off", [](QWidget&, Plain& c) { c.setAutoFillBackground(false); },
       windowShot},
      {"under the window's style sheet",
       [](QWidget& window, Plain&) {
         window.setStyleSheet(QStringLiteral("* { background-color: #e0c0a0; color: #a04020; }"));
       },
       windowShot},
      // Which draws a frame around the focus wherever it came from (the window shown last
      // holds it): taken away.
      {"in a style of its own",
       [&windows](QWidget&, Plain& c) {
         c.setStyle(windows.get());
         c.clearFocus();
       },
       windowShot},
      {"in a disabled window", [](QWidget& window, Plain&) { window.setEnabled(false); },
       windowShot},
      {"painted scaled", [](QWidget&, Plain&) {},
       [](QWidget& window, Plain&) { return scaledShot(window); }},
      {"painted into 16-bit pixels", [](QWidget&, Plain&) {},
       [](QWidget& window, Plain&) { return sixteenBitShot(window); }},
      {"drawn alone, over nothing", [](QWidget&, Plain&) {},
       [](QWidget&, Plain& c) { return aloneShot(c, QWidget::DrawWindowBackground); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TwoControls<Kept, Plain> controls;
    controls.both([](Plain& control) {
      QPalette own = control.palette();
      own.setColor(QPalette::Window, QColor(0xC0, 0xE0, 0xA0));
      control.setPalette(own);
    });
    EXPECT_EQ(controls.keptShot(), controls.plainShot());
    // Else the rest would not show what a ground left to the control looks like.
    EXPECT_TRUE(controls.kept->testAttribute(Qt::WA_NoSystemBackground));
    c.make(controls.keptWindow, *controls.kept);
    c.make(controls.plainWindow, *controls.plain);
    const QImage plain = c.shot(controls.plainWindow, *controls.plain);
    EXPECT_EQ(c.shot(controls.keptWindow, *controls.kept), plain);
    // And again, once the change was taken.
    EXPECT_EQ(c.shot(controls.keptWindow, *controls.kept), plain);
  }
}

}  // namespace

TEST(KeptPushButton, ShowsItsGroundAsAPlainButtonAfterEachChange) {
  expectGroundAsPlainAfterEachChange<KeptPushButton, QPushButton>();
}

TEST(KeptGroupBox, ShowsItsGroundAsAPlainBoxAfterEachChange) {
  expectGroundAsPlainAfterEachChange<KeptGroupBox, QGroupBox>();
}

TEST(KeptLabel, ShowsItsGroundAsAPlainLabelAfterEachChange) {
  expectGroundAsPlainAfterEachChange<KeptLabel, QLabel>();
}

// A control made later in a look another control took (a window opened again) puts that
// control's picture in place.
TEST(KeptPushButton, AButtonMadeLaterInTheSameLookUsesThePicture) {
  QImage first;
  {
    TwoControls<KeptPushButton, QPushButton> controls;
    first = controls.plainShot();
    EXPECT_EQ(controls.keptShot(), first);
  }
  const int drawn = KeptPushButton::picturesDrawn();
  TwoControls<KeptPushButton, QPushButton> later;
  EXPECT_EQ(later.keptShot(), first);
  EXPECT_EQ(KeptPushButton::picturesDrawn(), drawn);
}

TEST(KeptLabel, LooksAsAPlainLabelInEachStateAndKeepsEachLookOnce) {
  expectLooksAsPlainInEachState<KeptLabel, QLabel>({
      {"as made", [](QLabel&) {}},
      {"another text", [](QLabel& l) { l.setText(QStringLiteral("Actual Detector: 125")); }},
      {"framed", [](QLabel& l) { l.setFrameShape(QFrame::StyledPanel); }},
      {"in a box",
       [](QLabel& l) {
         l.setFrameStyle(QFrame::Box | QFrame::Raised);
         l.setLineWidth(2);
         l.setMidLineWidth(1);
       }},
      {"indented", [](QLabel& l) { l.setIndent(7); }},
      {"with a margin",
       [](QLabel& l) {
         l.setIndent(-1);
         l.setMargin(3);
       }},
      {"at the right", [](QLabel& l) { l.setAlignment(Qt::AlignRight | Qt::AlignBottom); }},
      {"centred at the top", [](QLabel& l) { l.setAlignment(Qt::AlignHCenter | Qt::AlignTop); }},
      {"wrapped",
       [](QLabel& l) {
         l.setText(QStringLiteral("A longer text that takes more than one line\tthere"));
         l.setWordWrap(true);
       }},
      {"disabled", [](QLabel& l) { l.setEnabled(false); }},
      {"enabled again",
       [](QLabel& l) {
         l.setEnabled(true);
         l.setWordWrap(false);
         l.setFrameShape(QFrame::NoFrame);
       }},
      {"right-to-left text",
       [](QLabel& l) { l.setText(QString::fromUtf8("\u05E9\u05DC\u05D5\u05DD 12")); }},
      {"right to left",
       [](QLabel& l) {
         l.setText(QStringLiteral("Unconfigured"));
         l.setLayoutDirection(Qt::RightToLeft);
       }},
      {"in the legend's colours",
       [](QLabel& l) {
         QPalette colours = l.palette();
         colours.setColor(QPalette::Window, QColor(0xFF, 0x80, 0x00));
         colours.setColor(QPalette::WindowText, Qt::white);
         l.setPalette(colours);
       }},
      {"bold",
       [](QLabel& l) {
         QFont bold = l.font();
         bold.setBold(true);
         l.setFont(bold);
       }},
      {"resized", [](QLabel& l) { l.resize(l.size() + QSize(-20, -60)); }},
      {"moved", [](QLabel& l) { l.move(l.pos() + QPoint(13, 5)); }},
  });
}

// A label whose pictures are shared puts, in a window opened again, the picture an earlier label
// of the same store drew in the same look; one in another look draws its own, and so does a
// label that keeps its pictures to itself, whatever was drawn before. Captions and data are kept
// apart: neither puts the other's picture.
TEST(KeptLabel, ALabelMadeLaterPutsASharedPictureOnlyWhereItsPicturesAreShared) {
  enum Store { Own, Captions, Data };
  const struct {
    Store store;
    const char* text;
    int drawn;
  } labels[] = {
      {Captions, "Legend: Matched", 1}, {Captions, "Legend: Matched", 0},
      {Captions, "Legend: Warning", 1}, {Own, "Legend: Matched", 1},
      {Own, "Legend: Matched", 1},      {Captions, "Legend: Warning", 0},
      {Data, "Legend: Matched", 1},     {Data, "Legend: Matched", 0},
      {Data, "Actual: 250", 1},         {Captions, "Legend: Matched", 0},
      {Data, "Actual: 250", 0},         {Own, "Actual: 250", 1},
  };
  for (const auto& l : labels) {
    SCOPED_TRACE(std::string(l.text) + ", store " + std::to_string(l.store));
    TwoControls<KeptLabel, QLabel> controls;
    if (l.store == Captions) controls.kept->setPicturesShared(true);
    if (l.store == Data) controls.kept->setDataPicturesShared(true);
    controls.both([&l](QLabel& label) { label.setText(QString::fromLatin1(l.text)); });
    EXPECT_EQ(controls.keptShot(), controls.plainShot());
    EXPECT_EQ(controls.kept->picturesDrawn(), l.drawn);
  }
}

// Many counts, as many maps opened one after another show, make the captions of the window
// drawn again no more than none would.
TEST(KeptLabel, ManyDataPicturesDoNotEvictTheCaptions) {
  {
    TwoControls<KeptLabel, QLabel> caption;
    caption.kept->setPicturesShared(true);
    caption.both([](QLabel& label) { label.setText(QStringLiteral("Loop Selection")); });
    EXPECT_EQ(caption.keptShot(), caption.plainShot());
  }
  {
    TwoControls<KeptLabel, QLabel> counts;
    counts.kept->setDataPicturesShared(true);
    for (int count = 0; count < 100; ++count) {
      counts.kept->setText(QStringLiteral("Actual: %1").arg(count));
      counts.keptShot();
    }
    EXPECT_GE(counts.kept->picturesDrawn(), 100);
  }
  TwoControls<KeptLabel, QLabel> caption;
  caption.kept->setPicturesShared(true);
  caption.both([](QLabel& label) { label.setText(QStringLiteral("Loop Selection")); });
  EXPECT_EQ(caption.keptShot(), caption.plainShot());
  EXPECT_EQ(caption.kept->picturesDrawn(), 0);
}

TEST(KeptLabel, IsDrawnAsAlwaysUnlessItFillsAPlainGroundOfItsOwnAndShowsPlainText) {
  expectDrawnAsAlwaysUnlessOnItsOwnGround<KeptLabel, QLabel>({
      {"rich text", [](QWidget&, QLabel& l) { l.setText(QStringLiteral("<b>Matched</b> 12")); }},
      {"selectable text",
       [](QWidget&, QLabel& l) { l.setTextInteractionFlags(Qt::TextSelectableByMouse); }},
      {"a picture instead of a text",
       [](QWidget&, QLabel& l) {
         QPixmap square(12, 12);
         square.fill(Qt::darkGreen);
         l.setPixmap(square);
       }},
      {"a buddy's shortcut",
       [](QWidget& window, QLabel& l) {
         l.setText(QStringLiteral("&Loop Selection"));
         l.setBuddy(&window);
       }},
  });
}

// A label's size hints are those of a plain label in the same setting, when first asked and after
// each change since: a second label in the same look answers as the first, and an answer kept
// from before a change would show.
TEST(KeptLabel, AnswersTheSizeHintsOfAPlainLabel) {
  using Setup = std::function<void(QWidget&, QLabel&)>;
  const struct {
    const char* name;
    Setup setup;
  } settings[] = {
      {"plain", [](QWidget&, QLabel&) {}},
      {"two lines", [](QWidget&, QLabel& l) { l.setText(QStringLiteral("Comm\nFault 12")); }},
      {"word wrap",
       [](QWidget&, QLabel& l) {
         l.setWordWrap(true);
         l.setText(QStringLiteral("Accepting All may result in the modification of devices"));
       }},
      {"a frame", [](QWidget&, QLabel& l) { l.setFrameShape(QFrame::StyledPanel); }},
      {"indent, margin, right",
       [](QWidget&, QLabel& l) {
         l.setIndent(9);
         l.setMargin(3);
         l.setAlignment(Qt::AlignRight | Qt::AlignBottom);
       }},
      {"bold", [](QWidget&, QLabel& l) {
         QFont bold = l.font();
         bold.setBold(true);
         l.setFont(bold);
       }},
      {"least width", [](QWidget&, QLabel& l) { l.setMinimumWidth(150); }},
      {"a buddy's shortcut",
       [](QWidget& window, QLabel& l) {
         l.setText(QStringLiteral("&Loop Selection"));
         l.setBuddy(&window);
       }},
      {"rich text", [](QWidget&, QLabel& l) { l.setText(QStringLiteral("<b>Matched</b> 12")); }},
      {"no text", [](QWidget&, QLabel& l) { l.clear(); }},
  };
  const struct {
    const char* name;
    std::function<void(QLabel&)> change;
  } changes[] = {
      {"as set", [](QLabel&) {}},
      {"another text", [](QLabel& l) { l.setText(QStringLiteral("Actual Detector: 250")); }},
      {"a larger font",
       [](QLabel& l) {
         QFont larger = l.font();
         larger.setPointSize(larger.pointSize() + 5);
         l.setFont(larger);
       }},
      {"a frame removed", [](QLabel& l) { l.setFrameShape(QFrame::NoFrame); }},
  };
  for (const auto& [name, setup] : settings) {
    SCOPED_TRACE(name);
    QWidget keptWindow, secondWindow, plainWindow;
    auto* kept = new KeptLabel(QStringLiteral("Unconfigured"), &keptWindow);
    auto* second = new KeptLabel(QStringLiteral("Unconfigured"), &secondWindow);
    auto* plain = new QLabel(QStringLiteral("Unconfigured"), &plainWindow);
    setup(keptWindow, *kept);
    setup(secondWindow, *second);
    setup(plainWindow, *plain);
    for (const auto& [changeName, change] : changes) {
      SCOPED_TRACE(changeName);
      change(*kept);
      change(*second);
      change(*plain);
      for (QLabel* label : {static_cast<QLabel*>(kept), static_cast<QLabel*>(second)}) {
        EXPECT_EQ(label->sizeHint(), plain->sizeHint());
        EXPECT_EQ(label->minimumSizeHint(), plain->minimumSizeHint());
      }
    }
  }
}

// In a group box, whose style tints the ground inside it, and on the window's fill.
TEST(KeptRadioButton, LooksAsAPlainButtonInEachStateAndKeepsEachLookOnce) {
  for (const Ground ground : {Ground::InBox, Ground::OwnFill}) {
    SCOPED_TRACE(ground == Ground::InBox ? "in a box" : "on its own fill");
    expectLooksAsPlainInEachState<KeptRadioButton, QRadioButton>(
        {
            {"as made", [](QRadioButton&) {}},
            {"checked", [](QRadioButton& b) { b.setChecked(true); }},
            {"held down", [](QRadioButton& b) { b.setDown(true); }},
            {"let go, unchecked",
             [](QRadioButton& b) {
               b.setDown(false);
               b.setAutoExclusive(false);
               b.setChecked(false);
             }},
            {"another caption", [](QRadioButton& b) { b.setText(QStringLiteral("&Address")); }},
            {"with a picture",
             [](QRadioButton& b) {
               QPixmap square(12, 12);
               square.fill(Qt::darkGreen);
               b.setIcon(QIcon(square));
             }},
            {"disabled", [](QRadioButton& b) { b.setEnabled(false); }},
            {"enabled again", [](QRadioButton& b) { b.setEnabled(true); }},
            {"right to left", [](QRadioButton& b) { b.setLayoutDirection(Qt::RightToLeft); }},
            {"bold",
             [](QRadioButton& b) {
               QFont bold = b.font();
               bold.setBold(true);
               b.setFont(bold);
             }},
            {"another text colour",
             [](QRadioButton& b) {
               QPalette colours = b.palette();
               colours.setColor(QPalette::WindowText, QColor(0x20, 0x40, 0xA0));
               b.setPalette(colours);
             }},
            // The same button over another ground: a picture drawn on one ground is never put
            // on another.
            {"on another ground",
             [](QRadioButton& b) {
               QWidget& under = *b.parentWidget();
               QPalette colours = under.palette();
               colours.setColor(QPalette::Window, QColor(0xE0, 0xE0, 0xC0));
               under.setPalette(colours);
             }},
            {"resized", [](QRadioButton& b) { b.resize(b.size() + QSize(7, -60)); }},
            {"moved", [](QRadioButton& b) { b.move(b.pos() + QPoint(33, 41)); }},
        },
        ground);
  }
}

// Where the pixels under the control are not all one opaque colour, or the painter would not put
// a picture as drawn, or a style sheet rules it, the control draws itself as the plain one does,
// from no picture.
template <class Kept, class Plain>
void expectDrawnAsAlwaysUnlessOverOnePlainColour() {
  using Shot = std::function<QImage(QWidget & window, Plain & control)>;
  const Shot windowShot = [](QWidget& window, Plain&) { return window.grab().toImage(); };
  const struct {
    const char* what;
    std::function<void(QWidget& window, Plain& control)> make;
    Shot shot;
  } cases[] = {
      {"over a dithered box",
       [](QWidget&, Plain& b) {
         QPalette dithered = b.parentWidget()->palette();
         dithered.setBrush(QPalette::Window, QBrush(QColor(0x20, 0x60, 0xA0), Qt::Dense4Pattern));
         b.parentWidget()->setPalette(dithered);
         b.parentWidget()->setAutoFillBackground(true);
       },
       windowShot},
      {"over a gradient",
       [](QWidget& window, Plain&) {
         QLinearGradient shade(0, 0, 0, 200);
         shade.setColorAt(0, QColor(0xF0, 0xF0, 0xF0));
         shade.setColorAt(1, QColor(0x90, 0xA0, 0xB0));
         QPalette colours = window.palette();
         colours.setBrush(QPalette::Window, shade);
         window.setPalette(colours);
       },
       windowShot},
      {"over the edge of a picture",
       [](QWidget&, Plain& b) {
         auto* picture = new QLabel(b.parentWidget());
         QPixmap square(20, 20);
         square.fill(Qt::darkGreen);
         picture->setPixmap(square);
         picture->move(b.pos());
         picture->show();
         picture->lower();
       },
       windowShot},
      {"drawn alone, over nothing", [](QWidget&, Plain&) {},
       [](QWidget&, Plain& b) { return aloneShot(b, QWidget::DrawChildren); }},
      {"painted scaled", [](QWidget&, Plain&) {},
       [](QWidget& window, Plain&) { return scaledShot(window); }},
      {"painted into 16-bit pixels", [](QWidget&, Plain&) {},
       [](QWidget& window, Plain&) { return sixteenBitShot(window); }},
      {"under a style sheet",
       [](QWidget&, Plain& b) { b.setStyleSheet(QStringLiteral("* { color: #a04020; }")); },
       windowShot},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TwoControls<Kept, Plain> controls(Ground::InBox);
    c.make(controls.keptWindow, *controls.kept);
    c.make(controls.plainWindow, *controls.plain);
    const int drawn = Kept::picturesDrawn();
    const QImage plain = c.shot(controls.plainWindow, *controls.plain);
    EXPECT_EQ(c.shot(controls.keptWindow, *controls.kept), plain);
    EXPECT_EQ(Kept::picturesDrawn(), drawn);
  }
}

TEST(KeptRadioButton, IsDrawnAsAlwaysUnlessOverOnePlainColour) {
  expectDrawnAsAlwaysUnlessOverOnePlainColour<KeptRadioButton, QRadioButton>();
}

TEST(KeptComboBox, IsDrawnAsAlwaysUnlessOverOnePlainColour) {
  expectDrawnAsAlwaysUnlessOverOnePlainColour<KeptComboBox, QComboBox>();
}

// A button made later in a look and on a ground another button took (a window opened again)
// puts that button's picture in place.
TEST(KeptRadioButton, AButtonMadeLaterInTheSameLookUsesThePicture) {
  QImage first;
  {
    TwoControls<KeptRadioButton, QRadioButton> controls(Ground::InBox);
    first = controls.plainShot();
    EXPECT_EQ(controls.keptShot(), first);
  }
  const int drawn = KeptRadioButton::picturesDrawn();
  TwoControls<KeptRadioButton, QRadioButton> later(Ground::InBox);
  EXPECT_EQ(later.keptShot(), first);
  EXPECT_EQ(KeptRadioButton::picturesDrawn(), drawn);
}

// The focus frame is drawn where the button has the focus, and not where it lost it. Only one
// window is active at a time: each is shot while it is.
TEST(KeptRadioButton, LooksAsAPlainButtonWithAndWithoutTheFocus) {
  TwoControls<KeptRadioButton, QRadioButton> controls(Ground::InBox);
  const auto focusedShot = [](QWidget& window, QRadioButton& button) {
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    // As from the keyboard: the style frames only a focus the keyboard moved.
    window.setAttribute(Qt::WA_KeyboardFocusChange);
    button.setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(button.hasFocus());
    return window.grab().toImage();
  };
  const QImage plain = focusedShot(controls.plainWindow, *controls.plain);
  EXPECT_EQ(focusedShot(controls.keptWindow, *controls.kept), plain);
  controls.kept->clearFocus();
  EXPECT_NE(controls.keptShot(), plain);
  controls.plain->clearFocus();
  EXPECT_EQ(controls.keptShot(), controls.plainShot());
}

TEST(KeptComboBox, LooksAsAPlainBoxInEachStateAndKeepsEachLookOnce) {
  for (const Ground ground : {Ground::InBox, Ground::OwnFill}) {
    SCOPED_TRACE(ground == Ground::InBox ? "in a box" : "on its own fill");
    expectLooksAsPlainInEachState<KeptComboBox, QComboBox>(
        {
            {"as made", [](QComboBox&) {}},
            {"another item", [](QComboBox& b) { b.setCurrentIndex(2); }},
            {"no item, a placeholder",
             [](QComboBox& b) {
               b.setPlaceholderText(QStringLiteral("(none)"));
               b.setCurrentIndex(-1);
             }},
            {"an item again", [](QComboBox& b) { b.setCurrentIndex(1); }},
            {"with a picture",
             [](QComboBox& b) {
               QPixmap square(12, 12);
               square.fill(Qt::darkGreen);
               b.setItemIcon(1, QIcon(square));
             }},
            {"without a frame", [](QComboBox& b) { b.setFrame(false); }},
            {"disabled",
             [](QComboBox& b) {
               b.setFrame(true);
               b.setEnabled(false);
             }},
            {"enabled again", [](QComboBox& b) { b.setEnabled(true); }},
            {"right to left", [](QComboBox& b) { b.setLayoutDirection(Qt::RightToLeft); }},
            {"bold",
             [](QComboBox& b) {
               QFont bold = b.font();
               bold.setBold(true);
               b.setFont(bold);
             }},
            {"another colour",
             [](QComboBox& b) {
               QPalette colours = b.palette();
               colours.setColor(QPalette::Button, QColor(0xC0, 0xE0, 0xA0));
               colours.setColor(QPalette::ButtonText, QColor(0x20, 0x40, 0xA0));
               b.setPalette(colours);
             }},
            {"on another ground",
             [](QComboBox& b) {
               QWidget& under = *b.parentWidget();
               QPalette colours = under.palette();
               colours.setColor(QPalette::Window, QColor(0xE0, 0xE0, 0xC0));
               under.setPalette(colours);
             }},
            {"resized", [](QComboBox& b) { b.resize(b.size() + QSize(7, -60)); }},
            {"moved", [](QComboBox& b) { b.move(b.pos() + QPoint(33, 41)); }},
        },
        ground);
  }
}

namespace {

// The kept control answers its size hints as the plain one in each state in turn, when first
// asked and after each change since; a second kept control, in a window of its own and in the
// same look, answers from what the first kept, so that an answer kept under too little of what
// it is measured from shows as soon as a state changes only what was left out.
template <class Kept, class Plain>
void expectSizesAsPlainInEachState(std::vector<State<Plain>> states) {
  QWidget keptWindow, secondWindow, plainWindow;
  auto* kept = new Kept(QStringLiteral("Accept All"), &keptWindow);
  auto* second = new Kept(QStringLiteral("Accept All"), &secondWindow);
  auto* plain = new Plain(QStringLiteral("Accept All"), &plainWindow);
  states.push_back({"a larger font", [](Plain& c) {
                      QFont larger = c.font();
                      larger.setPointSize(larger.pointSize() + 5);
                      c.setFont(larger);
                    }});
  states.push_back({"under a style sheet", [](Plain& c) {
                      c.setStyleSheet(QStringLiteral("* { padding: 9px; margin: 4px; }"));
                    }});
  states.push_back({"the style sheet gone", [](Plain& c) { c.setStyleSheet(QString()); }});
  for (const auto& s : states) {
    SCOPED_TRACE(s.what);
    for (Plain* control : {static_cast<Plain*>(kept), static_cast<Plain*>(second), plain})
      s.make(*control);
    for (Plain* control : {static_cast<Plain*>(kept), static_cast<Plain*>(second)}) {
      EXPECT_EQ(control->sizeHint(), plain->sizeHint());
      EXPECT_EQ(control->minimumSizeHint(), plain->minimumSizeHint());
    }
  }
}

}  // namespace

TEST(KeptPushButton, AnswersTheSizeHintOfAPlainButton) {
  QMenu menu;
  expectSizesAsPlainInEachState<KeptPushButton, QPushButton>(buttonStates(menu));
}

TEST(KeptGroupBox, AnswersTheLeastSizeOfAPlainBox) {
  std::vector<State<QGroupBox>> states = boxStates();
  // What the box holds sets its least size where it is wider than the title.
  states.push_back({"holding a wide row", [](QGroupBox& b) {
                      auto* rows = new QVBoxLayout(&b);
                      auto* row = new QWidget(&b);
                      row->setMinimumSize(400, 30);
                      rows->addWidget(row);
                    }});
  states.push_back(
      {"the row narrower", [](QGroupBox& b) { b.findChild<QWidget*>()->setMinimumSize(12, 30); }});
  states.push_back(
      {"the row taller", [](QGroupBox& b) { b.findChild<QWidget*>()->setMinimumSize(12, 90); }});
  expectSizesAsPlainInEachState<KeptGroupBox, QGroupBox>(std::move(states));
}
