#pragma once
// The compiled particle-system definition: one little-endian block made by
// CParticleManager::LoadPsys from a .psys text (or stored in a mesh), read
// by running systems through the accessors below and never changed.
//
//   0  name[32]            32 options             36 material reference
//   40 source art[64]      104 animation loops    108 budget low, 112 high
//   116 min pixels         120 max pixels         124 1 / (max - min)
//   128 default size       132 life rate          136 emit scalar reference
//   140 its reciprocal     144 min emit scalar    148 max emit scalar
//   152 record size        156 range              160 module count N
//   164 N entries {key[32], block offset}, then the parameter blocks
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace PsysOption {
constexpr uint32_t TagRender = 0x1;
constexpr uint32_t VisCheckOnCreation = 0x2;
constexpr uint32_t LightOnCreation = 0x4;
constexpr uint32_t AnimateTextures = 0x8;
// Never set by a text; a system that carries it can be found by name with
// CParticleManager::FindGlobalSystem (mesh-stored definitions may hold it).
constexpr uint32_t GlobalSystem = 0x10;
constexpr uint32_t AdditiveTextures = 0x20;
constexpr uint32_t AnimateTexturesPingPong = 0x40;
constexpr uint32_t ClipParticlesWithinRange = 0x80;
constexpr uint32_t WrapParticlesWithinRange = 0x100;
constexpr uint32_t ShadeWithEmitterColor = 0x200;
constexpr uint32_t TickGeneratorsSeparate = 0x400;
constexpr uint32_t ScaleInitialSizeByEmitter = 0x800;
}  // namespace PsysOption

namespace PsysLayout {
constexpr size_t kName = 0, kNameSize = 32;
constexpr size_t kOptions = 32;
constexpr size_t kMaterial = 36;
constexpr size_t kSourceArt = 40, kSourceArtSize = 64;
constexpr size_t kAnimationLoops = 104;
constexpr size_t kMaxParticlesLow = 108;
constexpr size_t kMaxParticlesHigh = 112;
constexpr size_t kMinPixels = 116;
constexpr size_t kMaxPixels = 120;
constexpr size_t kPixelRangeScale = 124;
constexpr size_t kDefaultSize = 128;
constexpr size_t kLifeRate = 132;
constexpr size_t kEmitScalarReference = 136;
constexpr size_t kEmitScalarScale = 140;
constexpr size_t kMinEmitScalar = 144;
constexpr size_t kMaxEmitScalar = 148;
constexpr size_t kRecordSize = 152;
constexpr size_t kRange = 156;
constexpr size_t kModuleCount = 160;
constexpr size_t kHeaderSize = 164;
constexpr size_t kEntrySize = 36;
constexpr size_t kEntryKeySize = 32;
constexpr uint32_t kMinRecordSize = 32;
}  // namespace PsysLayout

inline float LoadF32(const uint8_t* p) {
  float v;
  std::memcpy(&v, p, 4);
  return v;
}
inline int32_t LoadI32(const uint8_t* p) {
  int32_t v;
  std::memcpy(&v, p, 4);
  return v;
}
inline uint32_t LoadU32(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}
inline void StoreF32(uint8_t* p, float v) { std::memcpy(p, &v, 4); }
inline void StoreI32(uint8_t* p, int32_t v) { std::memcpy(p, &v, 4); }
inline void StoreU32(uint8_t* p, uint32_t v) { std::memcpy(p, &v, 4); }

// A view of the block's bytes: the type is never constructed, only named
// at the start of an allocation made by LoadPsys (or inside a mesh).
struct ParticleSystemDef {
  ParticleSystemDef() = delete;

  const uint8_t* Bytes() const { return reinterpret_cast<const uint8_t*>(this); }
  float F32(size_t at) const { return LoadF32(Bytes() + at); }
  int32_t I32(size_t at) const { return LoadI32(Bytes() + at); }
  uint32_t U32(size_t at) const { return LoadU32(Bytes() + at); }

  // NUL-terminated within their fields (LoadPsys and the mesh reader see to it).
  const char* GetName() const { return reinterpret_cast<const char*>(Bytes() + PsysLayout::kName); }
  const char* GetSourceArt() const { return reinterpret_cast<const char*>(Bytes() + PsysLayout::kSourceArt); }
  uint32_t GetOptions() const { return U32(PsysLayout::kOptions); }
  bool Has(uint32_t option) const { return (GetOptions() & option) != 0; }
  int32_t GetMaterialReference() const { return I32(PsysLayout::kMaterial); }
  int32_t GetAnimationLoops() const { return I32(PsysLayout::kAnimationLoops); }
  int32_t GetMaxParticlesLow() const { return I32(PsysLayout::kMaxParticlesLow); }
  int32_t GetMaxParticlesHigh() const { return I32(PsysLayout::kMaxParticlesHigh); }
  float GetMinPixels() const { return F32(PsysLayout::kMinPixels); }
  float GetMaxPixels() const { return F32(PsysLayout::kMaxPixels); }
  float GetPixelRangeScale() const { return F32(PsysLayout::kPixelRangeScale); }
  float GetDefaultSize() const { return F32(PsysLayout::kDefaultSize); }
  float GetLifeRate() const { return F32(PsysLayout::kLifeRate); }
  float GetEmitScalarReference() const { return F32(PsysLayout::kEmitScalarReference); }
  float GetEmitScalarScale() const { return F32(PsysLayout::kEmitScalarScale); }
  float GetMinEmitScalar() const { return F32(PsysLayout::kMinEmitScalar); }
  float GetMaxEmitScalar() const { return F32(PsysLayout::kMaxEmitScalar); }
  uint32_t GetRecordSize() const { return U32(PsysLayout::kRecordSize); }
  float GetRange() const { return F32(PsysLayout::kRange); }
  uint32_t GetModuleCount() const { return U32(PsysLayout::kModuleCount); }

  const uint8_t* Entry(uint32_t i) const { return Bytes() + PsysLayout::kHeaderSize + PsysLayout::kEntrySize * i; }
  const char* GetModuleKey(uint32_t i) const { return reinterpret_cast<const char*>(Entry(i)); }
  uint32_t GetBlockOffset(uint32_t i) const { return LoadU32(Entry(i) + PsysLayout::kEntryKeySize); }
  const uint8_t* GetBlock(uint32_t i) const { return Bytes() + GetBlockOffset(i); }
};

// Frees a definition made by LoadPsys (one block).
void FreePsysDefinition(const ParticleSystemDef* def);
