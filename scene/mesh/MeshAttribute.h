#pragma once
// A typed entry of a mesh: a placement in the model's space with a block of
// data whose layout belongs to the entry's reader (markers, lights, boxes,
// clip tables, game data).
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "core/math/Matrix.h"

struct MeshAttribute {
  TTransform transform = TTransform::Identity();
  int32_t iType = 0;
  std::vector<uint8_t> vData;  // empty when the length is 0

  uint32_t GetDataLength() const { return static_cast<uint32_t>(vData.size()); }
  void SetData(const void* data, size_t length) {
    const uint8_t* p = static_cast<const uint8_t*>(data);
    vData.assign(p, p + (p ? length : 0));
    if (!p) vData.assign(length, 0);
  }
  // The data as text up to its first NUL (or its end): markers store
  // "string,circle" and the like.
  std::string_view GetText() const {
    const char* p = reinterpret_cast<const char*>(vData.data());
    size_t n = 0;
    while (n < vData.size() && p[n] != '\0') ++n;
    return {p, n};
  }
  // A u32 word of the data, 0 past its end.
  uint32_t GetDataWord(size_t offset) const;
  void SetDataWord(size_t offset, uint32_t value);
};
