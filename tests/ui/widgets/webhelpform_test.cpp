// The help pane's link routing, help addresses and their pages, the program's help window and
// the pane's docking count.
#include "ui/widgets/webhelpform.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QScrollBar>
#include <QTest>
#include <QTextBrowser>
#include <vector>

#include "common/temphome.h"
#include "foundation/files/vexofiles.h"
#include "ui/widgets/helppages.h"
#include "ui/widgets/helpwindow.h"

namespace {

QString embedded(const QString& topic) {
  return QStringLiteral("its:") + VexoFiles().EmbbedTopic() + topic + QStringLiteral(".HTM");
}

// A data folder with a few help pages: an embedded page named in lower case, and a page of
// the program's help file.
struct HelpPages {
  HelpPages() {
    const QString prefix = VexoFiles().HelpLangPrefix();
    embeddedFile = write(prefix + "Vexo_CU_EMBED/Embedded_Topics/Vexo/panel_name.htm",
                         "<p>Name of the panel</p><p><a href=\"Shortcut_topics\\951.HTM\">Modem"
                         "</a></p><p><a href=\"Other.HTM\">Other</a></p>");
    otherFile = write(prefix + "Vexo_CU_EMBED/Embedded_Topics/Vexo/Other.HTM", "<p>Other page</p>");
    zonesFile = write(prefix + "Vexo_CU/Help_topics/Zones.HTM", "<p>Zones</p>");
  }
  ~HelpPages() {
    if (THelpWindow* window = THelpWindow::Instance()) delete window;
  }
  // Writes and shows pages "Vexo/Page0" ... (reading "Page 0" ...), as many as a pane keeps.
  void showAsManyAsKept(TFormWebHelp& pane) {
    for (int n = 0; n < TFormWebHelp::kKeptPages; ++n) {
      const QString page = QStringLiteral("Vexo/Page%1").arg(n);
      write(VexoFiles().HelpLangPrefix() + "Vexo_CU_EMBED/Embedded_Topics/" + page + ".HTM",
            QStringLiteral("<p>Page %1</p>").arg(n).toLatin1().constData());
      pane.ShowHelp(embedded(page));
    }
  }
  QString write(const QString& relative, const char* html) {
    const QString path = home.file(relative);
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(html);
    return path;
  }

  TempHome home;
  QString embeddedFile, otherFile, zonesFile;
};

// Clicks the link whose text is `text` in the browser, as a user does.
void clickLink(QTextBrowser& browser, const QString& text) {
  QTextCursor cursor = browser.document()->find(text);
  ASSERT_FALSE(cursor.isNull()) << text.toStdString();
  cursor.setPosition(cursor.selectionStart() + 1);
  const QPoint at = browser.cursorRect(cursor).center();
  QTest::mouseClick(browser.viewport(), Qt::LeftButton, {}, at);
}

}  // namespace

TEST(WebHelp, RoutesEachKindOfAddress) {
  TempHome home;
  struct Case {
    QString address;
    THelpLink::Kind kind;
    QString target;  // Show: the address; HelpFile: the help file address
    int code;
  };
  const QString page = embedded("Vexo\\Panel_Name");
  const std::vector<Case> cases = {
      {page, THelpLink::Kind::Show, page, 0},
      {embedded("Brell_CONV\\Help_topics\\Zones"), THelpLink::Kind::HelpFile,
       HelpFileAddress("Help_topics/Zones.HTM"), 0},
      {"Help_topics/Sub/Page.HTM", THelpLink::Kind::HelpFile,
       HelpFileAddress("Help_topics/Sub/Page.HTM"), 0},
      {embedded("Vexo\\Shortcut_topics\\951"), THelpLink::Kind::GoTo, {}, 951},
      {"x:/Shortcut_topics/3411.htm#top", THelpLink::Kind::GoTo, {}, 3411},
      {embedded("Vexo\\Shortcut_topics\\abc"), THelpLink::Kind::GoTo, {}, 0},
      {"Shortcut_topics\\", THelpLink::Kind::GoTo, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address.toStdString());
    const THelpLink route = RouteHelpLink(c.address);
    EXPECT_EQ(route.kind, c.kind);
    EXPECT_EQ(route.address, c.target);
    EXPECT_EQ(route.code, c.code);
  }
}

