/*
 * Draws a fighter's ground marks as flat quads along its world axes and its health bar as a quad
 * along the camera's axes. Textures come from FighterTextures, while the scene link decides on the
 * truce marker and on whether bars show. The digit's axes are cached in the fighter and shared by
 * later frames until the camera's forward vector changes.
 */
#include "game/fighters/render/FighterMarks.h"

#include <algorithm>
#include <cmath>

#include "game/fighters/avatar/SarvokAvatar.h"
#include "game/fighters/render/FighterSceneLink.h"
#include "game/fighters/render/FighterTextures.h"
#include "scene/instance/MeshInstance.h"
#include "scene/mesh/ShadedMesh.h"
#include "scene/render/RenderManager.h"
#include "session/Team.h"
#include "world/GameWorld.h"

namespace FighterMarks {

namespace {
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr float kGroundLift = 0.008f;
constexpr float kTruceDrop = 0.003f;
constexpr float kDigitLift = 0.01f;
constexpr float kBarHalfLength = 0.2f;
constexpr float kBarHalfHeight = 0.04f;
// Target of the player's selected fighter (the red pointer).
constexpr int kTargetMarker = 2;

// Normal and selected colour by team number 0-11.
constexpr uint32_t kTeamColours[12][2] = {
    {0x00000000u, 0x00000000u}, {0x8F2233CCu, 0xFF3950FFu}, {0x8F601414u, 0xFF902020u},
    {0x8F086D19u, 0xFF0DA426u}, {0x8F7600AAu, 0xFFAE00FFu}, {0x8F297E80u, 0xFF47DBDDu},
    {0x8FAFAF00u, 0xFFFFFF00u}, {0x8FA60095u, 0xFFFF00E4u}, {0x8FC46202u, 0xFFFF7F00u},
    {0x8F7AB005u, 0xFFAEFF00u}, {0xFF0073C3u, 0xFF0096FFu}, {0xFF8D68B3u, 0xFFC995FFu},
};

const TTransform& WorldTransform(CSarvokAvatar& fighter) {
  const TTransform* t = fighter.GetWorldTransform();
  return t ? *t : fighter.transform;
}

void DrawDigit(CSarvokAvatar& fighter, CRenderManager* rm, const TVector3& ground) {
  const TMatrix& view = rm->GetCamera().view.rot;
  const TVector3& F = view.rows[0];
  // Recomputed only when the camera turns.
  if (!(F.x == fighter.vMarkerCameraForward.x && F.y == fighter.vMarkerCameraForward.y &&
        F.z == fighter.vMarkerCameraForward.z)) {
    fighter.vMarkerCameraForward = F;
    // R is the camera's forward turned a quarter clockwise on the ground, and D points away from
    // the viewer: F = (1, 0, 0) gives R = (0, -1, 0) and D = (1, 0, 0).
    TVector3 R(F.y, -F.x, 0.0f);
    TVector3 D;
    // R.Dot(R) is the squared horizontal part of the forward vector; near zero, dividing by the
    // length would blow up.
    if (R.Dot(R) < 0.0001f) {
      // Looking straight down: the digit stands along the camera's up axis.
      D = view.rows[2];
      R = TVector3(D.y, -D.x, 0.0f);
    } else {
      R = R * (1.0f / R.Length());
      D = TVector3(-R.y, R.x, 0.0f);
    }
    fighter.vDigitRight = R;
    fighter.vDigitFar = D;
  }
  // The rectangle stores both u values and then both v values, while the call takes corner pairs,
  // hence the order 0, 2, 1, 3.
  const float* rect = fighter.fDigitRect;  // ua, ub, va, vb
  rm->DrawBillboard(ground + TVector3(0, 0, kDigitLift), fighter.vDigitRight * kDigitHalfSize,
                    fighter.vDigitFar * kDigitHalfSize, FighterTextures::Get().pMarkerSheet, rect[0], rect[2], rect[1],
                    rect[3], TColor(kDigitColour));
}

// The body's pointer attribute; entry to the world leaves the fighter's
// index at 0, so the index is trusted only when it names the pointer.
int PointerAttribute(ShadedMesh* mesh) {
  return mesh ? mesh->FindAttributeContaining("string,pointer") : -1;
}
}  // namespace

uint32_t TeamMarkerColour(int teamNumber, bool selected) {
  // A fighter without a team arrives here as -1 and gets the same 0 as row 0 of the table.
  if (teamNumber < 0 || teamNumber >= 12) return 0;
  return kTeamColours[teamNumber][selected ? 1 : 0];
}

TVector3 Spin(const TVector3& v, float theta) {
  // A positive angle turns clockwise seen from above: (1, 0) at a quarter turn becomes (0, -1).
  // Length and z are kept.
  const float c = std::cos(theta), s = std::sin(theta);
  return TVector3(c * v.x + s * v.y, c * v.y - s * v.x, v.z);
}

void DrawGroundMarks(CSarvokAvatar& fighter, CRenderManager* rm) {
  if (!rm) return;
  const FighterTextures::Shared& tex = FighterTextures::Get();
  const TTransform& world = WorldTransform(fighter);
  const TVector3 G = world.origin + TVector3(0, 0, kGroundLift);
  const TVector3& X = world.rot.rows[0];
  const TVector3& Y = world.rot.rows[1];
  auto* team = dynamic_cast<CTeam*>(fighter.GetOwnerTeam());
  const uint32_t colour = TeamMarkerColour(team ? team->iTeamIndex : -1, fighter.bSelected);
  if (fighter.bSelected || fighter.iMarkerKind == kTargetMarker) {
    const float theta = fighter.fMarkerSpin;
    // Both axes turn by the same angle, so the quad stays square. The spinning marker uses the
    // sheet's first quarter, the plain one the quarter beside it in u.
    rm->DrawBillboard(G, Spin(Y, theta) * kMarkerHalfSize, Spin(X, theta) * kMarkerHalfSize, tex.pMarkerSheet, 0.0f,
                      0.0f, 0.5f, 0.5f, TColor(colour));
  } else {
    rm->DrawBillboard(G, Y * kMarkerHalfSize, X * kMarkerHalfSize, tex.pMarkerSheet, 0.5f, 0.0f, 1.0f, 0.5f,
                      TColor(colour));
  }
  if (team && GetFighterSceneLink().HasPlayerTruce(team))
    rm->DrawBillboard(G - TVector3(0, 0, kTruceDrop), Y * kTruceHalfSize, X * kTruceHalfSize, tex.pTruceMarker, 0.0f,
                      0.0f, 1.0f, 1.0f, TColor(kWhite));
  // Zero is a valid selection number; only a negative one means no digit.
  if (fighter.iSelectionNumber >= 0) DrawDigit(fighter, rm, G);
}

void DrawHealthBar(CSarvokAvatar& fighter, CRenderManager* rm) {
  if (!rm || !fighter.IsAlive() || !GetFighterSceneLink().ShowsHealthBars(GetGameWorld())) return;
  CMeshInstance* body = fighter.pMeshInstance;
  const int pointer = PointerAttribute(body ? body->GetMesh() : nullptr);
  TVector3 top;
  // A missing body yields pointer -1, so the first test also guards the body dereference after it.
  if (pointer < 0 || !body->GetAttributePosition(pointer, top)) return;
  const TMatrix& view = rm->GetCamera().view.rot;
  const TVector3& R = view.rows[1];
  const TVector3& U = view.rows[2];
  // Held to the bar: a killing move's damage is far past the maximum.
  const float f = std::clamp(fighter.fDamage * fighter.fInvMaxDamage, 0.0f, 1.0f);
  // f is the share of health lost and h the share left.
  const float h = 1.0f - f;
  const TVector3 P = top - TVector3(0, 0, 0.05f) - R * 0.1f;
  CTexture* bar = FighterTextures::Get().pHealthBar;
  const FighterTextures::VBand& frame = FighterTextures::kHealthFrameBand;
  rm->DrawBillboard(P, R * kBarHalfLength, U * kBarHalfHeight, bar, 0.0f, frame.fHigh, 1.0f, frame.fLow,
                    TColor(kWhite));
  auto* team = dynamic_cast<CTeam*>(fighter.GetOwnerTeam());
  const FighterTextures::VBand& fill = team && team->iTeamIndex == 1 ? FighterTextures::kHealthOwnFillBand
                                                                     : FighterTextures::kHealthOtherFillBand;
  // The fill shrinks towards the end on R's side, which stays fixed. With a quarter lost, the
  // centre shifts by 0.05 and the half-length is 0.15, so the fill spans -0.1 to 0.2 of a bar
  // spanning -0.2 to 0.2. Ending u at h crops the texture instead of squeezing it.
  rm->DrawBillboard(P + R * (kBarHalfLength * f), R * (kBarHalfLength * h), U * kBarHalfHeight, bar, 0.0f, fill.fLow,
                    h, fill.fHigh, TColor(kWhite));
}

}  // namespace FighterMarks
