/*
 * Turns a mesh description into a ShadedMesh, and that into files or a byte image. The Add methods
 * append to the description's lists without checking indices; FillMesh checks them while copying,
 * parent before children, because a child relies on the texture slots and possibly the skin of the
 * top mesh. BuildMesh runs this for the whole tree and then makes the sections, coverage and
 * flags. WriteMesh and MakeMeshImage each build a local mesh this way before writing it. A failed
 * check logs a message and passes false up to the caller.
 */
#include "scene/mesh/MeshWriter.h"

#include <cstring>

#include "core/DebugLog.h"
#include "scene/texture/Texture.h"

// The result is a position in the list of all frames, so it can serve as a face index only for
// vertices of frame 0.
uint32_t MeshDescription::AddVertex(float x, float y, float z) {
  vPositions.emplace_back(x, y, z);
  return uint32_t(vPositions.size() - 1);
}

uint32_t MeshDescription::AddUv(float u, float v) {
  vUvs.push_back(MeshUv{u, v});
  return uint32_t(vUvs.size() - 1);
}

void MeshDescription::AddFace(uint16_t a, uint16_t b, uint16_t c, int32_t texture, uint32_t ua, uint32_t ub,
                              uint32_t uc) {
  Face f;
  f.v[0] = a, f.v[1] = b, f.v[2] = c;
  f.iTexture = texture;
  f.uv[0] = ua, f.uv[1] = ub, f.uv[2] = uc;
  vFaces.push_back(f);
}

// Lays a square grid centred on the origin in x and y, with uvs running from 0 to 1 across it. Two
// cells of size 10 give coordinates -10, 0 and 10, nine vertices and eight faces. A null height
// uses z throughout. Indices are narrowed to 16 bits, so a description that starts empty can take
// at most 255 cells a side (256 * 256 vertices).
void MeshDescription::AddGrid(uint32_t cells, float cellSize, int32_t texture, float z,
                              float (*height)(uint32_t i, uint32_t j)) {
  // Taken before anything is added, so the grid can join geometry already in the description.
  // Vertices and uvs need separate bases because the two lists may differ in length.
  const uint32_t base = GetVertexCount(), uvBase = static_cast<uint32_t>(vUvs.size());
  const float half = 0.5f * cellSize * static_cast<float>(cells);
  for (uint32_t j = 0; j <= cells; ++j)
    for (uint32_t i = 0; i <= cells; ++i) {
      AddVertex(-half + cellSize * static_cast<float>(i), -half + cellSize * static_cast<float>(j),
                height ? height(i, j) : z);
      AddUv(static_cast<float>(i) / static_cast<float>(cells), static_cast<float>(j) / static_cast<float>(cells));
    }
  const uint32_t row = cells + 1;
  for (uint32_t j = 0; j < cells; ++j)
    for (uint32_t i = 0; i < cells; ++i) {
      // Corners of one cell, with a and b on the lower row and c and e above them. With cells = 2,
      // i = 1 and j = 0 they are 1, 2, 4 and 5, giving faces (1, 4, 2) and (2, 4, 5), which share
      // the edge from b to c.
      const uint32_t a = i + j * row, b = a + 1, c = a + row, e = c + 1;
      // (C - A) x (B - A) points up.
      AddFace(static_cast<uint16_t>(base + a), static_cast<uint16_t>(base + c), static_cast<uint16_t>(base + b), texture,
              uvBase + a, uvBase + c, uvBase + b);
      AddFace(static_cast<uint16_t>(base + b), static_cast<uint16_t>(base + c), static_cast<uint16_t>(base + e), texture,
              uvBase + b, uvBase + c, uvBase + e);
    }
}

void MeshDescription::AddMarker(const char* text, const TVector3& at) {
  Attribute a;
  a.transform.origin = at;
  a.iType = meshattr::kTextMarker;
  // The terminating zero is part of the data, so "string" stores seven bytes. text must not be
  // null.
  a.vData.assign(text, text + std::strlen(text) + 1);
  vAttributes.push_back(std::move(a));
}

