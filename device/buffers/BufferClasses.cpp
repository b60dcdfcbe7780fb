/*
 * Defines the vertex layouts that device buffers can hold and shares out space in pooled vertex
 * and index buffers. Each layout class gives its type number, format and stride, and those for
 * source meshes also write one face corner as raw bytes. CBufferClassList keeps one pool per
 * class; AllocateBufferSpace picks a buffer from the pool, grows it by copying into a larger one
 * and reports where the new range begins. CreateBufferClasses has to run first, since allocation
 * needs both its pools and its rasterizer.
 */
#include "device/buffers/BufferClasses.h"

#include <algorithm>
#include <cstring>

#include "scene/lightmap/Lightmaps.h"
#include "core/DebugLog.h"
#include "device/d3d/D3DFormat.h"
#include "device/d3d/D3DRasterizer.h"
#include "scene/mesh/NormalTable.h"
#include "scene/mesh/SkinData.h"

using namespace gfx;

namespace {
void PutFloats(uint8_t* out, const float* f, int n) { std::memcpy(out, f, size_t(n) * 4); }

// Position, normal and uv of a face corner: the bytes every source layout
// starts with.
void WriteBase(const DeviceMeshDraw& d, uint32_t face, uint32_t corner, uint8_t* out, bool withUv, uint32_t uvAt) {
  const ShadedMesh& m = *d.pMesh;
  uint32_t vertex = m.GetFaceVertex(face, corner);
  const TVector3& p = m.GetPositions()[vertex];
  float pos[3] = {p.x, p.y, p.z};
  PutFloats(out, pos, 3);
  const MeshCorner& c = m.vFaces[face].corners[corner];
  TVector3 n{0, 0, 1};
  const uint16_t* packed = m.GetPackedLightNormals();
  // An index past the light normals falls through to the vertex normal, and a mesh with neither
  // kind keeps (0, 0, 1).
  if (packed && c.uLightNormal < m.vLightNormals.size())
    n = GetTableNormal(packed[c.uLightNormal]);
  else if (m.GetPackedVertexNormals())
    n = m.GetPackedVertexNormal(vertex);
  float nf[3] = {n.x, n.y, n.z};
  PutFloats(out + 12, nf, 3);
  if (withUv) {
    float uv[2] = {0, 0};
    // A corner without a valid uv index gets (0, 0), so the bytes at uvAt are written either way.
    if (c.uUv < m.vUvs.size()) uv[0] = m.vUvs[c.uUv].u, uv[1] = m.vUvs[c.uUv].v;
    PutFloats(out + uvAt, uv, 2);
  }
}
}  // namespace

class CTLBuffer : public CBufferInterface {
public:
  int GetBufferType() override { return 0; }
  uint32_t GetVertexFormat() override { return 0x2C4; }
  int GetVertexSize() override { return 40; }
};

class CLineBuffer : public CBufferInterface {
public:
  int GetBufferType() override { return 1; }
  uint32_t GetVertexFormat() override { return 0xC2; }
  int GetVertexSize() override { return 20; }
};

class CBasicSourceBuffer : public CBufferInterface {
public:
  int GetBufferType() override { return 2; }
  uint32_t GetVertexFormat() override { return 0x112; }
  int GetVertexSize() override { return 32; }
  void WriteVertex(const DeviceMeshDraw& d, uint32_t face, uint32_t corner, uint8_t* out) override {
    WriteBase(d, face, corner, out, true, 24);
  }
};
// The software variants inherit layout and writer unchanged. They differ in type number and in
// IsSoftware, which makes AllocateBufferSpace create their buffers with the software processing
// usage.
class CBasicSourceBufferSoftware : public CBasicSourceBuffer {
public:
  int GetBufferType() override { return 3; }
  bool IsSoftware() override { return true; }
};

