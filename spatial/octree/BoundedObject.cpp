/*
 * Gives objects of the spatial database a default query test against their box, and handles their
 * flags, render links and destruction. The destructor's order matters: the object leaves the
 * current tree while its membership list still exists, and only then frees the list and detaches
 * the render links.
 */
#include "spatial/octree/BoundedObject.h"

#include "spatial/octree/Intersection.h"
#include "spatial/octree/Octree.h"

bool CBoundedObject::Intersect(GenericIntersection* query) { return query->IntersectBox(box); }

void CBoundedObject::Render(CRenderManager*) {}

void CBoundedObject::Hook(void*) {}

CBoundedObject::~CBoundedObject() {
  if ((uObjectFlags & ObjectFlags::InOctree) != 0) {
    if (COctree* tree = COctree::GetCurrent()) tree->Remove(this);
  }
  delete pNodeList;
  pNodeList = nullptr;
  CRenderLink* link = pLinkChain;
  while (link) {
    CRenderLink* next = link->pNext;
    if (link->pPrev) link->pPrev->pNext = link->pNext;
    if (link->pNext) link->pNext->pPrev = link->pPrev;
    link->pNext = nullptr;
    link->pPrev = nullptr;
    link->iStamp = -1;
    link = next;
  }
  pLinkChain = nullptr;
}

// Touches only the flag word. Octree nodes read Renderable when the object is added, so a change
// made later reaches their renderables lists at the next insertion.
void CBoundedObject::SetRenderFlags(bool renderable, bool receivesLights, bool castsShadows, bool receivesShadows,
                                    bool foreground) {
  auto set = [this](uint32_t bit, bool on) { uObjectFlags = on ? (uObjectFlags | bit) : (uObjectFlags & ~bit); };
  set(ObjectFlags::Renderable, renderable);
  set(ObjectFlags::RecLights, receivesLights);
  set(ObjectFlags::CastsShadows, castsShadows);
  set(ObjectFlags::RecShadows, receivesShadows);
  set(ObjectFlags::ForegroundObject, foreground);
}

void CBoundedObject::AttachRenderLink(CRenderLink* link) {
  link->pPrev = nullptr;
  link->pNext = pLinkChain;
  if (pLinkChain) pLinkChain->pPrev = link;
  pLinkChain = link;
}
