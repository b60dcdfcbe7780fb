/*
 * Runs one particle system from a compiled definition. The particles are records in one byte
 * array, chained by index into a live list and a free list; indices stay valid when the array
 * grows and moves, pointers do not. Build finds each module through the manager and sorts the
 * modules by phase into lists, which CreateParticle, Update and Draw walk. Update first ages the
 * particles, then lets the system modules run, and last runs the particle modules over what is
 * alive. Release returns the object to its empty state and comes before each build.
 */
#include "effects/particles/ParticleSystemInstance.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/DebugLog.h"
#include "core/math/CameraView.h"
#include "effects/particles/ParticleHooks.h"
#include "effects/particles/ParticleManager.h"
#include "effects/particles/ParticleModule.h"
#include "platform/PlatformFile.h"
#include "platform/input/KeyState.h"
#include "scene/render/RenderManager.h"
#include "scene/texture/Texture.h"
#include "scene/texture/TextureFlags.h"
#include "scene/xform/XFormNode.h"
#include "spatial/convex/ConvexVolume.h"

namespace {
// Budgets beyond this are cut to it: a definition may ask for any number,
// but the tag array and the record reserve are made for the whole budget.
constexpr int64_t kMaxBudget = 1 << 20;
// Records reserved up front, so a warm system never reallocates while it
// runs (larger budgets grow past this one record at a time).
constexpr size_t kReservedRecords = 16384;
// Frame lists longer than this (a huge loop count) are cut.
constexpr size_t kMaxFrames = 4096;
}  // namespace

CParticleSystemInstance::CParticleSystemInstance() { tEmitterLocal.SetIdentity(); }

CParticleSystemInstance::~CParticleSystemInstance() { Release(); }

// Looks among the resources first, then among the systems stored in the node's mesh. A name found
// as a resource is final: if its definition is missing, the mesh is not tried. When nothing is
// found, the system that was running before stays as it was.
bool CParticleSystemInstance::CreateByName(const char* name, CXFormNode* node, const TTransform& transform,
                                           float rateScale) {
  if (!name) name = "";
  CParticleManager& manager = GetParticleManager();
  if (IParticleResourceSource* resources = manager.GetResourceSource()) {
    int index = *name ? resources->GetIndex(name) : -1;
    if (index != -1) return Create(index, node, transform, rateScale);
  }
  IParticleMeshSource* meshes = manager.GetMeshSource();
  if (node && meshes && meshes->IsMeshInstance(node)) {
    if (const ParticleSystemDef* def = meshes->FindMeshSystem(node, name)) {
      Build(def, node, transform, rateScale);
      // An id of -1 marks a system that did not come from a resource, which Reload and ReloadAll
      // leave alone.
      iResourceId = -1;
      return true;
    }
  }
  DebugPrintf("%s\n", plat::GetWorkingDirectory().c_str());
  // The message box of a windowed build; here the caption and text go to
  // the debug output.
  DebugPrintf("Particle System Not Found: %s\n", name);
  return false;
}

// Without a definition the old system is still released, but the id, node, transform and rate are
// remembered so that a later Reload can try again with them.
bool CParticleSystemInstance::Create(int resourceId, CXFormNode* node, const TTransform& transform, float rateScale) {
  IParticleResourceSource* resources = GetParticleManager().GetResourceSource();
  const ParticleSystemDef* def = resources ? resources->GetDefinition(resourceId) : nullptr;
  if (!def) {
    Release();
    iResourceId = resourceId;
    pEmitterNode = node;
    tEmitterLocal = transform;
    fRateScale = rateScale;
    return false;
  }
  Build(def, node, transform, rateScale);
  iResourceId = resourceId;
  return true;
}

