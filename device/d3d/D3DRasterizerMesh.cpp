// Mesh instances drawn from the batched device buffers: one indexed draw
// per opaque section; translucent sections and fading instances sorted back
// to front by face, either here (runs of one section written into the
// frame's index buffer) or in the render manager's deferred list.
#include <algorithm>
#include <cstring>

#include "core/DebugLog.h"
#include "core/Stopwatch.h"
#include "device/d3d/D3DRasterizer.h"
#include "device/mesh/MeshInstanceDraw.h"
#include "scene/mesh/ShadedMesh.h"
#include "scene/render/RenderManager.h"
#include "scene/texture/Texture.h"
#include "scene/texture/TextureBitmap.h"
#include "scene/texture/TextureFlags.h"

using namespace gfx;

namespace {
// Stands in the instance's device-data slot while its mesh has no batched
// buffers yet: it marks the instance as one on the rasterizer's waiting list,
// and deleting it (with the instance, or when its slot is cleared) takes the
// instance off that list, so the frame never builds for a dead instance.
class CPlaceholderDeviceData : public CInstanceDeviceData {
public:
  CPlaceholderDeviceData(CD3DRasterizer* r, CMeshInstance* instance) : pRasterizer(r), pInstance(instance) {}
  // Finding the instance no longer listed is normal here: ReleasePending empties the list before
  // it deletes the placeholders.
  ~CPlaceholderDeviceData() override {
    if (pRasterizer) pRasterizer->RemovePendingInstance(pInstance);
  }
  CD3DRasterizer* pRasterizer;
  CMeshInstance* pInstance;
};

// The arrays of the description being drawn: one draw at a time reads them.
MeshDrawScratch& DrawScratch() {
  // The drawing entry points share this scratch, so a description filled from it is used up before
  // the next one is made. Registration and buffer building pass null instead, because their
  // descriptions are kept side by side.
  static MeshDrawScratch scratch;
  return scratch;
}

// Restores the current draw when a nested call is done.
struct CurrentDrawScope {
  const DeviceMeshDraw*& slot;
  const DeviceMeshDraw* previous;
  // The old value is saved before the slot is overwritten. The slot holds a bare pointer, so the
  // description must outlive the scope.
  CurrentDrawScope(const DeviceMeshDraw*& s, const DeviceMeshDraw* d) : slot(s), previous(s) { slot = d; }
  ~CurrentDrawScope() { slot = previous; }
};
}  // namespace

// Gives the description of the draw in progress, but only to the instance it belongs to. The
// pointer is good only while that draw runs.
const DeviceMeshDraw* GetCurrentMeshDraw(CMeshInstance* instance) {
  CD3DRasterizer* r = GetShaderRasterizer();
  const DeviceMeshDraw* d = r ? r->CurrentDraw() : nullptr;
  return d && d->pInstance == instance ? d : nullptr;
}

// The first face of a section speaks for all of it, so the faces of one section must share a
// texture. A missing table, a section out of range or a start past the last face gives -1.
int GetSectionTextureIndex(const ShadedMesh& mesh, uint32_t section) {
  const MeshSectionTable* t = mesh.pSections.get();
  if (!t || section >= t->GetSectionCount()) return -1;
  uint32_t face = t->vStartFaces[section];
  return face < mesh.vFaces.size() ? mesh.vFaces[face].iTexture : -1;
}

CTexture* GetSectionTexture(const ShadedMesh& mesh, uint32_t section) {
  int index = GetSectionTextureIndex(mesh, section);
  return index >= 0 ? mesh.GetFaceTexture(uint32_t(index)) : nullptr;
}

// Takes ownership. The returned pointer stays valid when the table grows, because the table moves
// its owning pointers and not the shaders themselves.
CShaderInterface* CD3DRasterizer::AddShader(std::unique_ptr<CShaderInterface> shader) {
  shaderTable.push_back(std::move(shader));
  return shaderTable.back().get();
}

void CD3DRasterizer::RegisterMeshInstance(CMeshInstance* instance) {
  DeviceMeshDraw draw;
  if (DescribeMeshInstanceDraw(instance, pFog, draw, nullptr)) RegisterMeshDraw(draw);
}

