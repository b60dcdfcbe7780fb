#pragma once
// Base of everything kept in the spatial database: a world-space box, the
// flag word queries select by, the object's memberships in octree nodes and
// the stamp that lets a query visit it once.
#include <cstdint>
#include <vector>

#include "core/math/Vector.h"
#include "spatial/octree/ObjectFlags.h"

class COctreeNode;
struct COctreeLink;
class GenericIntersection;
class CRenderManager;
class CMeshInstance;

// One node that holds the object and the object's element in that node's
// object list, so the object unlinks without a search.
struct COctreeMembership {
  COctreeNode* pNode;
  COctreeLink* pLink;
};

// Records the render passes hang on an object and stamp with the scene
// count; the object does not own them.
struct CRenderLink {
  CRenderLink* pNext = nullptr;
  CRenderLink* pPrev = nullptr;
  int32_t iStamp = 0;
};

class CBoundedObject {
public:
  CBoundedObject() = default;
  CBoundedObject(const CBoundedObject&) = delete;
  CBoundedObject& operator=(const CBoundedObject&) = delete;

  // The base tests the query against the box; derived classes test their
  // own geometry.
  virtual bool Intersect(GenericIntersection* query);
  virtual void Render(CRenderManager* renderManager);
  virtual void Hook(void* arg);
  // An object still in the tree takes itself out, so no node keeps a
  // pointer to freed memory.
  virtual ~CBoundedObject();

  // Sets or clears Renderable, RecLights, CastsShadows, RecShadows and
  // ForegroundObject; every other bit is kept.
  void SetRenderFlags(bool renderable, bool receivesLights, bool castsShadows, bool receivesShadows,
                      bool foreground);

  // Puts a render link at the head of the chain.
  void AttachRenderLink(CRenderLink* link);

  std::vector<COctreeMembership>* pNodeList = nullptr;
  uint32_t uQueryStamp = 0;
  TAabb box{{0, 0, 0}, {0, 0, 0}};
  uint32_t uObjectFlags = 0;
  CRenderLink* pLinkChain = nullptr;
  CMeshInstance* pMeshInstance = nullptr;
};