TEST(WebHelp, AddressesFindTheirPagesInsideTheirHelpFolder) {
  HelpPages pages;
  const QString prefix = VexoFiles().HelpLangPrefix();
  const QString root = pages.home.path();
  // A page of another letter case than the address is found; a missing one keeps its name.
  EXPECT_EQ(HelpPageFile(embedded("Vexo\\Panel_Name")), pages.embeddedFile);
  EXPECT_EQ(HelpPageFile(embedded("Vexo/Missing")),
            root + "/" + prefix + "Vexo_CU_EMBED/Embedded_Topics/Vexo/Missing.HTM");
  EXPECT_EQ(HelpPageFile(HelpFileAddress("Help_topics/Zones.HTM")), pages.zonesFile);
  EXPECT_EQ(HelpPageFile(HelpFileAddress()), root + "/" + prefix + "Vexo_CU/index.HTM");
  EXPECT_EQ(HelpPageFile(pages.otherFile), pages.otherFile);
  // Nothing outside the help folder, and no web address, is a help page.
  for (const QString& address :
       {embedded("..\\..\\..\\Users"), HelpFileAddress("../Users.XML"),
        QStringLiteral("its:Vexo_CU_EMBED.chm::/Embedded_Topics/A.HTM"),
        QStringLiteral("http://example.com/a.htm"), QString()}) {
    SCOPED_TRACE(address.toStdString());
    EXPECT_EQ(HelpPageFile(address), QString());
  }
}

TEST(WebHelp, PaneShowsPagesAndTurnsSpecialAddressesIntoActions) {
  HelpPages pages;
  TFormWebHelp pane;
  std::vector<int> goTo;
  pane.ShowHelp(embedded("Vexo\\Panel_Name"));
  EXPECT_EQ(pane.ShownFile(), pages.embeddedFile);
  EXPECT_TRUE(pane.wbHelp->toPlainText().contains("Name of the panel"));
  const QString shown = pane.ShownAddress();

  // A help-file page opens in the program's help window, never in the pane.
  const QString zones = embedded("Vexo\\Help_topics\\Zones");
  pane.ShowHelp(zones);
  EXPECT_EQ(pane.LastHelpTopic(), zones);
  EXPECT_EQ(pane.ShownAddress(), shown);
  ASSERT_TRUE(THelpWindow::Instance());
  EXPECT_EQ(THelpWindow::Instance()->PageFile(), pages.zonesFile);
  EXPECT_TRUE(THelpWindow::Instance()->Browser->toPlainText().contains("Zones"));

  // Shortcuts pass their code and never navigate, with or without a handler.
  pane.ShowHelp(embedded("Vexo\\Shortcut_topics\\951"));
  pane.OnGoTo = [&goTo](int code) { goTo.push_back(code); };
  pane.ShowHelp(embedded("Vexo\\Shortcut_topics\\951"));
  pane.ShowHelp(embedded("Vexo\\Shortcut_topics\\abc"));
  EXPECT_EQ(goTo, (std::vector<int>{951, 0}));
  EXPECT_EQ(pane.ShownAddress(), shown);
  EXPECT_TRUE(pane.wbHelp->toPlainText().contains("Name of the panel"));

  // A missing page is named; the page shown already is not loaded again (asked for on every
  // repaint, it keeps the reader's place) unless the last address is asked for again.
  pane.ShowHelp(embedded("Vexo\\Missing_Topic"));
  EXPECT_EQ(pane.ShownFile(), QString());
  EXPECT_TRUE(pane.wbHelp->toPlainText().contains("not installed"));
  // Named by its title: nothing of the address shows.
  EXPECT_TRUE(pane.wbHelp->toPlainText().contains("Missing Topic"));
  for (const char* technical : {"its:", "::", ".HTM", "\\", "Vexo"})
    EXPECT_FALSE(pane.wbHelp->toPlainText().contains(technical)) << technical;
  pane.ShowHelp(embedded("Vexo\\Panel_Name"));
  pane.wbHelp->setHtml("<p>scrolled</p>");
  pane.ShowHelp(embedded("Vexo\\Panel_Name"));
  EXPECT_EQ(pane.wbHelp->toPlainText(), "scrolled");
  pane.ShowLastHelpTopic();
  EXPECT_TRUE(pane.wbHelp->toPlainText().contains("Name of the panel"));
}

