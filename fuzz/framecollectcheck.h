#pragma once

// The promises of a line's frame collector, shared by the frame targets: whatever bytes come
// in, in whatever batches, every frame handed on runs from a start byte to an end byte and is
// no longer than the longest frame, what is held never reaches that length, and no byte is
// handed on that did not come in.

#include "fuzzcheck.h"
#include "wire/port/framecollector.h"

inline void checkFrameCollection(const QByteArray& input, quint8 start, quint8 end,
                                 qsizetype longest) {
  FrameCollector collector(start, end, longest);
  qsizetype handedOn = 0;
  const auto frame = [&](const QByteArray& bytes) {
    FUZZ_CHECK(bytes.size() >= 2 && bytes.size() <= longest, "a frame of an impossible length");
    FUZZ_CHECK(static_cast<quint8>(bytes.front()) == start &&
                   static_cast<quint8>(bytes.back()) == end,
               "a frame without its start or end byte");
    handedOn += bytes.size();
  };
  // Batches of a length the input itself chooses, so a frame is split anywhere.
  const qsizetype batch = input.isEmpty() ? 1 : 1 + static_cast<quint8>(input[0]) % 7;
  for (qsizetype at = 0; at < input.size(); at += batch) {
    collector.Collect(input.mid(at, batch), frame, [] {});
    FUZZ_CHECK(collector.Pending() < longest, "the collector holds a frame past the longest");
  }
  FUZZ_CHECK(handedOn <= input.size(), "more bytes handed on than came in");
}