// Puts the instance on the waiting list for batched buffers and makes its textures resident.
// Registering twice is harmless: the placeholder, or the search for instances without a slot,
// keeps it from being listed again.
void CD3DRasterizer::RegisterMeshDraw(const DeviceMeshDraw& draw) {
  ShadedMesh* mesh = draw.pMesh;
  if (!mesh) return;
  bool instanceHasData = draw.pDeviceData && *draw.pDeviceData;
  if (!mesh->pDeviceData && !instanceHasData &&
      std::find(vPending.begin(), vPending.end(), draw.pInstance) == vPending.end()) {
    // The two lists run in parallel, with entry i of one belonging to entry i of the other, so
    // they must grow and shrink together.
    vPending.push_back(draw.pInstance);
    vPendingSlots.push_back(draw.pDeviceData);
    if (draw.pDeviceData) *draw.pDeviceData = std::make_unique<CPlaceholderDeviceData>(this, draw.pInstance);
  }
  // The textures become resident now, not at the first draw: a texture that
  // has neither pixels nor a cache entry is read from its source first, so
  // that it is not taken for a procedural one.
  ShadedMesh* top = mesh->GetTop() ? mesh->GetTop() : mesh;
  // The texture slots are read from the top mesh, or from the mesh itself when it has none above
  // it.
  for (uint32_t slot = 0; slot < top->uSlotCount; ++slot) {
    CTexture* t = top->GetSlotTexture(slot);
    if (!t) continue;
    const TextureBitmap* b = t->GetBitmap();
    if (!b || (!b->HasPixels() && !b->pDeviceTexture)) t->Load(nullptr, true);
    // The bitmap is fetched again because the load may have supplied one that was not there
    // before.
    if (t->GetBitmap() && !t->GetBitmap()->pDeviceTexture) PrepareTexture(t);
  }
}

void CD3DRasterizer::RemovePendingInstance(CMeshInstance* instance) {
  auto it = std::find(vPending.begin(), vPending.end(), instance);
  if (it == vPending.end()) return;
  size_t i = size_t(it - vPending.begin());
  vPending.erase(it);
  vPendingSlots.erase(vPendingSlots.begin() + ptrdiff_t(i));
}

void CD3DRasterizer::ReleasePending() {
  // The placeholders' destructors edit the list: take it first.
  std::vector<std::unique_ptr<CInstanceDeviceData>*> slots = std::move(vPendingSlots);
  // A moved-from vector has no guaranteed content, so it is emptied explicitly. With both lists
  // empty, each placeholder's destructor finds nothing to remove while the loop runs.
  vPendingSlots.clear();
  vPending.clear();
  for (auto* slot : slots)
    if (slot) slot->reset();
}

// Builds the buffers of all waiting meshes in one go, then drops their placeholders. Until buffer
// classes exist it does nothing and the list goes on waiting.
void CD3DRasterizer::BuildPendingMeshBuffers() {
  if (vPending.empty() || !bufferClasses.HasClasses()) return;
  DebugPrintf("CD3DRasterizer: Creating Buffers for batched Meshes!\n");
  CStopwatch watch;
  watch.Start();
  // Works on a copy, so changes to the waiting list during the build cannot upset the loop.
  std::vector<CMeshInstance*> pending = vPending;
  std::vector<CMeshInstance*> tree;
  std::vector<DeviceMeshDraw> draws;
  for (CMeshInstance* instance : pending) {
    tree.clear();
    // A waiting instance stands for its whole tree, so each member of the tree gets a description
    // of its own.
    CollectMeshInstanceTree(instance, tree);
    for (CMeshInstance* member : tree) {
      DeviceMeshDraw d;
      if (DescribeMeshInstanceDraw(member, pFog, d, nullptr)) draws.push_back(d);
    }
  }
  // The pointers are collected only once draws has stopped growing, since a reallocation would
  // leave earlier ones dangling.
  std::vector<const DeviceMeshDraw*> list;
  for (const DeviceMeshDraw& d : draws) list.push_back(&d);
  bufferClasses.BuildMeshBuffers(list);
  DebugPrintf("CD3DRasterizer: Done Creating Buffers! %d Meshes in Time = %f sec\n", int(pending.size()),
              watch.Stop());
  ReleasePending();
}

bool CD3DRasterizer::PrepareMeshBuffers(CMeshInstance* instance) {
  DeviceMeshDraw draw;
  if (!DescribeMeshInstanceDraw(instance, pFog, draw, nullptr)) return true;
  return DrawBatchedMeshes(draw);
}

// Draws nothing itself: it builds the mesh's buffers if needed and tells whether the mesh is left
// without batched ranges. False therefore means that batched buffers are there to draw from.
bool CD3DRasterizer::DrawBatchedMeshes(const DeviceMeshDraw& draw) {
  if (!draw.pMesh) return true;
  if (!draw.pMesh->pDeviceData) {
    if (!bufferClasses.HasClasses()) return true;
    bufferClasses.BuildMeshBuffers({&draw});
  }
  // Device data of another kind fails the cast and counts as not batched.
  auto* data = dynamic_cast<CMeshBufferData*>(draw.pMesh->pDeviceData.get());
  return !data || data->vRanges.empty();
}