// While a batch lives the pane loads no page; when the outermost ends it loads the page asked
// for last, unless that page already shows. Help-file pages still open at once.
TEST(WebHelp, ABatchLoadsOnlyThePageAskedForLast) {
  HelpPages pages;
  TFormWebHelp pane;
  pane.ShowHelp(embedded("Vexo\\Panel_Name"));
  ASSERT_EQ(pane.PagesLoaded(), 1);
  const QString first = pane.ShownAddress();

  const struct {
    std::vector<const char*> asked;  // in turn, the last inside a nested batch
    const char* shownAfter;          // the page shown when the batches end
    int loadsAfter;
  } cases[] = {
      {{"Vexo\\Other", "Vexo\\Missing_Topic", "Vexo\\Other"}, "Vexo\\Other", 1},
      {{"Vexo\\Panel_Name", "Vexo\\Missing_Topic"}, "Vexo\\Missing_Topic", 1},
      // Other was shown before: it is kept, not loaded again.
      {{"Vexo\\Missing_Topic", "Vexo\\Other"}, "Vexo\\Other", 0},
      {{"Vexo\\Panel_Name", "Vexo\\Other"}, "Vexo\\Other", 0},
      {{"Vexo\\Help_topics\\Zones"}, "Vexo\\Other", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shownAfter);
    const int loadedBefore = pane.PagesLoaded();
    const QString before = pane.ShownAddress();
    {
      TFormWebHelp::Batch outer(&pane);
      for (size_t i = 0; i + 1 < c.asked.size(); ++i) pane.ShowHelp(embedded(c.asked[i]));
      {
        TFormWebHelp::Batch inner(&pane);
        pane.ShowHelp(embedded(c.asked.back()));
      }
      EXPECT_EQ(pane.ShownAddress(), before);
      EXPECT_EQ(pane.LastHelpTopic(), embedded(c.asked.back()));
      EXPECT_EQ(pane.PagesLoaded(), loadedBefore);
    }
    EXPECT_EQ(pane.ShownAddress(), embedded(c.shownAfter));
    EXPECT_EQ(pane.PagesLoaded() - loadedBefore, c.loadsAfter);
  }
  // The help-file page opened at once, inside the batch.
  ASSERT_TRUE(THelpWindow::Instance());
  EXPECT_EQ(THelpWindow::Instance()->PageFile(), pages.zonesFile);
  EXPECT_NE(first, pane.ShownAddress());

  // A pane that goes while a batch lives is left alone when the batch ends.
  auto* gone = new TFormWebHelp;
  {
    TFormWebHelp::Batch batch(gone);
    gone->ShowHelp(embedded("Vexo\\Other"));
    delete gone;
  }
}

TEST(WebHelp, ClickedLinksOfAPageAreRoutedToo) {
  HelpPages pages;
  TFormWebHelp pane;
  std::vector<int> goTo;
  pane.OnGoTo = [&goTo](int code) { goTo.push_back(code); };
  pane.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&pane));
  pane.ShowHelp(embedded("Vexo\\Panel_Name"));
  clickLink(*pane.wbHelp, "Modem");
  EXPECT_EQ(goTo, std::vector<int>{951});
  EXPECT_EQ(pane.ShownFile(), pages.embeddedFile);
  clickLink(*pane.wbHelp, "Other");
  EXPECT_EQ(pane.ShownFile(), pages.otherFile);
  EXPECT_TRUE(pane.wbHelp->toPlainText().contains("Other page"));
}

