#pragma once
// Motion-blur ribbons behind a swung weapon. The shown weapon node carries
// "string,LSeg=NN" points in pairs; every step samples where they are, and
// a ribbon is drawn between the last two steps for each pair whose points
// moved fast while the fighter itself stood still.
class CMeshInstance;
class CRenderManager;
class CSarvokAvatar;

namespace WeaponTrails {

constexpr int kMaxSegmentPoints = 100;
// Squared motion at which a point counts fully.
constexpr float kMotionGain = 3000.0f;
// Ribbons fainter than this are not drawn.
constexpr int kMinIntensity = 7;

// Appends the instance's LSeg points, then its children's, depth first.
void CollectTrailSegments(CSarvokAvatar& fighter, CMeshInstance* instance);
void RebuildTrailSegments(CSarvokAvatar& fighter, CMeshInstance* instance);
void SampleWeaponTrails(CSarvokAvatar& fighter);
void DrawWeaponTrails(CSarvokAvatar& fighter, CRenderManager* rm);

// The ribbon intensity n (0-255) of four point motions.
int RibbonIntensity(float a, float b, float c, float d);
// The texture index of intensity n among k trail textures.
int RibbonTexture(int n, int k);

}  // namespace WeaponTrails