bool CD3DRasterizer::IsTranslucent(const DeviceMeshDraw& draw, CTexture* texture) const {
  return (texture && texture->GetBlendKind() == texmat::kBlend300) || draw.fOpacity < 1.0f;
}

// Averages the distance of the three corners along the instance's view direction; a larger result
// is farther away. Corner values 3, 6 and 9 with an offset of 2 give about 4. The view direction
// and offset belong to the current instance, so PrepareInstanceLighting has to run first.
float CD3DRasterizer::FaceDepth(const DeviceMeshDraw& draw, uint32_t face) const {
  const ShadedMesh& m = *draw.pMesh;
  const TVector3* p = m.GetPositions();
  float sum = 0.0f;
  for (uint32_t k = 0; k < 3; ++k) sum += Dot(vInstanceViewDir, p[m.GetFaceVertex(face, k)]);
  return sum * 0.33333f - fInstanceViewOffset;
}

void CD3DRasterizer::DrawSection(const DeviceMeshDraw& draw, uint32_t section, CTexture* texture) {
  const MeshSectionTable& t = *draw.pMesh->pSections;
  SectionDrawInfo info;
  if (!bufferClasses.GetSectionDrawInfo(*draw.pMesh, section, draw.uMorphFrame, info)) return;
  SetShader(info.pShader, info.pVertexBuffer, info.pIndexBuffer, draw.pInstance, texture, int(section));
  // The start tables hold one entry more than there are sections, so the next start closes the
  // current section. Starts of 0, 10 and 25 give section 1 fifteen faces.
  uint32_t faces = t.vStartFaces[section + 1] - t.vStartFaces[section];
  uint32_t vertices = t.vStartVertices[section + 1] - t.vStartVertices[section];
  if (!bDrawEnabled || faces == 0) return;
  // Indices in the batched buffer already count from the start of the shared vertex buffer, so
  // uFirstVertex is only the lowest index used and is not added again.
  holder.pDevice->DrawIndexedPrimitive(PT_TRIANGLELIST, info.uFirstVertex, vertices, 3 * info.uFirstFace, faces);
  uTrianglesDrawn += faces;
}

void CD3DRasterizer::AppendSortedFaces(const DeviceMeshDraw& draw, uint32_t section, CTexture* texture) {
  const MeshSectionTable& t = *draw.pMesh->pSections;
  for (uint32_t f = t.vStartFaces[section]; f < t.vStartFaces[section + 1]; ++f)
    vSortedFaces.push_back({texture, section, f, FaceDepth(draw, f)});
}

// Bit 1 of flags draws the opaque sections and bit 2 the translucent ones. The result tells
// whether a visible translucent section exists even when bit 2 is off, so a caller passing 1
// learns that a pass with 2 has work to do.
bool CD3DRasterizer::DrawMesh(const DeviceMeshDraw& draw, uint32_t flags) {
  if (!bInScene || !draw.pMesh || !draw.pMesh->pSections) return false;
  const ShadedMesh& mesh = *draw.pMesh;
  uint32_t sections = mesh.pSections->GetSectionCount();
  // Without a visibility array every section counts as visible. A visible sub-object keeps the
  // draw going even when all sections are hidden.
  if (draw.pSectionVisible) {
    bool any = draw.bSubObjectVisible;
    for (uint32_t i = 0; i < sections && !any; ++i) any = draw.pSectionVisible[i] != 0;
    if (!any) return false;
  }
  if (!mesh.pDeviceData && bufferClasses.HasClasses()) bufferClasses.BuildMeshBuffers({&draw});
  CurrentDrawScope scope(pCurrentDraw, &draw);
  draw.pMesh->SetFrame(draw.uMorphFrame);
  // The list is a member and still holds the faces of the previous draw.
  vSortedFaces.clear();
  // Must come before the loop: FaceDepth uses the view values of this instance.
  PrepareInstanceLighting(draw.pInstance);
  bool translucent = false;
  for (uint32_t i = 0; i < sections; ++i) {
    if (draw.pSectionVisible && !draw.pSectionVisible[i]) continue;
    CTexture* texture = GetSectionTexture(mesh, i);
    if (!IsTranslucent(draw, texture)) {
      if (flags & 1) DrawSection(draw, i, texture);
      continue;
    }
    translucent = true;
    if (flags & 2) AppendSortedFaces(draw, i, texture);
  }
  if (!vSortedFaces.empty()) DrawSortedFaces(draw);
  return translucent;
}

