#pragma once

// Keeps the main window honest: a menu item or button is enabled only when the user's rights
// and the panel shown allow it AND a handler does something with it. Items of features that
// are not built yet therefore stay disabled on their own, whatever the rights say; a submenu
// is enabled only while one of its items is. Nor is one enabled that the user's rights keep
// disabled, whoever asks for it.

#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <functional>
#include <utility>
#include <vector>

class QAction;
class QAbstractButton;
class QObject;

class ActionGate {
 public:
  explicit ActionGate(QObject* root) : fRoot(root) {}

  // Takes every named menu item, submenu and button below the root under the gate, each
  // wanted as it stands now; those without a handler are disabled from here on.
  void Close();

  // A part of the window made after the gate closed (front pages built when first shown):
  // Reopen before making it keeps its handlers until Adopt takes the part's named items and
  // buttons under the gate as Close does the window's, and closes the gate again.
  void Reopen() { fClosed = false; }
  void Adopt(const QList<QObject*>& parts);

  // Connects the item or button named to its handler and lets it follow what is wanted.
  // False for a name nothing under the root carries. Before the gate closes (the window is
  // still being built) the handler is kept and connected when the gate closes, to the control
  // of the name found then: true, and a name nothing carries by then is reported and dropped.
  bool Handle(const QString& name, std::function<void()> handler);

  // What the rights and the panel shown want; the item follows while it has a handler.
  // False for a name the gate does not keep (the caller then enables it plainly).
  bool SetWanted(const QString& name, bool enabled);

  bool IsHandled(const QString& name) const { return fHandled.contains(name); }

  // What the rights allow of the control named: it is enabled only while allowed too. Reapply
  // once what the rights depend on (the user, the panel shown) changed.
  void SetAllowed(std::function<bool(const QString&)> allowed) { fAllowed = std::move(allowed); }
  bool IsAllowed(const QString& name) const { return !fAllowed || fAllowed(name); }
  void Reapply();
  // Runs after the handler of every item and button (the rights applied again).
  void SetAfterCommand(std::function<void()> after) { fAfterCommand = std::move(after); }

  // The window's own named items and buttons; not the ones Qt makes inside its widgets
  // (tab scrollers, dock title buttons).
  static bool IsOwnControl(const QObject* control);
  bool IsGated(const QString& name) const { return fWanted.contains(name); }
  // What was last wanted of a gated item, handler or not.
  bool IsWanted(const QString& name) const { return fWanted.value(name); }

  // The item named, as findChild finds it: a gated one as it was found when the gate took it,
  // without a walk of the whole window.
  QAction* FindAction(const QString& name) const;

 private:
  bool Live(QAction* action) const;
  void Apply(QAction* action);
  void Apply(const QString& name);
  // The button named, as findChild finds it; the gated ones are found once, when the gate
  // closes, instead of by a walk of the whole window each time.
  QAbstractButton* FindButton(const QString& name) const;
  bool Connect(const QString& name, std::function<void()> handler, QAction* action,
               QAbstractButton* button);

  struct Control {
    QPointer<QAction> action;
    QPointer<QAbstractButton> button;
  };

  QObject* fRoot;
  bool fClosed = false;
  // Handlers given before the gate closed, in order: finding each control then meant a walk of
  // the whole window per name.
  std::vector<std::pair<QString, std::function<void()>>> fPending;
  QSet<QString> fHandled;
  QHash<QString, bool> fWanted;
  QHash<QString, Control> fControls;
  std::function<bool(const QString&)> fAllowed;
  std::function<void()> fAfterCommand;
};
