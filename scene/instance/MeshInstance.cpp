/*
 * Gives one placed copy of a shared ShadedMesh its own changing state: corner colours, opacity,
 * pose, texture choices, level of detail and decal layers. InitFromMesh sets this up in a fixed
 * order and recurses into the child meshes, whose instances hang under this node or one of its
 * bones. Evaluate carries the time of the top key sequence into opacity, morph frame, sounds and
 * textures, then lets the base class evaluate the transform. Replaced textures live in a table per
 * instance, which has to be swapped into the shared mesh and out again around its use.
 */
#include "scene/instance/MeshInstance.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

#include "core/DebugLog.h"
#include "core/cmdline/CommandLine.h"
#include "core/resource/ResourceCache.h"
#include "core/settings/Settings.h"
#include "scene/anim/AnimationClip.h"
#include "scene/decal/MeshLayer.h"
#include "scene/instance/MeshInstanceHooks.h"
#include "scene/instance/MeshInstanceLinks.h"
#include "scene/instance/MeshSection.h"
#include "scene/instance/SkeletonNode.h"
#include "scene/light/Light.h"
#include "scene/patch/PatchLOD.h"
#include "scene/render/RasterizerInterface.h"
#include "scene/render/RenderManager.h"
#include "scene/texture/Texture.h"
#include "scene/xform/XFormOperations.h"
#include "spatial/polyhedron/HalfEdgePolyhedron.h"

namespace {
bool gDeviceRegistration = false;
CRasterizerInterface* gRegistrationTarget = nullptr;

// An impossible fog factor (all bits set) so the first update always writes.
float ImpossibleFogFactor() {
  // All bits set is a NaN, which compares unequal to every value, itself included, so a "has it
  // changed" test against it passes.
  uint32_t bits = 0xFFFFFFFFu;
  float f;
  std::memcpy(&f, &bits, 4);
  return f;
}

// Loads a texture only when it has neither pixels in memory nor a device texture, so repeated
// calls on a resident one cost just the test.
void MakeResident(CTexture* t) {
  if (!t) return;
  TextureBitmap* b = t->GetBitmap();
  if (!b || (!b->HasPixels() && !b->pDeviceTexture)) t->Load(nullptr, true);
}

bool IsSelfLit(const CTexture* t) { return t && (t->uFlags & texflag::kSelfLit); }
}  // namespace

void SetMeshInstanceDeviceRegistration(bool on) { gDeviceRegistration = on; }
void SetMeshInstanceRegistrationTarget(CRasterizerInterface* rasterizer) { gRegistrationTarget = rasterizer; }
CRasterizerInterface* GetMeshInstanceRegistrationTarget() { return gRegistrationTarget; }

std::vector<CMeshInstance*>& GetPartialRenderList() {
  static std::vector<CMeshInstance*> list;
  return list;
}

// ---------------------------------------------------------------- texture animations

uint32_t MeshTextureAnimation::GetFrameCount() const {
  if (!pData) return 0;
  // The count is checked against the frames the attribute really holds.
  uint32_t stored = pData->GetDataWord(meshattr::kTexAnimFrameCountAt);
  size_t len = pData->vData.size();
  // Whole 32-bit entries that fit behind the frame table's offset: 10 bytes left over make room
  // for 2 frames. Data that ends before the offset gives 0, which also keeps the unsigned
  // subtraction from wrapping.
  uint32_t room = len > meshattr::kTexAnimFramesAt ? uint32_t((len - meshattr::kTexAnimFramesAt) / 4) : 0;
  return std::min(stored, room);
}
uint32_t MeshTextureAnimation::GetFaceTexture() const {
  return pData ? pData->GetDataWord(meshattr::kTexAnimFaceTextureAt) : 0;
}
uint32_t MeshTextureAnimation::GetFrameSlot(uint32_t n) const {
  // GetFrameCount is already capped by the stored data, so an index that passes here reads inside
  // the attribute; any other gives all bits set as the slot.
  if (n >= GetFrameCount()) return ~0u;
  return pData->GetDataWord(meshattr::kTexAnimFramesAt + 4 * size_t(n));
}
bool MeshTextureAnimation::IsHandChosen() const {
  return pData && (pData->GetDataWord(meshattr::kTexAnimFlagsAt) & 0x1u);
}
// The bit is written into the mesh's own attribute, which pData points at, so it holds for each
// instance of that mesh and not just for the one whose frame was picked.
void MeshTextureAnimation::SetHandChosen() {
  if (pData) pData->SetDataWord(meshattr::kTexAnimFlagsAt, pData->GetDataWord(meshattr::kTexAnimFlagsAt) | 0x1u);
}

// ---------------------------------------------------------------- life

