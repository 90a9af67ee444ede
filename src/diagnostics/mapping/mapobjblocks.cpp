#include "diagnostics/mapping/mapobjblocks.h"

#include <algorithm>

namespace {

// The least block: a map of a few objects makes one small block.
constexpr size_t kLeastBlock = 16;

}  // namespace

void TMapObjBlocks::reserve(size_t count) {
  if (!blocks_.empty() || count == 0) return;
  blocks_.push_back({std::make_unique<TMapObj[]>(count), count});
}

TMapObj* TMapObjBlocks::make() {
  if (blocks_.empty() || used_ == blocks_.back().size) {
    // Each block as large as all before it: a map of n objects makes about log2(n) blocks.
    const size_t size = std::max(kLeastBlock, made_);
    blocks_.push_back({std::make_unique<TMapObj[]>(size), size});
    used_ = 0;
  }
  ++made_;
  return &blocks_.back().objects[used_++];
}
