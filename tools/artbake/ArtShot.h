#pragma once
// One picture of a mesh drawn through the game's device for the interface:
// the model posed and lit as the crowd bake lights its spectators, the
// equipment nodes it should not show hidden, an orthographic camera that
// frames what is drawn (found by drawing, so no geometry is measured), and
// the view read back colour-keyed and cropped to the picture's aspect.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/math/Vector.h"

class CMeshInstance;
class CRenderManager;
class CTexture;

namespace artbake {

// Which part of what is drawn the picture holds.
enum class Framing {
  kWhole,     // everything drawn
  kHead,      // the top of the figure: head and shoulders
  kTorso,     // the chest band of the figure
};

struct ArtShot {
  std::string sMesh;                // the mesh file
  int iSkin = 0;                    // frame of the mesh's "multitexture" animation, when it has one
  std::vector<std::string> vShown;  // equipment nodes shown (name prefixes); all others hidden
  bool bHideBody = false;           // the root mesh's own faces hidden (an item alone)
  const char* pszPose = "idle_f";   // clip posed at its start, when the mesh has it
  float fYaw = 0.0f;                // camera turn about the vertical, radians
  float fPitch = 0.25f;             // camera tilt down, radians
  Framing eFraming = Framing::kWhole;
  int iWidth = 96, iHeight = 115;   // the picture's aspect (and its size as baked)
};

struct ArtPicture {
  int iWidth = 0, iHeight = 0;
  std::vector<uint32_t> vPixels;  // 0xAARRGGBB, clear where nothing was drawn
};

// Draws shots through one render manager's device into one render target.
class CArtBaker {
public:
  explicit CArtBaker(CRenderManager& renderManager);
  ~CArtBaker();
  CArtBaker(const CArtBaker&) = delete;
  CArtBaker& operator=(const CArtBaker&) = delete;

  // False (logged) without a render target on the device.
  bool Init();
  // False (logged) when the mesh cannot be read or nothing of it is drawn.
  bool Bake(const ArtShot& shot, ArtPicture& out);

private:
  struct View;
  // The model drawn by the view into the scratch image; false when the
  // target cannot be made current.
  bool Draw(CMeshInstance& model, const View& view);

  CRenderManager& rm;
  std::unique_ptr<CTexture> pTarget;
  std::unique_ptr<CTexture> pScratch;
};

// Count of drawn pixels; the picture is blank when it has none.
int CountDrawnPixels(const ArtPicture& picture);

// A 32-bit Targa with its alpha, top row first (atomic write).
bool WriteTarga(const std::string& path, const ArtPicture& picture);

}  // namespace artbake
