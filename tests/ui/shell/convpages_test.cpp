// The front pages of the conventional models on the real main window: what a click on each
// element selects, Ctrl-clicks on accounts, tab changes, dragging the page and the modem
// picture, the owner-drawn dialer tabs, the display lines and a screenshot of each page.
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <cstdio>

#include "model/panels/conventional/convpanel.h"
#include "model/panels/conventional/korrpanel.h"
#include "model/properties/conv/proppanel.h"
#include "projectfixture.h"
#include "ui/shell/frontpages/dialerpagecontrol.h"
#include "ui/widgets/webhelpform.h"

namespace {

// A mouse event on the element, as the window system hands it on.
void mouse(QWidget* widget, QEvent::Type type, QPoint at = {4, 4},
           Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  // The assertion returns from this helper alone, so an element name that finds nothing is
  // reported as a failure and the test goes on with its next statement.
  ASSERT_TRUE(widget);
  // Qt separates the button that caused an event from the buttons held during it: a press has left
  // in both, a move has no cause but left still held, and a release has left as its cause with
  // nothing held.
  const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
  const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
  // The global position is worked out at the moment of sending, so it takes in any move of the
  // widget since the last event. sendEvent returns only after the handlers have run, so callers
  // can check the outcome on the next line.
  QMouseEvent event(type, at, widget->mapToGlobal(at), button, held, modifiers);
  QApplication::sendEvent(widget, &event);
}

void click(QWidget* widget, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  mouse(widget, QEvent::MouseButtonPress, {4, 4}, modifiers);
  mouse(widget, QEvent::MouseButtonRelease, {4, 4}, modifiers);
}

// A shown window with one panel of each of the six models.
struct SixPages {
  // The window has to be shown for the visibility checks of the tests to hold. Each panel is named
  // after its type, for example "Brell302", and showPanel finds its node by that same name.
  SixPages() : shell(TChannel::Harnel) {
    shell.show();
    shell.newProject("Pages");
    for (TPanelType type : kTypes) shell.addPanel(enumToStr(type), type);
  }
  TFormZorvik& form() { return shell.window(); }
  void showPanel(TPanelType type) { shell.tree().setCurrentItem(shell.node(enumToStr(type))); }
  int selectedKind() { return NodeKind(shell.tree().currentItem()); }
  QWidget* element(const QString& name) { return form().findChild<QWidget*>(name); }