// Writes the sorted faces into the shared index buffer and draws each stretch of neighbours from
// one section with a single call. Sections in the order A, A, B, A make three runs; joining the
// last A to the first two would break the depth order.
void CD3DRasterizer::DrawSortedFaces(const DeviceMeshDraw& draw) {
  // Farthest first; ties keep the mesh's order so frames are repeatable.
  std::sort(vSortedFaces.begin(), vSortedFaces.end(), [](const SortedFace& a, const SortedFace& b) {
    if (a.fDepth != b.fDepth) return a.fDepth > b.fDepth;
    return a.uFace < b.uFace;
  });
  if (!draw.pMesh->pDeviceData && bufferClasses.HasClasses()) bufferClasses.BuildMeshBuffers({&draw});
  uint32_t first = 0;
  auto* out = static_cast<uint16_t*>(EnsureHardwareIndexBuffer(uint32_t(3 * vSortedFaces.size()), first));
  if (!out) return;
  const MeshSectionTable& t = *draw.pMesh->pSections;
  vRuns.clear();
  SectionDrawInfo info;
  // No section has this number, so the first face always triggers a lookup. Later faces look up
  // again only when the section changes.
  uint32_t infoSection = UINT32_MAX;
  bool infoOk = false;
  for (uint32_t n = 0; n < vSortedFaces.size(); ++n) {
    const SortedFace& f = vSortedFaces[n];
    if (f.uSection != infoSection) {
      infoSection = f.uSection;
      infoOk = bufferClasses.GetSectionDrawInfo(*draw.pMesh, f.uSection, draw.uMorphFrame, info);
    }
    uint16_t idx[3] = {0, 0, 0};
    for (uint32_t k = 0; k < 3; ++k)
      idx[k] = infoOk ? uint16_t(t.vIndices[3 * f.uFace + k] + info.uFirstVertex) : 0;
    std::memcpy(out + 3 * n, idx, sizeof idx);
    uint32_t lo = std::min({idx[0], idx[1], idx[2]}), hi = std::max({idx[0], idx[1], idx[2]});
    if (vRuns.empty() || vRuns.back().uSection != f.uSection) {
      vRuns.push_back({f.uSection, lo, hi - lo + 1, n, 1});
      continue;
    }
    FaceRun& run = vRuns.back();
    // The old upper end must be worked out before uMinIndex changes. A run covering 100 to 102
    // that takes in a face using 98 to 101 keeps 102 as its top, drops to 98 and gets a span of 5.
    uint32_t runHi = std::max(run.uMinIndex + run.uSpan - 1, hi);
    run.uMinIndex = std::min(run.uMinIndex, lo);
    run.uSpan = runHi - run.uMinIndex + 1;
    ++run.uCount;
  }
  // The writing is finished, and the buffer has to be unlocked before the draws below use it.
  UnlockHardwareIndexBuffer();
  // Read only now, because making room may have replaced the buffer with a larger one.
  CGfxBuffer* indices = hardwareIndices.pBuffer;
  for (const FaceRun& run : vRuns) {
    if (!bufferClasses.GetSectionDrawInfo(*draw.pMesh, run.uSection, draw.uMorphFrame, info)) continue;
    CTexture* texture = GetSectionTexture(*draw.pMesh, run.uSection);
    SetShader(info.pShader, info.pVertexBuffer, indices, draw.pInstance, texture, int(run.uSection));
    if (!bDrawEnabled) continue;
    // The faces start at first within the shared buffer: with first at 90, a run beginning at
    // sorted face 4 starts at index 102.
    holder.pDevice->DrawIndexedPrimitive(PT_TRIANGLELIST, run.uMinIndex, run.uSpan, first + 3 * run.uFirst,
                                         run.uCount);
    uTrianglesDrawn += run.uCount;
  }
}

