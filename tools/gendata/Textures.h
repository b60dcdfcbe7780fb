#pragma once
// Procedural textures for the sample data: deterministic value noise over a
// base colour, with a few patterns (bricks, planks, stripes, a sky ramp).
#include <cstdint>
#include <string>

#include "scene/mesh/MeshWriter.h"

namespace gendata {

enum class Pattern { kNoise, kBricks, kPlanks, kStripes, kSkyRamp, kRings };

// base and accent are ARGB; grain 0..1 is the noise strength; seed varies
// the noise between textures of the same pattern.
MeshDescription::Texture MakeTexture(const std::string& name, uint32_t size, Pattern pattern, uint32_t base,
                                     uint32_t accent, float grain, uint32_t seed);

// Smooth value noise 0..1 at (x, y) that wraps every period units.
float TileNoise(float x, float y, uint32_t period, uint32_t seed);

}  // namespace gendata