// The definition is borrowed, not copied, and must outlive its use here. The emitter, options and
// record size are set before the modules are made, so InitInstance can read them; the texture list
// is built only after all modules.
void CParticleSystemInstance::Build(const ParticleSystemDef* def, CXFormNode* node, const TTransform& transform,
                                    float rateScale) {
  Release();
  if (!def) return;
  CParticleManager& manager = GetParticleManager();
  pDefinition = def;
  manager.RegisterInstance(this);
  tEmitterLocal = transform;
  vEmitterVelocity.Set(0, 0, 0);
  pEmitterNode = node;
  IParticleMeshSource* meshes = manager.GetMeshSource();
  pEmitterMeshInstance = node && meshes && meshes->IsMeshInstance(node) ? node : nullptr;
  fRateScale = rateScale;
  uColor = 0xFFFFFFFFu;
  fEmitScalar = 1.0f;
  pTagOwner = nullptr;
  // A smaller size in the definition is raised to the 32-byte base, since CreateParticle writes
  // the base fields without checking.
  uRecordSize = std::max(def->GetRecordSize(), ParticleField::kBaseSize);
  uOptions = def->GetOptions();
  fLifeRate = def->GetLifeRate();
  vEmitterWorldPos = ComputeEmitterWorldPos();
  // Must come after uRecordSize and uOptions are set, because it sizes the record reserve and the
  // tag array from them.
  SetDetail(manager.GetDetailLevel());
  fAge = 0.0f;

  uint32_t count = def->GetModuleCount();
  vModules.reserve(count);
  for (uint32_t i = 0; i < count; ++i) {
    // An unknown key leaves a null in vModules, so that slot i still belongs to entry i and its
    // block. With no phases it gets into no list, and thus the null is never called.
    CParticleModule* m = manager.FindModule(def->GetModuleKey(i));
    uint32_t phases = m ? m->GetPhaseMask() : 0;
    bool own = false;
    if (m && (phases & ParticlePhase::InstanceState)) {
      // When no own object is made, the shared prototype serves this system too, and InitInstance
      // is not called on it.
      if (CParticleModule* mine = m->CreateInstanceData()) {
        m = mine;
        own = true;
      }
    }
    vModules.push_back(m);
    vOwnsModule.push_back(own ? 1 : 0);
    int32_t index = static_cast<int32_t>(i);
    if (phases & ParticlePhase::Init) vInitList.push_back(index);
    if (phases & ParticlePhase::Update) vUpdateList.push_back(index);
    if (phases & ParticlePhase::Render) vRenderList.push_back(index);
    if (phases & ParticlePhase::SystemUpdate) vSystemList.push_back(index);
    if (own) m->InitInstance(def->GetBlock(i), *this);
  }
  BuildTextureList();
}

// A material reference other than -1 picks a texture animation of the emitter's mesh; -1 picks the
// source art by name. The list never ends up empty: with no textures it holds one null.
void CParticleSystemInstance::BuildTextureList() {
  vTextures.clear();
  CParticleManager& manager = GetParticleManager();
  int32_t material = pDefinition->GetMaterialReference();
  if (material != -1) {
    IParticleMeshSource* meshes = manager.GetMeshSource();
    if (meshes && pEmitterMeshInstance && material >= 0 &&
        meshes->GetTextureAnimationCount(pEmitterMeshInstance) > material)
      meshes->AppendTextureAnimation(pEmitterMeshInstance, material, vTextures);
  } else if (IParticleResourceSource* resources = manager.GetResourceSource()) {
    const char* art = pDefinition->GetSourceArt();
    int index = *art ? resources->GetIndex(art) : -1;
    if (index != -1) resources->GetTextures(index, vTextures);
  }
  if (vTextures.size() > kMaxFrames) vTextures.resize(kMaxFrames);
  for (CTexture* t : vTextures) {
    if (!t) continue;
    // The flags are changed on the texture object itself, so everything else that uses that object
    // sees them as well.
    if (uOptions & PsysOption::AdditiveTextures) t->uFlags = (t->uFlags & ~texflag::kBlendFactors) | 0x100000u;
    t->uFlags |= texflag::kNoCollide;
  }
  if (uOptions & PsysOption::AnimateTextures) {
    size_t n = vTextures.size();
    // Appends the inner frames backwards: 0 1 2 3 becomes 0 1 2 3 2 1. The end frames are not
    // doubled, so the sequence can repeat without a stutter. Below three frames there is nothing
    // between the ends to add.
    if ((uOptions & PsysOption::AnimateTexturesPingPong) && n >= 3)
      for (size_t i = n - 2; i >= 1; --i) vTextures.push_back(vTextures[i]);
    size_t run = vTextures.size();
    int32_t loops = pDefinition->GetAnimationLoops();
    if (run >= 2 && loops >= 2) {
      // The cap allows whole runs only, so the animation never stops midway: a run of 6 frames
      // with 1000 loops is cut to 4096 / 6 = 682 runs, or 4092 frames.
      int64_t want = std::min<int64_t>(loops, static_cast<int64_t>(kMaxFrames / run));
      for (int64_t l = 1; l < want; ++l)
        for (size_t i = 0; i < run; ++i) vTextures.push_back(vTextures[i]);
    }
  }
  if (vTextures.empty()) vTextures.push_back(nullptr);
}

