#pragma once

// The page control inside the Dialer tab of a conventional front page. Its tabs can be drawn
// by the page itself (owner-drawn): the active tab filled red with its caption in yellow 5
// pixels in from its top left corner, the others in the button face with the caption 1 pixel
// in, as the panel's own dialer shows them. Until switched on the tabs draw as usual.

#include <QTabWidget>
#include <functional>

class TDialerPageControl : public QTabWidget {
 public:
  explicit TDialerPageControl(QWidget* parent = nullptr);

  bool OwnerDraw() const;
  void setOwnerDraw(bool ownerDraw);
  // Runs before the owner-drawn tabs are painted.
  void setOnDrawTab(std::function<void()> onDrawTab);
};
