/*
 * Finds particle definitions and animation textures through scene nodes. Each method first narrows
 * the node with a dynamic cast; a null node or one of another kind gives false, zero, null or no
 * textures. Stored definitions are matched by name here, then handed to ReadMeshParticleSystem for
 * checking.
 */
#include "effects/particles/MeshParticleSource.h"

#include <cstring>

#include "core/text/TextTokenizer.h"
#include "effects/particles/MeshPsys.h"
#include "effects/particles/ParticleSystemDef.h"
#include "scene/instance/MeshInstance.h"
#include "scene/texture/Texture.h"

namespace {
CMeshInstance* AsInstance(CXFormNode* node) { return dynamic_cast<CMeshInstance*>(node); }
}  // namespace

bool CMeshInstanceParticleSource::IsMeshInstance(CXFormNode* node) { return AsInstance(node) != nullptr; }

const ParticleSystemDef* CMeshInstanceParticleSource::FindMeshSystem(CXFormNode* node, const char* name) {
  CMeshInstance* instance = AsInstance(node);
  ShadedMesh* mesh = instance ? instance->GetMesh() : nullptr;
  if (!mesh || !name) return nullptr;
  for (const MeshAttribute& a : mesh->vAttributes) {
    if (a.iType != kMeshParticleSystemAttribute || a.vData.size() < PsysLayout::kHeaderSize) continue;
    // The name is compared first, within its field, so that only the
    // system asked for is checked.
    const char* stored = reinterpret_cast<const char*>(a.vData.data() + PsysLayout::kName);
    // The comparison gets no length, so a terminator must first be found inside the field. A
    // record without one is passed over here, with no log line.
    if (!std::memchr(stored, '\0', PsysLayout::kNameSize) || !TokenEqualsNoCase(stored, name)) continue;
    if (const ParticleSystemDef* def = ReadMeshParticleSystem(a.vData.data(), a.vData.size())) return def;
  }
  return nullptr;
}

int CMeshInstanceParticleSource::GetTextureAnimationCount(CXFormNode* node) {
  CMeshInstance* instance = AsInstance(node);
  return instance ? static_cast<int>(instance->vTextureAnimations.size()) : 0;
}

void CMeshInstanceParticleSource::AppendTextureAnimation(CXFormNode* node, int entry, std::vector<CTexture*>& out) {
  CMeshInstance* instance = AsInstance(node);
  const ShadedMesh* mesh = instance ? instance->GetMesh() : nullptr;
  // A null instance leaves mesh null, so the first test also guards the use of instance.
  if (!mesh || entry < 0 || static_cast<size_t>(entry) >= instance->vTextureAnimations.size()) return;
  // This entry's own frames: two entries may drive the same face texture.
  auto resident = [&](CTexture* t) {
    if (!t) return;
    TextureBitmap* b = t->GetBitmap();
    // Loads only when there are neither pixels nor a device texture; the texture is appended
    // whatever Load achieves.
    if (!b || (!b->HasPixels() && !b->pDeviceTexture)) t->Load(nullptr, true);
    out.push_back(t);
  };
  const MeshTextureAnimation& animation = instance->vTextureAnimations[static_cast<size_t>(entry)];
  // Empty slots add nothing: three frames and the face texture append at most four pointers.
  for (uint32_t k = 0; k < animation.GetFrameCount(); ++k) resident(mesh->GetSlotTexture(animation.GetFrameSlot(k)));
  resident(mesh->GetSlotTexture(animation.GetFaceTexture()));
}
