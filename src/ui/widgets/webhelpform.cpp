#include "ui/widgets/webhelpform.h"

#include <QDateTime>
#include <QEvent>
#include <QFileInfo>
#include <QImage>
#include <QScrollBar>
#include <QStackedLayout>
#include <QTextBrowser>
#include <QTextCursor>
#include <QUrl>
#include <algorithm>

#include "foundation/translation/resstrings.h"
#include "ui/widgets/helpbrowser.h"
#include "ui/widgets/helppages.h"
#include "ui/widgets/helpwindow.h"

namespace {

const QString kHelpTopics = QStringLiteral("Help_topics");
const QString kShortcutTopics = QStringLiteral("Shortcut_topics");

// The text after `marker` and the one separator that follows it.
QString after(const QString& address, qsizetype at, const QString& marker) {
  return address.mid(at + marker.size() + 1);
}

}  // namespace

THelpLink RouteHelpLink(const QString& address) {
  if (const qsizetype at = address.indexOf(kHelpTopics); at >= 0)
    return {THelpLink::Kind::HelpFile,
            HelpFileAddress(kHelpTopics + u'/' + after(address, at, kHelpTopics)), 0};
  if (const qsizetype at = address.indexOf(kShortcutTopics); at >= 0) {
    QString name = after(address, at, kShortcutTopics);
    if (const qsizetype dot = name.indexOf(u'.'); dot >= 0) name.truncate(dot);
    bool ok = false;
    const int code = name.toInt(&ok);
    return {THelpLink::Kind::GoTo, QString(), ok ? code : 0};
  }
  return {THelpLink::Kind::Show, address, 0};
}

TFormWebHelp::TFormWebHelp(QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("FormWebHelp"));
  setWindowTitle(TranslateString(QStringLiteral("Help")));
  resize(400, 300);
  fStack = new QStackedLayout(this);
  fStack->setContentsMargins(0, 0, 0, 0);
  wbHelp = newBrowser();
  wbHelp->setObjectName(QStringLiteral("wbHelp"));
  // The first browser holds no page yet.
  fKept.push_back({QString(), QString(), -1, 0, wbHelp});
}

QTextBrowser* TFormWebHelp::newBrowser() {
  auto* browser = new THelpBrowser(this);
  browser->setObjectName(QStringLiteral("wbHelpKept"));
  // Every link goes through the routing; the browser itself never follows one.
  browser->setOpenLinks(false);
  connect(browser, &QTextBrowser::anchorClicked, this,
          [this](const QUrl& link) { linkClicked(link); });
  fStack->addWidget(browser);
  return browser;
}

void TFormWebHelp::bringForward(QTextBrowser* browser) {
  if (browser != wbHelp) {
    wbHelp->setObjectName(QStringLiteral("wbHelpKept"));
    browser->setObjectName(QStringLiteral("wbHelp"));
    wbHelp = browser;
  }
  fStack->setCurrentWidget(browser);
}

TFormWebHelp::PageFile TFormWebHelp::pageFileOf(const QString& address) {
  PageFile found;
  found.file = HelpPageFile(address);
  const QFileInfo info(found.file);
  found.installed = !found.file.isEmpty() && info.isFile();
  if (found.installed) {
    found.size = info.size();
    found.modified = info.lastModified().toMSecsSinceEpoch();
  }
  return found;
}

void TFormWebHelp::loadPage(KeptPage& page, const QString& address, const PageFile& found) {
  if (found.installed && page.browser->source() == QUrl::fromLocalFile(found.file)) {
    // A browser asked for the page it holds would keep what it shows.
    page.browser->reload();
    page.file = found.file;
  } else {
    page.file = ShowHelpPage(*page.browser, address);
  }
  page.address = address;
  page.size = found.size;
  page.modified = found.modified;
  ++fPagesLoaded;
}

QString TFormWebHelp::showPage(const QString& address, bool reload) {
  const PageFile found = pageFileOf(address);
  auto kept = std::find_if(fKept.begin(), fKept.end(),
                           [&address](const KeptPage& page) { return page.address == address; });
  if (kept != fKept.end() && found.installed && !reload && kept->file == found.file &&
      kept->size == found.size && kept->modified == found.modified) {
    // As it shows when loaded: from its top, nothing selected.
    QTextBrowser* browser = kept->browser;
    QTextCursor cursor = browser->textCursor();
    cursor.movePosition(QTextCursor::Start);
    browser->setTextCursor(cursor);
    browser->horizontalScrollBar()->setValue(0);
    browser->verticalScrollBar()->setValue(0);
    std::rotate(fKept.begin(), kept, kept + 1);
    bringForward(browser);
    return found.file;
  }
  // The page's own browser, one that holds no installed page, a new one, or the one of the
  // page shown longest ago.
  if (kept == fKept.end())
    kept = std::find_if(fKept.begin(), fKept.end(),
                        [](const KeptPage& page) { return page.file.isEmpty(); });
  if (kept == fKept.end()) {
    if (static_cast<int>(fKept.size()) < kKeptPages)
      kept = fKept.insert(fKept.end(), {address, QString(), -1, 0, newBrowser()});
    else
      kept = fKept.end() - 1;
  }
  std::rotate(fKept.begin(), kept, kept + 1);
  KeptPage& page = fKept.front();
  loadPage(page, address, found);
  bringForward(page.browser);
  return page.file;
}

