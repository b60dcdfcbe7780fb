/*
 * Turns a mesh instance into the flat description the device draws from. DescribeMeshInstanceDraw
 * resets the description, fills in what can be read straight from the instance and, when given
 * scratch, goes on to convert lights, bone matrices, texture transforms and section flags into the
 * scratch vectors and points the description at them. A description therefore holds only while the
 * instance and the scratch stay unchanged: a second call with the same scratch overwrites the
 * arrays of the first. The tree walk and the section lookup stand apart and tell a caller which
 * instances and which section are meant.
 */
#include "device/mesh/MeshInstanceDraw.h"

#include <algorithm>

#include "device/d3d/D3DRasterizer.h"
#include "scene/instance/MeshSection.h"
#include "scene/instance/SkeletonNode.h"
#include "scene/light/Light.h"
#include "scene/lightmap/Lightmaps.h"
#include "scene/mesh/SkinData.h"
#include "scene/render/Fog.h"

MeshDrawServices& GetMeshDrawServices() {
  // Made on the first call with a null callback; whoever installs a pass stamp source assigns to
  // the returned reference.
  static MeshDrawServices services;
  return services;
}

namespace {
// The lightmap set of an instance: per-face lightmap uv and page, and the
// root's page textures, all together or none (a table shorter than the
// mesh's faces, or pages missing, draws without light maps).
void DescribeLightmaps(CMeshInstance& instance, DeviceMeshDraw& out) {
  CMeshInstance* root = instance.GetRoot();
  // The records are indexed by face, so the table may be longer than needed but not shorter: for
  // 100 faces, 120 records pass and 99 do not.
  if (!instance.pLightmapTable || instance.uLightmapFaceCount < instance.pMesh->uFaceCount || !root ||
      root->vLightmapTextures.empty()) {
    out.pLightmapFaces = nullptr;
    out.ppLightmapTextures = nullptr;
    out.uLightmapTextureCount = 0;
    out.facts.bHasLightmaps = false;
    return;
  }
  out.pLightmapFaces = instance.pLightmapTable;
  out.ppLightmapTextures = root->vLightmapTextures.data();
  out.uLightmapTextureCount = uint32_t(root->vLightmapTextures.size());
  out.facts.bHasLightmaps = true;
}

// The skin transform of every bone the mesh's palettes can name. A level of
// detail reads its owner's bones: only as many as that skeleton has.
void DescribeSkin(CMeshInstance& instance, DeviceMeshDraw& out, MeshDrawScratch& scratch) {
  // Emptied before the early return, so a rigid instance does not keep the bones of the one
  // described before it; its description keeps the null pointer and zero count of the reset.
  scratch.vSkinMatrices.clear();
  CSkeletonNodeInstance* nodes = instance.pSkeletonNodes;
  const SkinData* skin = instance.pMesh->pSkin.get();
  if (!nodes || !skin) return;
  uint32_t count = skin->GetBoneCount();
  const CMeshInstance* skeletonOwner = nodes[0].pOwner;
  // A mesh skinned to 40 bones whose skeleton owner has 32 gets 32 matrices; reading further would
  // run past the owner's node array.
  if (skeletonOwner && skeletonOwner->pMesh && skeletonOwner->pMesh->pSkin)
    count = std::min(count, skeletonOwner->pMesh->pSkin->GetBoneCount());
  scratch.vSkinMatrices.resize(count);
  for (uint32_t b = 0; b < count; ++b) scratch.vSkinMatrices[b] = nodes[b].GetSkin();
  out.pSkinMatrices = scratch.vSkinMatrices.data();
  out.uSkinMatrixCount = count;
}

// One flag per section: set when its section object carries the render
// manager's current pass stamp. Without a stamp source every section counts.
void DescribeSectionVisibility(const CMeshInstance& instance, DeviceMeshDraw& out, MeshDrawScratch& scratch) {
  const MeshDrawServices& s = GetMeshDrawServices();
  const MeshSectionTable* table = instance.pMesh->pSections.get();
  // Returning here leaves pSectionVisible null, which stands for every section drawn. An array of
  // zeros would hide them all.
  if (!instance.IsSectioned() || !table || !s.pfnGetPassStamp) return;
  // Visibility is an exact match with the current stamp, so marks left by earlier passes lapse by
  // themselves and need no clearing.
  const int32_t stamp = int32_t(s.pfnGetPassStamp());
  // assign both sizes and zeroes the reused vector; a plain resize would keep flags of the
  // previous instance.
  scratch.vSectionVisible.assign(table->GetSectionCount(), 0);
  for (const auto& object : instance.GetSectionObjects())
    if (object && object->iIndex >= 0 && uint32_t(object->iIndex) < table->GetSectionCount() &&
        object->iFrameNumber == stamp)
      scratch.vSectionVisible[size_t(object->iIndex)] = 1;
  bool sub = false;
  for (const auto& object : instance.vPatchObjects) sub |= object && object->iFrameNumber == stamp;
  out.pSectionVisible = scratch.vSectionVisible.data();
  out.bSubObjectVisible = sub;
}

void DescribeTextureTransforms(const CMeshInstance& instance, DeviceMeshDraw& out, MeshDrawScratch& scratch) {
  // No clearing is needed, since the loop overwrites every element. With no transforms the count
  // is 0, and readers must go by the count, not the pointer.
  scratch.vTextureTransforms.resize(instance.vTextureTransforms.size());
  for (size_t i = 0; i < instance.vTextureTransforms.size(); ++i)
    instance.vTextureTransforms[i].ToMatrix4(scratch.vTextureTransforms[i]);
  out.pTextureTransforms = scratch.vTextureTransforms.data();
  out.uTextureTransformCount = uint32_t(scratch.vTextureTransforms.size());
}
}  // namespace

