#include "device/d3d/D3DRasterizer.h"
#include "device/shaders/ShaderInterface.h"

ShaderInstanceServices& GetShaderInstanceServices() {
  static ShaderInstanceServices services;
  return services;
}

CShaderInterface* GetShaderForInstance(CD3DRasterizer* r, CMeshInstance* instance, CTexture* texture) {
  (void)texture;
  if (!r || !r->UseHardwareTnL()) return nullptr;
  InstanceShaderFacts facts;
  const ShaderInstanceServices& services = GetShaderInstanceServices();
  if (instance && services.pfnDescribe) services.pfnDescribe(instance, facts);
  const ShaderTable& table = r->Shaders();
  if (facts.bSkinned) return nullptr;
  if (facts.bAnimatedTexture || facts.bReachesFog) {
    if (!r->HasVertexShaders()) return nullptr;
    if (facts.bHasLightmaps) return GetShader(table, 7);
    return GetShader(table, (facts.bPrelit || facts.bHasLayers) ? 6 : 3);
  }
  if (facts.bHasLightmaps) return GetShader(table, 5);
  return GetShader(table, (facts.bVertexColour || facts.bHasLayers) ? 4 : 3);
}
