#pragma once
// What a fighter draws around its body in the arena: the team-coloured
// ground marker (spinning under the player's selected fighter and its
// target), the truce marker, the hot-key digit lying on the ground and the
// health bar over its head.
#include <cstdint>

#include "core/math/Vector.h"

class CRenderManager;
class CSarvokAvatar;

namespace FighterMarks {

constexpr float kMarkerHalfSize = 0.55f;
constexpr float kTruceHalfSize = 0.8f;
constexpr float kDigitHalfSize = 0.22f;
constexpr uint32_t kDigitColour = 0x80FFFFFFu;
constexpr float kDigitCellWidth = 0.1953125f;

// The marker colour of a team number (0 for none or out of the table).
uint32_t TeamMarkerColour(int teamNumber, bool selected);
// V turned by the marker spin about z.
TVector3 Spin(const TVector3& v, float theta);

void DrawGroundMarks(CSarvokAvatar& fighter, CRenderManager* rm);
void DrawHealthBar(CSarvokAvatar& fighter, CRenderManager* rm);

}  // namespace FighterMarks
