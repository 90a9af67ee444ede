/*
 * Swaps the tab widget's own bar for one that can paint its tabs itself. The switch and the
 * callback live in that bar, and the page control only passes them on.
 */
#include "ui/shell/frontpages/dialerpagecontrol.h"

#include <QPainter>
#include <QTabBar>

namespace {

class DialerTabBar : public QTabBar {
 public:
  using QTabBar::QTabBar;

  bool ownerDraw = false;
  std::function<void()> onDrawTab;

 protected:
  void paintEvent(QPaintEvent* event) override {
    if (!ownerDraw) {
      QTabBar::paintEvent(event);
      return;
    }
    // The callback runs before the painter is opened, and only in owner-drawn mode.
    if (onDrawTab) onDrawTab();
    QPainter painter(this);
    for (int i = 0; i < count(); ++i) {
      if (!isTabVisible(i)) continue;
      const QRect rect = tabRect(i);
      const bool active = i == currentIndex();
      painter.fillRect(rect, active ? QColor(Qt::red) : palette().color(QPalette::Button));
      painter.setPen(active ? QColor(Qt::yellow) : palette().color(QPalette::ButtonText));
      const int inset = active ? 5 : 1;
      painter.drawText(rect.adjusted(inset, inset, 0, 0), Qt::AlignLeft | Qt::AlignTop,
                       tabText(i));
    }
  }
};

// The unchecked cast relies on the constructor having installed a DialerTabBar; replacing the bar
// later would break it.
DialerTabBar* barOf(const QTabWidget* page) { return static_cast<DialerTabBar*>(page->tabBar()); }

}  // namespace

TDialerPageControl::TDialerPageControl(QWidget* parent) : QTabWidget(parent) {
  setTabBar(new DialerTabBar(this));
}

bool TDialerPageControl::OwnerDraw() const { return barOf(this)->ownerDraw; }

void TDialerPageControl::setOwnerDraw(bool ownerDraw) {
  barOf(this)->ownerDraw = ownerDraw;
  // The flag alone repaints nothing, so the bar is asked for a new paint.
  tabBar()->update();
}

void TDialerPageControl::setOnDrawTab(std::function<void()> onDrawTab) {
  barOf(this)->onDrawTab = std::move(onDrawTab);
}
