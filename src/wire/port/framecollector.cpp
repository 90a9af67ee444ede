/*
 * Cuts batches into frames byte by byte; an unfinished frame waits in the members between calls.
 */
#include "wire/port/framecollector.h"

void FrameCollector::Collect(const QByteArray& batch,
                             const std::function<void(const QByteArray&)>& frame,
                             const std::function<void()>& dropped) {
  for (const char c : batch) {
    const auto byte = static_cast<quint8>(c);
    if (!inFrame_) {
      if (byte == start_) {
        collected_ = QByteArray(1, c);
        inFrame_ = true;
      }
      continue;
    }
    // With 7E as both flags, 7E 7E 41 7E yields one frame, 7E 41 7E.
    if (byte == end_ && start_ == end_ && collected_.size() == 1) continue;
    collected_.append(c);
    if (byte == end_) {
      // Copied before Clear empties the buffer, so the callback finds no frame under way.
      const QByteArray done = collected_;
      Clear();
      frame(done);
    } else if (collected_.size() >= longest_) {
      Clear();
      dropped();
    }
  }
}

void FrameCollector::Clear() {
  collected_.clear();
  inFrame_ = false;
}
