#pragma once
// A piece of level scenery made from its own mesh: it shows its mesh
// instance, collides through static primitives it puts into the octree (a
// sphere-tree obstacle when the mesh carries collision spheres, otherwise
// one polygon per face), carries attach effects, takes damage and answers
// the event channels those effects read.
#include <cstdint>
#include <memory>
#include <vector>

#include "physics/terrain/StaticPrimitives.h"
#include "physics/terrain/TerrainPolygons.h"
#include "spatial/collision/CollisionObject.h"
#include "world/GameObject.h"
#include "world/interfaces/AttachObjectCarrier.h"
#include "world/interfaces/DamageInfo.h"
#include "world/interfaces/ParticleTagList.h"

class ShadedMesh;
class CMeshInstance;

class CStructureBody : public CGameObject, public CCollisionObject, public CDamageInfo, public CAttachObjectCarrier {
public:
  CStructureBody();
  // Out of the octree, the obstacle with its tree, the collision polygons,
  // then the effects, then the mesh instance.
  ~CStructureBody() override;

  // ---- game object
  void OnAdded(bool created) override;
  void Update(float seconds) override;

  // ---- damage
  virtual void ApplyImpact(const IntersectionHit& hit, float strength);
  virtual void TakeDamage(const IntersectionHit& hit, float amount);
  virtual void ApplyContactDamage(const IntersectionHit& hit, float strength);
  // Structures do not move.
  virtual void ApplyPush(const TVector3& impulse, const TVector3& point) { (void)impulse, (void)point; }

  // ---- collision part
  bool Intersect(GenericIntersection* query) override;
  void Render(CRenderManager* rm) override;
  CollisionInfo* GetCollisionInfo(CCollisionObject*) override { return nullptr; }
  bool AcceptsCollision(CCollisionObject*) override { return true; }
  bool OnCollision(CollisionInfo* partner, const IntersectionHit& hit) override;

  // ---- carrier
  float GetTriggerValue(int32_t channel) override;

  // ---- set-up
  // False when the cache holds no mesh under that index.
  bool SetupFromRecord(const TTransform& transform, int32_t resourceId, bool unused, bool inside, bool foreground,
                       bool receivesShadows, bool pickLod);
  bool SetupFromMesh(const TTransform& transform, ShadedMesh* mesh, bool unused, bool inside, bool foreground,
                     bool receivesShadows, bool pickLod);
  void SetMeshInstance(ShadedMesh* mesh, const TTransform& transform);
  void BuildCollision();
  void BuildSphereTree(const ShadedMesh* mesh);
  void CreateObstacle();
  void InsertIntoOctree(uint32_t extraFlags);
  void RemoveFromOctree();
  TTransform GetWorldTransform() const;
  float GetDamageFraction() const { return fDamage * fInvMaxDamage; }

  std::unique_ptr<SphereTreeNode> pSphereTree;
  std::unique_ptr<CStaticObstacle> pObstacle;
  int32_t iResourceId = -1;
  int32_t iUnused0 = 0;
  int32_t iUnused1 = -1;
  std::vector<const CollisionInfo*> vHitList;
  float fLastContactTime = 0.0f;
  float fLastImpactTime = 0.0f;
  float fLastImpactStrength = 0.0f;
  CMeshInstance* pPolygonInstance = nullptr;
  CTerrainPolygonSet polygons;
  // Particles that hit this structure link here; Render stamps them so a
  // tagged splash shows only while the structure does.
  ParticleTagList tagList;

private:
  COctree* pInsertedInto = nullptr;
};

// Makes a structure for a level record (kStructureRecord,
// kUnfadedStructureRecord or kArenaStructureRecord) at the record's
// transform and adds it to the current world; null (logged) when the record
// does not read or names no mesh the cache knows.
CStructureBody* CreateStructureFromRecord(int32_t type, const TTransform& transform, const uint8_t* data, size_t size,
                                          const char* dataRoot, const char* arenaFolder);
