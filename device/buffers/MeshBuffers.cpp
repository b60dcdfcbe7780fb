// The batch build: every mesh reached from the listed instances that has no
// device data gets its sections written into the pools.
#include <algorithm>
#include <cstring>

#include "core/DebugLog.h"
#include "device/buffers/BufferClasses.h"
#include "device/d3d/D3DRasterizer.h"

using namespace gfx;

namespace {
// One run of neighbouring sections of a mesh in one morph frame, from uFirstSection up to but not
// including uEndSection. uEntry is an index into pData->vEntries rather than a pointer, because
// that vector still grows while runs are collected.
struct BatchMember {
  const DeviceMeshDraw* pDraw;
  CMeshBufferData* pData;
  uint32_t uEntry, uFrame, uFirstSection, uEndSection;
};
// The totals are summed before any buffer is touched, so space for all members can be reserved and
// locked in one piece.
struct Batch {
  int iType;
  uint32_t uFaces = 0, uVertices = 0;
  std::vector<BatchMember> vMembers;
};

// The start tables must hold one element more than there are sections, so that s + 1 is valid for
// the last one. With starts 0, 12, 20, section 1 has 8 faces.
uint32_t SectionFaces(const MeshSectionTable& t, uint32_t s) { return t.vStartFaces[s + 1] - t.vStartFaces[s]; }
uint32_t SectionVertices(const MeshSectionTable& t, uint32_t s) {
  return t.vStartVertices[s + 1] - t.vStartVertices[s];
}
}  // namespace

// Works in two passes: the first groups sections into batches by buffer type and only counts, the
// second reserves, locks and fills the space.
void CBufferClassList::BuildMeshBuffers(const std::vector<const DeviceMeshDraw*>& draws) {
  if (vPools.empty() || !pRasterizer) return;
  std::vector<Batch> batches;
  for (const DeviceMeshDraw* draw : draws) {
    if (!draw) continue;
    if (draw->pDeviceData) draw->pDeviceData->reset();
    ShadedMesh* mesh = draw->pMesh;
    if (!mesh || mesh->pDeviceData) continue;
    auto data = std::make_unique<CMeshBufferData>(mesh, this);
    CMeshBufferData* raw = data.get();
    const MeshSectionTable* table = mesh->pSections.get();
    CShaderInterface* first = GetShaderForDraw(pRasterizer, *draw);
    if (first && table && table->GetSectionCount() > 0) {
      uint32_t sections = table->GetSectionCount();
      for (uint32_t frame = 0; frame < mesh->uFrameCount; ++frame) {
        // New records start with uEntry 0xFFFF, so a section that the loop below skips or never
        // reaches counts as not drawn.
        std::vector<MeshSectionRange>& ranges = raw->vRanges.emplace_back(sections);
        uint32_t t = 0;
        while (t < sections) {
          CShaderInterface* shader = GetShaderForDraw(pRasterizer, *draw);
          if (!shader) break;
          uint32_t faces = SectionFaces(*table, t), vertices = SectionVertices(*table, t);
          if (faces >= kMaxBatchFaces + 1 || vertices >= kMaxBufferVertices) {
            DebugPrintf("CMeshBufferData: Section %u of '%s' has %u faces and %u vertices, too many to draw!\n", t,
                        mesh->GetName(), faces, vertices);
            ++t;
            continue;
          }
          uint32_t entry = uint32_t(raw->vEntries.size());
          raw->vEntries.push_back({shader, -1, -1});
          // With sections of 10,000, 9,000 and 5,000 faces and few vertices, the run takes the
          // first two (19,000). The third would make 24,000, over 21,845, so it starts the next
          // run.
          uint32_t end = t + 1;
          // The run stops where the next section would pass what one batch
          // and 16-bit indices can hold.
          while (end < sections && GetShaderForDraw(pRasterizer, *draw) == shader &&
                 faces + SectionFaces(*table, end) <= kMaxBatchFaces &&
                 vertices + SectionVertices(*table, end) < kMaxBufferVertices) {
            faces += SectionFaces(*table, end);
            vertices += SectionVertices(*table, end);
            ++end;
          }
          for (uint32_t s = t; s < end; ++s) ranges[s].uEntry = uint16_t(entry);
          int type = shader->GetBufferType();
          Batch* batch = nullptr;
          // First fit: the earliest batch of this type with room takes the whole run, which is
          // never split. The 5,000-face run above does not fit beside 19,000 faces and needs
          // another batch.
          for (Batch& b : batches)
            if (b.iType == type && b.uFaces + faces <= kMaxBatchFaces && b.uVertices + vertices < kMaxBufferVertices) {
              batch = &b;
              break;
            }
          if (!batch) {
            batches.push_back({type, 0, 0, {}});
            batch = &batches.back();
          }
          batch->uFaces += faces;
          batch->uVertices += vertices;
          batch->vMembers.push_back({draw, raw, entry, frame, t, end});
          t = end;
        }
      }
    }
    // Attached even when no section got an entry, so that GetSectionDrawInfo finds empty ranges
    // and refuses. The raw pointers in the batches stay valid because the move hands over
    // ownership without moving the object.
    mesh->pDeviceData = std::move(data);
    vMeshes.push_back(mesh);
  }

  for (Batch& b : batches) {
    CBufferInterface* cls = GetBufferClass(b.iType);
    BufferSpace space;
    if (!cls || !AllocateBufferSpace(b.iType, b.uFaces, b.uVertices, space)) {
      // Nothing is written; the sections of this batch keep no buffers and
      // are not drawn.
      for (BatchMember& m : b.vMembers) m.pData->vEntries[m.uEntry].pShader = nullptr;
      continue;
    }
    Pool& pool = vPools[size_t(b.iType)];
    uint32_t stride = uint32_t(cls->GetVertexSize());
    CGfxBuffer* vb = pool.vVertexBuffers[size_t(space.iVertexBuffer)];
    CGfxBuffer* ib = pool.vIndexBuffers[size_t(space.iIndexBuffer)];
    uint8_t *vertices = nullptr, *indexBytes = nullptr;
    // Lock is given byte offsets and sizes. A face is three 2-byte indices, so first face 100
    // starts at byte 600.
    if (Failed(vb->Lock(stride * space.uFirstVertex, stride * b.uVertices, &vertices, 0)) ||
        Failed(ib->Lock(6 * space.uFirstFace, 6 * b.uFaces, &indexBytes, 0))) {
      vb->Unlock();
      for (BatchMember& m : b.vMembers) m.pData->vEntries[m.uEntry].pShader = nullptr;
      continue;
    }
    uint32_t v = space.uFirstVertex, f = space.uFirstFace;
    uint8_t* vOut = vertices;
    uint8_t* iOut = indexBytes;
    for (BatchMember& m : b.vMembers) {
      ShadedMesh& mesh = *m.pDraw->pMesh;
      const MeshSectionTable& table = *mesh.pSections;
      // WriteVertex reads the mesh at its current frame, so the frame must be set before the run's
      // first vertex is written.
      mesh.SetFrame(m.uFrame);
      // Until here both numbers are -1, which GetSectionDrawInfo refuses.
      m.pData->vEntries[m.uEntry].iVertexBuffer = space.iVertexBuffer;
      m.pData->vEntries[m.uEntry].iIndexBuffer = space.iIndexBuffer;
      for (uint32_t s = m.uFirstSection; s < m.uEndSection; ++s) {
        MeshSectionRange& range = m.pData->vRanges[m.uFrame][s];
        range.uFirstVertex = uint16_t(v);
        range.uFirstFace = uint16_t(f);
        for (uint32_t k = table.vStartVertices[s]; k < table.vStartVertices[s + 1]; ++k, vOut += stride) {
          // Face and corner are packed as 3 * face + corner: code 7 is corner 1 of face 2.
          uint32_t code = table.vVertices[k];
          cls->WriteVertex(*m.pDraw, code / 3, code % 3, vOut);
        }
        // Section indices are relative to its first vertex.
        for (uint32_t k = 3 * table.vStartFaces[s]; k < 3 * table.vStartFaces[s + 1]; ++k, iOut += 2) {
          // Adding v makes the index absolute within the shared vertex buffer: with v at 100,
          // index 5 is stored as 105.
          uint16_t index = uint16_t(table.vIndices[k] + v);
          std::memcpy(iOut, &index, 2);
        }
        v += SectionVertices(table, s);
        f += SectionFaces(table, s);
      }
    }
    vb->Unlock();
    ib->Unlock();
  }
  // Writing left the meshes at whichever frame came last, so each returns to its instance's frame.
  // If instances share a mesh, the last one listed decides.
  for (const DeviceMeshDraw* draw : draws)
    if (draw && draw->pMesh) draw->pMesh->SetFrame(draw->uMorphFrame);
}

