#include "ui/widgets/helpwindow.h"

#include <QApplication>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "foundation/translation/resstrings.h"
#include "ui/widgets/helppages.h"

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
  if (gHelpWindow->parentWidget() != owner) gHelpWindow->setParent(owner, Qt::Window);
  gHelpWindow->showAddress(address);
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
