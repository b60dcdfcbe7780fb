#pragma once
// What running particle systems need from the layers that own resources,
// meshes and world objects. Each side implements its interface and
// registers it with the manager at start-up; without one, the lookups find
// nothing (systems then have no definition, no art, no lights).
#include <cstdint>
#include <vector>

#include "core/math/Vector.h"

class CTexture;
class CXFormNode;
class CBoundedObject;
struct ParticleSystemDef;
struct ParticleTagList;

// The resource cache's side: .psys definitions (type 7) and texture groups
// by file name.
class IParticleResourceSource {
public:
  virtual ~IParticleResourceSource() = default;
  // The entry of a file name (wildcards allowed), -1 when no such file.
  virtual int GetIndex(const char* fileName) = 0;
  // The compiled definition of a .psys entry, loaded on first use; null
  // when the entry is not a particle system or would not load.
  virtual const ParticleSystemDef* GetDefinition(int index) = 0;
  // Every texture of the entry (all files a wildcard name matches, in the
  // cache's order).
  virtual void GetTextures(int index, std::vector<CTexture*>& out) = 0;
  // Frees the loaded object; the next GetDefinition reads the file again.
  virtual void Unload(int index) = 0;
};

// The mesh-instance side (stand-in until mesh instances exist): systems
// stored in a mesh (attribute 64) and its texture-animation entries.
class IParticleMeshSource {
public:
  virtual ~IParticleMeshSource() = default;
  // True when the node is a mesh instance.
  virtual bool IsMeshInstance(CXFormNode* node) = 0;
  // The first system of the instance's mesh whose name equals name (any
  // case), already checked by ReadMeshParticleSystem; null when none.
  virtual const ParticleSystemDef* FindMeshSystem(CXFormNode* instance, const char* name) = 0;
  // Number of texture-animation entries of the instance's mesh.
  virtual int GetTextureAnimationCount(CXFormNode* instance) = 0;
  virtual void AppendTextureAnimation(CXFormNode* instance, int entry, std::vector<CTexture*>& out) = 0;
};

// The world-object side (stand-in until structure bodies, rigid collision
// bodies and the light manager exist).
class IParticleWorldHooks {
public:
  virtual ~IParticleWorldHooks() = default;
  // The tag list of an object hit by a particle, null when it has none.
  virtual ParticleTagList* GetTagList(CBoundedObject* object) = 0;
  // Centre and linear velocity of the rigid body behind an object flagged
  // RigidDynamic; false when it has none.
  virtual bool GetBodyMotion(CBoundedObject* object, TVector3& position, TVector3& velocity) = 0;
  // Red, green and blue factors of the scene lights at a point for a
  // surface with that normal; false when there are no lights.
  virtual bool SumLightColour(const TVector3& point, const TVector3& normal, TVector3& rgb) = 0;
};
