#pragma once
// What items and inventories need of mesh instances: the mesh an instance
// shows (its mount and muzzle markers), where one of its markers is in the
// world, and making, fading, placing and drawing an item's own instance.
// CMeshInstanceItemMeshes answers from the instances themselves; tests put
// a double in its place with SetItemMeshes.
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

class CMeshInstanceItemMeshes : public CItemMeshes {
public:
  const ShadedMesh* GetMesh(const CMeshInstance* instance) override;
  bool GetAttributeTransform(CMeshInstance* instance, int attribute, TTransform& out) override;
  // A root instance with its children; null when the mesh will not bind.
  CMeshInstance* CreateInstance(ShadedMesh* mesh) override;
  void DeleteInstance(CMeshInstance* instance) override;
  float GetOpacity(const CMeshInstance* instance) override;
  // The instance and its children fade together.
  void SetOpacity(CMeshInstance* instance, float opacity) override;
  void SetLocalTransform(CMeshInstance* instance, const TTransform& transform) override;
  void Draw(CRenderManager* renderManager, CMeshInstance* instance) override;
};

// Another answerer (not owned); null restores CMeshInstanceItemMeshes.
void SetItemMeshes(CItemMeshes* meshes);
CItemMeshes& GetItemMeshes();
