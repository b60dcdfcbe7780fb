/*
 * Reads and writes 32-bit words in an attribute's data; past the end, reads give 0 and writes do
 * nothing.
 */
#include "scene/mesh/MeshAttribute.h"

#include "core/ByteStream.h"

uint32_t MeshAttribute::GetDataWord(size_t offset) const {
  return offset + 4 <= vData.size() ? ReadU32(vData.data() + offset) : 0;
}

void MeshAttribute::SetDataWord(size_t offset, uint32_t value) {
  if (offset + 4 <= vData.size()) WriteU32(vData.data() + offset, value);
}