namespace {

bool Fail(const char* what) {
  DebugPrintf("MeshWriter: %s\n", what);
  return false;
}

// Fills m and, by recursion, its children; parent is null for the top mesh. It may stop halfway
// and leave m partly filled, which BuildMesh clears up.
bool FillMesh(const MeshDescription& d, ShadedMesh& m, ShadedMesh* parent) {
  const ShadedMesh* top = parent ? parent->GetTop() : &m;
  const uint32_t frames = d.uFrameCount ? d.uFrameCount : 1;
  if (d.vPositions.size() % frames != 0) return Fail("positions are not a whole number of frames");
  // Vertices per frame: 12 positions in 3 frames give V = 4, and 13 would have been refused above.
  // Face indices are checked against V, not against the full list.
  const uint32_t V = uint32_t(d.vPositions.size() / frames);
  if (V > 0x10000) return Fail("more vertices than 16-bit indices reach");
  // A child's faces index the top mesh's textures; textures listed in a child's own description
  // are not used.
  const uint32_t slots = parent ? top->uSlotCount : uint32_t(d.vTextures.size());
  std::vector<MeshUv> uvs = d.vUvs;
  if (!d.vFaces.empty() && uvs.empty()) uvs.push_back(MeshUv{0, 0});
  // Children keep the address of m, so m must not move once they have been filled.
  m.pParent = parent;
  m.pTop = parent ? parent->GetTop() : &m;
  m.Create(d.sName.c_str(), V, uint32_t(d.vFaces.size()), parent ? 0 : slots, parent ? 0 : slots, uint32_t(uvs.size()),
           frames);
  m.uSlotCount = slots;
  m.uFaceTextureCount = slots;
  m.vAllPositions = d.vPositions;
  m.vUvs = uvs;
  for (size_t f = 0; f < d.vFaces.size(); ++f) {
    const MeshDescription::Face& src = d.vFaces[f];
    // -1 is accepted as a face without a texture. The sign is tested before the cast, which would
    // turn a negative number into a huge one.
    if (src.iTexture < -1 || (src.iTexture >= 0 && uint32_t(src.iTexture) >= slots))
      return Fail("a face names a missing texture");
    MeshFace& face = m.vFaces[f];
    face.iTexture = src.iTexture;
    for (int k = 0; k < 3; ++k) {
      if (src.v[k] >= V) return Fail("a face names a missing vertex");
      // Without uvs every corner takes the one (0, 0) uv.
      uint32_t uv = d.vUvs.empty() ? 0 : src.uv[k];
      if (uv >= uvs.size()) return Fail("a face names a missing uv");
      m.vIndices[f * 3 + size_t(k)] = src.v[k];
      face.corners[k].uUv = uv;
      face.corners[k].uColor = src.color[k];
    }
  }
  if (d.bSmoothing)
    for (const MeshDescription::Face& f : d.vFaces) m.vSmoothing.push_back(f.uSmoothing);
  if (!parent)
    for (uint32_t i = 0; i < slots; ++i) {
      const MeshDescription::Texture& t = d.vTextures[i];
      std::vector<uint32_t> px = t.vPixels;
      // A pixel list that does not match the size, including an empty one, is replaced by a flat
      // fill of uColor.
      if (px.size() != size_t(t.uWidth) * t.uHeight) px.assign(size_t(t.uWidth) * t.uHeight, t.uColor);
      std::vector<uint8_t> bytes(px.size() * 4);
      for (size_t p = 0; p < px.size(); ++p) WriteU32(&bytes[p * 4], px[p]);
      auto texture = std::make_unique<CTexture>();
      if (!texture->CreateFromPixels(bytes.data(), 4, t.uWidth, t.uHeight, 0xff0000, 0xff00, 0xff, 0xff000000,
                                     texflag::kNormalising, t.sName.c_str(), false))
        return Fail("a texture could not be made");
      // Ownership passes to the mesh here; until then a failure frees the texture.
      m.SetTexture(i, texture.release());
    }
  m.CopySlotsToFaceTextures();
  // Skin first: attribute bones are checked against it.
  if (!d.vBones.empty()) {
    auto skin = std::make_unique<SkinData>();
    skin->Reset(V);
    skin->uSectionParameter = d.uSkinSectionParameter;
    skin->vBones = d.vBones;
    for (size_t i = 0; i < skin->vBones.size(); ++i) {
      int32_t p = skin->vBones[i].iParent;
      // Bone 0 must be the only root, with parent -1, and every other parent must have a lower
      // index. One pass in list order therefore meets each parent before its children.
      if (i == 0 ? p != -1 : (p < 0 || size_t(p) >= i)) return Fail("a bone's parent does not come before it");
    }
    // Weights may come in any vertex order, so they are grouped first. Weights for vertices 1, 0,
    // 1 end up as one entry for vertex 0 and two for vertex 1, with vWeightStart[1] = 1 and
    // vWeightStart[2] = 3.
    std::vector<std::vector<SkinWeight>> per(V);
    for (const MeshDescription::Weight& w : d.vWeights) {
      if (w.uVertex >= V || w.uBone >= skin->vBones.size()) return Fail("a weight names a missing vertex or bone");
      SkinWeight k;
      k.uBone = w.uBone;
      k.normal = w.normal;
      k.fWeight = w.fWeight;
      per[w.uVertex].push_back(k);
    }
    // The start offsets are 16-bit, so the total has to fit in one.
    if (d.vWeights.size() > 0xffff) return Fail("too many weights");
    for (uint32_t v = 0; v < V; ++v) {
      skin->vWeights.insert(skin->vWeights.end(), per[v].begin(), per[v].end());
      skin->vWeightStart[v + 1] = uint16_t(skin->vWeights.size());
    }
    skin->ComputeInverseBindPoses();
    m.SetSkinData(std::move(skin));
  }
  // A child without bones of its own checks against the top mesh's skin, which is already in place
  // because children are filled last.
  const SkinData* skin = m.pSkin ? m.pSkin.get() : top->pSkin.get();
  for (const MeshDescription::Attribute& a : d.vAttributes) {
    if (a.iBone != -1 && (!skin || a.iBone < 0 || uint32_t(a.iBone) >= skin->GetBoneCount()))
      return Fail("an attribute hangs from a missing bone");
    m.AddAttribute(a.transform, a.iType, a.vData.data(), uint32_t(a.vData.size()), a.bWithFrames, a.iBone);
  }
  // Added after the described attributes, so that the table does not shift the indices that
  // children use to name them.
  if (!d.vClips.empty()) {
    AnimationClipTable table;
    table.vClips = d.vClips;
    CByteWriter w;
    table.Write(w);
    m.AddAttribute(TTransform::Identity(), meshattr::kClipTable, w.Buffer().data(), uint32_t(w.Size()), false, -1);
  }
  m.uFlags |= meshflag::kAttributeBones;
  if (!d.vTracks.empty()) {
    auto set = std::make_unique<KeyTrackSet>();
    set->vTracks = d.vTracks;
    for (KeyTrack& t : set->vTracks) t.RecomputeDuration();
    m.SetKeyTracks(std::move(set));
  }
  if (d.pPatch) {
    // The patch is copied by writing it out and reading it back, so the mesh gets its own object
    // and Read can check it against the face count.
    CByteWriter w;
    d.pPatch->Write(w);
    CByteReader r(w.Buffer().data(), w.Size());
    auto copy = std::make_unique<PatchMeshData>();
    if (!copy->Read(r, m.uFaceCount)) return Fail("the patch block is inconsistent");
    m.SetPatchData(std::move(copy));
  }
  if (d.vChildAttachment.size() != d.vChildren.size()) return Fail("children and attachments differ in number");
  m.uChildCount = uint32_t(d.vChildren.size());
  for (size_t i = 0; i < d.vChildren.size(); ++i) {
    // 0xffffffff is let through as a child that hangs from no attribute.
    if (d.vChildAttachment[i] != 0xffffffff && d.vChildAttachment[i] >= m.vAttributes.size())
      return Fail("a child hangs from a missing attribute");
    m.vChildAttachment.push_back(d.vChildAttachment[i]);
    auto child = std::make_unique<ShadedMesh>();
    if (!FillMesh(d.vChildren[i], *child, &m)) return false;
    child->bLoaded = true;
    m.vChildren.push_back(std::move(child));
  }
  // Derived per-mesh data.
  if (d.bFaceNormals && m.uFaceCount > 0) m.ComputeFaceNormals();
  // The limit is pi / 3 for a single frame and pi for an animated mesh.
  if (m.uFaceCount > 0) m.ComputeLightNormals(frames == 1 ? 1.0471976f : 3.1415927f);
  if (m.uVertexCount > 0) m.ComputeVertexNormals();
  if (d.bFaceGroups) m.BuildFaceGroups();
  return true;
}

// Marks the derived data as current throughout the tree, so it must come after FillMesh and
// ComputeTextureCoverage have made that data.
void FinishFlags(ShadedMesh& m) {
  m.uFlags &= ~meshflag::kChanged;
  m.uFlags |= meshflag::kLightNormalsCurrent | meshflag::kCornerEntriesByFour | meshflag::kVertexNormals |
              meshflag::kCoverage | meshflag::kAttributeBones;
  m.ComputeBounds();
  m.DropEdges();
  for (auto& c : m.vChildren) FinishFlags(*c);
}

}  // namespace

