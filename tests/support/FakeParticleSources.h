/*
 * Answers the particle manager's lookups from tables that a test fills beforehand.
 * CParticleTestContext puts both sources on the one shared manager; a definition asked for by
 * index is then compiled by that same manager on first use and kept in its entry until Unload. The
 * mesh source only looks up what the test placed in its maps, and CCompiledPsys compiles a text
 * directly, past both sources.
 */
#pragma once
// Stand-ins for the resource cache and the mesh side of particle systems:
// .psys texts and texture groups registered by name, and mesh-stored
// definitions by instance. The fixture installs them on the particle
// manager and takes them off again.
#include <cstring>
#include <strings.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "effects/particles/ParticleHooks.h"
#include "effects/particles/ParticleManager.h"
#include "effects/particles/ParticleSystemDef.h"
#include "scene/texture/Texture.h"

class CFakeParticleResources : public IParticleResourceSource {
public:
  struct Entry {
    std::string sName;
    std::string sText;  // .psys text; empty for a texture group
    std::vector<CTexture*> vTextures;
    const ParticleSystemDef* pDef = nullptr;
    int iLoads = 0;
  };

  // The entries own their compiled definitions, so pointers handed out by GetDefinition end with
  // this object.
  ~CFakeParticleResources() override {
    for (Entry& e : vEntries) FreePsysDefinition(e.pDef);
  }

  // The returned index is a position in vEntries; entries are only ever appended, so it stays
  // valid.
  int AddPsys(const std::string& name, const std::string& text) {
    vEntries.push_back({name, text, {}, nullptr, 0});
    return static_cast<int>(vEntries.size()) - 1;
  }
  // n textures under one (wildcard) name.
  std::vector<CTexture*> AddTextures(const std::string& name, int n) {
    Entry e{name, "", {}, nullptr, 0};
    for (int i = 0; i < n; ++i) {
      // Textures are held by pointer, so their addresses survive growth of vOwned and copying of
      // the entry.
      vOwned.push_back(std::make_unique<CTexture>());
      e.vTextures.push_back(vOwned.back().get());
    }
    vEntries.push_back(e);
    return e.vTextures;
  }
  // Leaves an already compiled definition in place; the new text takes effect at the first
  // GetDefinition after Unload.
  void SetText(int index, const std::string& text) { vEntries[static_cast<size_t>(index)].sText = text; }

  int GetIndex(const char* fileName) override {
    // Case is ignored, and of two entries with the same name the one added first wins.
    for (size_t i = 0; i < vEntries.size(); ++i)
      if (strcasecmp(vEntries[i].sName.c_str(), fileName) == 0) return static_cast<int>(i);
    return -1;
  }
  const ParticleSystemDef* GetDefinition(int index) override {
    if (index < 0 || static_cast<size_t>(index) >= vEntries.size()) return nullptr;
    Entry& e = vEntries[static_cast<size_t>(index)];
    if (e.sText.empty()) return nullptr;
    // Compiled once and then reused, so iLoads shows whether a caller caused a reload. A null
    // result is not remembered: the next request compiles again and counts again.
    if (!e.pDef) {
      e.pDef = GetParticleManager().LoadPsys(e.sText.c_str());
      ++e.iLoads;
    }
    return e.pDef;
  }
  void GetTextures(int index, std::vector<CTexture*>& out) override {
    if (index < 0 || static_cast<size_t>(index) >= vEntries.size()) return;
    // Appends to what out already holds; a bad index leaves it unchanged.
    for (CTexture* t : vEntries[static_cast<size_t>(index)].vTextures) out.push_back(t);
  }
  void Unload(int index) override {
    if (index < 0 || static_cast<size_t>(index) >= vEntries.size()) return;
    Entry& e = vEntries[static_cast<size_t>(index)];
    FreePsysDefinition(e.pDef);
    // Makes the next GetDefinition compile again. Pointers given out earlier are no longer valid.
    e.pDef = nullptr;
  }

  std::vector<Entry> vEntries;
  std::vector<std::unique_ptr<CTexture>> vOwned;
};

class CFakeParticleMeshes : public IParticleMeshSource {
public:
  // Being a key is enough: an instance with an empty list of systems still counts as a mesh
  // instance.
  bool IsMeshInstance(CXFormNode* node) override { return systems.count(node) != 0; }
  const ParticleSystemDef* FindMeshSystem(CXFormNode* instance, const char* name) override {
    auto it = systems.find(instance);
    if (it == systems.end()) return nullptr;
    for (const ParticleSystemDef* d : it->second)
      if (strcasecmp(d->GetName(), name) == 0) return d;
    return nullptr;
  }
  int GetTextureAnimationCount(CXFormNode* instance) override {
    auto it = animations.find(instance);
    return it == animations.end() ? 0 : static_cast<int>(it->second.size());
  }
  void AppendTextureAnimation(CXFormNode* instance, int entry, std::vector<CTexture*>& out) override {
    // entry must lie below GetTextureAnimationCount for the same instance, since neither lookup
    // here checks it.
    const auto& list = animations[instance][static_cast<size_t>(entry)];
    out.insert(out.end(), list.begin(), list.end());
  }

  std::map<CXFormNode*, std::vector<const ParticleSystemDef*>> systems;
  std::map<CXFormNode*, std::vector<std::vector<CTexture*>>> animations;
};

// Installs fresh fakes and a frame context (no render manager, no camera,
// a 33 ms step) for one test; removes them afterwards.
struct CParticleTestContext {
  CFakeParticleResources resources;
  CFakeParticleMeshes meshes;

  CParticleTestContext() {
    CParticleManager& m = GetParticleManager();
    m.SetResourceSource(&resources);
    m.SetMeshSource(&meshes);
    m.SetWorldHooks(nullptr);
    m.SetFrameContext(nullptr, nullptr, 0.033f);
  }
  // This body runs before the members are destroyed, so the manager lets go of both sources while
  // they still exist.
  ~CParticleTestContext() {
    CParticleManager& m = GetParticleManager();
    m.SetResourceSource(nullptr);
    m.SetMeshSource(nullptr);
    m.SetWorldHooks(nullptr);
    m.SetFrameContext(nullptr, nullptr, 0.0f);
  }
};

// A definition compiled from text, freed at the end of the scope.
struct CCompiledPsys {
  const ParticleSystemDef* pDef;
  explicit CCompiledPsys(const std::string& text) : pDef(GetParticleManager().LoadPsys(text.c_str())) {}
  ~CCompiledPsys() { FreePsysDefinition(pDef); }
  // Not copyable, because two copies would free the same definition twice.
  CCompiledPsys(const CCompiledPsys&) = delete;
  CCompiledPsys& operator=(const CCompiledPsys&) = delete;
  const ParticleSystemDef* operator->() const { return pDef; }
  const uint8_t* Bytes() const { return pDef->Bytes(); }
};
