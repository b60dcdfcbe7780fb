#pragma once
// What path building needs of the static terrain's polygons. The polygons
// live in the octree as collision primitives owned by the level's meshes;
// whoever makes them registers the reader that turns one octree object back
// into its triangle. Without a reader, building finds no polygons.
#include <cstdint>

#include "core/math/Vector.h"

class CBoundedObject;

struct PathPolygon {
  TVector3 corners[3];
  // Unit face normal.
  TVector3 normal;
  // Class word of the polygon's surface material; see kPathExcludedMaterialClass.
  uint32_t uMaterialClass = 0;
};

// Surfaces of this class never carry paths.
constexpr uint32_t kPathExcludedMaterialClass = 0x10;

// False when the object is not a terrain polygon.
using PathPolygonReader = bool (*)(const CBoundedObject* object, PathPolygon& out);

void SetPathPolygonReader(PathPolygonReader reader);
PathPolygonReader GetPathPolygonReader();
