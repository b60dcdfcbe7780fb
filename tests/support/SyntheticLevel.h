#pragma once
// A synthetic arena in a scratch data folder: a terrain written by the mesh
// writer (a floor of 4 x 4 cells of 10 units with a raised triangle, so the
// level has height) with a reference marker, in data/terrain/Arena/ under a
// temp folder, and a game world whose only arena folder is it.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/resource/ResourceCache.h"
#include "core/resource/ResourceTypes.h"
#include "game/match/SarvokWorld.h"
#include "platform/PlatformRegistry.h"
#include "scene/mesh/MeshFlags.h"
#include "scene/mesh/MeshResource.h"
#include "scene/mesh/MeshWriter.h"
#include "support/PhysicsMeshes.h"
#include "support/TempDir.h"

namespace leveltest {

inline std::vector<uint8_t> Words(const std::vector<uint32_t>& words) {
  std::vector<uint8_t> out(words.size() * 4);
  for (size_t i = 0; i < words.size(); ++i) std::memcpy(out.data() + 4 * i, &words[i], 4);
  return out;
}

inline std::vector<uint8_t> Text(const std::string& text) {
  std::vector<uint8_t> out(text.begin(), text.end());
  out.push_back(0);
  return out;
}

inline MeshDescription::Attribute Marker(int32_t type, const std::vector<uint8_t>& data, const TVector3& at = {0, 0, 0}) {
  MeshDescription::Attribute a;
  a.iType = type;
  a.transform.origin = at;
  a.vData = data;
  return a;
}

constexpr uint32_t kLevelWords[4] = {11, 22, 33, 44};

inline MeshDescription Terrain() {
  MeshDescription d = phystest::Floor(4, 10.0f, 0.0f, 0);
  d.sName = "terrain";
  d.vTextures.push_back({"terraintex", 8, 8, 0xff808080u, {}});
  const uint32_t a = d.AddVertex(0, 0, 20), b = d.AddVertex(5, 0, 20), c = d.AddVertex(0, 5, 20);
  const uint32_t u = d.AddUv(0, 0);
  d.AddFace(static_cast<uint16_t>(a), static_cast<uint16_t>(b), static_cast<uint16_t>(c), 0, u, u, u);
  d.vAttributes.push_back(Marker(meshattr::kReference, Words({kLevelWords[0], kLevelWords[1], kLevelWords[2], kLevelWords[3]})));
  return d;
}

class CSyntheticLevel {
public:
  CSyntheticLevel() {
    sFolder = dir.Path() + "/data/terrain/Arena/";
    std::filesystem::create_directories(sFolder);
    plat::SetRegistryFile(dir.File("registry.txt"));
    RegisterResourceType(kResourceTypeMesh, CreateMeshResource, FreeMeshResource);
  }
  ~CSyntheticLevel() { plat::SetRegistryFile(""); }

  bool WriteTerrain(const MeshDescription& d = Terrain()) { return WriteMesh(d, sFolder + "terrain.mesh"); }
  void WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) const {
    dir.Write("data/terrain/Arena/" + name, bytes);
  }
  bool Exists(const std::string& name) const { return std::filesystem::exists(sFolder + name); }

  // A world as one run of the program makes it: its own resource cache.
  struct Run {
    explicit Run(const std::string& folder) {
      world.SetResourceCache(cache.get());
      world.vArenaFolders = {folder};
      world.matchSettings.uLevelSet = 0;
    }
    ~Run() {
      world.EnvironmentNuke();
      world.SetResourceCache(nullptr);
    }
    std::unique_ptr<CResourceCache> cache = std::make_unique<CResourceCache>();
    CSarvokWorld world{nullptr, nullptr};
  };

  CTempDir dir;
  std::string sFolder;
};

}  // namespace leveltest
