#pragma once
// One vertex-processing path of the device: the value handed to
// SetVertexShader (a vertex format, or a program handle), the buffer type
// whose vertices it reads, and how it prepares the device for a draw. The
// rasterizer keeps them in one ordered table: ids 0 to 7 are fixed, linked
// programs follow from id 8.
#include <cstdint>
#include <memory>
#include <vector>

class CD3DRasterizer;
class CMeshInstance;
class CTexture;

class CShaderInterface {
public:
  virtual ~CShaderInterface() = default;
  virtual int GetShaderId() = 0;
  virtual uint32_t GetVertexFormat() = 0;
  virtual uint32_t GetPixelShaderHandle() { return 0; }
  virtual int GetBufferType() { return -1; }
  virtual void ApplyRenderStates() {}
  virtual void SetLights(CMeshInstance* instance) { (void)instance; }
  virtual void SetMaterial(CTexture* texture) { (void)texture; }
  virtual void SetSectionConstants(CMeshInstance* instance, int section) {
    (void)instance;
    (void)section;
  }
  virtual bool Init() = 0;

  uint8_t bUsable = 0;
  uint8_t bHardware = 0;
};

using ShaderTable = std::vector<std::unique_ptr<CShaderInterface>>;

// The rasterizer the shaders set their states on (process-wide).
CD3DRasterizer* GetShaderRasterizer();
// Fills the table with the eight fixed shaders and runs their Init.
void CreateShaderTable(CD3DRasterizer* rasterizer, ShaderTable& table);
// Ids below 8 index the table; others are searched from entry 8 on.
CShaderInterface* GetShader(const ShaderTable& table, int id);

// What the shader choice needs to know of a mesh instance (see
// DescribeShaderFacts, device/mesh/MeshInstanceDraw.h).
struct InstanceShaderFacts {
  bool bSkinned = false;           // the root has skeleton nodes
  bool bAnimatedTexture = false;   // a texture of the mesh has an animation track
  bool bReachesFog = false;        // the instance reaches into the fog band
  bool bHasLightmaps = false;
  bool bPrelit = false;            // static vertex lighting
  bool bHasLayers = false;         // its mesh-layer list is not empty
  bool bVertexColour = false;
};
// The shader an instance is drawn with, or null when it cannot be drawn by a
// device shader (no hardware transform, or a path that needs vertex programs
// the device lacks). Skinned instances need vertex programs, which are
// linked here from fragments (DynamicShader.h); a shader whose program could
// not be built gives null. The texture is accepted and not consulted.
CShaderInterface* GetShaderForInstance(CD3DRasterizer* rasterizer, CMeshInstance* instance, CTexture* texture);
