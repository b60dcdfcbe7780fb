#pragma once
// A small software renderer for baking spectator sprites: the posed model
// drawn orthographically from one of the twelve bake cameras into a 256 by
// 256 ARGB image, depth-tested, textured, lit by one ambient and one
// directional light, transparent where the model is not.
#include <cstdint>
#include <vector>

#include "core/math/Matrix.h"

class CMeshInstance;

constexpr int kBakeImageSize = 256;
// World units across the bake image: 0.015 per texel.
constexpr float kBakeOrthoWidth = 3.84f;

// Direction d's camera around centre: looking along +y, pitched down by 20
// degrees, turned by d x 30 degrees about world z, 10 units back.
TTransform PlaceDirectionCamera(int d, const TVector3& centre);

// The instance as posed now (skinned when it has a skin).
void RenderSpectator(CMeshInstance& instance, const TTransform& camera, std::vector<uint32_t>& argb);
