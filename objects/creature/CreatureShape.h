#pragma once
// Geometry every walking body shares: its upright frame from a heading and
// the vertical column its meshes fill.
#include "core/math/Matrix.h"
#include "core/math/Vector.h"

class CMeshInstance;

// The rotation that turns the body to heading h about the vertical axis.
TMatrix CreatureYawMatrix(float h);

// The column the instance and its children fill in the body's frame (the
// root instance's own frame): the largest horizontal distance of any vertex
// from the vertical axis and the vertical span. False where no vertex is
// reached, leaving the outputs unset.
bool MeasureCreatureColumn(CMeshInstance* root, float& radius, float& low, float& high);

// Grows box to hold a square column of the given half-width from low to high.
void WidenBoxToColumn(TAabb& box, float halfWidth, float low, float high);
