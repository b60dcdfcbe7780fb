#pragma once
// What items and inventories need of mesh instances: the mesh an instance
// shows (its mount and muzzle markers), where one of its markers is in the
// world, and making, fading, placing and drawing an item's own instance.
// Mesh instances live in the scene layer; their side registers the real
// answers at start-up. Until then the stand-in CNullItemMeshes answers that
// no instance shows a mesh: no mount points are found, and items make no
// display instance and draw nothing.
class CMeshInstance;
class CRenderManager;
class ShadedMesh;
struct TTransform;

class CItemMeshes {
public:
  virtual ~CItemMeshes() = default;
  // The mesh the instance shows, or null.
  virtual const ShadedMesh* GetMesh(const CMeshInstance* instance) = 0;
  // The world transform of one of the instance mesh's attributes (index
  // into its attribute list) as the instance is placed now; false when the
  // instance has no such attribute.
  virtual bool GetAttributeTransform(CMeshInstance* instance, int attribute, TTransform& out) = 0;
  // A new instance of the mesh (the caller owns it and frees it through
  // DeleteInstance), or null.
  virtual CMeshInstance* CreateInstance(ShadedMesh* mesh) = 0;
  virtual void DeleteInstance(CMeshInstance* instance) = 0;
  virtual float GetOpacity(const CMeshInstance* instance) = 0;
  virtual void SetOpacity(CMeshInstance* instance, float opacity) = 0;
  virtual void SetLocalTransform(CMeshInstance* instance, const TTransform& transform) = 0;
  // Draws the instance in the current render pass.
  virtual void Draw(CRenderManager* renderManager, CMeshInstance* instance) = 0;
};

class CNullItemMeshes : public CItemMeshes {
public:
  const ShadedMesh* GetMesh(const CMeshInstance*) override { return nullptr; }
  bool GetAttributeTransform(CMeshInstance*, int, TTransform&) override { return false; }
  CMeshInstance* CreateInstance(ShadedMesh*) override { return nullptr; }
  void DeleteInstance(CMeshInstance*) override {}
  float GetOpacity(const CMeshInstance*) override { return 1.0f; }
  void SetOpacity(CMeshInstance*, float) override {}
  void SetLocalTransform(CMeshInstance*, const TTransform&) override {}
  void Draw(CRenderManager*, CMeshInstance*) override {}
};

// The instance side's answers (not owned); null restores the stand-in.
void SetItemMeshes(CItemMeshes* meshes);
CItemMeshes& GetItemMeshes();
