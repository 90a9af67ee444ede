#pragma once

// The browser of the help pane and the help window. A page made from the program's tables
// lists some entries for a few programs only (a model only some programs offer, a model one
// program names otherwise), each marked with the channels that show it; this browser shows
// the page as the running program's channel sees it, whichever way the page is loaded
// (shown, reloaded, reached by a link).

#include <QTextBrowser>

class THelpBrowser : public QTextBrowser {
 public:
  explicit THelpBrowser(QWidget* parent = nullptr) : QTextBrowser(parent) {}

  QVariant loadResource(int type, const QUrl& name) override;
};