  // The type names are also part of the widget names looked up below, such as pcKorr502 or
  // imgBrell302Account1, so a type added here needs a page that follows that naming.
  static constexpr TPanelType kTypes[] = {TPanelType::Brell302, TPanelType::Brell502,
                                          TPanelType::Brell1004, TPanelType::Korr302,
                                          TPanelType::Korr502, TPanelType::Korr1004};
  ShellProject shell;
};

// The expected kinds follow a pattern: the first digit goes with the model, 3 to 5 for the Brell
// pages and 6 to 8 for the Korr pages. IDC numbers count on from zero and NAC numbers from one, so
// IDC10 of Korr1004 is 820 + 9 = 829, while its NAC3 is 830 + 3 = 833.
TEST(ConvPages, EachElementSelectsItsNode) {
  SixPages pages;
  const struct {
    TPanelType type;
    const char* element;
    int kind;
  } cases[] = {
      {TPanelType::Brell302, "pnlBrell302IDC1", 320},
      {TPanelType::Brell302, "pnlBrell302IDC3", 322},
      {TPanelType::Brell302, "pnlBrell302IDCCaption2", 321},
      {TPanelType::Brell302, "LEDBrell302IDC2Trouble", 321},  // an LED of the zone's panel
      {TPanelType::Brell302, "pnlBrell302NAC1", 331},
      {TPanelType::Brell302, "pnlBrell302NAC2", 332},
      {TPanelType::Brell302, "imgBrell302Account1", 3421},
      {TPanelType::Brell302, "imgBrell302Account2", 3422},
      {TPanelType::Brell302, "pnlBrell302LED", 3},
      {TPanelType::Brell302, "pnlBrell302Zones", 3},
      {TPanelType::Brell302, "pnlBrell302RedPanel", 30},
      {TPanelType::Brell302, "pnlBrell302Inner", 30},
      {TPanelType::Brell302, "imgBrell302BasicConfiguration", 3411},
      {TPanelType::Brell302, "imgBrell302AdvanceConfiguration", 3412},
      // The Brell502 and Brell1004 areas select their own page's nodes.
      {TPanelType::Brell502, "pnlBrell502Inner", 40},
      {TPanelType::Brell502, "pnlBrell502IDCCaption5", 424},
      {TPanelType::Brell1004, "pnlBrell1004PeripheralsFrame", 5},
      {TPanelType::Brell1004, "pnlBrell1004NAC4", 534},
      {TPanelType::Korr302, "pnlKorr302Btn", 6},
      {TPanelType::Korr302, "pnlKorr302RedPanel", 60},
      {TPanelType::Korr502, "imgKorr502Account2", 7422},
      {TPanelType::Korr1004, "pnlKorr1004IDC1", 820},
      {TPanelType::Korr1004, "pnlKorr1004IDC10", 829},
      {TPanelType::Korr1004, "pnlKorr1004NAC3", 833},
      {TPanelType::Korr1004, "pnlKorr1004RedPanel", 8},
      {TPanelType::Korr1004, "imgKorr1004AdvanceConfiguration", 8412},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.element);
    // Going back to the panel's node for each case brings the right page forward and drops the
    // node the previous case selected.
    pages.showPanel(c.type);
    click(pages.element(c.element));
    EXPECT_EQ(pages.selectedKind(), c.kind);
  }
  EXPECT_TRUE(pages.shell.messages.shown.isEmpty())
      << pages.shell.messages.shown.join('\n').toStdString();
}

TEST(ConvPages, CtrlClickAddsAnAccountToTheInspector) {
  SixPages pages;
  pages.showPanel(TPanelType::Brell302);
  auto* brell = dynamic_cast<TConvPanel*>(pages.form().Panel());
  ASSERT_TRUE(brell);
  click(pages.element("imgBrell302Account1"));
  click(pages.element("imgBrell302Account2"), Qt::ControlModifier);
  // The lists compare by pointer and by order, so the account clicked first has to stay in front
  // of the one added with Ctrl.
  EXPECT_EQ(pages.form().ObjectInspector()->Props(),
            (QList<TPropBase*>{brell->GetPropAccount(1), brell->GetPropAccount(2)}));
  // A plain click replaces the selection.
  click(pages.element("imgBrell302Account1"));
  EXPECT_EQ(pages.form().ObjectInspector()->Props(), QList<TPropBase*>{brell->GetPropAccount(1)});
}

