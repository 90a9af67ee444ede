/*
 * Rewrites the help page when shown, displays it, and sorts clicked links into macros, which end
 * the dialog with MacroFileName set, and pages, which open in the browser.
 */
#include "ui/shell/training/showmehelpform.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTextBrowser>
#include <QTimer>
#include <QVBoxLayout>

#include "foundation/common/prompt.h"
#include "foundation/translation/resstrings.h"
#include "ui/shell/training/showmehelppage.h"

TFormShowMeHelp::TFormShowMeHelp(const QString& trainingDir, QWidget* parent)
    : QDialog(parent), fTrainingDir(trainingDir) {
  setObjectName(QStringLiteral("FormShowMeHelp"));
  setWindowTitle(TranslateString(QStringLiteral("Show-Me Help")));
  resize(480, 400);
  auto* layout = new QVBoxLayout(this);
  WebBrowser = new QTextBrowser(this);
  WebBrowser->setObjectName(QStringLiteral("WebBrowser"));
  // Keeps the browser from following a link itself, so that the handler decides.
  WebBrowser->setOpenLinks(false);
  connect(WebBrowser, &QTextBrowser::anchorClicked, this,
          [this](const QUrl& address) { WebBrowserBeforeNavigate2(address); });
  layout->addWidget(WebBrowser);
}

void TFormShowMeHelp::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Once the window runs its own loop, so that closing it ends that loop.
  QTimer::singleShot(0, this, [this] { FormShow(); });
}

void TFormShowMeHelp::FormShow() {
  // Forgets the choice of an earlier showing, so cancelling leaves it empty.
  MacroFileName.clear();
  QString reason;
  if (!WriteShowMeHelpPage(fTrainingDir, &reason))
    prompt().error(TranslateString(QStringLiteral("Cannot write the help page: ")) + reason);
  const QString page = ShowMeHelpPageFile(fTrainingDir);
  // Tests the file, not the result of writing, so an earlier page still serves.
  if (QFileInfo(page).isFile()) {
    WebBrowser->setSource(QUrl::fromLocalFile(page));
  } else {
    prompt().information(TranslateString(QStringLiteral("No Macro File found!")));
    reject();
  }
}

void TFormShowMeHelp::WebBrowserBeforeNavigate2(const QUrl& address) {
  // Case matters: a link to "intro.mac" is opened as a page.
  if (!LinkedFileName(address).contains(QLatin1String(".MAC"))) {
    WebBrowser->setSource(address);
    return;
  }
  hide();
  QCoreApplication::processEvents();
  // Set before accept(), so the caller finds it when exec() returns.
  MacroFileName = LinkedFileName(address);
  accept();
}
