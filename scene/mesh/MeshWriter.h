#pragma once
// Our own mesh writer: builds current-version meshes from a plain
// description, with every derived block (face, vertex and light normals,
// texture coverage, sections, face groups on request) computed and the flags
// of a current file set, so that loading what it writes needs no upgrade and
// writing the loaded mesh again gives the same bytes. Tests, fuzz seeds and
// the sample data make their meshes through it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "scene/anim/AnimationClip.h"
#include "scene/anim/KeyTrack.h"
#include "scene/mesh/ShadedMesh.h"

struct MeshDescription {
  struct Face {
    uint16_t v[3] = {0, 0, 0};
    int32_t iTexture = -1;
    uint32_t uv[3] = {0, 0, 0};
    uint32_t color[3] = {0xffffffff, 0xffffffff, 0xffffffff};  // ARGB
    uint32_t uSmoothing = 1;
  };
  // A texture of one colour, or of the given ARGB pixels when they are set.
  struct Texture {
    std::string sName;
    uint32_t uWidth = 8, uHeight = 8;
    uint32_t uColor = 0xff808080;
    std::vector<uint32_t> vPixels;
  };
  struct Attribute {
    TTransform transform = TTransform::Identity();
    int32_t iType = 0;
    std::vector<uint8_t> vData;
    bool bWithFrames = false;
    int32_t iBone = -1;
  };
  struct Weight {
    uint32_t uVertex = 0;
    uint16_t uBone = 0;
    float fWeight = 1.0f;
    TVector3 normal{0, 0, 1};
  };

  std::string sName = "mesh";
  uint32_t uFrameCount = 1;
  std::vector<TVector3> vPositions;  // vertex count × frame count, frame 0 first
  std::vector<MeshUv> vUvs;
  std::vector<Face> vFaces;
  std::vector<Texture> vTextures;  // top mesh only
  std::vector<Attribute> vAttributes;
  std::vector<AnimationClip> vClips;  // stored as a clip-table attribute
  std::vector<KeyTrack> vTracks;
  std::vector<SkinBone> vBones;
  std::vector<Weight> vWeights;
  uint32_t uSkinSectionParameter = 1;
  bool bFaceNormals = true;
  bool bFaceGroups = false;
  bool bSmoothing = false;
  std::unique_ptr<PatchMeshData> pPatch;
  std::vector<MeshDescription> vChildren;
  std::vector<uint32_t> vChildAttachment;  // per child the attribute it hangs from

  uint32_t GetVertexCount() const { return uFrameCount ? uint32_t(vPositions.size() / uFrameCount) : 0; }
  // Convenience for code-built descriptions.
  uint32_t AddVertex(float x, float y, float z);
  uint32_t AddUv(float u, float v);
  void AddFace(uint16_t a, uint16_t b, uint16_t c, int32_t texture, uint32_t ua, uint32_t ub, uint32_t uc);
  void AddMarker(const char* text, const TVector3& at);
  // cells x cells squares of cellSize centred on the origin, facing up (2 x
  // cells² faces), after what the description already holds. Each vertex
  // stands at z, or at height(i, j) for column i and row j when given.
  void AddGrid(uint32_t cells, float cellSize, int32_t texture, float z = 0.0f,
               float (*height)(uint32_t i, uint32_t j) = nullptr);
};

// Fills mesh from the description; false (logged) when the description is
// inconsistent (an index, uv, texture, bone or attachment out of range).
bool BuildMesh(const MeshDescription& desc, ShadedMesh& mesh);
// Writes the mesh as fileName with its children and material pack.
bool WriteMeshFiles(ShadedMesh& mesh, const std::string& fileName);
bool WriteMesh(const MeshDescription& desc, const std::string& fileName);
// The .mesh image alone (no pack written), for tests and fuzz seeds.
bool MakeMeshImage(const MeshDescription& desc, std::vector<uint8_t>& out);

// The text form of a description, one statement a line ('#' starts a
// comment); see tools/meshwriter for the statements. False with a message
// naming the line on a statement it cannot read.
bool ParseMeshDescription(const std::string& text, MeshDescription& out, std::string& error);
