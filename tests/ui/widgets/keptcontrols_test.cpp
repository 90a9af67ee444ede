#include <gtest/gtest.h>

#include <QCursor>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <string>
#include <vector>

#include "ui/widgets/keptgroupbox.h"
#include "ui/widgets/keptlabel.h"
#include "ui/widgets/keptpushbutton.h"

namespace {

// A kept control and a plain one in the same state, each in a window of its own that places it
// off its corner on the window's plain fill, which the control fills itself.
template <class Kept, class Plain>
struct TwoControls {
  TwoControls() {
    // The pointer away from the controls, which draw themselves lit while it is over them.
    QCursor::setPos(5000, 5000);
    kept = new Kept(QStringLiteral("Accept All"), &keptWindow);
    plain = new Plain(QStringLiteral("Accept All"), &plainWindow);
    for (QWidget* window : {&keptWindow, &plainWindow}) {
      window->resize(260, 200);
      window->show();
      EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
    }
    both([](Plain& control) {
      control.setGeometry(17, 23, 131, 97);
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
void expectLooksAsPlainInEachState(const std::vector<State<Plain>>& states) {
  TwoControls<Kept, Plain> controls;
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

// A label whose pictures are shared puts, in a window opened again, the picture an earlier such
// label drew in the same look; one in another look draws its own, and so does a label that keeps
// its pictures to itself (a window's counts), whatever was drawn before.
TEST(KeptLabel, ALabelMadeLaterPutsASharedPictureOnlyWhereItsPicturesAreShared) {
  const struct {
    bool shared;
    const char* text;
    int drawn;
  } labels[] = {
      {true, "Legend: Matched", 1},  {true, "Legend: Matched", 0},  {true, "Legend: Warning", 1},
      {false, "Legend: Matched", 1}, {false, "Legend: Matched", 1}, {true, "Legend: Warning", 0},
  };
  for (const auto& l : labels) {
    SCOPED_TRACE(std::string(l.text) + (l.shared ? ", shared" : ", its own"));
    TwoControls<KeptLabel, QLabel> controls;
    controls.kept->setPicturesShared(l.shared);
    controls.both([&l](QLabel& label) { label.setText(QString::fromLatin1(l.text)); });
    EXPECT_EQ(controls.keptShot(), controls.plainShot());
    EXPECT_EQ(controls.kept->picturesDrawn(), l.drawn);
  }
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