// Discards whatever mesh held before. On failure it is released again, so the caller never gets a
// half-filled mesh.
bool BuildMesh(const MeshDescription& desc, ShadedMesh& mesh) {
  mesh.Release();
  if (!FillMesh(desc, mesh, nullptr)) {
    mesh.Release();
    return false;
  }
  mesh.BuildSections(MeshSectionParams::ForLoad(mesh.uFaceCount));
  mesh.ComputeTextureCoverage();
  FinishFlags(mesh);
  mesh.bLoaded = true;
  mesh.bTexturesLoaded = true;
  return true;
}

// Accepts only a top mesh. The flag is tested after Rewrite has run, and success needs both.
bool WriteMeshFiles(ShadedMesh& mesh, const std::string& fileName) {
  if (!mesh.IsTop()) return false;
  return mesh.Rewrite(fileName, nullptr) && (mesh.uFlags & meshflag::kMaterialPack);
}

bool WriteMesh(const MeshDescription& desc, const std::string& fileName) {
  ShadedMesh mesh;
  mesh.sFileName = fileName;
  return BuildMesh(desc, mesh) && WriteMeshFiles(mesh, fileName);
}

// out is replaced only on success and keeps its old contents when the build fails.
bool MakeMeshImage(const MeshDescription& desc, std::vector<uint8_t>& out) {
  ShadedMesh mesh;
  mesh.sFileName = desc.sName + ".mesh";
  if (!BuildMesh(desc, mesh)) return false;
  mesh.WriteTextures(false);
  CByteWriter w;
  mesh.WriteBody(w);
  out = std::move(w.Buffer());
  return true;
}