CMeshInstance::CMeshInstance() : fFogFactor(ImpossibleFogFactor()) {
  CSettings* s = GetCurrentSettings();
  float detail = s ? s->display.fDetail[0] : 1.0f;
  // Turns the detail setting into a number of levels to skip, cut to a whole number: detail 1.0
  // gives 0, 0.5 gives 1 and 0.0 gives 2.
  iLodBias = static_cast<int32_t>((1.0f - detail) * 2.0f);
}

CMeshInstance::~CMeshInstance() {
  // A waiting instance leaves the rasterizer's list before anything of it goes.
  pDeviceData.reset();
  SetPartialRender(false);
  // Children go before the skeleton nodes below, because a child may hang under a bone or share
  // this instance's whole node array.
  for (MeshChildEntry& c : vChildInstances) delete c.pInstance;
  vChildInstances.clear();
  RemoveAllLayers();
  for (MeshSoundTrigger& t : vSoundTriggers) t.Release();
  // Attached lights are nodes under this instance or its bones.
  vAttachedLights.clear();
  UnregisterLights();
  vOwnedLights.clear();
  vSectionObjects.clear();
  vPatchObjects.clear();
  // A level of detail or part may have borrowed its owner's nodes; then the pointer is just
  // dropped and the owner frees the array.
  if (bOwnsSkeleton) delete[] pSkeletonNodes;
  pSkeletonNodes = nullptr;
  ReleasePatchLODState(this);
  ReleaseLightmaps();
  // Operations on this node point at clips of the table: take them off
  // before the table goes.
  while (!operations.vOperandStack.empty()) RemoveOperation(static_cast<int>(operations.vOperandStack.size()) - 1);
  // The operand stack is empty by now, so no operand still points at an operation deleted here.
  // The list is moved to a local first, so the member is already empty while the deletes run.
  std::vector<CXFormControlOp*> owned;
  owned.swap(operations.vOwnedOperations);
  for (CXFormControlOp* op : owned) delete op;
}

const char* CMeshInstance::GetName() const { return pMesh ? pMesh->GetName() : nullptr; }

CMeshInstance* CMeshInstance::GetRoot() {
  CMeshInstance* i = this;
  while (i->pOwner) i = i->pOwner;
  return i;
}

// The whole tree of instances shares one selection, kept on the root and made on the first call; a
// child's own pointer stays unused as long as it has an owner.
LightSelection* CMeshInstance::GetLightSelection() {
  CMeshInstance* root = GetRoot();
  if (!root->pLightSelection) root->pLightSelection = std::make_unique<LightSelection>();
  return root->pLightSelection.get();
}

bool CMeshInstance::InitFromMeshFile(const char* fileName, bool partialRender, bool singlePointLighting,
                                     bool relightRangeEnabled, float relightLarge, float relightSmall,
                                     const TMatrix4* transform, bool withChildren, CMeshInstance* owner) {
  const MeshInstanceHooks& h = GetMeshInstanceHooks();
  CResourceCache* cache = h.pfnGetResourceCache ? h.pfnGetResourceCache() : nullptr;
  ShadedMesh* mesh = cache ? static_cast<ShadedMesh*>(cache->GetResource(cache->GetIndex(fileName))) : nullptr;
  if (!mesh) {
    DebugPrintf("CMeshInstance: no mesh '%s'\n", fileName ? fileName : "");
    return false;
  }
  return InitFromMesh(mesh, partialRender, singlePointLighting, relightRangeEnabled, relightLarge, relightSmall,
                      transform, withChildren, owner);
}

