/*
 * Gives the attach tests their input at two levels: raw block bytes, and a bound mesh instance
 * that has such blocks as attributes. A test makes a record from a header and fields put at fixed
 * offsets, adds it under a kind's name and builds the block, which it can damage or hand to the
 * instance. Blocks and children go into the description before Bind, since the mesh is built from
 * it there.
 */
#pragma once
// Attach blocks built by hand and a mesh instance that carries them.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "effects/particles/ParticleSystemDef.h"
#include "effects/world/attach/AttachObject.h"
#include "effects/world/attach/AttachWorldHooks.h"
#include "scene/instance/MeshInstance.h"
#include "scene/mesh/ShadedMesh.h"
#include "support/TestMeshes.h"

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
  // Grows the record when the field lies past its end and fills skipped bytes with zeros; a field
  // inside it is overwritten in place.
  static void PutI32(std::vector<uint8_t>& r, size_t at, int32_t v) {
    if (r.size() < at + 4) r.resize(at + 4);
    StoreI32(r.data() + at, v);
  }
  static void PutF32(std::vector<uint8_t>& r, size_t at, float v) {
    if (r.size() < at + 4) r.resize(at + 4);
    StoreF32(r.data() + at, v);
  }
  void Add(const std::string& type, const std::vector<uint8_t>& record) { vEffects.push_back({type, record}); }

  // The version can be chosen so that a test can make a block the loader turns away.
  std::vector<uint8_t> Build(int32_t version = kAttachBlockVersion) const {
    std::vector<uint8_t> out(8 + 4 * vEffects.size());
    StoreI32(out.data(), version);
    StoreI32(out.data() + 4, static_cast<int32_t>(vEffects.size()));
    for (size_t i = 0; i < vEffects.size(); ++i) {
      // The table is reserved up front, so the current size is where this effect's name begins.
      // With two effects the first offset is 16; a five-byte name and a 42-byte record put the
      // second at 63. The data pointer is fetched anew because the inserts may move the buffer.
      StoreU32(out.data() + 8 + 4 * i, static_cast<uint32_t>(out.size()));
      out.insert(out.end(), vEffects[i].sType.begin(), vEffects[i].sType.end());
      out.push_back(0);
      out.insert(out.end(), vEffects[i].vRecord.begin(), vEffects[i].vRecord.end());
    }
    return out;
  }
};

// A mesh instance that carries attach blocks: a square whose attributes are
// added before the instance is bound (Bind), with child meshes optional.
struct CAttachInstance {
  CAttachInstance() { desc = testmesh::Square("attachmesh"); }
  int AddBlock(const std::vector<uint8_t>& block, int32_t type = kAttachBlockType, const TVector3& at = {0, 0, 0}) {
    return testmesh::AddAttribute(desc, type, block, at);
  }
  CMeshInstance& Bind() {
    mesh = testmesh::Build(desc);
    EXPECT_TRUE(testmesh::Bind(instance, mesh.get()));
    return instance;
  }

  MeshDescription desc;
  // Declared before the instance that is bound to it, so it is destroyed after it.
  std::unique_ptr<ShadedMesh> mesh;
  CMeshInstance instance;
};
