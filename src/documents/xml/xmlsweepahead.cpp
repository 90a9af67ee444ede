#include "documents/xml/xmlsweepahead.h"

#include <cstring>

namespace {

// Longer runs than this are no element of a device list laid out by the parse; they are not
// asked for, so that a stray layout never fetches much.
constexpr std::ptrdiff_t kLongestRun = 16 * 1024;
// An attribute record is five words; a line more than the last record's start covers it.
constexpr std::ptrdiff_t kRecordTail = kXmlCacheLine;

const char* addressOf(const void* at) { return static_cast<const char*>(at); }

}  // namespace

void XmlSweepAhead::fetchRuns(pugi::xml_node element) const {
  if (!element) return;
  // The element record was asked for a step earlier: reading where its runs start is no wait.
  if (records_ > 0)
    if (const pugi::xml_attribute first = element.first_attribute())
      PrefetchRun(first.internal_object(), records_);
  if (text_ > 0) PrefetchRun(element.name(), text_);
}

void XmlSweepAhead::measure(pugi::xml_node element) {
  const pugi::xml_attribute first = element.first_attribute();
  if (!element || !first) return;
  const pugi::xml_attribute last = element.last_attribute();
  const char* firstRecord = addressOf(first.internal_object());
  const char* lastRecord = addressOf(last.internal_object());
  if (lastRecord >= firstRecord && lastRecord - firstRecord < kLongestRun)
    records_ = lastRecord - firstRecord + kRecordTail;
  const char* tag = element.name();
  const char* lastValue = last.value();
  if (lastValue >= tag && lastValue - tag < kLongestRun)
    text_ = lastValue - tag + static_cast<std::ptrdiff_t>(std::strlen(lastValue)) + 1;
}