// The order matters. Skeleton nodes come before the vertex fetch, which is chosen by whether they
// exist, and before the children, which may be attached to bones; the level list then collects
// from the finished children. The clip table must be read before "idle" can be looked up. A null
// mesh returns false with nothing changed.
bool CMeshInstance::InitFromMesh(ShadedMesh* mesh, bool partialRender, bool singlePointLighting,
                                 bool relightRangeEnabled, float relightLarge, float relightSmall,
                                 const TMatrix4* transform, bool withChildren, CMeshInstance* owner) {
  if (!mesh) return false;
  pOwner = owner;
  pMesh = mesh;
  vSoundTriggers.clear();
  vSoundTriggers.resize(mesh->vSounds.size());
  // Each trigger points into the mesh's sound array, so that array must not be resized while
  // instances of the mesh exist.
  for (size_t i = 0; i < mesh->vSounds.size(); ++i) vSoundTriggers[i].pRecord = &mesh->vSounds[i];

  bSinglePointLighting = singlePointLighting;
  // A mesh without geometry of its own, such as one that only groups children, skips the
  // per-vertex and per-corner arrays and leaves them empty. The relight times get at least one
  // entry even without light normals.
  if (mesh->uVertexCount && mesh->uFaceCount) {
    vVertexCache.assign(mesh->uVertexCount, MeshVertexCache{});
    vCornerColours.resize(size_t(mesh->uFaceCount) * 3);
    ResetCornerColours();
    vRelightTimes.assign(std::max<size_t>(mesh->vLightNormals.size(), 1), -FLT_MAX);
    SetPartialRender(partialRender);
  }

  TTransform base = TTransform::Identity();
  if (transform) {
    // The matrix keeps its axes in rows 0 to 2 and its translation in row 3; the fourth column is
    // not read.
    for (int r = 0; r < 3; ++r) base.rot.rows[r].Set(transform->At(r, 0), transform->At(r, 1), transform->At(r, 2));
    base.origin.Set(transform->At(3, 0), transform->At(3, 1), transform->At(3, 2));
  }
  SetLocalTransform(base, true);
  // With no owner and no placement, object space is world space, so the mesh's own arrays serve as
  // the world vertices. They are borrowed: the zero flag marks that this instance does not own
  // them, and writing through the cast pointer would change the shared mesh.
  if (HasIdentityPlacement() && !pOwner && mesh->GetFaceNormals()) {
    pWorldPositions = mesh->GetPositions();
    pWorldFaceNormals = const_cast<TVector3*>(mesh->GetFaceNormals());
    bOwnsWorldVertices = 0;
  }
  SetRelightRange(relightRangeEnabled, relightLarge, relightSmall, false, false);
  if (mesh->pPatch) pPatchState = CreatePatchLODState(this, 0.024543693f, 1);

  if (mesh->pSkin) {
    CreateSkeletonNodes();
    pKeyTrack = nullptr;
    // In a skinned mesh the tracks go to the bones by name, so the instance itself takes only the
    // first track with scalar keys, the kind RefreshOpacity can use. The unskinned branch takes
    // the first track of whatever kind.
    if (mesh->pKeyTracks)
      for (const KeyTrack& t : mesh->pKeyTracks->vTracks)
        if (t.HasScalarKeys()) {
          pKeyTrack = &t;
          break;
        }
  } else {
    pKeyTrack = mesh->pKeyTracks && !mesh->pKeyTracks->vTracks.empty() ? &mesh->pKeyTracks->vTracks[0] : nullptr;
  }
  if (pSkeletonNodes)
    pVertexFetch = std::make_unique<CBlendedVertexFetchInterface>(this);
  else
    pVertexFetch = std::make_unique<CRigidVertexFetchInterface>(this);

  if (withChildren) CreateChildInstances();
  BuildLODList();

  int clipAttr = mesh->FindAttributeByType(meshattr::kClipTable);
  if (clipAttr >= 0) {
    const MeshAttribute& a = mesh->vAttributes[static_cast<size_t>(clipAttr)];
    auto table = std::make_unique<AnimationClipTable>();
    CByteReader r(a.vData.data(), a.vData.size());
    // A table that fails to read is dropped, and pClipTable keeps the value it had.
    if (table->Read(r)) {
      pOwnClipTable = std::move(table);
      pClipTable = pOwnClipTable.get();
    }
  }
  if (pClipTable && pClipTable->FindClip("idle")) PlayAnimationByName("idle", true);

  vTextureAnimations.clear();
  for (MeshAttribute& a : mesh->vAttributes) {
    if (a.iType != meshattr::kTextureAnimation) continue;
    MeshTextureAnimation anim;
    // The animation keeps a pointer to the mesh's attribute, not a copy, so the attribute array
    // must stay in place for the instance's lifetime.
    anim.pData = &a;
    if (a.GetDataWord(meshattr::kTexAnimFrameCountAt) > anim.GetFrameCount())
      DebugPrintf("CMeshInstance: texture animation '%.*s' of '%s' holds fewer frames than it counts\n",
                  int(a.GetText().size()), a.GetText().data(), mesh->GetName());
    vTextureAnimations.push_back(anim);
  }

  // Face textures are numbered on the top mesh, so levels of detail and parts size their transform
  // tables by it and not by their own mesh.
  ShadedMesh* top = mesh->GetTop();
  vTextureTransforms.assign(top->uFaceTextureCount, TTransform::Identity());
  vAnimatedFaceTextures.clear();
  for (uint32_t n = 0; n < top->uFaceTextureCount; ++n) {
    CTexture* t = top->GetFaceTexture(n);
    MakeResident(t);
    if (t && t->GetAnimTrack()) vAnimatedFaceTextures.push_back(static_cast<int32_t>(n));
  }

  if (!pOwner) MarkDirty();
  fFogFactor = ImpossibleFogFactor();
  fFogStartCache = fFogEndCache = -1.0f;
  bFogConstantCache = 0;

  CreateAttachedLights();
  if (!pOwner) {
    CSettings* s = GetCurrentSettings();
    if (s && (s->display.uFeatureBits & 0x1)) LoadInstanceLightmaps(this);
    if (gDeviceRegistration && gRegistrationTarget) gRegistrationTarget->RegisterMeshInstance(this);
  }
  pDrawnInstance = this;
  return true;
}

