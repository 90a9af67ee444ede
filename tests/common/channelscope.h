#pragma once

#include <utility>

#include "foundation/common/globals.h"

// Runs the test under a product channel and puts the previous one back.
class ChannelScope {
 public:
  explicit ChannelScope(TChannel channel) : previous_(std::exchange(CurrentChannel, channel)) {}
  ~ChannelScope() { CurrentChannel = previous_; }
  ChannelScope(const ChannelScope&) = delete;
  ChannelScope& operator=(const ChannelScope&) = delete;

 private:
  TChannel previous_;
};