// Draws one section, or, if it is translucent and a deferred list is given, adds its faces to that
// list. Without a list, a translucent section is drawn at once and unsorted.
void CD3DRasterizer::DrawMeshSectionOf(const DeviceMeshDraw& draw, uint32_t section, CMeshSection* entry,
                                       std::vector<DeferredPrimitive>* deferred) {
  if (!bInScene || !draw.pMesh || !draw.pMesh->pSections || section >= draw.pMesh->pSections->GetSectionCount())
    return;
  CurrentDrawScope scope(pCurrentDraw, &draw);
  CTexture* texture = GetSectionTexture(*draw.pMesh, section);
  if (IsTranslucent(draw, texture) && deferred) {
    // The depths below need this instance's view values, and they are computed again only if
    // another instance was prepared last.
    if (!bInstanceKnown || pInstance != draw.pInstance) PrepareInstanceLighting(draw.pInstance);
    const MeshSectionTable& t = *draw.pMesh->pSections;
    for (uint32_t f = t.vStartFaces[section]; f < t.vStartFaces[section + 1]; ++f) {
      DeferredPrimitive p;
      p.uKind = DeferredKind::MeshFace;
      p.fSortDepth = FaceDepth(draw, f);
      // The entry is stored as a bare pointer and must stay alive until the list is drawn. The
      // face number counts from the start of the mesh, as DrawMeshFaceOf expects.
      p.pObject = entry;
      p.iB = int32_t(f);
      deferred->push_back(p);
    }
    return;
  }
  if (!draw.pMesh->pDeviceData && bufferClasses.HasClasses()) bufferClasses.BuildMeshBuffers({&draw});
  PrepareInstanceLighting(draw.pInstance);
  DrawSection(draw, section, texture);
}

// Draws a single face from the section's own place in the batched index buffer, with no sorting
// and no copied indices. The face number is mesh-wide and must lie within the given section.
void CD3DRasterizer::DrawMeshFaceOf(const DeviceMeshDraw& draw, uint32_t section, uint32_t face) {
  if (!draw.pMesh || !draw.pMesh->pSections) return;
  const MeshSectionTable& t = *draw.pMesh->pSections;
  if (section >= t.GetSectionCount() || face < t.vStartFaces[section] || face >= t.vStartFaces[section + 1]) return;
  CurrentDrawScope scope(pCurrentDraw, &draw);
  if (!draw.pMesh->pDeviceData && bufferClasses.HasClasses()) bufferClasses.BuildMeshBuffers({&draw});
  SectionDrawInfo info;
  if (!bufferClasses.GetSectionDrawInfo(*draw.pMesh, section, draw.uMorphFrame, info)) return;
  SetShader(info.pShader, info.pVertexBuffer, info.pIndexBuffer, draw.pInstance, GetSectionTexture(*draw.pMesh, section),
            int(section));
  // Finds the narrowest vertex range that covers the three corners, as the draw call requires.
  uint32_t lo = UINT32_MAX, hi = 0;
  for (uint32_t k = 0; k < 3; ++k) {
    uint32_t v = t.vIndices[3 * face + k];
    lo = std::min(lo, v), hi = std::max(hi, v);
  }
  if (!bDrawEnabled) return;
  // Turns the mesh-wide face into a position in the batched buffer. With the section starting at
  // face 10 and stored from face 50 on, face 12 becomes 52 and starts at index 156.
  holder.pDevice->DrawIndexedPrimitive(PT_TRIANGLELIST, lo + info.uFirstVertex, hi - lo + 1,
                                       (face - t.vStartFaces[section] + info.uFirstFace) * 3, 1);
  ++uTrianglesDrawn;
}

bool CD3DRasterizer::DrawMeshInstance(CMeshInstance* instance, uint32_t flags) {
  DeviceMeshDraw draw;
  if (!DescribeMeshInstanceDraw(instance, pFog, draw, &DrawScratch())) return false;
  return DrawMesh(draw, flags);
}

void CD3DRasterizer::DrawMeshSection(CMeshSection* section, std::vector<DeferredPrimitive>* deferred) {
  CMeshInstance* instance = nullptr;
  int index = -1;
  DeviceMeshDraw draw;
  if (!DescribeMeshSection(section, instance, index)) return;
  if (!DescribeMeshInstanceDraw(instance, pFog, draw, &DrawScratch())) return;
  // A negative index would become a huge unsigned number and fail the section range test.
  DrawMeshSectionOf(draw, uint32_t(index), section, deferred);
}

void CD3DRasterizer::DrawMeshFace(CMeshSection* section, int face) {
  CMeshInstance* instance = nullptr;
  int index = -1;
  DeviceMeshDraw draw;
  // Negative faces are refused here, before the conversion to unsigned.
  if (face < 0 || !DescribeMeshSection(section, instance, index)) return;
  if (!DescribeMeshInstanceDraw(instance, pFog, draw, &DrawScratch())) return;
  DrawMeshFaceOf(draw, uint32_t(index), uint32_t(face));
}
