#pragma once

// Gathers the frames of a serial line from the batches of bytes the port delivers: bytes
// before a start byte are discarded, a frame runs from its start byte to its end byte (both
// kept), and an unfinished frame carries over to the next batch. Where one flag byte both
// opens and closes frames, a flag right after the opening one closes nothing: it opens the
// frame that follows.
//
// A frame that has reached the longest length the line allows without its end byte is no
// frame: it is dropped and collection waits for the next start byte, so a line that never ends
// a frame holds no more than one longest frame.

#include <QByteArray>
#include <functional>

class FrameCollector {
 public:
  FrameCollector(quint8 start, quint8 end, qsizetype longest)
      : start_(start), end_(end), longest_(longest) {}

  // Feeds one batch: `frame` gets each complete frame in order, `dropped` is told of each frame
  // dropped at the longest length.
  void Collect(const QByteArray& batch, const std::function<void(const QByteArray&)>& frame,
               const std::function<void()>& dropped);
  // Forgets a frame under way.
  void Clear();

  bool InFrame() const { return inFrame_; }
  // The bytes of the frame under way.
  qsizetype Pending() const { return collected_.size(); }
  qsizetype Longest() const { return longest_; }

 private:
  quint8 start_;
  quint8 end_;
  qsizetype longest_;
  QByteArray collected_;
  bool inFrame_ = false;
};