// With a node, the local origin is carried through the node's world transform; without one, the
// local transform already counts as world space.
TVector3 CParticleSystemInstance::ComputeEmitterWorldPos() const {
  if (!pEmitterNode) return tEmitterLocal.origin;
  TVector3 out;
  return pEmitterNode->GetWorldTransform().TransformPoint(out, tEmitterLocal.origin);
}

TTransform CParticleSystemInstance::GetEmitterTransform() const {
  if (!pEmitterNode) return tEmitterLocal;
  TTransform out;
  return pEmitterNode->GetWorldTransform().Compose(out, tEmitterLocal);
}

void CParticleSystemInstance::SetEmitter(ParticleTagList* tagOwner, CXFormNode* node, const TTransform& transform,
                                         const TVector3& velocity, uint32_t color, float emitScalar,
                                         float rateScale) {
  pTagOwner = tagOwner;
  pEmitterNode = node;
  IParticleMeshSource* meshes = GetParticleManager().GetMeshSource();
  pEmitterMeshInstance = node && meshes && meshes->IsMeshInstance(node) ? node : nullptr;
  tEmitterLocal = transform;
  vEmitterVelocity = velocity;
  uColor = color;
  fRateScale = rateScale;
  // The scalar is capped at the definition's maximum but has no lower bound here. At zero or less,
  // Update neither follows the emitter nor ticks the generators.
  float top = pDefinition ? pDefinition->GetMaxEmitScalar() : emitScalar;
  fEmitScalar = emitScalar > top ? top : emitScalar;
  // Refreshed at once, so the next Update measures the emitter's velocity from the new place and a
  // jump to it does not count as motion.
  vEmitterWorldPos = ComputeEmitterWorldPos();
}

// Interpolates the budget between the low and high limits: 100 and 300 at factor 0.5 give 200. All
// current particles are dropped, since the tag array is made anew for the new budget. A result
// that is not finite gives a budget of 0.
void CParticleSystemInstance::SetDetail(float factor) {
  ClearParticles();
  vTags.clear();
  if (!pDefinition) {
    iBudget = 0;
    return;
  }
  int64_t low = pDefinition->GetMaxParticlesLow(), high = pDefinition->GetMaxParticlesHigh();
  double exact = static_cast<double>(low) + static_cast<double>(high - low) * static_cast<double>(factor);
  int64_t budget = std::isfinite(exact) ? static_cast<int64_t>(std::trunc(exact)) : 0;
  if (budget < 0) {
    DebugPrintf("CParticleSystemInstance: '%s' asks for %lld particles; none are made\n", pDefinition->GetName(),
                static_cast<long long>(budget));
    budget = 0;
  } else if (budget > kMaxBudget) {
    DebugPrintf("CParticleSystemInstance: '%s' asks for %lld particles; cut to %lld\n", pDefinition->GetName(),
                static_cast<long long>(budget), static_cast<long long>(kMaxBudget));
    budget = kMaxBudget;
  }
  iBudget = static_cast<int32_t>(budget);
  vRecords.reserve(std::min<size_t>(static_cast<size_t>(iBudget), kReservedRecords) * uRecordSize);
  // One tag for each possible record index. The array is not resized while particles live, so the
  // tags that are linked into owners' lists keep their addresses.
  if (uOptions & PsysOption::TagRender) vTags.assign(static_cast<size_t>(iBudget), ParticleTag{});
}

// Tags are unlinked first, because the lists they hang in belong to others and would otherwise
// keep pointing at them.
void CParticleSystemInstance::ClearParticles() {
  for (ParticleTag& t : vTags) t.Unlink();
  vRecords.clear();
  iFreeHead = -1;
  iLiveHead = -1;
  uLiveCount = 0;
}

void CParticleSystemInstance::UnlinkTag(int index) {
  if (static_cast<size_t>(index) < vTags.size()) vTags[static_cast<size_t>(index)].Unlink();
}

// With TickGeneratorsSeparate set, Update skips this call and the system's user has to make it.
void CParticleSystemInstance::TickGenerators(float dt) {
  if (!pDefinition) return;
  for (int32_t e : vSystemList) vModules[static_cast<size_t>(e)]->Update(*this, pDefinition->GetBlock(e), dt);
}

