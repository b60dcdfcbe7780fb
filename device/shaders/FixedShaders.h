/*
 * Each path is a class reached through the virtual calls of CShaderInterface. It states its id,
 * its vertex format and the type of buffer it draws from, and overrides the state, light, material
 * and section calls it needs. Variants derive from a plainer path and keep whatever they do not
 * override. Paths 0 to 5 return a constant as their format, while 6 and 7 return a handle that is
 * known only at run time.
 */
#pragma once
// The eight fixed vertex-processing paths, ids 0 to 7.
#include "device/shaders/ShaderInterface.h"

class CTLShader : public CShaderInterface {
public:
  int GetShaderId() override { return 0; }
  uint32_t GetVertexFormat() override { return 0x2C4; }
  int GetBufferType() override { return 0; }
  void ApplyRenderStates() override;
  bool Init() override;
};

// Inherits the vertex format and buffer type of path 0, so changing either there changes this path
// too.
class CTL_LightMapShader : public CTLShader {
public:
  int GetShaderId() override { return 1; }
  void ApplyRenderStates() override;
  bool Init() override;
};

class CSimpleLineShader : public CShaderInterface {
public:
  int GetShaderId() override { return 2; }
  uint32_t GetVertexFormat() override { return 0xC2; }
  int GetBufferType() override { return 1; }
  void ApplyRenderStates() override;
  bool Init() override;
};

class CSourceVertexShader : public CShaderInterface {
public:
  int GetShaderId() override { return 3; }
  uint32_t GetVertexFormat() override { return 0x112; }
  int GetBufferType() override { return 2; }
  void ApplyRenderStates() override;
  void SetLights(CMeshInstance* instance) override;
  void SetMaterial(CTexture* texture) override;
  bool Init() override;

  uint32_t uSavedAmbient = 0;
  int iSavedLights = 0;
  bool bLightsOn = false;

protected:
  // World transform, material colour and the fog range of an instance.
  void SetTransformAndFog(CMeshInstance* instance);
};

// SetLights and Init come unchanged from path 3; the format and buffer type differ, so the two
// cannot share vertices.
class CSourceVertexShaderVC : public CSourceVertexShader {
public:
  int GetShaderId() override { return 4; }
  uint32_t GetVertexFormat() override { return 0x152; }
  int GetBufferType() override { return 4; }
  void ApplyRenderStates() override;
  void SetMaterial(CTexture* texture) override;
};

class CSourceVertexShaderLightmaps : public CSourceVertexShader {
public:
  int GetShaderId() override { return 5; }
  uint32_t GetVertexFormat() override { return 0x212; }
  int GetBufferType() override { return 6; }
  void ApplyRenderStates() override;
  void SetLights(CMeshInstance* instance) override;
  void SetMaterial(CTexture* texture) override { (void)texture; }
  void SetSectionConstants(CMeshInstance* instance, int section) override;
  bool Init() override;
};

class CTerrainFogShader : public CShaderInterface {
public:
  ~CTerrainFogShader() override;
  int GetShaderId() override { return 6; }
  // Stays 0 while there is no program, and the shader choice for an instance turns down ids 6 and
  // 7 on that value.
  uint32_t GetVertexFormat() override { return uHandle; }
  // With bHardware set this is the buffer type of path 4, otherwise one of its own.
  int GetBufferType() override { return bHardware ? 4 : 5; }
  void ApplyRenderStates() override;
  void SetLights(CMeshInstance* instance) override;
  void SetMaterial(CTexture* texture) override;
  void SetSectionConstants(CMeshInstance* instance, int section) override;
  bool Init() override;

  uint32_t uHandle = 0;

protected:
  bool CreateProgram(const uint32_t* declaration, const char* program, const char* softwareMessage);
};

class CTerrainLMFogShader : public CTerrainFogShader {
public:
  int GetShaderId() override { return 7; }
  int GetBufferType() override { return bHardware ? 6 : 7; }
  // The texture is ignored here; render states and lights still come from the parent path.
  void SetMaterial(CTexture* texture) override { (void)texture; }
  void SetSectionConstants(CMeshInstance* instance, int section) override;
  bool Init() override;
};
