/*
 * Serves material records from a fixed table and mixes the properties of two of them for a
 * contact. The constant rows are unpacked into SurfaceMaterial records the first time Table() is
 * called, and lookups hand out references into that one shared copy, while names are read straight
 * from the rows. Restitution and both frictions go through one weighted average; rolling
 * resistance is a scaled sum.
 */
#include "spatial/rigid/SurfaceMaterial.h"

namespace {
// Sizes both the rows and the records, so it has to change along with the row list. Too many rows
// fail to compile; too few would leave null names and zero values at the end.
constexpr int kCount = 23;

// The order of v is fixed by the CMaterialTable constructor: static friction, sliding friction,
// restitution, friction weight, restitution weight, rolling resistance, softness.
struct CMaterialRow {
  const char* pName;
  float v[7];
};

// Hard surfaces grip and bounce a little; loose and soft ground weighs more
// in the mix so that it dominates whatever lands on it.
constexpr CMaterialRow kRows[kCount] = {
    {"CONCRETE", {2.0f, 1.5f, 0.2f, 1.0f, 1.0f, 0.001f, 0.0f}},
    {"SANDSTONE", {2.0f, 1.5f, 0.2f, 1.0f, 1.0f, 0.001f, 0.0f}},
    {"GRANITE", {2.0f, 1.5f, 0.2f, 1.0f, 1.0f, 0.001f, 0.0f}},
    {"LOOSE_ROCK", {0.5f, 0.2f, 0.2f, 5.0f, 1.0f, 0.16f, 0.05f}},
    {"GRAVEL", {0.5f, 0.2f, 0.2f, 5.0f, 1.0f, 0.08f, 0.01f}},
    {"SAND", {0.5f, 0.2f, 0.2f, 5.0f, 1.0f, 0.05f, 0.1f}},
    {"DIRT", {0.5f, 0.2f, 0.2f, 5.0f, 1.0f, 0.08f, 0.01f}},
    {"GRASS", {0.5f, 0.2f, 0.2f, 5.0f, 1.0f, 0.12f, 0.001f}},
    {"MUD", {0.3f, 0.01f, 0.0f, 8.0f, 1.0f, 0.0f, 0.1f}},
    {"SNOW", {0.5f, 0.01f, 0.0f, 8.0f, 1.0f, 0.0f, 0.1f}},
    {"ICE", {0.1f, 0.01f, 0.7f, 10.0f, 1.0f, 0.001f, 0.0f}},
    {"WOOD", {0.5f, 0.2f, 0.2f, 1.0f, 1.0f, 0.001f, 0.0f}},
    {"METAL_SOLID", {0.8f, 0.5f, 0.2f, 1.0f, 1.0f, 0.001f, 0.0f}},
    {"METAL_GRATE", {1.2f, 0.8f, 0.2f, 1.0f, 1.0f, 0.001f, 0.0f}},
    {"PLASTIC", {0.5f, 0.2f, 0.2f, 1.0f, 1.0f, 0.001f, 0.0f}},
    {"GLASS", {0.5f, 0.2f, 0.2f, 1.0f, 1.0f, 0.001f, 0.0f}},
    {"WATER", {0.5f, 0.2f, 0.2f, 1.0f, 1.0f, 0.001f, 0.0f}},
    {"LAVA", {0.5f, 0.2f, 0.2f, 1.0f, 1.0f, 0.001f, 0.0f}},
    {"ENERGY", {0.5f, 0.2f, 0.2f, 1.0f, 1.0f, 0.001f, 0.0f}},
    {"DEFAULT_WHEEL", {10.0f, 0.7f, 0.5f, 8.0f, 1.0f, 0.002f, 0.0f}},
    {"CARPET", {2.0f, 1.5f, 0.2f, 1.0f, 1.0f, 0.001f, 0.0f}},
    {"LEAVES", {2.0f, 1.5f, 0.2f, 1.0f, 1.0f, 0.001f, 0.0f}},
    {"RUBBER", {2.0f, 1.5f, 0.2f, 1.0f, 1.0f, 0.001f, 0.0f}},
};

struct CMaterialTable {
  SurfaceMaterial records[kCount];
  CMaterialTable() {
    for (int i = 0; i < kCount; ++i) {
      SurfaceMaterial& m = records[i];
      const float* v = kRows[i].v;
      m.fStaticFriction = v[0];
      m.fSlidingFriction = v[1];
      m.fRestitution = v[2];
      m.fFrictionWeight = v[3];
      m.fRestitutionWeight = v[4];
      m.fRollingResistance = v[5];
      m.fSoftness = v[6];
      m.uReserved = 0;
      m.uIndex = static_cast<uint16_t>(i);
    }
  }
};

// A function-local static is built on first use, so other static initialisers may call this too.
const CMaterialTable& Table() {
  static const CMaterialTable table;
  return table;
}

// Equals (a·aw + b·bw) / (aw + bw), so the weights must not add up to 0. Sliding friction of
// CONCRETE (1.5, weight 1) on MUD (0.01, weight 8) is 1.5 + 8/9 · (-1.49), about 0.18.
float WeighedMix(float a, float aw, float b, float bw) { return a + bw / (aw + bw) * (b - a); }
}  // namespace

SurfaceMaterial& SurfaceMaterial::CopyFrom(uint32_t index) { return *this = GetSurfaceMaterial(index); }

int GetSurfaceMaterialCount() { return kCount; }

// A negative index converted to uint32_t becomes huge and so also lands on record 0.
const SurfaceMaterial& GetSurfaceMaterial(uint32_t index) {
  return Table().records[index < static_cast<uint32_t>(kCount) ? index : 0];
}

const char* GetSurfaceMaterialName(uint32_t index) {
  return kRows[index < static_cast<uint32_t>(kCount) ? index : 0].pName;
}

float CombineRestitution(const SurfaceMaterial& a, const SurfaceMaterial& b) {
  return WeighedMix(a.fRestitution, a.fRestitutionWeight, b.fRestitution, b.fRestitutionWeight);
}
float CombineSlidingFriction(const SurfaceMaterial& a, const SurfaceMaterial& b) {
  return WeighedMix(a.fSlidingFriction, a.fFrictionWeight, b.fSlidingFriction, b.fFrictionWeight);
}
float CombineStaticFriction(const SurfaceMaterial& a, const SurfaceMaterial& b) {
  return WeighedMix(a.fStaticFriction, a.fFrictionWeight, b.fStaticFriction, b.fFrictionWeight);
}
float CombineRollingResistance(const SurfaceMaterial& a, const SurfaceMaterial& b) {
  return (a.fRollingResistance + b.fRollingResistance) * 0.02f;
}
