#pragma once

// The program's help window: pages of the program's help file (see helppages.h) in a window
// of their own, beside the main window. One window serves the whole program; it is made on
// first use and reused, and following the links of its pages stays inside it.

#include <QString>
#include <QWidget>
#include <functional>

class QTextBrowser;

class THelpWindow : public QWidget {
 public:
  // The open help window; nullptr while none exists.
  static THelpWindow* Instance();
  // Shows the page of a help address in the help window (made when none exists) and brings
  // the window to the front.
  static THelpWindow& Open(const QString& address);

  ~THelpWindow() override;

  // The address last shown, and its file (empty when that page is not installed).
  const QString& Address() const { return fAddress; }
  const QString& PageFile() const { return fPageFile; }

  QTextBrowser* Browser;

 private:
  THelpWindow();
  void showAddress(const QString& address);

  QString fAddress;
  QString fPageFile;
};

// Opens the program's help file at a page ("Help_topics/Zones.HTM"), or at its default page.
void OpenHelpFile(const QString& page = {});
// Opens the program's help file at the page of a help context number.
void OpenHelpContext(int context);

// The help page F1 opens in `window` (frontwindow.h): the page of a help context number, asked
// for when the key is pressed, so that a window of several pages names the one shown.
void SetWindowHelpContext(QWidget& window, std::function<int()> context);
void SetWindowHelpContext(QWidget& window, int context);
// The same for a window whose page is not in the help file: any help address, asked for when
// the key is pressed (a window that shows its own page beside its controls names that page).
void SetWindowHelpAddress(QWidget& window, std::function<QString()> address);
// Opens the help page of `window`; the help index for a window without one.
void OpenWindowHelp(const QWidget& window);