// Refills the corner colours from the override source if there is one, else from the mesh. The
// array is flat, three per face, so face 2 corner 1 is entry 7. The alpha that SetCornerAlpha
// wrote is replaced along with the colour.
void CMeshInstance::ResetCornerColours() {
  if (!pMesh) return;
  for (uint32_t f = 0; f < pMesh->uFaceCount && size_t(f) * 3 < vCornerColours.size(); ++f)
    for (int k = 0; k < 3; ++k) {
      uint32_t c = pCornerColourSource ? pCornerColourSource[f * 3 + k] : pMesh->vFaces[f].corners[k].uColor;
      vCornerColours[f * 3 + k] = ApplyColorHook(c);
    }
}

// ---------------------------------------------------------------- children

void CMeshInstance::CreateChildInstances() {
  if (!pMesh) return;
  for (size_t i = 0; i < pMesh->vChildren.size(); ++i) {
    ShadedMesh* child = pMesh->vChildren[i].get();
    int32_t attr = i < pMesh->vChildAttachment.size() ? static_cast<int32_t>(pMesh->vChildAttachment[i]) : -1;
    MeshChildEntry entry;
    entry.iAttribute = attr;
    if (!child || (child->uFlags & meshflag::kInternal)) {
      // Skipped children still get an entry with a null instance, which keeps the entries in step
      // with the mesh's child list; code that walks them must therefore test pInstance.
      vChildInstances.push_back(entry);
      continue;
    }
    auto* inst = new CMeshInstance();
    entry.pInstance = inst;
    vChildInstances.push_back(entry);
    // The child starts with an identity transform, as its real placement is handed over by
    // AddChild below. Passing this as the owner also keeps it from borrowing the mesh's vertices
    // as world positions, which would ignore that placement.
    inst->InitFromMesh(child, !vActiveFaceCounts.empty(), bSinglePointLighting, bRelightRangeEnabled, fRelightLarge,
                       fRelightSmall, nullptr, true, this);
    const MeshAttribute* a =
        attr >= 0 && size_t(attr) < pMesh->vAttributes.size() ? &pMesh->vAttributes[size_t(attr)] : nullptr;
    TTransform at = a ? a->transform : TTransform::Identity();
    CXFormNode* parent = this;
    if (pSkeletonNodes && pMesh->pSkin && a && !a->vData.empty()) {
      char name[SkinBone::kNameSize] = {};
      uint32_t id = 0;
      // A 64-byte attribute holds the bone's name from its start and the id in the word at byte
      // 60; any other size is read as plain text, cut to 59 characters, with id 0. The zeroed
      // buffer supplies the terminator.
      if (a->vData.size() == 64) {
        std::memcpy(name, a->vData.data(), SkinBone::kNameSize - 1);
        id = a->GetDataWord(60);
      } else {
        std::string_view text = a->GetText();
        size_t n = std::min<size_t>(text.size(), 59);
        std::memcpy(name, text.data(), n);
      }
      int bone = pMesh->pSkin->FindBone(name, id);
      // A bone that is not found leaves the child directly under this instance.
      if (bone >= 0) parent = &pSkeletonNodes[bone];
    }
    parent->AddChild(inst, &at);
  }
}

void CMeshInstance::CreateSkeletonNodes() {
  if (!pMesh || !pMesh->pSkin) return;
  // A level of detail or part of a skinned parent moves with the parent's
  // bones. One whose parent mesh has no skin gets bones of its own, so that
  // its blended vertices always have nodes to read.
  if (pOwner && pMesh->GetParent() && pMesh->GetParent()->pSkin && pOwner->pSkeletonNodes) {
    pSkeletonNodes = pOwner->pSkeletonNodes;
    bOwnsSkeleton = false;
    return;
  }
  const SkinData& skin = *pMesh->pSkin;
  const uint32_t n = skin.GetBoneCount();
  if (n == 0) return;
  vBoneSkins.resize(n);
  vSkinnedPositions.resize(pMesh->uVertexCount);
  pSkeletonNodes = new CSkeletonNodeInstance[n];
  bOwnsSkeleton = true;
  for (uint32_t i = 0; i < n; ++i) {
    const SkinBone& b = skin.vBones[i];
    CSkeletonNodeInstance& node = pSkeletonNodes[i];
    node.SetOwner(this, static_cast<int32_t>(i));
    // The whole array is allocated before any linking, so a bone may name a parent that comes
    // later in the list. A negative parent hangs the bone under the instance itself.
    CXFormNode* parent = b.iParent < 0 ? static_cast<CXFormNode*>(this) : &pSkeletonNodes[b.iParent];
    parent->AddChild(&node, &b.bindLocal);
    // A mesh without tracks of its own falls back to those of the top mesh; a bone with no
    // matching track gets null.
    const KeyTrackSet* tracks = pMesh->pKeyTracks ? pMesh->pKeyTracks.get() : pMesh->GetTop()->pKeyTracks.get();
    node.SetKeyTrack(tracks ? tracks->FindTrack(b.szName, b.uNameId) : nullptr);
  }
}

