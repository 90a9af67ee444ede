#pragma once

// Size hints measured once for each look and kept for all widgets of a kind: a widget measures
// its text anew for each new widget, and a window opened again and again (the loop map) measures
// the same captions in the same font each time, which costs far more than finding the answer.
//
// Look holds everything of a widget's own that its answer is measured from, and compares equal
// only while the style measured with still exists (a QPointer, null once the style is gone).

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

template <class Look, class Hints>
class KeptSizes {
 public:
  // The answer kept for the look, or the one `measure` gives, kept from then on.
  template <class Measure>
  static Hints find(Look&& look, Measure&& measure) {
    // A few dozen looks, the one measured longest ago dropped first; kept until the program
    // ends, never destroyed: the fonts in the looks may not outlive the application.
    static auto* kept = new std::vector<std::pair<Look, Hints>>;
    const auto found = std::find_if(kept->begin(), kept->end(),
                                    [&look](const auto& each) { return each.first == look; });
    if (found != kept->end()) return found->second;
    Hints measured = measure();
    if (kept->size() >= kMost) kept->erase(kept->begin());
    kept->emplace_back(std::move(look), measured);
    return measured;
  }

 private:
  static constexpr std::size_t kMost = 64;
};
