#pragma once
// The ten buffer classes (one per vertex layout and processing mode), the
// pools of device buffers each owns, and the per-mesh device data that
// records where each section of a mesh lives in them. Meshes are written
// into the pools in batches: all instances registered since the last build
// at once, each batch locking its range of one vertex and one index buffer
// once. Indices are 16-bit, so no buffer holds 65,535 vertices or 21,845
// faces.
#include <cstdint>
#include <memory>
#include <vector>

#include "device/mesh/DeviceMeshDraw.h"
#include "platform/gfx/GfxDevice.h"
#include "scene/mesh/ShadedMesh.h"

class CD3DRasterizer;

class CBufferInterface {
public:
  virtual ~CBufferInterface() = default;
  virtual int GetBufferType() = 0;
  virtual uint32_t GetVertexFormat() = 0;
  virtual int GetVertexSize() = 0;
  virtual bool Query(int what) {
    (void)what;
    return false;
  }
  virtual bool IsSoftware() { return false; }
  // Writes the vertex of corner 0..2 of a face of the instance's mesh (at
  // its current frame).
  virtual void WriteVertex(const DeviceMeshDraw& draw, uint32_t face, uint32_t corner, uint8_t* out) {
    (void)draw, (void)face, (void)corner, (void)out;
  }
};

// Vertex-buffer limit (exclusive) and index-buffer face limit (exclusive).
constexpr uint32_t kMaxBufferVertices = 0xFFFF;
constexpr uint32_t kMaxBufferFaces = 0x5555;
// A batch holds at most this many faces.
constexpr uint32_t kMaxBatchFaces = 21845;

struct MeshBufferEntry {
  CShaderInterface* pShader = nullptr;
  int iVertexBuffer = -1;
  int iIndexBuffer = -1;
};
// Where one section of one morph frame lives; entry 0xFFFF: not drawn (a
// section too large for 16-bit indices).
struct MeshSectionRange {
  uint16_t uEntry = 0xFFFF;
  uint16_t uFirstVertex = 0;
  uint16_t uFirstFace = 0;
};

class CBufferClassList;

class CMeshBufferData : public CMeshDeviceData {
public:
  CMeshBufferData(ShadedMesh* mesh, CBufferClassList* owner) : pMesh(mesh), pOwner(owner) {}
  ~CMeshBufferData() override;
  ShadedMesh* pMesh;
  CBufferClassList* pOwner;
  std::vector<MeshBufferEntry> vEntries;
  std::vector<std::vector<MeshSectionRange>> vRanges;  // per morph frame, one record per section
};

struct SectionDrawInfo {
  gfx::CGfxBuffer* pVertexBuffer = nullptr;
  uint32_t uFirstVertex = 0;
  gfx::CGfxBuffer* pIndexBuffer = nullptr;
  uint32_t uFirstFace = 0;
  CShaderInterface* pShader = nullptr;
};

struct BufferSpace {
  int iVertexBuffer = -1, iIndexBuffer = -1;
  uint32_t uFirstVertex = 0, uFirstFace = 0;
};

class CBufferClassList {
public:
  struct Pool {
    std::unique_ptr<CBufferInterface> pClass;
    std::vector<gfx::CGfxBuffer*> vVertexBuffers;
    std::vector<uint32_t> vUsedVertices;
    std::vector<gfx::CGfxBuffer*> vIndexBuffers;
    std::vector<uint32_t> vUsedFaces;
  };

  ~CBufferClassList() { ReleaseBufferClasses(); }

  void CreateBufferClasses(CD3DRasterizer* rasterizer);
  void ReleaseAllBuffers();
  void ReleaseBufferClasses();
  bool HasClasses() const { return !vPools.empty(); }
  CBufferInterface* GetBufferClass(int type) const;
  // False (nothing written) when a buffer cannot be made.
  bool AllocateBufferSpace(int type, uint32_t faces, uint32_t vertices, BufferSpace& out);
  // Builds the device data of every listed instance's mesh that has none.
  void BuildMeshBuffers(const std::vector<const DeviceMeshDraw*>& draws);
  bool GetSectionDrawInfo(const ShadedMesh& mesh, uint32_t section, uint32_t frame, SectionDrawInfo& out) const;

  void Forget(ShadedMesh* mesh);
  const std::vector<ShadedMesh*>& RegisteredMeshes() const { return vMeshes; }
  const Pool* GetPool(int type) const { return type >= 0 && size_t(type) < vPools.size() ? &vPools[size_t(type)] : nullptr; }

private:
  gfx::CGfxDevice* Device() const;
  CD3DRasterizer* pRasterizer = nullptr;
  std::vector<Pool> vPools;
  std::vector<ShadedMesh*> vMeshes;
};

// Writes a skinned corner's bone weights and indices (four of each, in
// the byte order the vertex programs read); missing bones are clamped to
// palette position 0.
void WriteSkinWeights(const ShadedMesh& mesh, uint32_t section, uint32_t vertex, uint8_t weights[4],
                      uint8_t indices[4]);