// A page shown again is the one kept from before, shown as if loaded anew; its links still
// lead from its own folder. A page whose file changed, a page asked to load again and a page
// shown longer ago than the pane keeps are read again.
TEST(WebHelp, PagesShownAgainAreKeptButShowAsLoadedAnew) {
  HelpPages pages;
  QString longPage = "<p>Top of the long page</p>";
  for (int n = 0; n < 200; ++n) longPage += QStringLiteral("<p>Line %1</p>").arg(n);
  pages.write(VexoFiles().HelpLangPrefix() + "Vexo_CU_EMBED/Embedded_Topics/Brell/Long.HTM",
              longPage.toLatin1().constData());
  TFormWebHelp pane;
  pane.resize(300, 200);
  pane.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&pane));
  const QString name = embedded("Vexo\\Panel_Name"), other = embedded("Vexo\\Other"),
                brell = embedded("Brell\\Long");
  // The browser found by the pane's name is the one showing the page.
  const auto shownBrowser = [&pane] { return pane.findChild<QTextBrowser*>("wbHelp"); };

  pane.ShowHelp(brell);
  QTextBrowser* brellBrowser = pane.wbHelp;
  brellBrowser->verticalScrollBar()->setValue(brellBrowser->verticalScrollBar()->maximum());
  brellBrowser->selectAll();
  ASSERT_GT(brellBrowser->verticalScrollBar()->value(), 0);
  pane.ShowHelp(name);
  pane.ShowHelp(other);
  ASSERT_EQ(pane.PagesLoaded(), 3);
  pane.ShowHelp(brell);
  EXPECT_EQ(pane.PagesLoaded(), 3);
  EXPECT_EQ(pane.wbHelp, brellBrowser);
  EXPECT_EQ(shownBrowser(), pane.wbHelp);
  EXPECT_TRUE(pane.wbHelp->isVisible());
  EXPECT_TRUE(pane.wbHelp->toPlainText().startsWith("Top of the long page"));
  EXPECT_EQ(pane.wbHelp->verticalScrollBar()->value(), 0);
  EXPECT_FALSE(pane.wbHelp->textCursor().hasSelection());

  // The kept page of another folder than the page loaded last: its link names its neighbour.
  pane.ShowHelp(name);
  EXPECT_EQ(pane.PagesLoaded(), 3);
  EXPECT_EQ(shownBrowser(), pane.wbHelp);
  EXPECT_TRUE(pane.wbHelp->toPlainText().contains("Name of the panel"));
  clickLink(*pane.wbHelp, "Other");
  EXPECT_EQ(pane.ShownFile(), pages.otherFile);
  EXPECT_TRUE(pane.wbHelp->toPlainText().contains("Other page"));

  // Changed on disk: read again.
  pages.write(VexoFiles().HelpLangPrefix() + "Vexo_CU_EMBED/Embedded_Topics/Vexo/panel_name.htm",
              "<p>The panel's name, rewritten</p>");
  const int loaded = pane.PagesLoaded();
  pane.ShowHelp(name);
  EXPECT_EQ(pane.PagesLoaded(), loaded + 1);
  EXPECT_TRUE(pane.wbHelp->toPlainText().contains("rewritten"));
  pane.ShowLastHelpTopic();
  EXPECT_EQ(pane.PagesLoaded(), loaded + 2);

  // More pages than the pane keeps: the one shown longest ago is read again, the browsers
  // stay as many as the pages kept.
  pages.showAsManyAsKept(pane);
  const int afterAll = pane.PagesLoaded();
  pane.ShowHelp(name);
  EXPECT_EQ(pane.PagesLoaded(), afterAll + 1);
  EXPECT_TRUE(pane.wbHelp->toPlainText().contains("rewritten"));
  EXPECT_EQ(pane.findChildren<QTextBrowser*>().size(), TFormWebHelp::kKeptPages);
  pane.ShowHelp(embedded("Vexo/Page7"));
  EXPECT_EQ(pane.PagesLoaded(), afterAll + 1);
  EXPECT_EQ(pane.wbHelp->toPlainText(), "Page 7");
}

TEST(WebHelp, HelpWindowOpensTheHelpFileAtAContextPage) {
  HelpPages pages;
  OpenHelpContext(4);
  THelpWindow* window = THelpWindow::Instance();
  ASSERT_TRUE(window);
  EXPECT_EQ(window->Address(), HelpFileAddress("Help_topics/Connection.HTM"));
  EXPECT_EQ(window->PageFile(), QString());  // not installed in this data folder
  EXPECT_TRUE(window->Browser->toPlainText().contains("not installed"));
  // A number without a page opens the default page, in the same window.
  OpenHelpContext(77);
  EXPECT_EQ(THelpWindow::Instance(), window);
  EXPECT_EQ(window->Address(), HelpFileAddress());
}

TEST(WebHelp, DockingEventWaitsForEnoughHitTests) {
  TFormWebHelp pane;
  EXPECT_TRUE(pane.Docked());
  pane.FrameHitTest();  // no handler: nothing is counted
  EXPECT_EQ(pane.SkipFactor(), 0);

  std::vector<bool> calls;
  pane.OnDock = [&](QWidget* control, bool& docked) {
    EXPECT_EQ(control, &pane);
    calls.push_back(docked);
    docked = !docked;
  };
  struct Case {
    bool docked;
    int hits;  // hit tests that call the handler
  };
  for (const Case c : {Case{true, 16}, Case{false, 101}}) {
    SCOPED_TRACE(c.hits);
    pane.SetDocked(c.docked);
    calls.clear();
    for (int i = 1; i < c.hits; ++i) pane.FrameHitTest();
    EXPECT_TRUE(calls.empty());
    pane.FrameHitTest();
    EXPECT_EQ(calls, std::vector<bool>{c.docked});
    EXPECT_EQ(pane.Docked(), !c.docked);  // as the handler said
    EXPECT_EQ(pane.SkipFactor(), 0);
    EXPECT_EQ(pane.Tolerance(), TFormWebHelp::kDockedTolerance);
  }
}