void CMeshInstance::SkinVertices() {
  if (!pMesh || !pMesh->pSkin || !pSkeletonNodes || pMesh->pSkin->uVertexCount != pMesh->uVertexCount) return;
  // Sized here as well as in CreateSkeletonNodes, because an instance that borrows its owner's
  // nodes returns from there before its own buffers are made.
  vSkinnedPositions.resize(pMesh->uVertexCount);
  vBoneSkins.resize(pMesh->pSkin->GetBoneCount());
  SkinPositions(*pMesh->pSkin, pSkeletonNodes, pMesh->GetPositions(), pMesh->uVertexCount, vBoneSkins.data(),
                vSkinnedPositions.data());
}

// ---------------------------------------------------------------- animation

void CMeshInstance::PlayAnimationByName(const char* name, bool restart) {
  if (!pClipTable) return;
  const AnimationClip* clip = pClipTable->FindClip(name);
  if (!clip) return;
  // Without a restart the new clip takes over at the current clip time, so a switch in the middle
  // of a clip does not jump back to the start.
  float start = restart ? 0.0f : operations.GetClipTime();
  PlayAnimation(clip, start, 0.0f, true, nullptr, 1.0f);
}

void CMeshInstance::SetVertexFrame(int32_t n) {
  if (!pMesh) return;
  // Eight frames allow 0 to 7; a mesh with no frames gives a last frame of −1, which the inner max
  // turns into 0 so that clamp never gets reversed bounds.
  int32_t last = static_cast<int32_t>(pMesh->uFrameCount) - 1;
  iMorphFrame = std::clamp(n, 0, std::max(last, 0));
}

void CMeshInstance::RefreshOpacity() {
  // Only a track with scalar keys drives the opacity; any other would pin
  // it at 1.
  if (!pKeyTrack || !pKeyTrack->HasScalarKeys()) return;
  // Picks the track time in steps: 0 without a sequence, the sequence's raw time without a clip,
  // and otherwise the mapped clip time converted by the clip's track range. A clip that has no
  // such range leaves the opacity as it is.
  const CKeySequenceXForm* seq = operations.FindTopKeySequence();
  float t = seq ? seq->fTime : 0.0f;
  if (seq && seq->pClip) {
    const AnimationClip* range = seq->pClip->FindChild(AnimationClip::kKeyTrackRange, 0);
    if (!range) return;
    t = range->GetTrackTime(seq->pClip->MapTime(seq->fTime), pKeyTrack->fFrameTime);
  }
  float v = pKeyTrack->EvaluateScalar(t);
  if (v != fOpacity) SetOpacity(v, false);
}

