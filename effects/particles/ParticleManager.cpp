/*
 * Keeps the module prototypes and a linked list of running systems whose links sit in the
 * instances themselves. The constructor registers the prototypes once, and systems then look them
 * up by the keys in their definitions. An instance enters the list when it is built and leaves it
 * when it is released; the name lookup, the tagged draw pass and reloads all walk that list. The
 * frame getters prefer a context set by hand and otherwise ask the current game world.
 */
#include "effects/particles/ParticleManager.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "core/DebugLog.h"
#include "core/debug/DebugFlags.h"
#include "effects/particles/ParticleHooks.h"
#include "effects/particles/ParticleModule.h"
#include "effects/particles/ParticleSystemInstance.h"
#include "effects/particles/modules/ModuleRegistry.h"
#include "world/camera/GenericCam.h"
#include "platform/PlatformFile.h"
#include "platform/input/KeyState.h"
#include "platform/input/VirtualKeys.h"
#include "world/GameWorld.h"

namespace {
inline char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Stops at a NUL that both strings share, or at the first difference, so neither string is read
// past its end. After n equal characters the rest is ignored: with n = 31, names that differ only
// from the 32nd character on still match.
bool EqualsNoCaseUpTo(const char* a, const char* b, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
    if (!a[i]) return true;
  }
  return true;
}
}  // namespace

CParticleManager::CParticleManager() { RegisterParticleModules(vPrototypes); }

// The manager owns the prototypes only; objects made by CreateInstanceData are deleted by the
// system that holds them.
CParticleManager::~CParticleManager() {
  for (CParticleModule* m : vPrototypes) delete m;
}

CParticleManager& GetParticleManager() {
  static CParticleManager manager;
  return manager;
}

CParticleModule* CParticleManager::GetModule(int index) const {
  return index >= 0 && index < GetModuleCount() ? vPrototypes[static_cast<size_t>(index)] : nullptr;
}

// An entry key has 32 bytes including its NUL, so 31 characters are compared and a longer module
// name still matches a key cut to that length.
CParticleModule* CParticleManager::FindModule(const char* name) const {
  if (!name) return nullptr;
  for (CParticleModule* m : vPrototypes)
    if (EqualsNoCaseUpTo(m->GetName(), name, PsysLayout::kEntryKeySize - 1)) return m;
  return nullptr;
}

// Puts the instance at the head in constant time. The flag turns a second call into a no-op;
// without it, registering the head again would link it to itself and every walk would loop
// forever.
void CParticleManager::RegisterInstance(CParticleSystemInstance* instance) {
  if (!instance || instance->bRegistered) return;
  instance->pPrevInstance = nullptr;
  instance->pNextInstance = pFirstInstance;
  if (pFirstInstance) pFirstInstance->pPrevInstance = instance;
  pFirstInstance = instance;
  instance->bRegistered = true;
}

void CParticleManager::UnregisterInstance(CParticleSystemInstance* instance) {
  if (!instance || !instance->bRegistered) return;
  // An instance with no predecessor is the head, so the list's own pointer has to move on instead.
  if (instance->pPrevInstance) instance->pPrevInstance->pNextInstance = instance->pNextInstance;
  else pFirstInstance = instance->pNextInstance;
  if (instance->pNextInstance) instance->pNextInstance->pPrevInstance = instance->pPrevInstance;
  instance->pNextInstance = instance->pPrevInstance = nullptr;
  instance->bRegistered = false;
}

// Compares the whole 32-byte name field, so unlike in FindModule a longer search name fails at the
// stored NUL. If several systems share the name, the one registered last is returned.
CParticleSystemInstance* CParticleManager::FindGlobalSystem(const char* name) const {
  if (!name) return nullptr;
  for (CParticleSystemInstance* i = pFirstInstance; i; i = i->pNextInstance)
    if (i->pDefinition && i->pDefinition->Has(PsysOption::GlobalSystem) &&
        EqualsNoCaseUpTo(i->pDefinition->GetName(), name, PsysLayout::kNameSize))
      return i;
  return nullptr;
}

