#include "ui/widgets/helpwindow.h"

#include <QApplication>
#include <QRect>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "foundation/translation/resstrings.h"
#include "ui/widgets/helppages.h"
#include "ui/widgets/windowplacement.h"

namespace {
THelpWindow* gHelpWindow = nullptr;
}

THelpWindow* THelpWindow::Instance() { return gHelpWindow; }

THelpWindow& THelpWindow::Open(const QString& address) {
  if (!gHelpWindow) gHelpWindow = new THelpWindow();
  // Asked for from a modal window, help becomes a window of that one: a modal window blocks
  // every window but its own, and help must scroll and close while it is open.
  QWidget* owner = QApplication::activeModalWidget();
  if (owner == gHelpWindow) owner = nullptr;
  // A window of its own is placed when it first shows, and again when another window asks
  // for it: beside the window that asked, whole on the screen, and above it.
  const bool place = !gHelpWindow->isVisible() || gHelpWindow->parentWidget() != owner;
  if (gHelpWindow->parentWidget() != owner) gHelpWindow->setParent(owner, Qt::Window);
  gHelpWindow->showAddress(address);
  if (place) {
    const QWidget* anchor = owner ? owner : QApplication::activeWindow();
    const QRect area = AvailableScreenArea(anchor);
    if (!area.isEmpty()) {
      const QSize frame = gHelpWindow->frameGeometry().size() - gHelpWindow->size();
      gHelpWindow->resize(gHelpWindow->size().boundedTo(area.size() - frame));
    }
    if (anchor && anchor != gHelpWindow)
      PlaceBeside(*gHelpWindow, *anchor);
    else
      KeepInside(*gHelpWindow, area);
  }
  gHelpWindow->show();
  gHelpWindow->raise();
  gHelpWindow->activateWindow();
  return *gHelpWindow;
}

THelpWindow::THelpWindow() {
  setObjectName(QStringLiteral("HelpWindow"));
  setAttribute(Qt::WA_DeleteOnClose);
  // Closing the main window ends the program even while help is open.
  setAttribute(Qt::WA_QuitOnClose, false);
  setWindowTitle(TranslateString(QStringLiteral("Help")));
  resize(720, 560);
  Browser = new QTextBrowser(this);
  Browser->setObjectName(QStringLiteral("Browser"));
  // Links are followed here, so that every page of the help file stays in this window.
  Browser->setOpenLinks(false);
  connect(Browser, &QTextBrowser::anchorClicked, this, [this](const QUrl& link) {
    if (!link.scheme().isEmpty() && !link.isLocalFile()) return;
    const QUrl target = link.isRelative() ? Browser->source().resolved(link) : link;
    if (!target.isLocalFile()) return;
    fAddress = target.toLocalFile();
    fPageFile = ShowHelpPage(*Browser, fAddress);
  });
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(Browser);
}

THelpWindow::~THelpWindow() {
  if (gHelpWindow == this) gHelpWindow = nullptr;
}

void THelpWindow::showAddress(const QString& address) {
  fAddress = address;
  fPageFile = ShowHelpPage(*Browser, address);
}

void OpenHelpFile(const QString& page) { THelpWindow::Open(HelpFileAddress(page)); }

void OpenHelpContext(int context) { OpenHelpFile(HelpContextPage(context)); }
