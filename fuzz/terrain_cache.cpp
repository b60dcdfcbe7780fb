// Feeds arbitrary bytes as a terrain mesh's patch block, then strikes every
// patch through the terrain collision cache (built from the patches' control
// points by the stand-in of the patch level of detail).
#include <cstdint>
#include <memory>

#include "core/ByteStream.h"
#include "physics/terrain/PatchCollisionSource.h"
#include "physics/terrain/TerrainCollisionCache.h"
#include "scene/instance/MeshInstance.h"
#include "spatial/octree/Intersection.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto patch = std::make_unique<PatchMeshData>();
  CByteReader r(data, size);
  if (!patch->Read(r, 0)) return 0;
  if (patch->vPatches.size() > 256) return 0;
  ShadedMesh mesh;
  mesh.SetPatchData(std::move(patch));
  CMeshInstance instance;
  instance.InitFromMesh(&mesh, false, false, false, 0, 0, nullptr, false, nullptr);
  std::unique_ptr<CPatchLODCollisionSource> source(CPatchLODCollisionSource::Create(&instance));
  if (!source) return 0;
  CTerrainCollisionCache& cache = CTerrainCollisionCache::Get();
  for (uint32_t p = 0; p < source->GetPatchCount(); ++p) {
    TAabb b = source->GetPatchBounds(p);
    TVector3 c = b.GetCentre();
    RayInfo ray(c + TVector3(0, 0, 10), c - TVector3(0, 0, 10));
    cache.Intersect(cache.Lookup(source.get(), p), &ray);
  }
  return 0;
}