void CParticleManager::DrawTagged(CRenderManager* rm) {
  for (CParticleSystemInstance* i = pFirstInstance; i;) {
    // The successor is read before drawing, so the walk can go on even if Draw takes this instance
    // off the list.
    CParticleSystemInstance* next = i->pNextInstance;
    if (i->pDefinition && i->pDefinition->Has(PsysOption::TagRender)) i->Draw(rm);
    i = next;
  }
}

// Works from a snapshot, because Reload unregisters an instance and registers it again at the
// head, which would upset a walk of the live list. Every resource is unloaded before the first
// reload, so a definition that one system has just fetched anew is not unloaded again on behalf of
// another that shares it.
void CParticleManager::ReloadAll() {
  std::vector<CParticleSystemInstance*> all;
  for (CParticleSystemInstance* i = pFirstInstance; i; i = i->pNextInstance) all.push_back(i);
  if (pResources)
    for (CParticleSystemInstance* i : all)
      if (i->iResourceId != -1) pResources->Unload(i->iResourceId);
  // A reload deletes the child systems its modules own, so each instance is
  // looked up again before it is touched.
  auto registered = [this](CParticleSystemInstance* p) {
    for (CParticleSystemInstance* i = pFirstInstance; i; i = i->pNextInstance)
      if (i == p) return true;
    return false;
  };
  for (CParticleSystemInstance* i : all)
    if (registered(i)) i->Reload();
}

void CParticleManager::BuildTemplateText(std::string& out) const {
  constexpr size_t kZeroArea = 1000000;
  // One zero-filled buffer stands in for the definition header and for each module's parameter
  // block, so no text has to be compiled to get the template.
  std::unique_ptr<uint8_t[]> zeros(new uint8_t[PsysLayout::kHeaderSize + kZeroArea]());
  const ParticleSystemDef* def = reinterpret_cast<const ParticleSystemDef*>(zeros.get());
  WritePsysHeader(def, out);
  const uint8_t* block = zeros.get() + PsysLayout::kHeaderSize;
  for (const CParticleModule* m : vPrototypes) {
    out += m->GetName();
    out += " = {\r\n";
    m->WriteTemplate(block, out);
    out += "}\r\n\r\n";
  }
}

bool CParticleManager::WriteTemplateFile(const char* fileName) const {
  std::string text;
  BuildTemplateText(text);
  if (!plat::WriteWholeFileAtomic(fileName, text.data(), text.size())) {
    LogFileCreateError(fileName);
    return false;
  }
  return true;
}

void CParticleManager::HandleDebugKeys(float) {
  if (!g_bEngineDebugging) return;
  if (!plat::IsKeyDownNoQuery(plat::VKey::Control) || !plat::IsKeyDownNoQuery(plat::VKey::Shift)) return;
  CParticleManager& manager = GetParticleManager();
  // There is no test for a fresh key press: each call made while the keys read as down repeats the
  // action.
  if (plat::IsKeyDownNoQuery('R')) manager.ReloadAll();
  if (plat::IsKeyDownNoQuery('T')) manager.WriteTemplateFile();
}

// The pointers are kept, not the objects, so the caller must keep these alive until it sets
// another context. Each value falls back to the world's on its own.
void CParticleManager::SetFrameContext(CRenderManager* rm, const CameraView* camera, float stepSeconds,
                                       COctree* octree) {
  pContextOctree = octree;
  pContextRenderManager = rm;
  pContextCamera = camera;
  fContextStep = stepSeconds;
}

CRenderManager* CParticleManager::GetRenderManager() const {
  if (pContextRenderManager) return pContextRenderManager;
  CGameWorld* world = GetGameWorld();
  return world ? world->GetRenderManager() : nullptr;
}

const CameraView* CParticleManager::GetCamera() const {
  if (pContextCamera) return pContextCamera;
  CGameWorld* world = GetGameWorld();
  CGenericCam* camera = world ? world->GetCurrentCamera() : nullptr;
  return camera ? &camera->view : nullptr;
}

// A context step of zero or less counts as not set.
float CParticleManager::GetStepTime() const {
  if (fContextStep > 0.0f) return fContextStep;
  CGameWorld* world = GetGameWorld();
  return world ? world->fStep : 0.0f;
}

COctree* CParticleManager::GetOctree() const {
  if (pContextOctree) return pContextOctree;
  CGameWorld* world = GetGameWorld();
  return world ? world->GetOctree() : nullptr;
}
