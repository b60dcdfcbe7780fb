/*
 * Supplies the bone tables, looks and bind poses from which a body mesh starts. StyleOf turns a
 * fighter kind into scale factors and colours, and MakeSkeleton applies those factors to one set
 * of upright proportions. MakeLionSkeleton instead gives fixed positions for a four-legged body
 * under the same bone indexes, so the name and parent tables serve both. Joint positions are in
 * model space, not relative to the parent bone.
 */
#include "tools/gendata/FighterRig.h"

#include <cctype>

namespace gendata {

// Indexed by the Bone enum, as is kParents below; a bone added or moved there needs the same
// change in both tables.
const char* const kBoneNames[kBoneCount] = {"Pelvis",    "Spine",  "Chest",      "Neck",      "Head",   "L_UpperArm",
                                            "L_Forearm", "L_Hand", "R_UpperArm", "R_Forearm", "R_Hand", "L_Thigh",
                                            "L_Shin",    "L_Foot", "R_Thigh",    "R_Shin",    "R_Foot"};
// The pelvis is the root, marked -1. Both upper arms hang from the chest (2) and both thighs from
// the pelvis (0). Each parent index is smaller than its child's, so a single forward pass meets
// parents first.
const int kParents[kBoneCount] = {-1, 0, 1, 2, 3, 2, 5, 6, 2, 8, 9, 0, 11, 12, 0, 14, 15};

// Starts from the defaults in Style and overwrites what the kind changes. The switch has no
// default branch, so a kind without a case keeps the plain look; uAccent is changed for the
// senator alone.
Style StyleOf(FighterKind k) {
  Style s;
  switch (k) {
    case FighterKind::kRaven:
      s.fHeight = 1.0f, s.fBulk = 0.95f, s.uSkin = 0xffb07850, s.uCloth = 0xff2a2a40, s.uHair = 0xff101014;
      break;
    case FighterKind::kBarbarian:
      s.fHeight = 1.06f, s.fBulk = 1.25f, s.uSkin = 0xffe0b090, s.uCloth = 0xff6a5030, s.uHair = 0xffb06020;
      break;
    case FighterKind::kAnimalMan:
      s.fHeight = 1.02f, s.fBulk = 1.12f, s.uSkin = 0xff6a4a30, s.uCloth = 0xff405a28, s.uHair = 0xff3a2818;
      s.bFur = true;
      break;
    case FighterKind::kLionGuy:
      s.fHeight = 1.04f, s.fBulk = 1.1f, s.uSkin = 0xffc89850, s.uCloth = 0xff803018, s.uHair = 0xff8a5418;
      s.bFur = true;
      break;
    case FighterKind::kMinotaur:
      s.fHeight = 1.25f, s.fBulk = 1.45f, s.uSkin = 0xff4a3020, s.uCloth = 0xff302018, s.uHair = 0xff201410;
      s.bFur = true;
      break;
    case FighterKind::kTamsk:
      s.fHeight = 0.97f, s.fBulk = 0.9f, s.uSkin = 0xff80a060, s.uCloth = 0xff203020, s.uHair = 0xff102010;
      break;
    case FighterKind::kWendo:
      s.fHeight = 1.12f, s.fBulk = 1.3f, s.uSkin = 0xff906040, s.uCloth = 0xff602060, s.uHair = 0xff181010;
      break;
    case FighterKind::kWendoFriend:
      s.fHeight = 0.95f, s.fBulk = 1.0f, s.uSkin = 0xff906040, s.uCloth = 0xff402040, s.uHair = 0xff181010;
      break;
    case FighterKind::kLion:
      s.fHeight = 1.0f, s.fBulk = 1.0f, s.uSkin = 0xffc89048, s.uCloth = 0xffc89048, s.uHair = 0xff7a4414;
      s.bFur = true;
      break;
    case FighterKind::kSenator:
      s.fHeight = 0.98f, s.fBulk = 1.05f, s.uSkin = 0xffd8b090, s.uCloth = 0xffe8e4d8, s.uHair = 0xffa0a0a0;
      s.uAccent = 0xff802080;
      break;
  }
  return s;
}

// Heights scale with fHeight and sideways offsets with fBulk. For the minotaur (1.25 and 1.45) the
// left shoulder lies at y = 0.21 * 1.45 = 0.30 and z = 1.58 * 1.25 = 1.98.
Skeleton MakeSkeleton(const Style& st) {
  Skeleton k;
  const float h = st.fHeight, w = st.fBulk;
  k.at[kPelvis] = TVector3(0, 0, 1.0f * h);
  k.at[kSpine] = TVector3(0, 0, 1.15f * h);
  k.at[kChest] = TVector3(0, 0, 1.38f * h);
  k.at[kNeck] = TVector3(0, 0, 1.62f * h);
  k.at[kHead] = TVector3(0, 0, 1.70f * h);
  k.at[kLUpperArm] = TVector3(0, 0.21f * w, 1.58f * h);
  // Limbs are chained: each lower joint is an offset from the one just set, so the order of these
  // lines matters.
  k.at[kLForearm] = k.at[kLUpperArm] + TVector3(0, 0.01f, -0.30f * h);
  k.at[kLHand] = k.at[kLForearm] + TVector3(0, 0, -0.27f * h);
  k.at[kRUpperArm] = TVector3(0, -0.21f * w, 1.58f * h);
  k.at[kRForearm] = k.at[kRUpperArm] + TVector3(0, -0.01f, -0.30f * h);
  k.at[kRHand] = k.at[kRForearm] + TVector3(0, 0, -0.27f * h);
  k.at[kLThigh] = TVector3(0, 0.1f * w, 0.96f * h);
  k.at[kLShin] = k.at[kLThigh] + TVector3(0, 0, -0.46f * h);
  // The ankle ends at 0.96 - 0.46 - 0.42 = 0.08 of the height, which leaves room for the foot
  // above z = 0.
  k.at[kLFoot] = k.at[kLShin] + TVector3(0, 0, -0.42f * h);
  k.at[kRThigh] = TVector3(0, -0.1f * w, 0.96f * h);
  k.at[kRShin] = k.at[kRThigh] + TVector3(0, 0, -0.46f * h);
  k.at[kRFoot] = k.at[kRShin] + TVector3(0, 0, -0.42f * h);
  return k;
}

// Takes no Style, so height and bulk factors do not reach these positions.
Skeleton MakeLionSkeleton() {
  Skeleton k;
  k.at[kPelvis] = TVector3(-0.45f, 0, 0.85f);
  k.at[kSpine] = TVector3(-0.15f, 0, 0.9f);
  k.at[kChest] = TVector3(0.25f, 0, 0.92f);
  k.at[kNeck] = TVector3(0.5f, 0, 1.0f);
  k.at[kHead] = TVector3(0.62f, 0, 1.12f);
  for (int side = 0; side < 2; ++side) {
    // Side 0 is the left, at +y. Hands and feet both end at z = 0.1, putting all four paws on one
    // level.
    float y = side == 0 ? 0.17f : -0.17f;
    Bone up = side == 0 ? kLUpperArm : kRUpperArm, fore = side == 0 ? kLForearm : kRForearm;
    Bone hand = side == 0 ? kLHand : kRHand, thigh = side == 0 ? kLThigh : kRThigh;
    Bone shin = side == 0 ? kLShin : kRShin, foot = side == 0 ? kLFoot : kRFoot;
    k.at[up] = TVector3(0.35f, y, 0.82f), k.at[fore] = TVector3(0.35f, y, 0.46f), k.at[hand] = TVector3(0.36f, y, 0.1f);
    k.at[thigh] = TVector3(-0.52f, y, 0.8f), k.at[shin] = TVector3(-0.5f, y, 0.44f),
    k.at[foot] = TVector3(-0.52f, y, 0.1f);
  }
  return k;
}

// The cast to unsigned char is needed because tolower is undefined for negative values other than
// EOF, which a plain char can hold.
std::string LowerCase(std::string s) {
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace gendata
