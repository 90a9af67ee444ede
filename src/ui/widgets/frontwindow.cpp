#include "ui/widgets/frontwindow.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <map>
#include <vector>

#include "ui/widgets/helpwindow.h"

namespace {

// Marks a window the watch put in front, so that it is given back its own owner when it shows
// again with no window on top left.
const char* const kKeptInFront = "quenbyKeptInFront";
// When the program opened a window, counted in windows opened: a key held since before then
// does not reach it.
const char* const kShownAt = "quenbyShownAt";

bool staysOnTop(const QWidget& window) {
  return window.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

// The dialogs, boxes and windows the program opens: not the main window, not the windows that
// stay on top by themselves, not menus or tool tips. A tool window only while it is modal (a
// report's filter): it then holds the program until answered, where a window of tools beside
// another window (the inspector floated off the main window) stays with that window.
bool opensInFront(const QWidget& window) {
  const Qt::WindowType type = window.windowType();
  if (type == Qt::Tool ? !window.isModal() : type != Qt::Dialog && type != Qt::Window) return false;
  if (window.inherits("QMainWindow")) return false;
  if (window.windowFlags().testFlag(Qt::WindowStaysOnTopHint)) return false;
  return !window.testAttribute(Qt::WA_DontShowOnScreen);
}

class FrontWatch : public QObject {
 public:
  using QObject::QObject;

  // Windows shown or activated, the latest last: the window that stays on top and was in
  // front last is the one a new window opens over.
  std::vector<QPointer<QWidget>> order;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::Show:
      case QEvent::WindowActivate:
        if (watched->isWidgetType()) {
          auto* widget = static_cast<QWidget*>(watched);
          if (widget->isWindow()) {
            if (event->type() == QEvent::Show) {
              if (opensInFront(*widget)) widget->setProperty(kShownAt, ++shown_);
              placeInFront(*widget);
              if (staysOnTop(*widget)) keepBoxesAbove(widget);
            }
            noteInFront(widget);
          }
        }
        break;
      case QEvent::Expose:
        if (auto* window = qobject_cast<QWindow*>(watched)) cameOnScreen(*window);
        break;
      case QEvent::ShortcutOverride:
      case QEvent::KeyRelease:
      case QEvent::KeyPress:
        if (watched->isWidgetType()) {
          auto* key = static_cast<QKeyEvent*>(event);
          if (!keyForWindow(*key, *static_cast<QWidget*>(watched))) {
            // Accepted, a held key's shortcut override stops its shortcut too.
            key->accept();
            return true;
          }
          if (event->type() != QEvent::KeyPress) break;
          if (key->key() == Qt::Key_F1 && key->modifiers() == Qt::NoModifier) {
            OpenWindowHelp(*keyWindow(*static_cast<QWidget*>(watched)));
            return true;
          }
        }
        break;
      default:
        break;
    }
    return false;
  }

 private:
  // The window a key event goes to: a list or menu open over a window is part of it.
  static QWidget* keyWindow(QWidget& receiver) {
    QWidget* window = receiver.window();
    while (window->windowType() == Qt::Popup && window->parentWidget())
      window = window->parentWidget()->window();
    return window;
  }

  // Whether a key event may reach the window of `receiver`. A key that opened a window as it
  // went down (Return on a menu's Delete, End on the project tree reaching the map) is still
  // held as that window shows: its repeats and its release belong to the window it was
  // pressed in, never to the one it opened, where a repeated Return would press the default
  // button of a question nobody read.
  bool keyForWindow(const QKeyEvent& key, QWidget& receiver) {
    const int code = key.key();
    if (code == 0 || code == Qt::Key_unknown) return true;
    const bool release = key.type() == QEvent::KeyRelease;
    if (!release) {
      // One press is offered to the widget with the focus, then to each parent in turn: it
      // went down once, before what its first handler opened.
      const bool passedUp = &key == lastPress_ && lastReceiver_ &&
                            receiver.isAncestorOf(lastReceiver_);
      lastPress_ = &key;
      lastReceiver_ = &receiver;
      Held& held = held_[code];
      // The server repeats a held key as a release and a press of one moment; read a moment
      // too late, the pair is taken for a key let go and pressed again, which it is not.
      const bool repeated =
          key.isAutoRepeat() || (key.timestamp() != 0 && key.timestamp() == held.releasedAt);
      if (!passedUp && !repeated) held.shownAt = shown_;
      held.down = true;
    }
    const auto held = held_.find(code);
    if (held == held_.end() || !held->second.down) return true;
    const bool reaches =
        keyWindow(receiver)->property(kShownAt).toULongLong() <= held->second.shownAt;
    // The key is up: whatever shows from now on may take it again.
    if (release && !key.isAutoRepeat()) {
      held->second.down = false;
      held->second.releasedAt = key.timestamp();
    }
    return reaches;
  }

  // How many windows the program opened so far; for each key, the count when it went down.
  quint64 shown_ = 0;
  struct Held {
    quint64 shownAt = 0;
    bool down = false;
    quint64 releasedAt = 0;
  };
  std::map<int, Held> held_;
  const QKeyEvent* lastPress_ = nullptr;
  QPointer<QWidget> lastReceiver_;

  void noteInFront(QWidget* window) {
    std::erase_if(order, [window](const QPointer<QWidget>& seen) {
      return seen.isNull() || seen == window;
    });
    order.emplace_back(window);
  }

