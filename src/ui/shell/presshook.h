#pragma once

#include <QEvent>
#include <QMouseEvent>
#include <QObject>
#include <QWidget>
#include <functional>

// Runs an action when the left mouse button goes down on a picture or panel of a front page,
// telling whether Ctrl was held. The press ends there: the panel the picture lies on does not
// see it too, so that one press selects one part of the panel.
class PressHook : public QObject {
 public:
  using Action = std::function<void(bool ctrl)>;

  PressHook(QWidget* watched, Action action) : QObject(watched), action_(std::move(action)) {
    watched->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::MouseButtonPress)
      return QObject::eventFilter(watched, event);
    auto* press = static_cast<QMouseEvent*>(event);
    if (press->button() != Qt::LeftButton) return QObject::eventFilter(watched, event);
    action_(press->modifiers().testFlag(Qt::ControlModifier));
    return true;
  }

 private:
  Action action_;
};

// Hooks the action to each of the widgets.
inline void OnPress(std::initializer_list<QWidget*> widgets, const PressHook::Action& action) {
  for (QWidget* widget : widgets)
    if (widget) new PressHook(widget, action);
}
