#pragma once
// The lightest level object: a carrier for the attach effects of one level
// record, with a box around its effects so the octree can cull it.
#include "spatial/octree/BoundedObject.h"
#include "world/GameObject.h"
#include "world/interfaces/AttachObjectCarrier.h"

class CMeshInstance;

class CStaticTerrainAttachment : public CGameObject, public CAttachObjectCarrier, public CBoundedObject {
public:
  CStaticTerrainAttachment();
  ~CStaticTerrainAttachment() override;
  void Update(float seconds) override { UpdateEffects(seconds); }
  const char* GetName() const override { return "<Static Terrain Attachment>"; }
  void Render(CRenderManager* rm) override { DrawEffects(rm); }
  // The world's root box, replaced by the first effect box with a length
  // and grown by the others; renderable once any effect gave a box.
  void UpdateBounds();
};

// Makes the attachment of attribute of the level instance and adds it to
// the current world; null, with nothing left behind, when the attribute
// gives no effect.
CStaticTerrainAttachment* CreateStaticTerrainAttachment(CMeshInstance* level, int attribute);
