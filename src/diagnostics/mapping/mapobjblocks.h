#pragma once

// The objects of one map, made one after another at addresses that stay while the map lasts:
// a few blocks of objects rather than an allocation each, all freed together.

#include <cstddef>
#include <memory>
#include <vector>

#include "diagnostics/mapping/mapobj.h"

class TMapObjBlocks {
 public:
  // Where nothing is made yet: room for `count` objects in one block.
  void reserve(size_t count);
  // A new object with its defaults.
  TMapObj* make();
  // Every object made goes.
  void clear() {
    blocks_.clear();
    used_ = 0;
    made_ = 0;
  }

 private:
  struct Block {
    std::unique_ptr<TMapObj[]> objects;
    size_t size;
  };
  std::vector<Block> blocks_;
  size_t used_ = 0;  // of the last block
  size_t made_ = 0;  // in all
};