  // A window that stays on top shows while boxes are open (the Communication window coming
  // back at the end of a call over a box opened while it was away or while it showed, the
  // Communication Status window of an operation over a question): the window manager stacks
  // it above them, a box that was a window of it having lost its owner when it went. Each such
  // box is put back above it once the window is on the screen, the latest shown last: it joins
  // the layer of the windows that stay on top. A box is a message box, or a window kept in
  // front of this very window; other windows (the maximised map, whose Retrieve Data brings
  // the Communication Status window up) stay under it as before.
  // The window manager stacks the window as it maps it, which may be well after the window
  // showed on a loaded machine: the boxes go back above it then too.
  void keepBoxesAbove(QWidget* shown) {
    arriving_.emplace_back(shown);
    raiseBoxesAbove(shown);
  }

  void cameOnScreen(QWindow& window) {
    if (!window.isExposed()) return;
    std::erase_if(arriving_, [](const QPointer<QWidget>& onTop) {
      return !onTop || !onTop->isVisible();
    });
    const auto arrived = std::find_if(arriving_.begin(), arriving_.end(),
                                      [&window](const QPointer<QWidget>& onTop) {
                                        return onTop->windowHandle() == &window;
                                      });
    if (arrived == arriving_.end()) return;
    QWidget* onTop = *arrived;
    arriving_.erase(arrived);
    raiseBoxesAbove(onTop);
  }

  // Windows that stay on top, shown and not yet on the screen.
  std::vector<QPointer<QWidget>> arriving_;

  void raiseBoxesAbove(QWidget* shown) {
    QPointer<QWidget> onTop = shown;
    QTimer::singleShot(0, this, [this, onTop] {
      if (!onTop || !onTop->isVisible() || !onTop->windowHandle()) return;
      std::vector<QPointer<QWidget>> boxes;
      for (const QPointer<QWidget>& seen : order) {
        if (!seen || seen == onTop || !seen->isVisible() || !opensInFront(*seen)) continue;
        const QWindow* handle = seen->windowHandle();
        if (seen->inherits("QMessageBox") ||
            (handle && handle->transientParent() == onTop->windowHandle()))
          boxes.push_back(seen);
      }
      // The modal box in front last of all: it is the one that takes the input.
      std::stable_partition(boxes.begin(), boxes.end(), [](const QPointer<QWidget>& box) {
        return box != QApplication::activeModalWidget();
      });
      if (boxes.empty()) return;
      // A window manager may stack a box that joins the layer on top next to its owner, under
      // the window on top shown after it, and raise a modal box's owner for it when asked to
      // raise the box, which leaves the box where it is. So the window on top goes to the
      // foot of that layer (still above every other window of the program), once the boxes
      // joined it: above it then, however late either reached the screen.
      for (const QPointer<QWidget>& box : boxes) {
        QWindow* handle = box->windowHandle();
        handle->setFlags(handle->flags() | Qt::WindowStaysOnTopHint);
      }
      onTop->windowHandle()->lower();
      for (const QPointer<QWidget>& box : boxes) {
        QWindow* handle = box->windowHandle();
        handle->raise();
        box->setProperty(kKeptInFront, true);
      }
    });
  }

  // Called as the window shows, before it reaches the screen: the window system takes the
  // window's owner from what its handle says then. A window manager keeps a window above the
  // window it is transient for, in that window's layer: above the windows that stay on top
  // when that one does. X names an owner only for a dialog, so a plain window (the firmware
  // window) kept in front goes to the screen as a dialog of the window in front; only its
  // handle changes, before it is mapped. (Changing the widget's own flags here, the
  // stay-on-top hint or the type, would make the platform recreate the window as it shows.)
  static void placeInFront(QWidget& window) {
    QWindow* handle = window.windowHandle();
    if (!handle || !opensInFront(window)) return;
    QWidget* front = StayOnTopWindowShown(&window) ? WindowInFront(&window) : nullptr;
    if (front && front->windowHandle()) {
      handle->setTransientParent(front->windowHandle());
      if (window.windowType() == Qt::Window)
        handle->setFlags((window.windowFlags() & ~Qt::WindowType_Mask) | Qt::Dialog);
      window.setProperty(kKeptInFront, true);
    } else if (window.property(kKeptInFront).toBool()) {
      // Nothing stays on top any more: the window goes back to its own owner and type.
      window.setProperty(kKeptInFront, QVariant());
      QWidget* owner = window.parentWidget() ? window.parentWidget()->window() : nullptr;
      handle->setTransientParent(owner ? owner->windowHandle() : nullptr);
      handle->setFlags(window.windowFlags());
    }
  }
};

FrontWatch* gWatch = nullptr;

}  // namespace

void KeepOpenedWindowsInFront() {
  if (gWatch || !qApp) return;
  gWatch = new FrontWatch(qApp);
  qApp->installEventFilter(gWatch);
}

QWidget* WindowInFront(const QWidget* except) {
  if (QWidget* modal = QApplication::activeModalWidget();
      modal && modal != except && modal->isVisible())
    return modal;
  if (gWatch)
    for (auto seen = gWatch->order.rbegin(); seen != gWatch->order.rend(); ++seen)
      if (QWidget* window = *seen; window && window != except && window->isVisible() &&
                                   staysOnTop(*window))
        return window;
  // A window shown before the watch began.
  for (QWidget* window : QApplication::topLevelWidgets())
    if (window != except && window->isVisible() && staysOnTop(*window)) return window;
  return nullptr;
}

bool StayOnTopWindowShown(const QWidget* except) {
  for (QWidget* window : QApplication::topLevelWidgets())
    if (window != except && window->isVisible() && staysOnTop(*window)) return true;
  return false;
}
