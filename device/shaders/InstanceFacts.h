#pragma once
// What the shaders read of the instance being drawn: the mesh draw's
// description when the instance is the one being drawn, else the instance
// services, else the defaults (origin, white, opaque, no lights).
#include <cstdint>
#include <vector>

#include "core/math/Matrix.h"

class CMeshInstance;
class CTexture;
class ShadedMesh;
struct DeviceLightSource;
struct DeviceMeshDraw;

TTransform InstanceWorld(CMeshInstance* instance);
void InstanceColor(CMeshInstance* instance, float rgba[4]);
float InstanceOpacity(CMeshInstance* instance);
// False when the instance has no light list of its own.
bool InstanceLights(CMeshInstance* instance, std::vector<DeviceLightSource>& out);
bool InstanceFullFog(CMeshInstance* instance);
// The rows of the transpose of a 4 by 4 (its columns), n of them.
void TransposedRows(const TMatrix4& m, float* out, int n);
// The texture and lightmap of a section of the drawn instance (null none).
CTexture* SectionTexture(CMeshInstance* instance, int section);
CTexture* SectionLightmap(CMeshInstance* instance, int section);
// The texture-coordinate transform of the texture of a section; false when
// the section's texture index lies outside the mesh's textures.
bool SectionTextureTransform(CMeshInstance* instance, int section, TMatrix4& out);