// A page laid out ahead is kept without being shown: asked for, it shows as a kept page does
// (nothing read again, from its top); what the pane showed stays shown meanwhile. A page not
// installed, an address of another kind or a page kept already leave the pane as it was.
TEST(WebHelp, APageLaidOutAheadShowsAsAKeptPage) {
  HelpPages pages;
  const QString name = embedded("Vexo\\Panel_Name"), other = embedded("Vexo\\Other");
  const struct {
    const char* name;
    QString ahead;     // the address laid out ahead
    QString asked;     // then asked for
    bool keptAhead;    // the page asked for shows without being read
    QString text;      // what it shows
  } cases[] = {
      {"a page", other, other, true, "Other page"},
      {"the page shown", name, other, false, "Other page"},
      {"a page not installed", embedded("Vexo\\Missing"), embedded("Vexo\\Missing"), false,
       "Missing"},
      {"a help-file page", "its:" + VexoFiles().HelpFile() + "::/Help_topics/Zones.HTM", other,
       false, "Other page"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TFormWebHelp pane;
    pane.resize(300, 200);
    pane.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pane));
    pane.ShowHelp(name);
    QTextBrowser* shown = pane.wbHelp;
    const int browsers = pane.findChildren<QTextBrowser*>().size();
    const int loaded = pane.PagesLoaded();
    pane.Preload(c.ahead);
    EXPECT_EQ(pane.wbHelp, shown);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_EQ(pane.ShownAddress(), name);
    EXPECT_TRUE(shown->toPlainText().contains("Name of the panel"));
    EXPECT_EQ(pane.findChildren<QTextBrowser*>().size(), browsers + (c.keptAhead ? 1 : 0));
    EXPECT_EQ(THelpWindow::Instance(), nullptr);

    const int beforeAsked = pane.PagesLoaded();
    EXPECT_EQ(beforeAsked, loaded + (c.keptAhead ? 1 : 0));
    pane.ShowHelp(c.asked);
    EXPECT_EQ(pane.PagesLoaded(), beforeAsked + (c.keptAhead ? 0 : 1));
    EXPECT_TRUE(pane.wbHelp->isVisible());
    EXPECT_TRUE(pane.wbHelp->toPlainText().contains(c.text)) << pane.wbHelp->toPlainText().toStdString();
    EXPECT_EQ(pane.wbHelp->verticalScrollBar()->value(), 0);
    EXPECT_FALSE(pane.wbHelp->textCursor().hasSelection());
    EXPECT_EQ(pane.findChildren<QTextBrowser*>(QStringLiteral("wbHelp")).size(), 1);
  }
}

// A page laid out ahead whose file changes before it is asked for is read again; with every
// kept place taken, the page shown longest ago gives its browser and the one shown stays.
TEST(WebHelp, APageLaidOutAheadIsReadAgainWhenChangedAndTakesNoMoreBrowsers) {
  HelpPages pages;
  const QString name = embedded("Vexo\\Panel_Name"), other = embedded("Vexo\\Other");
  TFormWebHelp pane;
  pane.resize(300, 200);
  pane.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&pane));
  pane.ShowHelp(name);
  pane.Preload(other);
  pages.write(VexoFiles().HelpLangPrefix() + "Vexo_CU_EMBED/Embedded_Topics/Vexo/Other.HTM",
              "<p>Other page, rewritten at more length</p>");
  const int loaded = pane.PagesLoaded();
  pane.ShowHelp(other);
  EXPECT_EQ(pane.PagesLoaded(), loaded + 1);
  EXPECT_TRUE(pane.wbHelp->toPlainText().contains("rewritten"));

  pages.showAsManyAsKept(pane);
  QTextBrowser* shown = pane.wbHelp;
  pane.Preload(name);
  EXPECT_EQ(pane.findChildren<QTextBrowser*>().size(), TFormWebHelp::kKeptPages);
  EXPECT_EQ(pane.wbHelp, shown);
  EXPECT_EQ(shown->toPlainText(), "Page 7");
  const int before = pane.PagesLoaded();
  pane.ShowHelp(name);
  EXPECT_EQ(pane.PagesLoaded(), before);
  EXPECT_TRUE(pane.wbHelp->toPlainText().contains("Name of the panel"));
  // The page shown just before the one laid out ahead is still kept.
  pane.ShowHelp(embedded("Vexo/Page7"));
  EXPECT_EQ(pane.PagesLoaded(), before);
}
