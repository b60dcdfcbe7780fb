#pragma once
// Vertex programs linked from fragments for skinned meshes: one shader per
// distinct key (bone influences, lights, optional effects). The shader
// chooses its fragments, has the linker build them into one program, and
// feeds the program's named constants for every instance and section.
#include <cstdint>

#include "device/shaders/FragmentLinker.h"
#include "device/shaders/ShaderInterface.h"

struct DynamicShaderKey {
  int iInfluences = 0;  // 0 unskinned, up to 6
  int iPointLights = 0;
  int iDirectionalLights = 0;
  uint8_t bCubeReflection = 0;
  uint8_t bSpare = 0;
  uint8_t bHeightFog = 0;
  uint8_t bTextureTransform = 0;

  // The number the shader id is made from (id = number + 8). It is not
  // unique (4 influences without point lights equals none with one), so
  // shaders are found by their whole key.
  int Number() const {
    return iInfluences + 4 * iPointLights + 32 * iDirectionalLights + 256 * bCubeReflection + 512 * bSpare +
           1024 * bHeightFog + 2048 * bTextureTransform;
  }
  bool operator==(const DynamicShaderKey&) const = default;
};

class CDynamicShader : public CShaderInterface {
public:
  static constexpr int kConstantCount = 35;
  static constexpr int kLightSlots = 8;

  explicit CDynamicShader(const DynamicShaderKey& key);
  ~CDynamicShader() override;

  int GetShaderId() override { return iId; }
  uint32_t GetVertexFormat() override { return uHandle; }
  uint32_t GetPixelShaderHandle() override { return uPixelHandle; }
  int GetBufferType() override { return iBufferType; }
  void ApplyRenderStates() override;
  void SetLights(CMeshInstance* instance) override;
  void SetMaterial(CTexture* texture) override { (void)texture; }
  void SetSectionConstants(CMeshInstance* instance, int section) override;
  bool Init() override;

  // The shared linker (made with the first shader, released with the last).
  static bool LoadLinker();
  static CFragmentLinker* GetLinker() { return pLinker; }
  static int LiveCount() { return iLive; }

  const DynamicShaderKey& GetKey() const { return key; }
  int GetPaletteSize() const { return iPaletteSize; }
  int GetLocation(const char* constant) const;
  int GetDirectionalSlot(int k, int which) const { return aDirectional[k][which]; }
  int GetPointSlot(int j, int which) const { return aPoint[j][which]; }
  int GetCurrentPalette() const { return iCurrentPalette; }
  // Builds the fragment list of the key, ended by 0.
  void BuildFragmentList(std::vector<int>& out) const;

private:
  void SetConstant(int location, const float* v, int count = 1);

  DynamicShaderKey key;
  int iPaletteSize = 0;
  int iId = 8;
  uint32_t uHandle = 0;
  uint32_t uPixelHandle = 0;
  int iBufferType = -1;
  int aLocations[kConstantCount];
  int aDirectional[kLightSlots][4];  // direction, diffuse, specular, half vector
  int aPoint[kLightSlots][3];        // position, diffuse, specular
  int iCurrentPalette = -1;

  static CFragmentLinker* pLinker;
  static int iLive;
};

// The shader of a key from the rasterizer's table, made and initialised
// when missing; null when the rasterizer has no table.
CDynamicShader* FindOrCreateDynamicShader(CD3DRasterizer* rasterizer, const DynamicShaderKey& key);