void CParticleSystemInstance::Update(float dt) {
  if (!pDefinition) return;
  fAge += dt;

  int32_t previous = -1;
  for (int32_t i = iLiveHead; i != -1;) {
    uint8_t* r = Record(i);
    // Read before anything is relinked, because a dead record's next field is reused for the free
    // list.
    int32_t next = LoadI32(r + ParticleField::kNext);
    float life = LoadF32(r + ParticleField::kLife) - dt * LoadF32(r + ParticleField::kLifeRate);
    StoreF32(r + ParticleField::kLife, life);
    if (life > 0.0f) {
      previous = i;
    } else {
      // Takes the record out of the live list: the head moves on if nothing alive came before it,
      // otherwise the last survivor is linked to the successor. The record then goes to the front
      // of the free list and is the first to be reused.
      if (previous == -1) iLiveHead = next;
      else StoreI32(Record(previous) + ParticleField::kNext, next);
      --uLiveCount;
      UnlinkTag(i);
      StoreI32(r + ParticleField::kNext, iFreeHead);
      iFreeHead = i;
    }
    i = next;
  }

  // Comes after the ageing pass, so a particle emitted here starts with its full life, and before
  // the particle modules, so it is already moved in the frame of its birth. The position is
  // updated before the generators run, so they see the current emitter.
  if (fEmitScalar > 0.0f) {
    TVector3 old = vEmitterWorldPos;
    vEmitterWorldPos = ComputeEmitterWorldPos();
    float step = GetParticleManager().GetStepTime();
    // Divides by the manager's step time rather than by dt; a step of zero gives zero velocity
    // instead of a division by zero.
    vEmitterVelocity = step > 0.0f ? (vEmitterWorldPos - old) * (1.0f / step) : TVector3(0, 0, 0);
    if (!(uOptions & PsysOption::TickGeneratorsSeparate)) TickGenerators(dt);
  }
  if (iLiveHead == -1) return;
  for (int32_t e : vUpdateList) vModules[static_cast<size_t>(e)]->Update(*this, pDefinition->GetBlock(e), dt);

  if (uOptions & (PsysOption::ClipParticlesWithinRange | PsysOption::WrapParticlesWithinRange)) {
    float range = pDefinition->GetRange();
    TVector3 lo = vEmitterWorldPos - TVector3(range, range, range);
    TVector3 hi = vEmitterWorldPos + TVector3(range, range, range);
    bool clip = (uOptions & PsysOption::ClipParticlesWithinRange) != 0;
    ForEachLive([&](uint8_t* r, int) {
      TVector3 p = LoadVec3(r + ParticleField::kPosition);
      if (clip) {
        // KillParticle only changes life and life rate, so the links that this walk follows stay
        // intact. If both options are set, clipping wins.
        if (p.x < lo.x || p.x > hi.x || p.y < lo.y || p.y > hi.y || p.z < lo.z || p.z > hi.z) KillParticle(r);
        return;
      }
      for (int a = 0; a < 3; ++a) {
        // Wrapping puts the particle exactly on the opposite face and drops the overshoot: with
        // bounds -10 and 10, a coordinate of 12 becomes -10, not -8.
        if (p[a] > hi[a]) p[a] = lo[a];
        else if (p[a] < lo[a]) p[a] = hi[a];
      }
      StoreVec3(r + ParticleField::kPosition, p);
    });
  }
}

// Refuses spheres outside the frustum and those too small on screen. Without a camera everything
// passes; without a render manager only the frustum counts.
bool CParticleSystemInstance::PassesVisCheck(const TVector3& position, float size) const {
  CParticleManager& manager = GetParticleManager();
  const CameraView* camera = manager.GetCamera();
  if (!camera) return true;
  if (const CConvexVolume* frustum = camera->GetFrustum())
    if (frustum->ClassifySphere(position, size) < 0) return false;
  const CRenderManager* rm = manager.GetRenderManager();
  if (!rm) return true;
  if (camera->orthographic) return !(size * rm->fOrthoScale < 1.5f);
  float depth = Dot(position - camera->view.origin, camera->view.rot.rows[0]);
  // The size test written without a division, so a depth of zero or less simply passes. With size
  // 2 and focal length 500 the limit is 2 * 500 * 0.66 = 660 units of depth.
  return !(depth > size * rm->fFocalLength * 0.66f);
}

