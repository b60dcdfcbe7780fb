#pragma once
// The figure every body mesh is built on: the bones, their bind places for
// an upright fighter or a beast on all fours, the texture slots and the
// looks of each kind. Internal to the generator.
#include <cstdint>
#include <string>

#include "core/math/Matrix.h"
#include "tools/gendata/Fighter.h"

namespace gendata {

// Bone indexes; a bone's parent always comes before it.
enum Bone {
  kPelvis,
  kSpine,
  kChest,
  kNeck,
  kHead,
  kLUpperArm,
  kLForearm,
  kLHand,
  kRUpperArm,
  kRForearm,
  kRHand,
  kLThigh,
  kLShin,
  kLFoot,
  kRThigh,
  kRShin,
  kRFoot,
  kBoneCount
};

extern const char* const kBoneNames[kBoneCount];
extern const int kParents[kBoneCount];

enum Slot { kSkin, kCloth, kHair, kMetal, kWood, kLeather, kSlotCount };

struct Style {
  float fHeight = 1.0f;  // overall scale
  float fBulk = 1.0f;    // widths
  uint32_t uSkin = 0xffc8946a, uCloth = 0xff7a2424, uHair = 0xff2a1c14, uAccent = 0xffd0b060;
  bool bFur = false;
};

Style StyleOf(FighterKind k);

// Bind positions of the joints in model space (feet on z = 0, facing +x,
// +y to the left).
struct Skeleton {
  TVector3 at[kBoneCount];
};

Skeleton MakeSkeleton(const Style& st);
// On all fours: the spine runs forward from the hips, the arms are the
// front legs under the chest.
Skeleton MakeLionSkeleton();

std::string LowerCase(std::string s);

}  // namespace gendata