TEST(ConvPages, ATabTheUserChoosesSelectsItsNodeAndHelp) {
  SixPages pages;
  const struct {
    TPanelType type;
    int tab;
    int kind;
    const char* help;
  } cases[] = {
      {TPanelType::Brell302, 1, 34, "Brell_CONV/Dialer"},
      {TPanelType::Korr502, 2, 75, "Brell_CONV/Peripherals"},
      {TPanelType::Korr1004, 1, 84, "Brell_CONV/Dialer"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    pages.showPanel(c.type);
    auto* page = pages.form().ShownPage();
    ASSERT_TRUE(page);
    QTabBar* bar = page->tabBar();
    // The click goes through the tab bar, as a user's would, and not through setCurrentIndex,
    // because a tab the program brings forward is expected to select nothing, as the end of this
    // test checks.
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(c.tab).center());
    EXPECT_EQ(page->currentIndex(), c.tab);
    EXPECT_EQ(pages.selectedKind(), c.kind);
    EXPECT_TRUE(pages.form().ObjectInspector()->FormWebHelp->ShownAddress().endsWith(
        QLatin1String(c.help) + ".HTM"))
        << pages.form().ObjectInspector()->FormWebHelp->ShownAddress().toStdString();
  }
  // A dialer tab: a Brell page fills the list from the dialer model before the node shows.
  pages.showPanel(TPanelType::Brell502);
  auto* brell = dynamic_cast<TConvPanel*>(pages.form().Panel());
  ASSERT_TRUE(brell);
  // Starting from node 4431 leaves the click below something to change: the selection has to move
  // to 4432.
  pages.form().SelectNodeByKind(4431, false);
  brell->PropPanel()->setDialer_Model(TDialerModel::KorrDACT);  // no handler runs: list stale
  auto* dialer = pages.form().findChild<QTabWidget*>("pcBrell502Dialer");
  QTabBar* bar = dialer->tabBar();
  QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(3).center());
  EXPECT_EQ(pages.selectedKind(), 4432);
  // The count is taken from the Korr events because the model was changed to KorrDACT without the
  // page hearing of it; the click itself has to fill the list for that model.
  EXPECT_EQ(pages.form().findChild<QListWidget*>("lbBrell502EventsIDC")->count(),
            int(brell->PropKorrIDCEvents().size()));
  // Tabs the program brings forward select nothing of their own.
  pages.form().SelectNodeByKind(442, false);
  EXPECT_EQ(pages.selectedKind(), 442);
  EXPECT_EQ(dialer->currentWidget()->objectName(), "tsBrell502DialerAccounts");
}

TEST(ConvPages, DraggingThePageStopsAtTheEdgeAndEndsTheDrag) {
  SixPages pages;
  pages.showPanel(TPanelType::Korr302);
  QTabWidget* page = pages.form().ShownPage();
  QWidget* red = pages.element("pnlKorr302RedPanel");
  const QPoint start = page->pos();
  mouse(red, QEvent::MouseButtonPress, {50, 50});
  EXPECT_TRUE(pages.form().ZorvikDragging());
  // Far past the left edge: the page stops at 0 and the drag ends with the button still down.
  mouse(red, QEvent::MouseMove, {50 - start.x() - 400, 50});
  // The mouse went left by start.x() + 400, which would put the page at x = -400 wherever it
  // began; the position is held at 0 instead.
  EXPECT_EQ(page->x(), 0);
  EXPECT_FALSE(pages.form().ZorvikDragging());
  // With the drag over, this move to 40 pixels right of the press point must leave the page where
  // it is.
  mouse(red, QEvent::MouseMove, {90, 50});
  EXPECT_EQ(page->x(), 0);
  mouse(red, QEvent::MouseButtonRelease, {90, 50});
  // The press and release on the frame were a click too: its node.
  EXPECT_EQ(pages.selectedKind(), 60);
}

TEST(ConvPages, TheModemPictureAnimatesAndDrags) {
  SixPages pages;
  pages.showPanel(TPanelType::Brell302);
  auto* modem = pages.form().findChild<QLabel*>("imgModem");
  ASSERT_TRUE(modem);
  ASSERT_TRUE(modem->isVisible());
  EXPECT_EQ(modem->toolTip(), "Modem");
  // At rest no light is lit.
  EXPECT_EQ(modem->property("imageIndex").toInt(), -1);
  auto* timer = pages.form().findChild<QTimer*>("TimerModemLight");
  EXPECT_EQ(timer->interval(), 1000);
  QList<int> frames;
  for (int tick = 0; tick < 5; ++tick) {
    // The timeout signal is raised by hand, so five ticks do not take five seconds, and the direct
    // connection has the handler done before the frame is read.
    QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection);
    frames << modem->property("imageIndex").toInt();
  }
  // From rest the first tick goes to frame 1, not 0; after that the index wraps from 3 to 0.
  EXPECT_EQ(frames, (QList<int>{1, 2, 3, 0, 1}));
  // Dragged, it follows the mouse without bounds.
  const QPoint before = modem->pos();
  mouse(modem, QEvent::MouseButtonPress, {5, 5});
  mouse(modem, QEvent::MouseMove, {-995, 25});
  mouse(modem, QEvent::MouseButtonRelease, {-995, 25});
  // The step from (5, 5) to (-995, 25) is (-1000, 20), and the position has to change by exactly
  // that.
  EXPECT_EQ(modem->pos(), before + QPoint(-1000, 20));
  // Hidden, it stays on its frame.
  modem->hide();
  QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection);
  // The fifth tick left frame 1; a tick that still counted would make it 2.
  EXPECT_EQ(modem->property("imageIndex").toInt(), 1);
}

