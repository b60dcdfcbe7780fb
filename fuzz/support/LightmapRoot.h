#pragma once
// The instance the light-map fuzz targets load into: a root floor with one
// child floor on its marker, so the records meet both meshes' faces.
#include <cstdint>

#include "scene/instance/MeshInstance.h"
#include "scene/mesh/MeshWriter.h"

// A square of two faces, in face groups as a light map covers them.
inline MeshDescription LightmapFloor(const char* name) {
  MeshDescription d;
  d.sName = name;
  d.AddVertex(0, 0, 0);
  d.AddVertex(4, 0, 0);
  d.AddVertex(4, 4, 0);
  d.AddVertex(0, 4, 0);
  d.AddFace(0, 2, 1, -1, 0, 0, 0);
  d.AddFace(0, 3, 2, -1, 0, 0, 0);
  d.bFaceGroups = true;
  return d;
}

// Builds the two floors into mesh and makes root its instance; false where
// either step refuses.
inline bool MakeLightmapRoot(ShadedMesh& mesh, CMeshInstance& root) {
  MeshDescription d = LightmapFloor("floor");
  d.AddMarker("hook", TVector3(0, 0, 0));
  d.vChildren.push_back(LightmapFloor("part"));
  d.vChildAttachment.push_back(uint32_t(d.vAttributes.size() - 1));
  if (!BuildMesh(d, mesh)) return false;
  return root.InitFromMesh(&mesh, false, false, false, 0, 0, nullptr, true, nullptr);
}
