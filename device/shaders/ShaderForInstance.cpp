/*
 * Picks the shader that draws an instance, or null when none can. Both entry points collect the
 * facts and the mesh, then leave the decision to ChooseShader. For skinned meshes the choice can
 * also rebuild the bone palettes, so it may change the mesh.
 */
#include "core/DebugLog.h"
#include "device/d3d/D3DRasterizer.h"
#include "device/mesh/DeviceMeshDraw.h"
#include "device/mesh/MeshInstanceDraw.h"
#include "device/shaders/DynamicShader.h"
#include "device/shaders/ShaderInterface.h"
#include "scene/mesh/ShadedMesh.h"

namespace {
// The order of the tests sets the priority: skinning first, then animated textures or fog, then
// lightmaps, then vertex colours. A skinned mesh with lightmaps therefore still gets the dynamic
// shader.
CShaderInterface* ChooseShader(CD3DRasterizer* r, const InstanceShaderFacts& facts, ShadedMesh* mesh) {
  if (!r || !r->UseHardwareTnL()) return nullptr;
  const ShaderTable& table = r->Shaders();
  if (facts.bSkinned) {
    if (!r->HasVertexShaders()) return nullptr;
    // Apart from cube reflection, which depends on the device, the key is fixed, so skinned meshes
    // on one device ask for the same shader whatever their own lights.
    DynamicShaderKey key;
    key.iInfluences = 4;
    key.iPointLights = 2;
    key.iDirectionalLights = 2;
    key.bCubeReflection = r->SupportsCubeMultiTexture() ? 1 : 0;
    key.bHeightFog = 1;
    key.bTextureTransform = 1;
    CDynamicShader* shader = FindOrCreateDynamicShader(r, key);
    // A program that could not be built has handle 0: nothing can draw with it.
    if (!shader || !shader->bUsable || shader->GetVertexFormat() == 0) return nullptr;
    if (mesh && mesh->pSkin) {
      SkinData& skin = *mesh->pSkin;
      // Palettes are rebuilt only if absent or too large. With room for 25 bones, a limit of 30 is
      // rebuilt for 25, while 20 is kept.
      if (skin.vPalettes.empty() || skin.GetPaletteLimit() > shader->GetPaletteSize())
        mesh->BuildBonePalettes(uint32_t(shader->GetPaletteSize()));
      // Checked again because the rebuild may not get under the limit; that is only logged, and
      // the shader is still returned.
      if (skin.GetPaletteLimit() > shader->GetPaletteSize()) {
        DebugPrintf(
            "Incompatable Palette Sizes! Mesh uses %d and shader uses %d. Re-export the mesh to reduce its size!\n",
            skin.GetPaletteLimit(), shader->GetPaletteSize());
        DebugPrintf("Mesh name: %s\n", mesh->GetName());
      }
    }
    return shader;
  }
  if (facts.bAnimatedTexture || facts.bReachesFog) {
    if (!r->HasVertexShaders()) return nullptr;
    // Lightmaps win over prelit or layered meshes: a mesh with both lightmaps and layers gets 7,
    // one with layers alone gets 6.
    CShaderInterface* s = GetShader(table, facts.bHasLightmaps ? 7 : (facts.bPrelit || facts.bHasLayers) ? 6 : 3);
    // A fog program that could not be made draws nothing.
    if (s && s->GetShaderId() >= 6 && s->GetVertexFormat() == 0) return nullptr;
    return s;
  }
  // Reached only by unskinned meshes with still textures and no fog, and needs no vertex shader
  // support.
  if (facts.bHasLightmaps) return GetShader(table, 5);
  return GetShader(table, (facts.bVertexColour || facts.bHasLayers) ? 4 : 3);
}
}  // namespace

CShaderInterface* GetShaderForDraw(CD3DRasterizer* r, const DeviceMeshDraw& draw) {
  return ChooseShader(r, draw.facts, draw.pMesh);
}

CShaderInterface* GetShaderForInstance(CD3DRasterizer* r, CMeshInstance* instance, CTexture* texture) {
  (void)texture;
  // The facts stored with the draw are used when there is one, so both entry points agree on the
  // same shader.
  if (const DeviceMeshDraw* d = GetCurrentMeshDraw(instance)) return GetShaderForDraw(r, *d);
  InstanceShaderFacts facts;
  DescribeShaderFacts(instance, r ? r->Fog() : nullptr, facts);
  return ChooseShader(r, facts, instance ? instance->pMesh : nullptr);
}