TEST(ConvPages, TheBrellDialerDrawsItsActiveTabRedWithAYellowCaption) {
  SixPages pages;
  pages.showPanel(TPanelType::Brell1004);
  pages.form().SelectNodeByKind(542, false);  // the Accounts tab of the dialer
  auto* dialer = pages.form().findChild<TDialerPageControl*>("pcBrell1004Dialer");
  ASSERT_TRUE(dialer);
  EXPECT_TRUE(dialer->OwnerDraw());
  EXPECT_FALSE(pages.form().findChild<TDialerPageControl*>("pcKorr1004Dialer")->OwnerDraw());
  QTabBar* bar = dialer->tabBar();
  const QImage image = bar->grab().toImage();
  const QRect active = bar->tabRect(dialer->currentIndex());
  const QRect other = bar->tabRect(0);
  // tabRect is in the bar's own coordinates, so its points index the grabbed image directly at a
  // device pixel ratio of 1. The sample lies two pixels in from the corner to keep clear of the
  // outline and the caption.
  EXPECT_EQ(QColor(image.pixel(active.topLeft() + QPoint(2, 2))), QColor(Qt::red));
  EXPECT_NE(QColor(image.pixel(other.topLeft() + QPoint(2, 2))), QColor(Qt::red));
  bool yellow = false;
  // One pure yellow pixel is enough, since smoothed letter edges blend with the red. The right and
  // bottom of a QRect are the last pixels inside it, hence the inclusive bounds.
  for (int x = active.left(); x <= active.right(); ++x)
    for (int y = active.top(); y <= active.bottom(); ++y)
      yellow = yellow || QColor(image.pixel(x, y)) == QColor(Qt::yellow);
  EXPECT_TRUE(yellow);
}

TEST(ConvPages, TheDisplayLinesFollowTheBannerAndAClickInspectsIt) {
  SixPages pages;
  pages.showPanel(TPanelType::Korr502);
  TPanelBase* panel = pages.form().Panel();
  ASSERT_TRUE(panel);
  auto* line1 = pages.form().findChild<QLabel*>("fcLabelKorr502Display1");
  panel->PropBanner()->SetPropValue("Line_1", "FIRE HALL 7");
  EXPECT_EQ(line1->text(), "FIRE HALL 7");
  // Another node is selected first, so that the click itself has to bring the banner into the
  // inspector.
  pages.form().SelectNodeByKind(720, false);
  click(line1);
  EXPECT_EQ(pages.form().ObjectInspector()->Prop(), panel->PropBanner());
}

TEST(ConvPages, EachModelShowsItsPage) {
  SixPages pages;
  for (TPanelType type : SixPages::kTypes) {
    SCOPED_TRACE(enumToStr(type).toStdString());
    pages.showPanel(type);
    QTabWidget* page = pages.form().ShownPage();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->objectName(), "pc" + enumToStr(type));
    EXPECT_TRUE(page->isVisible());
    // A picture that failed to load would leave a null pixmap and only an empty space on the page,
    // so both account images are checked here.
    for (int n = 1; n <= 2; ++n)
      EXPECT_FALSE(pages.form()
                       .findChild<QLabel*>(QStringLiteral("img%1Account%2").arg(enumToStr(type)).arg(n))
                       ->pixmap()
                       .isNull());
    const QString png =
        QDir::temp().filePath(QStringLiteral("quenby_page_%1.png").arg(enumToStr(type)));
    EXPECT_TRUE(pages.form().grab().save(png));
    std::printf("%s page screenshot: %s\n", qPrintable(enumToStr(type)), qPrintable(png));
  }
}

}  // namespace