void CMeshInstance::ApplyClipChannels() {
  // The top key sequence alone decides the morph frame and the textures; the sounds below look at
  // every key sequence on the stack. Without a clip on top, nothing here runs.
  const CKeySequenceXForm* seq = operations.FindTopKeySequence();
  const AnimationClip* c = seq ? seq->pClip : nullptr;
  if (!c) return;
  const float clipTime = seq->fTime;
  if (const AnimationClip* vf = c->FindChild(AnimationClip::kVertexFrames, 0))
    SetVertexFrame(vf->GetVertexFrame(vf->MapTime(clipTime)));

  // Mesh sounds, for every clip on the stack from the top down.
  if (!vSoundTriggers.empty()) {
    const MeshInstanceHooks& h = GetMeshInstanceHooks();
    for (MeshSoundTrigger& trig : vSoundTriggers) {
      for (int i = static_cast<int>(operations.vOperandStack.size()) - 1; i >= 0; --i) {
        CXFormControlOp* op = operations.vOperandStack[static_cast<size_t>(i)].pOperation;
        if (!op || op->iKind != CXFormControlOp::kKeySequence) continue;
        auto* ks = static_cast<CKeySequenceXForm*>(op);
        if (!ks->pClip || !trig.Update(ks->pClip->GetName(), ks->pClip->MapTime(ks->fTime))) continue;
        if (!h.pfnPlaySound || !trig.pRecord) continue;
        const MeshSoundRecord& rec = *trig.pRecord;
        bool ortho = h.pfnIsCameraOrthographic && h.pfnIsCameraOrthographic();
        float range = rec.uRangeSwitch == 0 ? 100000.0f : (ortho ? rec.fOrthoRange : rec.fRange);
        // Evaluate calls this before the base class has run, so the world transform is brought up
        // to date first; otherwise the sound could start at an old position.
        UpdateWorldTransform();
        trig.iSoundHandle = h.pfnPlaySound(rec.sPath.c_str(), &tWorld.origin, rec.uLoop != 0, rec.fVolume, range);
      }
    }
  }

  // The flags are cleared first so that the second loop can tell which animations this clip
  // drives. Those it leaves alone go back to the mesh's own texture, unless their frame was chosen
  // by hand. If two records name the same animation, the later one wins.
  for (MeshTextureAnimation& a : vTextureAnimations) a.bDrivenByClip = 0;
  for (int n = 0;; ++n) {
    const AnimationClip* rec = c->FindChild(AnimationClip::kTextureAnimation, n);
    if (!rec) break;
    int idx = rec->iIdOrCount;
    if (idx < 0 || size_t(idx) >= vTextureAnimations.size()) continue;
    MeshTextureAnimation& a = vTextureAnimations[size_t(idx)];
    a.bDrivenByClip = 1;
    int frame = rec->GetTextureFrame(rec->MapTime(clipTime), static_cast<int>(a.GetFrameCount()));
    a.uFrame = static_cast<uint32_t>(frame);
    uint32_t slot = a.GetFrameSlot(a.uFrame);
    CTexture* t = pMesh->GetSlotTexture(slot);
    MakeResident(t);
    SetTexture(a.GetFaceTexture(), t);
  }
  for (MeshTextureAnimation& a : vTextureAnimations) {
    if (a.bDrivenByClip || a.IsHandChosen()) continue;
    a.uFrame = 0;
    uint32_t n = a.GetFaceTexture();
    // SetTexture would build the override table on its first call, so an instance that has none
    // and already shows the mesh's texture is left without one.
    if (pTextureOverrides || GetTexture(n) != pMesh->GetSlotTexture(n)) SetTexture(n, pMesh->GetSlotTexture(n));
  }

  ShadedMesh* top = pMesh->GetTop();
  const AnimationClip* range = c->FindChild(AnimationClip::kKeyTrackRange, 0);
  for (int32_t n : vAnimatedFaceTextures) {
    CTexture* t = top->GetFaceTexture(static_cast<uint32_t>(n));
    CTextureAnimTrack* track = t ? t->GetAnimTrack() : nullptr;
    if (!track || size_t(n) >= vTextureTransforms.size()) continue;
    // With a track range the clip time is mapped and then converted to the track's own time;
    // without one the raw clip time is used.
    float tt = range ? range->GetTrackTime(c->MapTime(clipTime), track->GetTrack().fFrameTime) : clipTime;
    track->GetTrack().Evaluate(tt, vTextureTransforms[size_t(n)]);
  }
}

void CMeshInstance::Evaluate() {
  RefreshOpacity();
  // Moving on a key track alone needs no clip channels, so this path goes straight from opacity to
  // the base class.
  if (pKeyTrack && !operations.GetCurrentClip()) {
    CXFormNode::Evaluate();
    return;
  }
  if (pMesh && operations.GetCurrentClip()) ApplyClipChannels();
  CXFormNode::Evaluate();
}

// ---------------------------------------------------------------- textures

CTexture* CMeshInstance::GetTexture(uint32_t n) {
  if (!pMesh) return nullptr;
  ShadedMesh* top = pMesh->GetTop();
  if (n >= top->uFaceTextureCount) return nullptr;
  // Entries of the override table were made resident when it was filled or are as the caller of
  // SetTexture gave them, so they are returned without a load.
  if (pTextureOverrides) return pTextureOverrides[n];
  CTexture* t = top->GetFaceTexture(n);
  MakeResident(t);
  return t;
}

void CMeshInstance::SetTexture(uint32_t n, CTexture* texture) {
  if (!pMesh) return;
  ShadedMesh* top = pMesh->GetTop();
  const uint32_t count = top->uFaceTextureCount;
  // The first call copies all face textures into the table, so that entries nobody replaces still
  // hold the mesh's own texture when the whole table is swapped in.
  if (!pTextureOverrides && count) {
    pTextureOverrides = std::make_unique<CTexture*[]>(count);
    for (uint32_t i = 0; i < count; ++i) {
      pTextureOverrides[i] = top->GetFaceTexture(i);
      MakeResident(pTextureOverrides[i]);
    }
  }
  if (n >= count) return;
  CTexture* old = pTextureOverrides[n];
  pTextureOverrides[n] = texture;
  // Corner colours are redone only when the change crosses between a self-lit texture and one that
  // is not; null counts as not self-lit.
  if (IsSelfLit(old) != IsSelfLit(texture)) UpdateFaceTextureCornerColours(n, IsSelfLit(texture));
}