class CSourceVCBuffer : public CBufferInterface {
public:
  int GetBufferType() override { return 4; }
  uint32_t GetVertexFormat() override { return 0x152; }
  int GetVertexSize() override { return 36; }
  void WriteVertex(const DeviceMeshDraw& d, uint32_t face, uint32_t corner, uint8_t* out) override {
    // The uv moves to byte 28 here because the colour takes bytes 24 to 27; the stride of 36
    // counts both.
    WriteBase(d, face, corner, out, true, 28);
    // Colours supplied with the draw replace the mesh's own. They are laid out three to a face, so
    // face 2, corner 1 reads entry 7.
    uint32_t colour = d.pCornerColors ? d.pCornerColors[face * 3 + corner] : d.pMesh->vFaces[face].corners[corner].uColor;
    std::memcpy(out + 24, &colour, 4);
  }
};
class CSourceVCBufferSoftware : public CSourceVCBuffer {
public:
  int GetBufferType() override { return 5; }
  bool IsSoftware() override { return true; }
};

class CSourceVCBufferT2 : public CBufferInterface {
public:
  int GetBufferType() override { return 6; }
  uint32_t GetVertexFormat() override { return 0x212; }
  int GetVertexSize() override { return 40; }
  void WriteVertex(const DeviceMeshDraw& d, uint32_t face, uint32_t corner, uint8_t* out) override {
    WriteBase(d, face, corner, out, true, 24);
    float uv[2] = {0, 0};
    // The second uv pair, at byte 32, comes from the draw's lightmap faces and is (0, 0) when the
    // draw has none.
    if (d.pLightmapFaces) uv[0] = d.pLightmapFaces[face].afUV[corner][0], uv[1] = d.pLightmapFaces[face].afUV[corner][1];
    PutFloats(out + 32, uv, 2);
  }
};
class CSourceVCBufferT2Software : public CSourceVCBufferT2 {
public:
  int GetBufferType() override { return 7; }
  bool IsSoftware() override { return true; }
};

class CSkinnedBuffer : public CBufferInterface {
public:
  int GetBufferType() override { return 8; }
  uint32_t GetVertexFormat() override { return 0; }
  int GetVertexSize() override { return 40; }
  void WriteVertex(const DeviceMeshDraw& d, uint32_t face, uint32_t corner, uint8_t* out) override {
    WriteBase(d, face, corner, out, true, 24);
    const ShadedMesh& m = *d.pMesh;
    int section = m.pSections ? m.pSections->FindSection(face) : -1;
    // Four weight bytes and four index bytes fill the vertex from 32 to its stride of 40. A face
    // in no section uses section 0's palette.
    WriteSkinWeights(m, section < 0 ? 0 : uint32_t(section), m.GetFaceVertex(face, corner), out + 32, out + 36);
  }
};
class CSkinnedBufferSoft : public CSkinnedBuffer {
public:
  int GetBufferType() override { return 9; }
  bool IsSoftware() override { return true; }
};

void WriteSkinWeights(const ShadedMesh& mesh, uint32_t section, uint32_t vertex, uint8_t weights[4],
                      uint8_t indices[4]) {
  // Component x is byte 2, y byte 1, z byte 0, w byte 3 of a packed colour.
  static constexpr int kByte[4] = {2, 1, 0, 3};
  std::memset(weights, 0, 4);
  std::memset(indices, 0, 4);
  const SkinData* skin = mesh.pSkin.get();
  if (!skin || vertex >= skin->uVertexCount) {
    // Without skin data for the vertex, the whole weight goes to component w with index 0.
    weights[3] = 0xFF;
    return;
  }
  int32_t palette = skin->GetSectionPalette(section);
  uint32_t n = std::min(skin->GetVertexWeightCount(vertex), 4u);
  float sum = 0.0f;
  // The sum covers just the weights that are kept, so a vertex with more than four is scaled over
  // its first four.
  for (uint32_t k = 0; k < n; ++k) sum += skin->GetVertexWeight(vertex, k).fWeight;
  for (uint32_t k = 0; k < n; ++k) {
    const SkinWeight& w = skin->GetVertexWeight(vertex, k);
    int position = palette < 0 ? -1 : skin->FindBoneInPalette(w.uBone, uint32_t(palette));
    // A bone missing from the palette would index register -3.
    indices[kByte[k]] = uint8_t(3 * std::max(position, 0));
    if (sum > 0.0f) {
      // Weights are scaled by their sum and truncated to a byte: 3 and 1 become 191 (from 191.25)
      // and 63 (from 63.75). When the sum is not positive they stay 0.
      float v = std::clamp(w.fWeight / sum * 255.0f, 0.0f, 255.0f);
      weights[kByte[k]] = uint8_t(v);
    }
  }
}

