#pragma once
// The fixed table of surface materials and the rules that combine two of
// them at a contact. Texture records carry a material index in the top byte
// of their flag word; static primitives take their material from it.
#include <cstdint>

struct SurfaceMaterial {
  float fStaticFriction = 0.0f;
  float fSlidingFriction = 0.0f;
  float fRestitution = 0.0f;
  float fFrictionWeight = 0.0f;
  float fRestitutionWeight = 0.0f;
  float fRollingResistance = 0.0f;
  // Softness of the ground; carried for the game, unused by the rules here.
  float fSoftness = 0.0f;
  uint16_t uReserved = 0;
  uint16_t uIndex = 0;

  // Copies the record of an index (record 0 when out of range).
  SurfaceMaterial& CopyFrom(uint32_t index);
};

int GetSurfaceMaterialCount();
// Record 0 ("CONCRETE") for an index out of range.
const SurfaceMaterial& GetSurfaceMaterial(uint32_t index);
const char* GetSurfaceMaterialName(uint32_t index);

// b weighs against a by the materials' own weights.
float CombineRestitution(const SurfaceMaterial& a, const SurfaceMaterial& b);
float CombineSlidingFriction(const SurfaceMaterial& a, const SurfaceMaterial& b);
float CombineStaticFriction(const SurfaceMaterial& a, const SurfaceMaterial& b);
float CombineRollingResistance(const SurfaceMaterial& a, const SurfaceMaterial& b);