// Every refusal returns before the first assignment to out, so a false result leaves out as it
// was.
bool CBufferClassList::GetSectionDrawInfo(const ShadedMesh& mesh, uint32_t section, uint32_t frame,
                                          SectionDrawInfo& out) const {
  auto* data = dynamic_cast<const CMeshBufferData*>(mesh.pDeviceData.get());
  if (!data || data->vRanges.empty()) return false;
  // A frame past the end uses the last one: with 3 frames, 7 becomes 2. The empty test must come
  // first, since size() - 1 would wrap.
  frame = std::min<uint32_t>(frame, uint32_t(data->vRanges.size() - 1));
  if (section >= data->vRanges[frame].size()) return false;
  const MeshSectionRange& r = data->vRanges[frame][section];
  if (r.uEntry >= data->vEntries.size()) return false;
  const MeshBufferEntry& e = data->vEntries[r.uEntry];
  if (!e.pShader || e.iVertexBuffer < 0 || e.iIndexBuffer < 0) return false;
  // Buffer numbers count within one pool, so the pool is found through the same shader type that
  // the build used.
  const Pool* p = GetPool(e.pShader->GetBufferType());
  if (!p || size_t(e.iVertexBuffer) >= p->vVertexBuffers.size() || size_t(e.iIndexBuffer) >= p->vIndexBuffers.size())
    return false;
  out.pVertexBuffer = p->vVertexBuffers[size_t(e.iVertexBuffer)];
  out.pIndexBuffer = p->vIndexBuffers[size_t(e.iIndexBuffer)];
  out.uFirstVertex = r.uFirstVertex;
  out.uFirstFace = r.uFirstFace;
  out.pShader = e.pShader;
  return true;
}