// Writes this instance's textures into the shared top mesh, where all its instances see them until
// RestoreTextures gets the same saved list back. Calls must therefore come in pairs. An empty list
// means nothing was swapped, and restoring it does nothing.
void CMeshInstance::ApplyTextureOverrides(std::vector<CTexture*>& saved) {
  saved.clear();
  if (!pTextureOverrides || !pMesh) return;
  ShadedMesh* top = pMesh->GetTop();
  const uint32_t n = std::min<uint32_t>(top->uFaceTextureCount, uint32_t(top->vFaceTextures.size()));
  saved.assign(top->vFaceTextures.begin(), top->vFaceTextures.begin() + n);
  for (uint32_t i = 0; i < n; ++i) top->vFaceTextures[i] = pTextureOverrides[i];
}

void CMeshInstance::RestoreTextures(const std::vector<CTexture*>& saved) {
  if (saved.empty() || !pMesh) return;
  ShadedMesh* top = pMesh->GetTop();
  for (size_t i = 0; i < saved.size() && i < top->vFaceTextures.size(); ++i) top->vFaceTextures[i] = saved[i];
}

int CMeshInstance::FindTextureAnimation(const char* text) const {
  for (size_t i = 0; i < vTextureAnimations.size(); ++i) {
    const MeshTextureAnimation& a = vTextureAnimations[i];
    // The attribute text is a view that need not end in a zero, so it is copied to a string before
    // the search. The first animation whose text contains the wanted part, in any case, is
    // returned.
    std::string name(a.pData ? a.pData->GetText() : std::string_view());
    if (text && FindSubstringNoCase(name.c_str(), text)) return static_cast<int>(i);
  }
  return -1;
}

void CMeshInstance::SetTextureAnimationFrame(int animation, uint32_t frame, bool recurse) {
  if (animation >= 0 && size_t(animation) < vTextureAnimations.size()) {
    MeshTextureAnimation& a = vTextureAnimations[size_t(animation)];
    if (frame < a.GetFrameCount()) {
      // Without this mark ApplyClipChannels would put the mesh's texture back at the next
      // evaluation; a clip record for the same animation still takes over. A frame out of range
      // changes nothing on this instance.
      a.SetHandChosen();
      a.uFrame = frame;
      CTexture* t = pMesh->GetSlotTexture(a.GetFrameSlot(frame));
      MakeResident(t);
      SetTexture(a.GetFaceTexture(), t);
    }
  }
  if (recurse)
    for (MeshChildEntry& c : vChildInstances)
      if (c.pInstance) c.pInstance->SetTextureAnimationFrame(animation, frame, true);
}

// ---------------------------------------------------------------- opacity

float CMeshInstance::GetOpacity() {
  // While the world transform is marked out of date, the stored opacity may lag behind the track,
  // so it is worked out anew before it is returned.
  if (pKeyTrack && pKeyTrack->HasScalarKeys() && !(wWorldFlags & kValid)) RefreshOpacity();
  return fOpacity;
}

// Keeps the colour bits and replaces the top byte: alpha 128 turns 0xFF336699 into 0x80336699.
// Values must stay within 0 to 255, as higher bits are shifted out.
void CMeshInstance::SetCornerAlpha(uint32_t alpha) {
  for (uint32_t& c : vCornerColours) c = (c & 0x00FFFFFFu) | (alpha << 24);
}

// The corners are rewritten only when the 8-bit alpha changes: going from 0.5 to 0.501 stays at
// 127 and just stores the value, while 0.503 reaches 128 and updates them all.
void CMeshInstance::SetOpacityValue(float value) {
  int before = static_cast<int>(fOpacity * 255.0f);
  fOpacity = value;
  int after = static_cast<int>(fOpacity * 255.0f);
  if (after != before) SetCornerAlpha(static_cast<uint32_t>(after));
}

void CMeshInstance::SetOpacity(float value, bool recurse) {
  if (value != fOpacity) {
    value = !(value > 0.0f) ? 0.0f : std::min(value, 1.0f);  // NaN counts as 0
    if (uOpacityDivisor > 0) value /= static_cast<float>(uOpacityDivisor + 1);
    SetOpacityValue(value);
  }
  if (recurse)
    for (MeshChildEntry& c : vChildInstances)
      if (c.pInstance) c.pInstance->SetOpacity(value, true);
}

