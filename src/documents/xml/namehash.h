#pragma once

// The hash of an element's or an attribute's name (FNV-1a over its bytes): a document's
// attribute index and a handle's remembered name places both key names by it.

#include <cstdint>

namespace xmlname {

inline std::uint32_t hash(const char* name) {
  std::uint32_t value = 2166136261u;
  for (const char* c = name; *c; ++c) value = (value ^ static_cast<unsigned char>(*c)) * 16777619u;
  return value;
}

}  // namespace xmlname
