#include "ui/widgets/helpwindow.h"

#include <QApplication>
#include <QRect>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "foundation/translation/resstrings.h"
#include "ui/widgets/frontwindow.h"
#include "ui/widgets/helpbrowser.h"
#include "ui/widgets/helppages.h"
#include "ui/widgets/windowplacement.h"

namespace {
THelpWindow* gHelpWindow = nullptr;

// A window's help context, a child of the window that goes with it.
const char* const kWindowHelp = "quenbyWindowHelp";
class WindowHelp : public QObject {
 public:
  WindowHelp(QWidget& window, std::function<QString()> address)
      : QObject(&window), address_(std::move(address)) {
    setObjectName(QLatin1String(kWindowHelp));
  }
  QString address() const { return address_(); }

 private:
  std::function<QString()> address_;
};

const WindowHelp* windowHelpOf(const QWidget& window) {
  return dynamic_cast<const WindowHelp*>(
      window.findChild<QObject*>(QLatin1String(kWindowHelp), Qt::FindDirectChildrenOnly));
}
}  // namespace

THelpWindow* THelpWindow::Instance() { return gHelpWindow; }

THelpWindow& THelpWindow::Open(const QString& address) {
  if (!gHelpWindow) gHelpWindow = new THelpWindow();
  // Asked for from a modal window, help becomes a window of that one: a modal window blocks
  // every window but its own, and help must scroll and close while it is open. Asked for while
  // a window that stays on top shows, it becomes a window of the one in front, else it would
  // open under it. A window of another window is a dialog to the window system: only those
  // are kept above the window they belong to.
  QWidget* owner = QApplication::activeModalWidget();
  if (!owner && StayOnTopWindowShown(gHelpWindow)) owner = WindowInFront(gHelpWindow);
  if (owner == gHelpWindow) owner = nullptr;
  // A window of its own is placed when it first shows, and again when another window asks
  // for it: beside the window that asked, whole on the screen, and above it.
  const bool place = !gHelpWindow->isVisible() || gHelpWindow->parentWidget() != owner;
  if (gHelpWindow->parentWidget() != owner)
    gHelpWindow->setParent(owner, owner ? Qt::Dialog : Qt::Window);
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
  Browser = new THelpBrowser(this);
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

void SetWindowHelpAddress(QWidget& window, std::function<QString()> address) {
  delete windowHelpOf(window);
  new WindowHelp(window, std::move(address));
}

void SetWindowHelpContext(QWidget& window, std::function<int()> context) {
  SetWindowHelpAddress(window, [context = std::move(context)] {
    return HelpFileAddress(HelpContextPage(context()));
  });
}

void SetWindowHelpContext(QWidget& window, int context) {
  SetWindowHelpContext(window, [context] { return context; });
}

void OpenWindowHelp(const QWidget& window) {
  const WindowHelp* help = windowHelpOf(window);
  THelpWindow::Open(help ? help->address() : HelpFileAddress());
}