void DescribeShaderFacts(CMeshInstance* instance, const CFog* fog, InstanceShaderFacts& out) {
  // Reset first, so a null instance or one without a mesh reports the default facts and not those
  // of an earlier call.
  out = InstanceShaderFacts();
  if (!instance || !instance->pMesh) return;
  // Only a mesh with skin data has weights to write into skinned vertices:
  // a rigid part under a skinned root is drawn rigidly.
  out.bSkinned = instance->pSkeletonNodes && instance->pMesh->pSkin;
  out.bAnimatedTexture = !instance->vAnimatedFaceTextures.empty();
  out.bReachesFog = fog && fog->OverlapsFog(instance);
  out.bPrelit = instance->bStaticLighting != 0;
  out.bHasLayers = !instance->GetLayers().empty();
  out.bVertexColour = false;  // instances carry no vertex-colour flag
}

DeviceLightSource ToDeviceLight(CLight& light) {
  DeviceLightSource d;
  const TTransform& w = light.GetWorldTransform();
  d.iType = light.iType;
  d.fColor[0] = light.colour.x, d.fColor[1] = light.colour.y, d.fColor[2] = light.colour.z;
  d.fIntensity = light.fWeight;
  d.vPosition = w.origin;
  // The first row of the rotation is the light's forward axis.
  d.vDirection = w.rot.rows[0];
  // The static_casts below are unchecked: iType has to agree with the object's real class. A spot
  // light takes the range and attenuation of the shared branch and then adds its cone.
  if (light.iType == kLightDirectional) {
    d.fRange = static_cast<CDirectionalLight&>(light).fOuterLength;
  } else if (light.iType == kLightPoint || light.iType == kLightSpot) {
    auto& point = static_cast<CPointLight&>(light);
    d.fPointRange = point.fOuterRange;
    d.iAttenuationMode = point.iAttenuation;
    if (light.iType == kLightSpot) {
      auto& spot = static_cast<CSpotLight&>(light);
      // The scene keeps half angles and the device takes the full cone: an inner half angle of 0.3
      // becomes a theta of 0.6.
      d.fTheta = 2.0f * spot.fInnerHalfAngle;
      d.fPhi = 2.0f * spot.fOuterHalfAngle;
    }
  }
  return d;
}

bool CollectInstanceLights(CMeshInstance* instance, std::vector<DeviceLightSource>& out,
                           std::vector<CLight*>& collected) {
  out.clear();
  if (!instance) return false;
  CMeshInstance* root = instance->GetRoot();
  // The result and the size of out say different things: false means no list at all, while true
  // with an empty out means a list from which no light got through the filter below.
  if (!root->pLightSelection && root->GetAttachedLights().empty()) return false;
  collected.clear();
  instance->CollectLights(collected);
  for (CLight* l : collected)
    if (l && (l->uLightFlags & lightflag::kOn) && l->fWeight > 0.0f && l->iType != kLightNone)
      out.push_back(ToDeviceLight(*l));
  return true;
}