bool CMeshInstance::SetOpacityDivisor(uint32_t n, bool recurse) {
  // Zero would be a divisor below, so it is refused before this instance or any child has changed.
  if (n == 0) {
    DebugPrintf("CMeshInstance: refusing opacity divisor 0\n");
    return false;
  }
  float scaled = fOpacity * static_cast<float>(uOpacityDivisor) / static_cast<float>(n);
  SetOpacityValue(!(scaled > 0.0f) ? 0.0f : std::min(scaled, 1.0f));
  RelightVertices(true);
  uOpacityDivisor = n;
  if (recurse)
    for (MeshChildEntry& c : vChildInstances)
      if (c.pInstance) c.pInstance->SetOpacityDivisor(n, true);
  return true;
}

// ---------------------------------------------------------------- levels of detail

void CMeshInstance::BuildLODList() {
  // Keeps the list sorted by falling threshold, with this instance first at FLT_MAX. Children at
  // 0.3 and 0.6 give FLT_MAX, 0.6, 0.3, whatever their order, and the last becomes the
  // representative. Equal thresholds stay in child order.
  vLodList.clear();
  vLodList.push_back({this, FLT_MAX});
  iLodCount = 1;
  for (MeshChildEntry& c : vChildInstances) {
    if (!c.pInstance || !c.pInstance->pMesh || !(c.pInstance->pMesh->uFlags & meshflag::kLod)) continue;
    float threshold = 0.0f;
    // The threshold is read only when the placing attribute holds one.
    if (c.iAttribute >= 0 && size_t(c.iAttribute) < pMesh->vAttributes.size()) {
      const MeshAttribute& a = pMesh->vAttributes[size_t(c.iAttribute)];
      if (a.vData.size() >= 4) {
        uint32_t w = a.GetDataWord(0);
        std::memcpy(&threshold, &w, 4);
      }
    }
    // Catches a missing, zero or negative threshold and NaN alike, since each of them fails the
    // comparison.
    if (!(threshold > 0.0f)) threshold = 1.0f;
    auto at = std::find_if(vLodList.begin(), vLodList.end(),
                           [&](const MeshLODEntry& e) { return e.fThreshold < threshold; });
    vLodList.insert(at, {c.pInstance, threshold});
    ++iLodCount;
  }
  pRepresentative = vLodList.back().pInstance;
}

CMeshInstance* CMeshInstance::PickLOD(float metric) {
  // Needs the list from BuildLODList, which holds at least this instance. The bias sets the finest
  // level allowed, and the loop then moves to the lowest threshold that still covers the metric.
  // With FLT_MAX, 0.6, 0.3 and no bias, a metric of 0.5 picks the 0.6 level and 0.2 picks the 0.3
  // level.
  int s = std::min(iLodBias, iLodCount - 1);
  if (s < 0) s = 0;
  // A biased start steps back one level if its threshold is 1 or less: in the same list a bias of
  // 2 starts at 0.6, and a bias of 1 at the full mesh.
  if (s >= 1 && vLodList[size_t(s)].fThreshold <= 1.0f) --s;
  const MeshLODEntry* best = &vLodList[size_t(s)];
  for (size_t i = size_t(s) + 1; i < vLodList.size(); ++i)
    if (vLodList[i].fThreshold < best->fThreshold && metric <= vLodList[i].fThreshold) best = &vLodList[i];
  CMeshInstance* result = best->pInstance;
  // The chosen level takes over the morph frame so that it shows the same shape, but only if it
  // has that many frames; otherwise it keeps its own.
  if (result && result->pMesh && iMorphFrame < static_cast<int32_t>(result->pMesh->uFrameCount))
    result->SetVertexFrame(iMorphFrame);
  pCurrentLOD = result;
  return result;
}

// Going through PickLOD also changes pCurrentLOD and may set the chosen level's morph frame.
void CMeshInstance::PickRepresentativeLOD() { pRepresentative = PickLOD(1.0f); }

CMeshInstance* CMeshInstance::GetLODOwner() {
  return pMesh && (pMesh->uFlags & meshflag::kLod) && pOwner ? pOwner : this;
}

// ---------------------------------------------------------------- layers

void CMeshInstance::AddLayer(CMeshLayer* layer) {
  // Removing first keeps a layer from being listed twice; adding it again moves it to the end.
  lLayers.remove(layer);
  lLayers.push_back(layer);
}

void CMeshInstance::RemoveLayer(CMeshLayer* layer) { lLayers.remove(layer); }

void CMeshInstance::RemoveAllLayers() {
  // The call may delete the layer, so the list holds dead pointers until the clear below. It must
  // not touch the list itself, which is being walked here.
  for (CMeshLayer* layer : lLayers) DetachMeshLayer(layer, this);
  lLayers.clear();
  for (MeshChildEntry& c : vChildInstances)
    if (c.pInstance) c.pInstance->RemoveAllLayers();
}