// Returns the index of the new record, or -1 if the scalar is below the minimum, the visibility
// check fails or the budget is used up. All these tests come before a record is taken, so a
// refusal changes nothing.
int CParticleSystemInstance::CreateParticle(const ParticleCreateInfo& info) {
  if (!pDefinition || !info.pEmitter) return -1;
  float scalar = info.fEmitScalar;
  if (scalar < pDefinition->GetMinEmitScalar()) return -1;
  if (scalar > pDefinition->GetMaxEmitScalar()) scalar = pDefinition->GetMaxEmitScalar();
  float size = pDefinition->GetDefaultSize();
  if (uOptions & PsysOption::ScaleInitialSizeByEmitter) size *= scalar;
  const TVector3& position = info.pEmitter->origin;
  if ((uOptions & PsysOption::VisCheckOnCreation) && !PassesVisCheck(position, size)) return -1;

  int32_t index;
  if (iFreeHead != -1) {
    index = iFreeHead;
    iFreeHead = LoadI32(Record(index) + ParticleField::kNext);
  } else {
    // With the free list empty every record is alive, so the live count equals the record count
    // and this test also keeps indices below the budget.
    if (static_cast<int64_t>(uLiveCount) >= iBudget) return -1;
    size_t count = vRecords.size() / uRecordSize;
    index = static_cast<int32_t>(count);
    vRecords.resize((count + 1) * uRecordSize, 0);
    uint8_t* fresh = Record(index);
    // Only a fresh record gets these neutral values; a reused one keeps what its last particle
    // left in the fields beyond the base.
    if (uRecordSize >= ParticleField::kMassSize) StoreF32(fresh + ParticleField::kInverseMass, 1.0f);
    if (uRecordSize >= ParticleField::kStretchSize) StoreF32(fresh + ParticleField::kStretch, 1.0f);
  }
  uint8_t* r = Record(index);
  StoreF32(r + ParticleField::kLife, 1.0f);
  StoreF32(r + ParticleField::kLifeRate, fLifeRate);
  StoreVec3(r + ParticleField::kPosition, position);
  StoreF32(r + ParticleField::kSize, size);
  uint32_t color = info.uColor;
  if (uOptions & PsysOption::LightOnCreation) {
    IParticleWorldHooks* hooks = GetParticleManager().GetWorldHooks();
    const CameraView* camera = GetParticleManager().GetCamera();
    TVector3 rgb;
    if (hooks && camera && hooks->SumLightColour(position, -camera->view.rot.rows[0], rgb)) {
      // Multiplies one colour byte by the light and clamps before the conversion, so it cannot
      // spill into the next channel: 128 * 2.5 = 320 becomes 255. Alpha is left as it was.
      auto scale = [](uint32_t byte, float f) {
        float v = static_cast<float>(byte) * f;
        return v >= 255.0f ? 255u : (v > 0.0f ? static_cast<uint32_t>(v) : 0u);
      };
      color = (color & 0xFF000000u) | (scale((color >> 16) & 0xFF, rgb.x) << 16) |
              (scale((color >> 8) & 0xFF, rgb.y) << 8) | scale(color & 0xFF, rgb.z);
    }
  }
  StoreU32(r + ParticleField::kColor, color);
  StoreI32(r + ParticleField::kNext, iLiveHead);
  iLiveHead = index;
  ++uLiveCount;
  if ((uOptions & PsysOption::TagRender) && info.pTagOwner && static_cast<size_t>(index) < vTags.size())
    info.pTagOwner->Link(vTags[static_cast<size_t>(index)]);
  static const TVector3 kStill(0, 0, 0);
  const TVector3& velocity = info.pEmitterVelocity ? *info.pEmitterVelocity : kStill;
  // The base fields and the live link are complete before the modules run. Record(index) is
  // fetched anew for each module, because a module that creates further particles can make the
  // array grow and move.
  for (int32_t e : vInitList)
    vModules[static_cast<size_t>(e)]->InitParticle(*this, pDefinition->GetBlock(e), Record(index), index,
                                                    *info.pEmitter, velocity, info.pTagOwner);
  return index;
}

