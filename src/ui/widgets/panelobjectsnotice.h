#pragma once

#include <cstdint>
#include <functional>

class TPanelBase;

// Told before the main window frees the objects of a panel, or makes them anew (a read taken
// into the project, a panel renamed or closed, a project closed or another opened, an exit):
// every window, grid, editor and inspector that holds objects of that panel lets go of them
// there, closing as its own Close would (keeping what an open editor holds) or binding again.
// Nothing that holds panel objects needs a guard of its own at each place that frees them.
class PanelObjectsNotice {
 public:
  // `panel` is the panel whose objects go; nullptr when they are not one panel's (all go).
  using Handler = std::function<void(const TPanelBase* panel)>;

  // A handler heard while this lives (a member of the window that holds the objects).
  class Listener {
   public:
    explicit Listener(Handler handler);
    ~Listener();
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;

   private:
    friend class PanelObjectsNotice;
    Handler handler_;
    std::uint64_t id_ = 0;
  };

  // Every handler listening now hears that the objects of `panel` are about to go, the newest
  // first (a window opened over another lets go before it). Handlers made or ended meanwhile
  // are heard or skipped as they are when their turn comes. Sending again while a notice goes
  // round is heard too.
  static void Send(const TPanelBase* panel);
  // How many notices were sent since the program started.
  static std::uint64_t Sent();
};

// Whether a notice about `panel` concerns objects of `held` (nullptr: all panels).
inline bool NoticeConcerns(const TPanelBase* panel, const TPanelBase* held) {
  return !panel || panel == held;
}
