#pragma once
// A level's elevation fog: thick below a height band, clear above it, and
// thicker with distance. Holds the level's parameters and the per-scene
// values derived from the camera.
#include <cstdint>

#include "core/math/Vector.h"

struct CameraView;
class CMeshInstance;

struct FogSettings {
  bool bConstantFog = true;
  float fStartElevation = 0.0f;
  float fEndElevation = 0.0f;
  float fZeroVisibilityDistance = 0.0f;
  float fOffsetCoefficient = 0.0f;
  // Kept with the settings; nothing computes with it.
  float fOffsetCoefficientBG = 0.0f;
  TColor insideColor{0, 0, 0, 0};
  TColor outsideColor{0, 0, 0, 0};

  // Reads every field from a settings text ("constantFog", "fogStartElevation", ...).
  void Read(const char* text);
};

class CFog {
public:
  void SetSettings(const FogSettings& settings);
  void UpdateForCamera(const CameraView& camera);
  uint32_t GetSceneColour() const;
  // Visibility 0..1 of a point through the fog (1 = clear).
  float GetFogFactor(const TVector3& point) const;
  // 1 with constant fog, else how deep the height lies in the band (0..1).
  float GetElevationFactor(float z) const;
  // True when the instance's box reaches into the elevation band.
  bool OverlapsFog(CMeshInstance* instance) const;
  // The band test itself, on a world-space box.
  bool BoxOverlapsBand(const TAabb& box) const;

  bool bEnabled = false;
  FogSettings settings;
  float fElevationScale = 100000.0f;
  float fDistanceScale = 100000.0f;
  float fCameraFactor = 0.0f;
  float fCameraOffset = 0.0f;
  TVector3 vCameraPosition{0, 0, 0};
  TVector3 vCameraForward{1, 0, 0};
};

// The mesh instance's world box, for the fog band test; supplied by the
// mesh instance code (false when the instance has no mesh).
bool GetMeshInstanceWorldBox(CMeshInstance* instance, TAabb& out);