void TFormWebHelp::ShowHelp(const QString& HelpTopic) {
  fLastHelpTopic = HelpTopic;
  navigate(HelpTopic, false);
}

void TFormWebHelp::ShowLastHelpTopic() {
  if (!fLastHelpTopic.isEmpty()) navigate(fLastHelpTopic, true);
}

void TFormWebHelp::Preload(const QString& HelpTopic) {
  if (RouteHelpLink(HelpTopic).kind != THelpLink::Kind::Show) return;
  const PageFile found = pageFileOf(HelpTopic);
  if (!found.installed) return;
  if (std::any_of(fKept.begin(), fKept.end(),
                  [&HelpTopic](const KeptPage& page) { return page.address == HelpTopic; }))
    return;
  // A new browser, else the one of the page shown longest ago, but never the one shown; it
  // comes second, as if shown just before the page shown now.
  if (static_cast<int>(fKept.size()) < kKeptPages)
    fKept.push_back({HelpTopic, QString(), -1, 0, newBrowser()});
  if (fKept.size() < 2) return;
  std::rotate(fKept.begin() + 1, fKept.end() - 1, fKept.end());
  KeptPage& page = fKept[1];
  page.browser->setGeometry(wbHelp->geometry());
  loadPage(page, HelpTopic, found);
  // Painted once off the screen, the browser takes its size and lays the page out now rather
  // than when it is first shown.
  QImage frame(page.browser->size(), QImage::Format_ARGB32_Premultiplied);
  page.browser->render(&frame);
}

void TFormWebHelp::SetDocked(bool docked) {
  fDocked = docked;
  fTolerance = docked ? kDockedTolerance : kFloatingTolerance;
}

void TFormWebHelp::FrameHitTest() {
  if (!OnDock) return;
  if (++fSkipFactor <= fTolerance) return;
  // The handler decides where the pane goes and says so through the flag.
  bool docked = fDocked;
  OnDock(this, docked);
  fDocked = docked;
  fSkipFactor = 0;
  fTolerance = kDockedTolerance;
}

bool TFormWebHelp::event(QEvent* event) {
  switch (event->type()) {
    case QEvent::Move:
      if (isWindow() && isVisible()) FrameHitTest();
      break;
    case QEvent::NonClientAreaMouseMove:
    case QEvent::NonClientAreaMouseButtonPress:
      FrameHitTest();
      break;
    default:
      break;
  }
  return QWidget::event(event);
}

void TFormWebHelp::navigate(const QString& address, bool reload) {
  const THelpLink route = RouteHelpLink(address);
  switch (route.kind) {
    case THelpLink::Kind::HelpFile:
      THelpWindow::Open(route.address);
      return;
    case THelpLink::Kind::GoTo:
      if (OnGoTo) OnGoTo(route.code);
      return;
    case THelpLink::Kind::Show:
      if (fBatches > 0) {
        fPending.emplace(address, reload);
        return;
      }
      if (!reload && address == fShownAddress && !fShownFile.isEmpty()) return;
      fShownAddress = address;
      fShownFile = showPage(address, reload);
      return;
  }
}

TFormWebHelp::Batch::Batch(TFormWebHelp* pane) : pane_(pane) {
  if (pane_) ++pane_->fBatches;
}

TFormWebHelp::Batch::~Batch() {
  if (!pane_ || --pane_->fBatches > 0) return;
  if (auto pending = std::exchange(pane_->fPending, std::nullopt))
    pane_->navigate(pending->first, pending->second);
}

void TFormWebHelp::linkClicked(const QUrl& link) {
  // A link of a page is relative to the page shown; other kinds of address (a web site) are
  // not shown in the pane.
  QString address = link.toString();
  if (link.isRelative() && !fShownFile.isEmpty()) {
    const QUrl target = QUrl::fromLocalFile(fShownFile).resolved(link);
    address = target.toLocalFile();
  } else if (link.isLocalFile()) {
    address = link.toLocalFile();
  }
  const THelpLink route = RouteHelpLink(address);
  if (route.kind == THelpLink::Kind::Show && HelpPageFile(address).isEmpty()) return;
  navigate(address, true);
}
