#pragma once
// Mesh instances for the item and inventory tests: an instance is a mesh,
// a placement and an opacity; a marker's world transform is the placement
// applied to the marker's own. Draws and deletions are counted.
#include <deque>
#include <vector>

#include "objects/items/ItemMeshes.h"
#include "scene/mesh/ShadedMesh.h"

struct CFakeInstance {
  ShadedMesh* pMesh = nullptr;
  TTransform local = TTransform::Identity();
  float fOpacity = 1.0f;
};

class CFakeItemMeshes : public CItemMeshes {
public:
  CFakeItemMeshes() { SetItemMeshes(this); }
  ~CFakeItemMeshes() override { SetItemMeshes(nullptr); }

  static CFakeInstance* Fake(const CMeshInstance* i) {
    return reinterpret_cast<CFakeInstance*>(const_cast<CMeshInstance*>(i));
  }
  static CMeshInstance* Handle(CFakeInstance* f) { return reinterpret_cast<CMeshInstance*>(f); }
  CMeshInstance* Make(ShadedMesh* mesh) {
    instances.emplace_back();
    instances.back().pMesh = mesh;
    return Handle(&instances.back());
  }

  const ShadedMesh* GetMesh(const CMeshInstance* i) override { return i ? Fake(i)->pMesh : nullptr; }
  bool GetAttributeTransform(CMeshInstance* i, int a, TTransform& out) override {
    CFakeInstance* f = Fake(i);
    if (!f || !f->pMesh || a < 0 || static_cast<size_t>(a) >= f->pMesh->vAttributes.size()) return false;
    f->local.Compose(out, f->pMesh->vAttributes[static_cast<size_t>(a)].transform);
    return true;
  }
  CMeshInstance* CreateInstance(ShadedMesh* mesh) override { return Make(mesh); }
  void DeleteInstance(CMeshInstance*) override { ++iDeleted; }
  float GetOpacity(const CMeshInstance* i) override { return Fake(i)->fOpacity; }
  void SetOpacity(CMeshInstance* i, float o) override { Fake(i)->fOpacity = o; }
  void SetLocalTransform(CMeshInstance* i, const TTransform& t) override { Fake(i)->local = t; }
  void Draw(CRenderManager*, CMeshInstance* i) override { drawn.push_back(*Fake(i)); }

  std::deque<CFakeInstance> instances;
  std::vector<CFakeInstance> drawn;
  int iDeleted = 0;
};

// A mesh holding the given markers (type, first data word) at x = 1, 2, ...
inline void AddMarker(ShadedMesh& mesh, int32_t type, uint32_t word, const TVector3& at) {
  MeshAttribute a;
  a.iType = type;
  a.transform.origin = at;
  a.vData.assign(4, 0);
  a.SetDataWord(0, word);
  mesh.vAttributes.push_back(a);
}
