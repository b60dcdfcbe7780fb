#pragma once
// The device's reading of a mesh instance: the description the buffers and
// shaders work from (DeviceMeshDraw), the instance tree a waiting root
// brings into the buffer build, and the instance and section of a section
// object of the spatial database.
#include <cstdint>
#include <vector>

#include "device/mesh/DeviceMeshDraw.h"

class CFog;
class CLight;

// The arrays a description points into when it is made for drawing: the
// device's copies of what the instance keeps in other forms. Kept by the
// rasterizer and reused, so that a draw allocates nothing once warm.
struct MeshDrawScratch {
  std::vector<DeviceLightSource> vLights;
  std::vector<TTransform> vSkinMatrices;
  std::vector<TMatrix4> vTextureTransforms;
  std::vector<uint8_t> vSectionVisible;
  std::vector<CLight*> vCollected;
};

// Fills the description of an instance; false when it has nothing to draw
// (no mesh). Without scratch only what the buffer build reads is filled
// (mesh, device-data slot, morph frame, shader facts, corner colours);
// with it also the lights, skin matrices, texture transforms and section
// visibility, which then point into the scratch until its next use. The fog
// decides whether the instance reaches into the fog band (null: it does
// not).
bool DescribeMeshInstanceDraw(CMeshInstance* instance, const CFog* fog, DeviceMeshDraw& out,
                              MeshDrawScratch* scratch);

// What the shader choice needs of an instance (its mesh's textures made
// resident first).
void DescribeShaderFacts(CMeshInstance* instance, const CFog* fog, InstanceShaderFacts& out);

// The lights that reach the instance from its root's own list (the light
// selection the render manager made for it and its attached lights), as
// the device takes them; false when the root has no list of its own.
bool CollectInstanceLights(CMeshInstance* instance, std::vector<DeviceLightSource>& out,
                           std::vector<CLight*>& collected);
// One scene light as the device takes it: its world placement, colour and
// current weight as intensity.
DeviceLightSource ToDeviceLight(CLight& light);

// The instance's root and every instance below it, depth first (root first).
void CollectMeshInstanceTree(CMeshInstance* instance, std::vector<CMeshInstance*>& out);

// The instance and section index of a section object; false for a patch
// object or one whose index names no section of its instance's mesh.
bool DescribeMeshSection(CMeshSection* entry, CMeshInstance*& instance, int& section);