// Leaves a sliver of life instead of unlinking, so it can be called during a walk of the live
// list. At rate 1 the particle expires in the next Update whose dt is at least 0.0001.
void CParticleSystemInstance::KillParticle(uint8_t* record) {
  StoreF32(record + ParticleField::kLife, 0.0001f);
  StoreF32(record + ParticleField::kLifeRate, 1.0f);
}

// Starts from the emitter's position, so a system without particles gives a box of that single
// point. The box is widened on all sides by the largest particle size, not by each particle's own.
TAabb CParticleSystemInstance::GetBounds() const {
  TAabb box{vEmitterWorldPos, vEmitterWorldPos};
  float largest = 0.0f;
  const uint8_t* base = vRecords.data();
  for (int i = iLiveHead; i != -1;) {
    const uint8_t* r = base + static_cast<size_t>(i) * uRecordSize;
    TVector3 p = LoadVec3(r + ParticleField::kPosition);
    box.min.Set(std::min(box.min.x, p.x), std::min(box.min.y, p.y), std::min(box.min.z, p.z));
    box.max.Set(std::max(box.max.x, p.x), std::max(box.max.y, p.y), std::max(box.max.z, p.z));
    largest = std::max(largest, LoadF32(r + ParticleField::kSize));
    i = LoadI32(r + ParticleField::kNext);
  }
  TVector3 grow(largest, largest, largest);
  box.min = box.min - grow;
  box.max = box.max + grow;
  return box;
}

CTexture* CParticleSystemInstance::GetFrame(const uint8_t* record, int index) const {
  size_t n = vTextures.size();
  if (n <= 1) return n ? vTextures[0] : nullptr;
  if (uOptions & PsysOption::AnimateTextures) {
    // Life runs from 1 to 0, so the frames run from first to last: with 6 frames, life 0.5 gives
    // frame 3. At life 0 the product would be 6, which the cap brings back to 5.
    float f = (1.0f - LoadF32(record + ParticleField::kLife)) * static_cast<float>(n);
    size_t frame = f > 0.0f ? static_cast<size_t>(std::min(f, static_cast<float>(n - 1))) : 0;
    return vTextures[frame];
  }
  // Without animation a particle keeps one frame for its whole life, chosen by its record index.
  return vTextures[static_cast<size_t>(index) % n];
}

// Without TagRender there are no tags and the answer is false. A negative index turns into a huge
// unsigned value and fails the same test.
bool CParticleSystemInstance::IsTagVisible(int index, int32_t frameStamp) const {
  return static_cast<size_t>(index) < vTags.size() && vTags[static_cast<size_t>(index)].iStamp == frameStamp;
}

void CParticleSystemInstance::Draw(CRenderManager* rm) {
  if (!pDefinition || !rm) return;
  for (int32_t e : vRenderList) vModules[static_cast<size_t>(e)]->Render(*this, pDefinition->GetBlock(e), rm);
  if (plat::IsKeyDownNoQuery('D')) DrawDebug(rm);
}

void CParticleSystemInstance::DrawDebug(CRenderManager* rm) {
  if (!pDefinition || !rm) return;
  // Walks the system modules, not the render modules, so the debug view comes from those that run
  // once per frame for the whole system.
  for (int32_t e : vSystemList) vModules[static_cast<size_t>(e)]->DrawDebug(rm, *this, pDefinition->GetBlock(e));
}

// Starts the system over at its present emitter: its particles are lost and its age returns to 0.
// The definition is fetched again by id, so a changed one takes effect.
void CParticleSystemInstance::Reload() {
  if (iResourceId == -1) return;
  CXFormNode* node = pEmitterNode;
  TTransform local = tEmitterLocal;
  float rate = fRateScale;
  int id = iResourceId;
  Release();
  Create(id, node, local, rate);
}

// Can be called repeatedly and on an object that was never built. Only modules flagged in
// vOwnsModule are deleted, since the rest are the manager's prototypes. The definition is merely
// forgotten, not freed, while the resource id and emitter stay for a later reload.
void CParticleSystemInstance::Release() {
  ClearParticles();
  vTags.clear();
  vTags.shrink_to_fit();
  for (size_t i = 0; i < vModules.size(); ++i)
    if (vOwnsModule[i]) delete vModules[i];
  vModules.clear();
  vOwnsModule.clear();
  vInitList.clear();
  vUpdateList.clear();
  vRenderList.clear();
  vSystemList.clear();
  if (bRegistered) GetParticleManager().UnregisterInstance(this);
  pDefinition = nullptr;
}
