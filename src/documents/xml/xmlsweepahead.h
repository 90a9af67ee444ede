#pragma once

// Elements of a parsed tree brought into the processor's cache a little ahead of their reads,
// for a sweep that reads many elements one after another (the devices of a loop).
//
// Such a sweep finds each element cold: the sweep before it moved megabytes through the cache,
// and an element of some seventy attributes is some forty records and two kilobytes of text.
// Read as it comes, it is waited for from memory a record at a time, each step of the walk
// learning the next address from the one before. Yet the parse laid each element out in two
// runs, its attribute records one after another and its tag, names and values one after
// another in the text, and elements of one kind alike in size. So the sweep asks for the
// element record two elements ahead, and for both runs of the next element, as long as the
// element being read has them, which by then costs no wait.
//
// Asking changes nothing: a prefetch never faults and never writes, and an element laid out
// otherwise (made or grown after the parse) is only not fetched in time.

#include <cstddef>
#include <pugixml.hpp>
#include <utility>
#include <vector>

// Asks for the `length` bytes from `from` a cache line at a time; changes nothing.
inline constexpr std::ptrdiff_t kXmlCacheLine = 64;
inline void PrefetchRun(const void* from, std::ptrdiff_t length) {
  for (std::ptrdiff_t offset = 0; offset < length; offset += kXmlCacheLine)
    __builtin_prefetch(static_cast<const char*>(from) + offset);
}

class XmlSweepAhead {
 public:
  XmlSweepAhead() = default;
  explicit XmlSweepAhead(std::vector<pugi::xml_node> elements) : elements_(std::move(elements)) {}

  // Before the element at `index` of the sweep is read (null elements are passed over).
  void before(size_t index) {
    if (index >= elements_.size()) return;
    if (index == 0) fetchRecord(elements_[0]);
    if (index + 1 < elements_.size()) {
      if (index == 0) fetchRecord(elements_[1]);
      measure(elements_[index]);
      fetchRuns(elements_[index + 1]);
    }
    if (index + 2 < elements_.size()) fetchRecord(elements_[index + 2]);
  }

  // The same for a sweep that reads a few attributes of elements a sweep shortly before brought
  // in whole: only the element records are asked for ahead, not their runs again.
  void recordBefore(size_t index) {
    if (index >= elements_.size()) return;
    if (index == 0)
      for (size_t first = 0; first < 2 && first < elements_.size(); ++first)
        fetchRecord(elements_[first]);
    if (index + 2 < elements_.size()) fetchRecord(elements_[index + 2]);
  }

  size_t size() const { return elements_.size(); }

 private:
  static void fetchRecord(pugi::xml_node element) {
    if (element) __builtin_prefetch(element.internal_object());
  }
  // The runs of the element, as long as the last element measured had them.
  void fetchRuns(pugi::xml_node element) const;
  // Takes the lengths of the element's runs, where it holds each as one run.
  void measure(pugi::xml_node element);

  std::vector<pugi::xml_node> elements_;
  std::ptrdiff_t records_ = 0;  // bytes from the first attribute record past the last one
  std::ptrdiff_t text_ = 0;     // bytes from the tag's text past the last value
};
