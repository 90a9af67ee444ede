#include "ui/shell/actiongate.h"

#include <QAbstractButton>
#include <QAction>
#include <QMenu>
#include <QTabBar>

#include "foundation/common/prompt.h"
#include "model/properties/propbase.h"
#include "ui/widgets/childindex.h"

namespace {

QMenu* submenuOf(QAction* action) { return action->menu<QMenu*>(); }

}  // namespace

bool ActionGate::IsOwnControl(const QObject* control) {
  const QString name = control->objectName();
  if (name.isEmpty() || name.startsWith(QLatin1String("qt_"))) return false;
  if (auto* action = qobject_cast<const QAction*>(control)) return !action->isSeparator();
  return !qobject_cast<const QTabBar*>(control->parent());
}

void ActionGate::Close() { Adopt({fRoot}); }

void ActionGate::Adopt(const QList<QObject*>& parts) {
  QHash<QString, bool> found;
  for (QObject* part : parts) {
    for (QAction* action : part->findChildren<QAction*>())
      if (IsOwnControl(action)) found.insert(action->objectName(), action->isEnabled());
    for (QAbstractButton* button : part->findChildren<QAbstractButton*>())
      if (IsOwnControl(button)) found.insert(button->objectName(), button->isEnabled());
  }
  // Names already under the gate keep what was wanted of them.
  QStringList taken;
  for (auto it = found.cbegin(); it != found.cend(); ++it)
    if (!fWanted.contains(it.key())) {
      fWanted.insert(it.key(), it.value());
      taken << it.key();
    }
  std::vector<TChildIndex> indexes;
  for (QObject* part : parts) indexes.emplace_back(part);
  const auto find = [&indexes](const QString& name, auto* none) {
    using Control = decltype(none);
    for (const TChildIndex& controls : indexes)
      if (Control control = controls.find<Control>(name)) return control;
    return Control{};
  };
  for (const QString& name : taken) {
    Control& control = fControls[name];
    control.action = find(name, static_cast<QAction*>(nullptr));
    if (!control.action) control.button = find(name, static_cast<QAbstractButton*>(nullptr));
  }
  const bool whole = parts.size() == 1 && parts.front() == fRoot;
  for (auto& [name, handler] : std::exchange(fPending, {})) {
    QAction* action = find(name, static_cast<QAction*>(nullptr));
    QAbstractButton* button = find(name, static_cast<QAbstractButton*>(nullptr));
    // A handler given while a part was made may be for an item elsewhere in the window.
    if (!whole && !action && !button) {
      action = fRoot->findChild<QAction*>(name);
      if (!action) button = fRoot->findChild<QAbstractButton*>(name);
    }
    if (!Connect(name, std::move(handler), action, button))
      qWarning("A handler was given for \"%s\", which nothing in the window carries",
               qPrintable(name));
  }
  fClosed = true;
  for (const QString& name : taken) Apply(name);
}

QAction* ActionGate::FindAction(const QString& name) const {
  const auto known = fControls.constFind(name);
  if (known != fControls.cend() && (known->action || known->button)) return known->action;
  return fRoot->findChild<QAction*>(name);
}

QAbstractButton* ActionGate::FindButton(const QString& name) const {
  const auto known = fControls.constFind(name);
  if (known != fControls.cend() && (known->action || known->button)) return known->button;
  return fRoot->findChild<QAbstractButton*>(name);
}

bool ActionGate::Handle(const QString& name, std::function<void()> handler) {
  if (!fClosed) {
    fPending.emplace_back(name, std::move(handler));
    return true;
  }
  QAction* action = FindAction(name);
  return Connect(name, std::move(handler), action, action ? nullptr : FindButton(name));
}

// The item, or else the button, runs the handler: never one the rights keep from the user,
// however it is triggered; then what the command changed is held against the rights again.
bool ActionGate::Connect(const QString& name, std::function<void()> handler, QAction* action,
                         QAbstractButton* button) {
  const auto run = [this, name, handler, root = QPointer<QObject>(fRoot)] {
    if (!IsAllowed(name)) return;
    // A change the user's rights refuse is said where the command was given; it never leaves
    // the command's handler (TUserHold).
    try {
      handler();
    } catch (const THeldChangeRefused& refusal) {
      prompt().information(refusal.text());
    }
    if (root && fAfterCommand) fAfterCommand();
  };
  if (action) {
    QObject::connect(action, &QAction::triggered, fRoot, run);
  } else if (button) {
    QObject::connect(button, &QAbstractButton::clicked, fRoot, run);
  } else {
    return false;
  }
  fHandled.insert(name);
  if (fClosed && IsGated(name)) Apply(name);
  return true;
}

bool ActionGate::SetWanted(const QString& name, bool enabled) {
  auto it = fWanted.find(name);
  if (it == fWanted.end()) return false;
  *it = enabled;
  Apply(name);
  return true;
}

// An item does something when it has a handler or was never taken under the gate (made
// later by code that enables it itself); a submenu when one of its items does.
bool ActionGate::Live(QAction* action) const {
  if (action->isSeparator()) return false;
  if (QMenu* menu = submenuOf(action)) {
    for (QAction* child : menu->actions())
      if (Live(child)) return true;
    return false;
  }
  const QString name = action->objectName();
  return fHandled.contains(name) || !fWanted.contains(name);
}

void ActionGate::Reapply() {
  if (!fClosed) return;
  // The items with a handler and the submenus holding them; a control without a handler was
  // disabled when the gate took it, and code that enables it by itself keeps it.
  for (auto it = fWanted.cbegin(); it != fWanted.cend(); ++it) {
    if (fHandled.contains(it.key())) {
      Apply(it.key());
    } else if (QAction* action = FindAction(it.key()); action && submenuOf(action)) {
      Apply(action);
    }
  }
}

void ActionGate::Apply(const QString& name) {
  if (QAction* action = FindAction(name)) {
    Apply(action);
  } else if (auto* button = FindButton(name)) {
    button->setEnabled(fWanted.value(name) && fHandled.contains(name) && IsAllowed(name));
  }
}

void ActionGate::Apply(QAction* action) {
  const QString name = action->objectName();
  if (fWanted.contains(name))
    action->setEnabled(fWanted.value(name) && IsAllowed(name) && Live(action));
  // The submenus holding the item may have come alive or died with it.
  for (QObject* holder : action->associatedObjects())
    if (auto* menu = qobject_cast<QMenu*>(holder))
      if (QAction* owner = menu->menuAction(); owner && owner != action) Apply(owner);
}