bool DescribeMeshInstanceDraw(CMeshInstance* instance, const CFog* fog, DeviceMeshDraw& out,
                              MeshDrawScratch* scratch) {
  // The helpers below return early without touching their fields, so they rely on the null
  // pointers and zero counts set here.
  out = DeviceMeshDraw();
  if (!instance || !instance->pMesh) return false;
  ShadedMesh* mesh = instance->pMesh;
  out.pInstance = instance;
  out.pMesh = mesh;
  // The address of the owning slot, not the data in it, so the device can fill or empty the slot
  // through the description.
  out.pDeviceData = &instance->pDeviceData;
  out.world = instance->GetWorldTransform();
  // The colour's alpha stays 1: the opacity is its own factor, and the
  // shaders multiply the two.
  for (int i = 0; i < 3; ++i) out.afColor[i] = instance->afColourScale[i];
  out.afColor[3] = 1.0f;
  out.fOpacity = instance->GetOpacity();
  // With 5 frames the range is 0 to 4, so frame 7 becomes 4 and -1 becomes 0. The max keeps the
  // upper bound at 0 for a mesh with no frames, because std::clamp is undefined when the bounds
  // are reversed.
  const int32_t last = std::max<int32_t>(int32_t(mesh->uFrameCount) - 1, 0);
  out.uMorphFrame = uint32_t(std::clamp(instance->iMorphFrame, 0, last));
  DescribeShaderFacts(instance, fog, out.facts);
  out.bFullFog = false;  // instances carry no full-fog flag
  // 200 faces need 600 colours; with fewer the pointer stays null. The face count is tested too,
  // since an empty vector would satisfy 0 >= 0.
  if (instance->vCornerColours.size() >= size_t(mesh->uFaceCount) * 3 && mesh->uFaceCount)
    out.pCornerColors = instance->vCornerColours.data();
  DescribeLightmaps(*instance, out);
  // Up to here the description points only at storage of the instance and its root; the rest needs
  // converted copies, which live in the scratch.
  if (!scratch) return true;

  out.bOwnLights = CollectInstanceLights(instance, scratch->vLights, scratch->vCollected);
  out.pLights = scratch->vLights.data();
  out.iLightCount = int(scratch->vLights.size());
  DescribeSkin(*instance, out, *scratch);
  DescribeTextureTransforms(*instance, out, *scratch);
  DescribeSectionVisibility(*instance, out, *scratch);
  return true;
}

void CollectMeshInstanceTree(CMeshInstance* instance, std::vector<CMeshInstance*>& out) {
  if (!instance) return;
  CMeshInstance* root = instance->GetRoot();
  // Depth first without recursion: children pushed in reverse come out in order.
  size_t start = out.size();
  // The walk starts at the root whichever instance is passed, so a leaf also yields its whole
  // tree.
  std::vector<CMeshInstance*> stack{root};
  while (!stack.empty()) {
    CMeshInstance* i = stack.back();
    stack.pop_back();
    // Guards against an instance reached twice and against cycles, which would otherwise never
    // end. Only entries added by this call are searched, so a caller who appends several trees to
    // one list can still get an instance twice.
    if (std::find(out.begin() + ptrdiff_t(start), out.end(), i) != out.end()) continue;
    out.push_back(i);
    const std::vector<MeshChildEntry>& children = i->GetChildren();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
      if (it->pInstance) stack.push_back(it->pInstance);
  }
}

bool DescribeMeshSection(CMeshSection* entry, CMeshInstance*& instance, int& section) {
  // Both results are set before any test, so after a false return the caller holds null and -1.
  instance = nullptr;
  section = -1;
  if (!entry || entry->bPatch || !entry->pMeshInstance || !entry->pMeshInstance->pMesh) return false;
  const MeshSectionTable* table = entry->pMeshInstance->pMesh->pSections.get();
  if (!table || entry->iIndex < 0 || uint32_t(entry->iIndex) >= table->GetSectionCount()) return false;
  instance = entry->pMeshInstance;
  section = entry->iIndex;
  return true;
}
