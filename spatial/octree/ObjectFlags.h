#pragma once
// The flag word of every object in the spatial database. Queries select
// their candidates with include and exclude masks over these bits.
#include <cstdint>

namespace ObjectFlags {
constexpr uint32_t InOctree = 0x1;
constexpr uint32_t SingleNode = 0x2;
constexpr uint32_t ColliderObject = 0x4;
constexpr uint32_t EffectGenOnReact = 0x8;
constexpr uint32_t ReactionPair = 0x10;
constexpr uint32_t UpdateBeforeCritical = 0x20;
constexpr uint32_t NoPenetration = 0x40;
constexpr uint32_t ReactActiveCritical = 0x80;
constexpr uint32_t BackfaceCull = 0x100;
constexpr uint32_t Renderable = 0x200;
constexpr uint32_t CastsShadows = 0x400;
constexpr uint32_t ForegroundObject = 0x800;
constexpr uint32_t RecShadows = 0x1000;
constexpr uint32_t RecLights = 0x2000;
constexpr uint32_t Light = 0x4000;
constexpr uint32_t RigidDynamic = 0x8000;
constexpr uint32_t GameObject = 0x10000;
constexpr uint32_t NoCamaraPass = 0x20000;
constexpr uint32_t StaticOccluder = 0x40000;
constexpr uint32_t DoNotDelete = 0x80000;
constexpr uint32_t StaticTerrain = 0x100000;
constexpr uint32_t Targetable = 0x200000;
constexpr uint32_t CheckCollisionReaction = 0x400000;
constexpr uint32_t Path = 0x800000;
constexpr uint32_t Spline = 0x1000000;
constexpr uint32_t TacticsViewRender = 0x2000000;
constexpr uint32_t PotentialCoverPoly = 0x4000000;
}  // namespace ObjectFlags

// An object passes when it holds every bit of include and no bit of exclude.
inline bool PassesFlagMasks(uint32_t flags, uint32_t include, uint32_t exclude) {
  return (flags & include) == include && (flags & exclude) == 0;
}
