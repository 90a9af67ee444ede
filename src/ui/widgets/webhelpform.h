#pragma once

// The embedded help pane: help pages shown inside the program (in the object inspector, or
// floating beside it), whose special links become actions instead of pages:
//   - an address holding "Help_topics" opens that page of the program's help file in the
//     program's help window;
//   - an address holding "Shortcut_topics" names a tree node kind code ("...\951.HTM") that
//     is handed to OnGoTo;
//   - any other address is shown in the pane.
// The routing applies to every navigation: ShowHelp as well as a click on a link of a page.

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QStackedLayout;
class QTextBrowser;
class QUrl;

// The docking event of a help pane: the window to dock and its docked flag, which the
// handler may change.
using TDock = std::function<void(QWidget* Control, bool& Docked)>;

// Where a help address goes.
struct THelpLink {
  enum class Kind { Show, HelpFile, GoTo };
  Kind kind = Kind::Show;
  // Show: the address itself; HelpFile: the address of the page in the program's help file.
  QString address;
  // GoTo: the kind code named (0 when the name is no number).
  int code = 0;
};

// The route of a help address (see the head of this file).
THelpLink RouteHelpLink(const QString& address);

class TFormWebHelp : public QWidget {
 public:
  // Hit tests on the frame before the docking event is called, docked and floating.
  static constexpr int kDockedTolerance = 15;
  static constexpr int kFloatingTolerance = 100;

  // A floating, always-on-top pane; its owner may dock it into one of its panels.
  explicit TFormWebHelp(QWidget* owner = nullptr);

  // Remembers the address and navigates to it (through the routing above). The page shown
  // already is not loaded again, so asking for it on every repaint keeps the reader's place.
  // The last few pages shown are kept laid out: one asked for again shows as if loaded anew
  // (from its top, nothing selected) without reading and laying it out again, unless its file
  // changed since.
  void ShowHelp(const QString& HelpTopic);

  // While one lives, pages asked for are not loaded: when the outermost ends, the page asked
  // for last is, as it would have been (a selection that opens a panel asks for a few pages
  // on its way, each replaced at once by the next). Links and help-file pages still act at
  // once.
  class Batch {
   public:
    explicit Batch(TFormWebHelp* pane);
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

   private:
    QPointer<TFormWebHelp> pane_;
  };
  // Loads the last address again, when there is one.
  void ShowLastHelpTopic();
  // Reads, lays out and paints the page of a help address into a kept browser of its own at
  // the size of the browser shown, without showing it: the page asked for later shows as a
  // kept page does (above). What the pane shows stays as it was. A page that is not installed,
  // or kept already, is left alone; an address that is no page of the pane does nothing.
  void Preload(const QString& HelpTopic);
  // How many pages the pane has read and laid out.
  int PagesLoaded() const { return fPagesLoaded; }
  const QString& LastHelpTopic() const { return fLastHelpTopic; }
  // The address and the file of the page the pane shows (empty file: not installed).
  const QString& ShownAddress() const { return fShownAddress; }
  const QString& ShownFile() const { return fShownFile; }

  bool Docked() const { return fDocked; }
  // Docked needs fewer hit tests on the frame before the docking event than floating.
  void SetDocked(bool docked);
  int Tolerance() const { return fTolerance; }
  int SkipFactor() const { return fSkipFactor; }

  // One hit test of the mouse on the window's frame: while OnDock is set, enough of them call
  // it with this window and the docked flag. A floating pane counts the moves its user makes
  // dragging it.
  void FrameHitTest();

  // Selects the tree node of a kind code named by a shortcut link.
  std::function<void(int code)> OnGoTo;
  TDock OnDock;

  // The browser of the page shown (each kept page has its own).
  QTextBrowser* wbHelp;
  static constexpr int kKeptPages = 8;

 protected:
  bool event(QEvent* event) override;

 private:
  void navigate(const QString& address, bool reload);
  void linkClicked(const QUrl& link);
  // Shows the page of `address`, kept or loaded; returns its file (empty when not installed).
  QString showPage(const QString& address, bool reload);
  QTextBrowser* newBrowser();
  void bringForward(QTextBrowser* browser);

  // A page kept laid out in a browser of its own, and the file's state when it was read.
  struct KeptPage {
    QString address;
    QString file;
    qint64 size = -1;
    qint64 modified = 0;
    QTextBrowser* browser = nullptr;
  };
  // The installed file of an address as found now: a kept page is shown again only while its
  // file is the one it was loaded from.
  struct PageFile {
    QString file;
    bool installed = false;
    qint64 size = -1;
    qint64 modified = 0;
  };
  static PageFile pageFileOf(const QString& address);
  // Loads the address's page into a kept page's browser and stamps it with its file.
  void loadPage(KeptPage& page, const QString& address, const PageFile& found);
  std::vector<KeptPage> fKept;  // the page shown last first
  QStackedLayout* fStack = nullptr;
  int fPagesLoaded = 0;

  QString fLastHelpTopic;
  // Batches living, and the page the last of them is to show.
  int fBatches = 0;
  std::optional<std::pair<QString, bool>> fPending;
  QString fShownAddress;
  QString fShownFile;
  bool fDocked = true;
  int fSkipFactor = 0;
  int fTolerance = kDockedTolerance;
};
