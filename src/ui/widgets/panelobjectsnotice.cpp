#include "ui/widgets/panelobjectsnotice.h"

#include <algorithm>
#include <vector>

namespace {

struct Registry {
  std::vector<PanelObjectsNotice::Listener*> listeners;
  std::uint64_t nextId = 1;
  std::uint64_t sent = 0;
};

Registry& registry() {
  static Registry instance;
  return instance;
}

}  // namespace

PanelObjectsNotice::Listener::Listener(Handler handler) : handler_(std::move(handler)) {
  id_ = registry().nextId++;
  registry().listeners.push_back(this);
}

PanelObjectsNotice::Listener::~Listener() {
  auto& listeners = registry().listeners;
  listeners.erase(std::remove(listeners.begin(), listeners.end(), this), listeners.end());
}

void PanelObjectsNotice::Send(const TPanelBase* panel) {
  ++registry().sent;
  // Taken by id: a handler may close a window and so end other listeners (or its own).
  std::vector<std::uint64_t> ids;
  for (Listener* listener : registry().listeners) ids.push_back(listener->id_);
  for (auto id = ids.rbegin(); id != ids.rend(); ++id) {
    const auto& listeners = registry().listeners;
    const auto found = std::find_if(listeners.begin(), listeners.end(),
                                    [&](const Listener* l) { return l->id_ == *id; });
    if (found == listeners.end()) continue;
    Listener* listener = *found;
    // A copy: the handler may end its own listener.
    if (const Handler handler = listener->handler_) handler(panel);
  }
}

std::uint64_t PanelObjectsNotice::Sent() { return registry().sent; }