CMeshBufferData::~CMeshBufferData() {
  // Takes the mesh off the owner's list, so that ReleaseAllBuffers does not later follow a pointer
  // to it.
  if (pOwner) pOwner->Forget(pMesh);
}

CD3DRasterizer* gBufferRasterizer = nullptr;

CGfxDevice* CBufferClassList::Device() const { return pRasterizer ? pRasterizer->Device() : nullptr; }

void CBufferClassList::CreateBufferClasses(CD3DRasterizer* rasterizer) {
  pRasterizer = rasterizer;
  vPools.clear();
  // The order matters: a class's place here becomes its pool index, which AllocateBufferSpace
  // looks up by type, so it must equal what GetBufferType returns.
  std::unique_ptr<CBufferInterface> classes[] = {
      std::make_unique<CTLBuffer>(),          std::make_unique<CLineBuffer>(),
      std::make_unique<CBasicSourceBuffer>(), std::make_unique<CBasicSourceBufferSoftware>(),
      std::make_unique<CSourceVCBuffer>(),    std::make_unique<CSourceVCBufferSoftware>(),
      std::make_unique<CSourceVCBufferT2>(),  std::make_unique<CSourceVCBufferT2Software>(),
      std::make_unique<CSkinnedBuffer>(),     std::make_unique<CSkinnedBufferSoft>()};
  for (auto& c : classes) {
    Pool p;
    p.pClass = std::move(c);
    vPools.push_back(std::move(p));
  }
}

CBufferInterface* CBufferClassList::GetBufferClass(int type) const {
  const Pool* p = GetPool(type);
  return p ? p->pClass.get() : nullptr;
}

void CBufferClassList::Forget(ShadedMesh* mesh) { std::erase(vMeshes, mesh); }

void CBufferClassList::ReleaseAllBuffers() {
  // Each device data's destructor edits the registered list: walk a copy.
  std::vector<ShadedMesh*> meshes = std::move(vMeshes);
  // A moved-from vector has no guaranteed content, so it is emptied explicitly before destructors
  // call back into Forget.
  vMeshes.clear();
  for (ShadedMesh* m : meshes) {
    // The mesh's pointer is already null while the data is being destroyed.
    std::unique_ptr<CMeshDeviceData> data = std::move(m->pDeviceData);
    data.reset();
  }
  for (Pool& p : vPools) {
    for (CGfxBuffer* b : p.vVertexBuffers)
      if (b) b->Release();
    for (CGfxBuffer* b : p.vIndexBuffers)
      if (b) b->Release();
    // The used counts run parallel to the buffer lists, entry for entry, and have to be cleared
    // with them.
    p.vVertexBuffers.clear();
    p.vUsedVertices.clear();
    p.vIndexBuffers.clear();
    p.vUsedFaces.clear();
  }
}

void CBufferClassList::ReleaseBufferClasses() {
  // Buffers go first, because the pools hold the pointers needed to release them.
  ReleaseAllBuffers();
  vPools.clear();
}

namespace {
// Grows buffer i of a pool to hold `bytes`, keeping its first `keep` bytes.
bool Grow(CGfxDevice* d, CGfxBuffer*& buffer, uint32_t keep, uint32_t bytes, bool index, uint32_t usage,
          uint32_t format) {
  CGfxBuffer* fresh = nullptr;
  Result r = index ? d->CreateIndexBuffer(bytes, usage, FMT_INDEX16, POOL_DEFAULT, &fresh)
                   : d->CreateVertexBuffer(bytes, usage, format, POOL_DEFAULT, &fresh);
  // On failure the caller's buffer is left as it was, still holding its reference.
  if (Failed(r) || !fresh) {
    DebugPrintf("%s", GetD3DErrorText(r));
    return false;
  }
  if (buffer && keep) {
    uint8_t *from = nullptr, *to = nullptr;
    if (!Failed(buffer->Lock(0, keep, &from, 0)) && !Failed(fresh->Lock(0, keep, &to, 0))) std::memcpy(to, from, keep);
    buffer->Unlock();
    fresh->Unlock();
  }
  // Drops one reference to the old buffer and hands the caller the only one to the new.
  if (buffer) buffer->Release();
  buffer = fresh;
  return true;
}
}  // namespace

