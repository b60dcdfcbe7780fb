#pragma once
// Attach blocks built by hand and a mesh instance that carries them.
#include <cstring>
#include <string>
#include <vector>

#include "effects/particles/ParticleSystemDef.h"
#include "effects/world/attach/AttachObject.h"
#include "effects/world/attach/AttachStandIns.h"
#include "scene/mesh/ShadedMesh.h"

struct CAttachBlockWriter {
  struct Effect {
    std::string sType;
    std::vector<uint8_t> vRecord;
  };
  std::vector<Effect> vEffects;

  static std::vector<uint8_t> Header(int trigger = -1, int channel = 0, int interval = 1, float on = 0, float off = 0,
                                     float phase = 0) {
    std::vector<uint8_t> h(kAttachHeaderSize);
    AttachEffectHeader{trigger, channel, interval, on, off, phase}.Write(h.data());
    return h;
  }
  static void PutI32(std::vector<uint8_t>& r, size_t at, int32_t v) {
    if (r.size() < at + 4) r.resize(at + 4);
    StoreI32(r.data() + at, v);
  }
  static void PutF32(std::vector<uint8_t>& r, size_t at, float v) {
    if (r.size() < at + 4) r.resize(at + 4);
    StoreF32(r.data() + at, v);
  }
  void Add(const std::string& type, const std::vector<uint8_t>& record) { vEffects.push_back({type, record}); }

  std::vector<uint8_t> Build(int32_t version = kAttachBlockVersion) const {
    std::vector<uint8_t> out(8 + 4 * vEffects.size());
    StoreI32(out.data(), version);
    StoreI32(out.data() + 4, static_cast<int32_t>(vEffects.size()));
    for (size_t i = 0; i < vEffects.size(); ++i) {
      StoreU32(out.data() + 8 + 4 * i, static_cast<uint32_t>(out.size()));
      out.insert(out.end(), vEffects[i].sType.begin(), vEffects[i].sType.end());
      out.push_back(0);
      out.insert(out.end(), vEffects[i].vRecord.begin(), vEffects[i].vRecord.end());
    }
    return out;
  }
};

class CFakeAttachInstance : public IAttachMeshInstance {
public:
  CFakeAttachInstance() {
    mesh.SetName("attachmesh");
    at.SetIdentity();
  }
  int AddBlock(const std::vector<uint8_t>& block, int32_t type = kAttachBlockType) {
    return mesh.AddAttributeFromTransform(at, type, block.data(), static_cast<uint32_t>(block.size()));
  }
  const ShadedMesh* GetMesh() override { return &mesh; }
  TTransform GetAttributeTransform(int) override { return at; }
  CXFormNode* GetAttributeNode(int) override { return nullptr; }
  TTransform GetAttributeLocalTransform(int) override { return at; }
  int GetTextureSlotCount() override { return 0; }
  CTexture* GetTexture(int) override { return nullptr; }
  const TVector3* GetWorldPositionSource() override { return &at.origin; }
  int GetChildCount() override { return static_cast<int>(vChildren.size()); }
  IAttachMeshInstance* GetChild(int i) override { return vChildren[static_cast<size_t>(i)]; }

  ShadedMesh mesh;
  TTransform at;
  std::vector<IAttachMeshInstance*> vChildren;
};
