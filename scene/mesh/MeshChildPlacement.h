#pragma once
// Where a child mesh hangs in its parent.
#include <cstddef>
#include <cstdint>

#include "scene/mesh/ShadedMesh.h"

// The transform of the parent's attribute the child is attached to; false
// when the child or its attachment entry is out of range.
inline bool ChildPlacement(const ShadedMesh* parent, size_t child, TTransform& out) {
  if (child >= parent->vChildAttachment.size()) return false;
  const uint32_t a = parent->vChildAttachment[child];
  if (a >= parent->vAttributes.size()) return false;
  out = parent->vAttributes[a].transform;
  return true;
}