bool CBufferClassList::AllocateBufferSpace(int type, uint32_t faces, uint32_t vertices, BufferSpace& out) {
  CGfxDevice* d = Device();
  if (!d || type < 0 || size_t(type) >= vPools.size() || faces == 0 || vertices == 0) return false;
  Pool& p = vPools[size_t(type)];
  uint32_t stride = uint32_t(p.pClass->GetVertexSize());
  uint32_t usage = p.pClass->IsSoftware() ? usage::kSoftwareProcessing : 0;
  uint32_t format = p.pClass->GetVertexFormat();
  // First fit: takes the first buffer whose total would stay below the limit, or the index just
  // past the end, which means a new buffer. Vertices and faces are placed separately, so vb and ib
  // may differ.
  size_t vb = 0;
  while (vb < p.vVertexBuffers.size() && p.vUsedVertices[vb] + vertices >= kMaxBufferVertices) ++vb;
  uint32_t firstVertex = vb < p.vVertexBuffers.size() ? p.vUsedVertices[vb] : 0;
  size_t ib = 0;
  while (ib < p.vIndexBuffers.size() && p.vUsedFaces[ib] + faces >= kMaxBufferFaces) ++ib;
  uint32_t firstFace = ib < p.vIndexBuffers.size() ? p.vUsedFaces[ib] : 0;
  // Both buffers are made before either is counted, so a failure leaves the
  // pool as it was.
  CGfxBuffer* newVertex = vb < p.vVertexBuffers.size() ? p.vVertexBuffers[vb] : nullptr;
  // Grow releases the buffer it replaces. The extra reference pays for that, so the pool's own
  // pointer stays valid until the new buffer is stored below.
  if (newVertex) newVertex->AddRef();
  // With stride 32, 100 vertices in use and 50 requested, 3200 bytes are kept in a new buffer of
  // 4800 and the range starts at vertex 100.
  if (!Grow(d, newVertex, stride * firstVertex, stride * (firstVertex + vertices), false, usage, format)) {
    if (newVertex) newVertex->Release();
    return false;
  }
  CGfxBuffer* newIndex = ib < p.vIndexBuffers.size() ? p.vIndexBuffers[ib] : nullptr;
  if (newIndex) newIndex->AddRef();
  // A face is three 16-bit indices, hence 6 bytes.
  if (!Grow(d, newIndex, 6 * firstFace, 6 * (firstFace + faces), true, usage, format)) {
    if (newIndex) newIndex->Release();
    // The vertex buffer has already been replaced by a new one the pool does not know, so it is
    // released here too.
    newVertex->Release();
    return false;
  }
  if (vb < p.vVertexBuffers.size()) {
    // Gives up the pool's reference to the old buffer; the one held by newVertex passes to the
    // pool.
    p.vVertexBuffers[vb]->Release();
    p.vVertexBuffers[vb] = newVertex;
    p.vUsedVertices[vb] += vertices;
  } else {
    p.vVertexBuffers.push_back(newVertex);
    p.vUsedVertices.push_back(vertices);
  }
  if (ib < p.vIndexBuffers.size()) {
    p.vIndexBuffers[ib]->Release();
    p.vIndexBuffers[ib] = newIndex;
    p.vUsedFaces[ib] += faces;
  } else {
    p.vIndexBuffers.push_back(newIndex);
    p.vUsedFaces.push_back(faces);
  }
  // Places are given as buffer numbers rather than pointers, since a later allocation may replace
  // the buffer in a slot. Existing ranges keep their offsets when that happens.
  out = {int(vb), int(ib), firstVertex, firstFace};
  return true;
}
