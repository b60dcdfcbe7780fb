#pragma once
// The one particle manager: the registry of module prototypes, every
// running system (for the tagged pass, reloads and name lookups), the
// compiler of .psys texts and the particle debug keys.
#include <cstdint>
#include <string>
#include <vector>

#include "effects/particles/ParticleSystemDef.h"

class CParticleModule;
class CParticleSystemInstance;
class CRenderManager;
class IParticleResourceSource;
class IParticleMeshSource;
class IParticleWorldHooks;
struct CameraView;
class COctree;

class CParticleManager {
public:
  CParticleManager();
  ~CParticleManager();
  CParticleManager(const CParticleManager&) = delete;
  CParticleManager& operator=(const CParticleManager&) = delete;

  int GetModuleCount() const { return static_cast<int>(vPrototypes.size()); }
  CParticleModule* GetModule(int index) const;
  // The first prototype whose key equals name in its first 31 characters,
  // any case; null when none.
  CParticleModule* FindModule(const char* name) const;

  void RegisterInstance(CParticleSystemInstance* instance);
  void UnregisterInstance(CParticleSystemInstance* instance);
  CParticleSystemInstance* GetFirstInstance() const { return pFirstInstance; }
  float GetDetailLevel() const { return fDetailLevel; }

  // Compiles a NUL-terminated .psys text into a new definition (free it
  // with FreePsysDefinition). Never fails: what is missing takes defaults.
  const ParticleSystemDef* LoadPsys(const char* text) const;

  // A running system carrying the global option with that name (any case).
  CParticleSystemInstance* FindGlobalSystem(const char* name) const;
  // Every registered TagRender system, newest first.
  void DrawTagged(CRenderManager* rm);
  void ReloadAll();
  // The particle debug keys, read every world step.
  static void HandleDebugKeys(float dt);
  // Writes the template of every module to TemplateParticleSystem.PSYS.
  bool WriteTemplateFile(const char* fileName = "TemplateParticleSystem.PSYS") const;
  // The text WriteTemplateFile writes.
  void BuildTemplateText(std::string& out) const;

  // Where definitions, meshes and world objects are looked up; null means
  // nothing there.
  void SetResourceSource(IParticleResourceSource* source) { pResources = source; }
  void SetMeshSource(IParticleMeshSource* source) { pMeshes = source; }
  void SetWorldHooks(IParticleWorldHooks* hooks) { pWorldHooks = hooks; }
  IParticleResourceSource* GetResourceSource() const { return pResources; }
  IParticleMeshSource* GetMeshSource() const { return pMeshes; }
  IParticleWorldHooks* GetWorldHooks() const { return pWorldHooks; }

  // The render manager, camera and step time that systems read while they
  // update. By default the current world's; a tool or test without a
  // world sets its own (null camera / rm / octree and 0 step go back to the
  // world's).
  void SetFrameContext(CRenderManager* rm, const CameraView* camera, float stepSeconds, COctree* octree = nullptr);
  COctree* GetOctree() const;
  CRenderManager* GetRenderManager() const;
  const CameraView* GetCamera() const;
  // The world's step time (0 when there is none).
  float GetStepTime() const;

private:
  std::vector<CParticleModule*> vPrototypes;
  CParticleSystemInstance* pFirstInstance = nullptr;
  float fDetailLevel = 0.0f;
  IParticleResourceSource* pResources = nullptr;
  IParticleMeshSource* pMeshes = nullptr;
  IParticleWorldHooks* pWorldHooks = nullptr;
  CRenderManager* pContextRenderManager = nullptr;
  const CameraView* pContextCamera = nullptr;
  float fContextStep = 0.0f;
  COctree* pContextOctree = nullptr;
};

CParticleManager& GetParticleManager();

// Appends the commented text of a definition (the header, then each
// module's key and template lines).
void WritePsysFile(const ParticleSystemDef* def, std::string& out);
// The header part alone.
void WritePsysHeader(const ParticleSystemDef* def, std::string& out);
