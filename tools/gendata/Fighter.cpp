/*
 * Assembles complete figures for fighters, the lion and the crowd as mesh descriptions. MakeFigure
 * lays the common ground: textures, bones, then a body of overlapping solids placed at the
 * skeleton's joints, and last the skin normals. BuildFighter adds markers, views, a collision
 * sphere and clips to it, and hangs the equipment on every kind but the lion. BuildSpectator adds
 * crowd clips and clothing variants instead, then shrinks the whole figure. Later steps refer to
 * textures and attributes by their position in the description's lists, so the order in which
 * entries are appended matters.
 */
#include "tools/gendata/Fighter.h"

#include <cstring>
#include <string>

#include "scene/mesh/MeshFlags.h"
#include "tools/gendata/Builder.h"
#include "tools/gendata/FighterClips.h"
#include "tools/gendata/FighterEquipment.h"
#include "tools/gendata/FighterRig.h"
#include "tools/gendata/Textures.h"

namespace gendata {

namespace {

// Places every part from the joint positions in k, with x forward, y to the figure's left and z
// up. fBulk scales most of the thicknesses and fHeight most of the lengths along the body. Texture
// and bone carry over from one part to the next, so a part inserted here has to set both unless it
// wants those of the part before it.
void AddBody(CMeshBuilder& m, const Skeleton& k, const Style& st, FighterKind kind) {
  const float w = st.fBulk, h = st.fHeight;
  // Draws one bone's segment, weighted wholly to its starting bone and lengthened at both ends by
  // the fraction over. A segment 0.4 long with over at 0.08 reaches 0.032 past each joint.
  // Neighbours thus overlap, which keeps a joint covered when the two rigid pieces turn against
  // each other.
  auto limb = [&](Bone b, Bone end, float ra, float rb, float over) {
    TVector3 a = k.at[b], e = k.at[end];
    TVector3 dir = e - a;
    m.SetBone(b);
    m.Tube(a - dir * over, e + dir * over, ra, rb, 8);
  };
  m.SetColour(0xffffffff);
  // Legs and feet.
  m.SetTexture(kSkin);
  // The thigh ends with the radius the shin starts with, 0.062, so the outline runs on through the
  // knee; the other limbs are matched in the same way.
  limb(kLThigh, kLShin, 0.085f * w, 0.062f * w, 0.08f);
  limb(kRThigh, kRShin, 0.085f * w, 0.062f * w, 0.08f);
  limb(kLShin, kLFoot, 0.062f * w, 0.045f * w, 0.06f);
  limb(kRShin, kRFoot, 0.062f * w, 0.045f * w, 0.06f);
  m.SetTexture(kLeather);
  for (Bone f : {kLFoot, kRFoot}) {
    m.SetBone(f);
    TVector3 a = k.at[f];
    // The sole is put at height 0 rather than measured from the ankle, so the foot meets the floor
    // whatever the skeleton's proportions.
    m.Box(TVector3(a.x - 0.06f, a.y - 0.05f * w, 0.0f), TVector3(a.x + 0.17f * h, a.y + 0.05f * w, a.z + 0.03f));
  }
  // Hips, belly, chest.
  m.SetTexture(kCloth);
  m.SetBone(kPelvis);
  m.Ellipsoid(k.at[kPelvis] + TVector3(0, 0, -0.02f), TVector3(0.13f * w, 0.17f * w, 0.12f * h), 5, 10);
  // A kilt over the hips: flares down to mid-thigh.
  m.Tube(k.at[kPelvis] + TVector3(0, 0, 0.02f), k.at[kPelvis] + TVector3(0.01f, 0, -0.32f * h), 0.13f * w, 0.19f * w,
         10, 1.25f);
  m.SetTexture(kSkin);
  m.SetBone(kSpine);
  // Squash widens the trunk from side to side, since the default hint of Tube is y: a radius of
  // 0.125 at the chest end becomes about 0.17 sideways and stays 0.125 from front to back.
  m.Tube(k.at[kSpine] - TVector3(0, 0, 0.08f), k.at[kChest], 0.11f * w, 0.125f * w, 10, 1.35f);
  m.SetBone(kChest);
  m.Tube(k.at[kChest] - TVector3(0, 0, 0.02f), k.at[kNeck] - TVector3(0, 0, 0.02f), 0.125f * w, 0.12f * w, 10, 1.6f);
  // The shoulders sit at the arm joints but are weighted to the chest, the bone still set here, so
  // they stay in place while the arms swing and cover the tops of the arm tubes.
  m.Ellipsoid(k.at[kLUpperArm] + TVector3(0, -0.02f, 0.0f), TVector3(0.07f * w, 0.07f * w, 0.06f * w), 4, 8);
  m.Ellipsoid(k.at[kRUpperArm] + TVector3(0, 0.02f, 0.0f), TVector3(0.07f * w, 0.07f * w, 0.06f * w), 4, 8);
  // Arms and hands.
  limb(kLUpperArm, kLForearm, 0.058f * w, 0.047f * w, 0.06f);
  limb(kRUpperArm, kRForearm, 0.058f * w, 0.047f * w, 0.06f);
  limb(kLForearm, kLHand, 0.047f * w, 0.036f * w, 0.06f);
  limb(kRForearm, kRHand, 0.047f * w, 0.036f * w, 0.06f);
  for (Bone hb : {kLHand, kRHand}) {
    m.SetBone(hb);
    TVector3 a = k.at[hb];
    // The hand reaches from the wrist joint 0.12 downwards, which presumes arms that hang in the
    // bind pose.
    m.Box(a + TVector3(-0.035f, -0.03f, -0.12f), a + TVector3(0.055f, 0.03f, 0.0f));
  }
  // Neck and head.
  m.SetBone(kNeck);
  m.Tube(k.at[kNeck] - TVector3(0, 0, 0.04f), k.at[kHead] + TVector3(0, 0, 0.04f), 0.05f * w, 0.048f * w, 8);
  m.SetBone(kHead);
  // The head joint lies at the base of the skull; hc is the middle of the head, and the face, hair
  // and horns below are placed from it.
  TVector3 hc = k.at[kHead] + TVector3(0.01f, 0, 0.12f * h);
  m.Ellipsoid(hc, TVector3(0.105f, 0.092f, 0.125f) * h, 7, 12);
  // The nose is a triangle standing in the plane y = 0, so its normal runs sideways and the
  // half-thickness 0.015 makes it 0.03 wide.
  m.Wedge(hc + TVector3(0.09f, 0, 0.02f), hc + TVector3(0.09f, 0, -0.04f), hc + TVector3(0.13f, 0, -0.035f), 0.015f);
  m.SetTexture(kHair);
  // Each case starts with the hair texture and the head bone set. A case that needs something
  // else, such as a tail on the pelvis, changes them itself and need not restore them, because
  // nothing is drawn after the switch.
  switch (kind) {
    case FighterKind::kRaven:
      // A long tail of hair down the back.
      m.Tube(hc + TVector3(-0.09f, 0, 0.02f), hc + TVector3(-0.13f, 0, -0.3f), 0.04f, 0.02f, 6);
      break;
    case FighterKind::kBarbarian:
      // A beard: the centre lies below and in front of the middle of the head.
      m.Ellipsoid(hc + TVector3(0.06f, 0, -0.1f), TVector3(0.06f, 0.075f, 0.08f), 4, 8);
      break;
    case FighterKind::kAnimalMan:
      m.Wedge(hc + TVector3(-0.02f, 0.06f, 0.1f), hc + TVector3(-0.05f, 0.07f, 0.1f),
              hc + TVector3(-0.04f, 0.09f, 0.2f), 0.01f);
      m.Wedge(hc + TVector3(-0.05f, -0.07f, 0.1f), hc + TVector3(-0.02f, -0.06f, 0.1f),
              hc + TVector3(-0.04f, -0.09f, 0.2f), 0.01f);
      // The muzzle is drawn before the bone changes to the pelvis for the tail, so it still turns
      // with the head.
      m.Ellipsoid(hc + TVector3(0.1f, 0, -0.04f), TVector3(0.06f, 0.05f, 0.045f), 4, 8);
      m.SetBone(kPelvis);
      m.Tube(k.at[kPelvis] + TVector3(-0.12f, 0, 0), k.at[kPelvis] + TVector3(-0.45f, 0, -0.35f), 0.035f, 0.015f, 6);
      break;
    case FighterKind::kLionGuy:
      m.Ellipsoid(hc + TVector3(-0.03f, 0, -0.01f), TVector3(0.14f, 0.16f, 0.17f) * h, 5, 10);
      m.SetBone(kPelvis);
      m.Tube(k.at[kPelvis] + TVector3(-0.12f, 0, 0), k.at[kPelvis] + TVector3(-0.5f, 0, -0.55f), 0.025f, 0.015f, 6);
      m.Ellipsoid(k.at[kPelvis] + TVector3(-0.5f, 0, -0.58f), TVector3(0.05f, 0.05f, 0.06f), 3, 6);
      break;
    case FighterKind::kMinotaur:
      // A bull's muzzle and two horns sweeping out and up.
      m.Ellipsoid(hc + TVector3(0.1f, 0, -0.05f), TVector3(0.08f, 0.07f, 0.06f) * h, 4, 8);
      m.SetTexture(kWood);
      m.Tube(hc + TVector3(0, 0.08f, 0.08f), hc + TVector3(0.05f, 0.3f, 0.22f), 0.035f, 0.008f, 6);
      m.Tube(hc + TVector3(0, -0.08f, 0.08f), hc + TVector3(0.05f, -0.3f, 0.22f), 0.035f, 0.008f, 6);
      break;
    case FighterKind::kSenator:
      // A toga draped from the left shoulder down past the knees.
      m.SetTexture(kCloth);
      m.SetBone(kChest);
      m.Tube(k.at[kNeck] + TVector3(0, 0.05f, -0.05f), k.at[kSpine] + TVector3(0, -0.05f, -0.1f), 0.15f * w, 0.16f * w,
             10, 1.5f);
      m.SetBone(kPelvis);
      // The lower part hangs from the pelvis as one rigid piece, so it does not follow the legs.
      m.Tube(k.at[kPelvis], k.at[kPelvis] + TVector3(0.02f, 0, -0.55f * h), 0.19f * w, 0.23f * w, 12, 1.2f);
      break;
    case FighterKind::kTamsk:
    case FighterKind::kWendo:
    case FighterKind::kWendoFriend:
      // A half shell slightly larger than the skull, 0.108 against 0.105 from front to back, and
      // raised by 0.03, so it covers the crown and leaves the face below its rim bare.
      m.Ellipsoid(hc + TVector3(-0.01f, 0, 0.03f), TVector3(0.108f, 0.096f, 0.12f) * h, 4, 10, true);
      break;
    case FighterKind::kLion:  // has a body of its own
      break;
  }
}

// Builds a four-legged body on the bones the other figures use: the arm bones carry the forelegs
// and the hand bones the front paws. Sizes are fixed numbers, as no style is passed in.
void AddLionBody(CMeshBuilder& m, const Skeleton& k) {
  m.SetColour(0xffffffff);
  m.SetTexture(kSkin);
  m.SetBone(kPelvis);
  m.Ellipsoid(k.at[kPelvis] + TVector3(0.05f, 0, 0), TVector3(0.25f, 0.19f, 0.2f), 5, 10);
  m.SetBone(kSpine);
  // The trunk lies along x here, and its two ends run into the pelvis and chest ellipsoids, which
  // hide the caps.
  m.Tube(k.at[kPelvis] + TVector3(0.1f, 0, 0), k.at[kChest], 0.19f, 0.21f, 10, 1.0f, -1, TVector3(0, 1, 0));
  m.SetBone(kChest);
  m.Ellipsoid(k.at[kChest] + TVector3(0.05f, 0, -0.02f), TVector3(0.27f, 0.21f, 0.24f), 5, 10);
  m.SetBone(kNeck);
  m.Tube(k.at[kNeck] - TVector3(0.1f, 0, 0.05f), k.at[kHead], 0.12f, 0.1f, 8);
  m.SetBone(kHead);
  TVector3 hc = k.at[kHead] + TVector3(0.08f, 0, 0.02f);
  m.Ellipsoid(hc, TVector3(0.15f, 0.12f, 0.12f), 6, 10);
  m.Ellipsoid(hc + TVector3(0.14f, 0, -0.04f), TVector3(0.08f, 0.07f, 0.06f), 4, 8);
  for (float y : {0.08f, -0.08f}) m.Ellipsoid(hc + TVector3(-0.04f, y, 0.1f), TVector3(0.03f, 0.02f, 0.04f), 3, 6);
  m.SetTexture(kHair);
  // The mane reaches only 0.06 in front of hc while the head reaches 0.15, so the face stands
  // clear of it.
  m.Ellipsoid(hc + TVector3(-0.1f, 0, -0.02f), TVector3(0.16f, 0.22f, 0.24f), 5, 10);
  // Like limb in AddBody, but the overlap differs by end: a tenth of the bone's length above the
  // upper joint and 0.08 of it below the lower one.
  auto leg = [&](Bone a, Bone b, float ra, float rb) {
    m.SetBone(a);
    TVector3 d = k.at[b] - k.at[a];
    m.Tube(k.at[a] - d * 0.1f, k.at[b] + d * 0.08f, ra, rb, 8);
  };
  m.SetTexture(kSkin);
  leg(kLUpperArm, kLForearm, 0.08f, 0.06f), leg(kLForearm, kLHand, 0.06f, 0.05f);
  leg(kRUpperArm, kRForearm, 0.08f, 0.06f), leg(kRForearm, kRHand, 0.06f, 0.05f);
  leg(kLThigh, kLShin, 0.1f, 0.065f), leg(kLShin, kLFoot, 0.06f, 0.05f);
  leg(kRThigh, kRShin, 0.1f, 0.065f), leg(kRShin, kRFoot, 0.06f, 0.05f);
  for (Bone paw : {kLHand, kRHand, kLFoot, kRFoot}) {
    m.SetBone(paw);
    TVector3 a = k.at[paw];
    // As with the feet of the other figures, the underside is set at height 0 so that the paws
    // stand on the floor.
    m.Box(TVector3(a.x - 0.05f, a.y - 0.05f, 0.0f), TVector3(a.x + 0.09f, a.y + 0.05f, a.z + 0.02f));
  }
  m.SetBone(kPelvis);
  m.Tube(k.at[kPelvis] + TVector3(-0.22f, 0, 0.05f), k.at[kPelvis] + TVector3(-0.7f, 0, -0.35f), 0.03f, 0.018f, 6);
  m.SetTexture(kHair);
  m.Ellipsoid(k.at[kPelvis] + TVector3(-0.72f, 0, -0.38f), TVector3(0.05f, 0.05f, 0.06f), 3, 6);
}

void AttachmentAttribute(MeshDescription& d, Bone b) {
  // A child hangs from the bone its attribute names (64-byte name record).
  MeshDescription::Attribute a;
  a.iType = 0;
  a.vData.assign(64, 0);
  // The terminator is not copied; the zero fill supplies it, so a bone name has to be shorter than
  // 64 characters.
  std::memcpy(a.vData.data(), kBoneNames[b], std::strlen(kBoneNames[b]));
  a.iBone = b;
  d.vAttributes.push_back(std::move(a));
}

// AddMarker appends the marker as the last attribute, which is then tied to the bone; local is
// measured from that bone's joint, not from the model's origin.
void AddBoneMarker(MeshDescription& d, const char* text, Bone b, const TVector3& local) {
  d.AddMarker(text, local);
  d.vAttributes.back().iBone = b;
}

}  // namespace

const std::vector<std::string>& BaseFighterClips() {
  static const std::vector<std::string> kClips = {
      "Idle",  "Fidle", "Fwalk",   "FwalkB",  "FstepL",  "FstepR",  "Run",     "Hit",     "PreFight1", "PreFight2",
      "Death", "KBDIn", "KBDIn_a", "KBDIn_f", "KBDIn_h", "KBDIn_k", "KBDIn_m", "KBDIn_r", "KBDIn_s",   "KBDIn_sp"};
  return kClips;
}

// Reads the same list that BuildFighter walks to create the children, so the names agree with the
// nodes a body really has.
std::vector<std::string> FighterEquipmentNodes() {
  std::vector<std::string> out;
  for (const EquipmentNode& n : EquipmentNodes()) out.push_back(n.sName);
  return out;
}

namespace {

// Textures, bones and the skinned body of a kind; the skeleton is returned.
Skeleton MakeFigure(FighterKind kind, const std::string& name, MeshDescription& d) {
  // Whatever the caller's description held before is discarded.
  d = MeshDescription();
  d.sName = name;
  const Style st = StyleOf(kind);
  const bool lion = kind == FighterKind::kLion;
  const Skeleton k = lion ? MakeLionSkeleton() : MakeSkeleton(st);
  // Kinds are 17 apart and the six textures take the seeds from seed to seed + 5, so no two kinds
  // share one here: kind 0 uses 3 to 8, kind 1 uses 20 to 25.
  uint32_t seed = uint32_t(kind) * 17 + 3;
  // Faces refer to textures by their position in this list, so the order of these entries has to
  // agree with the slot constants given to SetTexture.
  d.vTextures.push_back(
      MakeTexture("skin", 32, Pattern::kNoise, st.uSkin, st.bFur ? st.uHair : st.uSkin, st.bFur ? 0.6f : 0.15f, seed));
  d.vTextures.push_back(MakeTexture("cloth", 32, Pattern::kStripes, st.uCloth, st.uAccent, 0.3f, seed + 1));
  d.vTextures.push_back(MakeTexture("hair", 32, Pattern::kNoise, st.uHair, 0xff000000, 0.5f, seed + 2));
  d.vTextures.push_back(MakeTexture("metal", 32, Pattern::kNoise, 0xffb8b8c0, 0xff707078, 0.25f, seed + 3));
  d.vTextures.push_back(MakeTexture("wood", 32, Pattern::kPlanks, 0xff7a5230, 0xff4a3018, 0.3f, seed + 4));
  d.vTextures.push_back(MakeTexture("leather", 32, Pattern::kNoise, 0xff5a3a20, 0xff3a2410, 0.3f, seed + 5));

  for (int b = 0; b < kBoneCount; ++b) {
    SkinBone bone;
    std::strncpy(bone.szName, kBoneNames[b], SkinBone::kNameSize - 1);
    bone.iParent = kParents[b];
    // The skeleton holds joint positions in model space, while a bone stores its offset from its
    // parent. A joint at height 1.5 under a parent at 1.2 is stored as 0.3; bone 0 is the root and
    // keeps its position.
    bone.bindLocal.origin = b == 0 ? k.at[b] : k.at[b] - k.at[kParents[b]];
    d.vBones.push_back(bone);
  }
  CMeshBuilder m(d);
  if (lion)
    AddLionBody(m, k);
  else
    AddBody(m, k, st, kind);
  // Has to wait until the body is complete, since a face added later would not count towards its
  // vertices' normals.
  m.FinishSkinNormals();
  return k;
}

}  // namespace

const std::vector<std::string>& SpectatorClips() {
  static const std::vector<std::string> kClips = {"idle",
                                                  "idleB",
                                                  "CrossArm_In",
                                                  "CrossArm_Idle",
                                                  "CrossArm_Out",
                                                  "ClapA_In",
                                                  "ClapA_Mirror",
                                                  "ClapA_Out",
                                                  "ClapB_In",
                                                  "ClapB_Mirror",
                                                  "ClapB_Out",
                                                  "CheerA_In",
                                                  "CheerA_Mirror",
                                                  "CheerA_Out",
                                                  "CheerB_In",
                                                  "CheerB_Mirror",
                                                  "CheerB_Out",
                                                  "CheerC_In",
                                                  "CheerC_Loop",
                                                  "CheerC_Out",
                                                  "Boo_In",
                                                  "Boo_Hold",
                                                  "Boo_Out",
                                                  "ThumbsUpA_In",
                                                  "ThumbsUpA_Mirror",
                                                  "ThumbsUpA_Out",
                                                  "ThumbsUpB_In",
                                                  "ThumbsUpB_Mirror",
                                                  "ThumbsUpB_Out",
                                                  "ThumbsDownA_In",
                                                  "ThumbsDownA_Mirror",
                                                  "ThumbsDownA_Out",
                                                  "ThumbsDownB_In",
                                                  "ThumbsDownB_Mirror",
                                                  "ThumbsDownB_Out",
                                                  "OffWithHead"};
  return kClips;
}

namespace {

// The crowd shows each look in three skins: the "multitexture" animation
// swaps the clothing texture (frame 0 the figure's own, then two recoloured
// copies), and the crowd picks a frame per spectator.
void AddSpectatorSkins(FighterKind kind, MeshDescription& d) {
  static const uint32_t kCloths[2][2] = {{0xff7a2020, 0xffd0b060}, {0xff20506a, 0xffe0e0e0}};
  // With the six textures from MakeFigure already in place, the copies land in slots 6 and 7, and
  // the frames become kCloth, 6 and 7.
  uint32_t frames[3] = {uint32_t(kCloth), 0, 0};
  for (int i = 0; i < 2; ++i) {
    // The size is read before the push, so it is the slot the new texture will take.
    frames[i + 1] = uint32_t(d.vTextures.size());
    d.vTextures.push_back(MakeTexture("cloth" + std::to_string(i + 1), 32, Pattern::kStripes, kCloths[i][0],
                                      kCloths[i][1], 0.3f, uint32_t(kind) * 17 + 40 + uint32_t(i)));
  }
  MeshDescription::Attribute anim;
  anim.iType = meshattr::kTextureAnimation;
  // The zeroed block covers everything up to the first frame; the name, the count, the driven
  // texture and the flags are written into it.
  anim.vData.assign(meshattr::kTexAnimFramesAt, 0);
  std::memcpy(anim.vData.data(), "multitexture", sizeof("multitexture"));
  // Stores words lowest byte first, the order in which ForEachAnimationSlot reads them when slots
  // are renumbered.
  auto put = [&](size_t at, uint32_t w) {
    for (int b = 0; b < 4; ++b) anim.vData[at + size_t(b)] = uint8_t(w >> (8 * b));
  };
  put(meshattr::kTexAnimFrameCountAt, 3);
  put(meshattr::kTexAnimFaceTextureAt, uint32_t(kCloth));
  put(meshattr::kTexAnimFlagsAt, 0);
  for (uint32_t f : frames) {
    // Each frame extends the record by one word, so the count written above has to match the
    // length of frames.
    anim.vData.resize(anim.vData.size() + 4);
    put(anim.vData.size() - 4, f);
  }
  d.vAttributes.push_back(std::move(anim));
}

// Every length of a figure (its vertices, bones, the pelvis's keyed
// offsets and its markers) times s: the same figure, smaller.
void ScaleFigure(MeshDescription& d, float s) {
  // Uniform scaling leaves directions alone, so normals and rotation keys need no change. Child
  // meshes and sizes kept inside attribute data, such as a sphere's radius, are not scaled; a
  // spectator has neither.
  for (TVector3& p : d.vPositions) p = p * s;
  for (SkinBone& b : d.vBones) b.bindLocal.origin = b.bindLocal.origin * s;
  for (KeyTrack& t : d.vTracks)
    for (PositionKey& k : t.vPositionKeys) k.vPosition = k.vPosition * s;
  for (MeshDescription::Attribute& a : d.vAttributes) a.transform.origin = a.transform.origin * s;
}

// A spectator's sprites are drawn 0.03 units to the texel while the bake
// renders them at 0.015 units to the texel (the stored sprite sets and the
// crowd's drawing both rely on those two scales): a sprite shows at twice
// its model's size. The spectator meshes are made at half a fighter's size,
// so that the crowd stands as tall as the fighters below it.
constexpr float kSpectatorScale = 0.5f;

}  // namespace

// A look outside 0 to 3 returns false and leaves d untouched. Scaling comes last because it has to
// reach the pelvis offsets that the clips add.
bool BuildSpectator(int look, MeshDescription& d) {
  // Each look stays within half a crowd page in height, so two rows of its
  // sprites share a page.
  static const FighterKind kLooks[4] = {FighterKind::kSenator, FighterKind::kWendoFriend, FighterKind::kTamsk,
                                        FighterKind::kRaven};
  static const char* const kNames[4] = {"AudienceA", "AudienceB", "AudienceC", "AudienceD"};
  if (look < 0 || look > 3) return false;
  MakeFigure(kLooks[look], kNames[look], d);
  AddSpectatorClips(SpectatorClips(), d);
  AddSpectatorSkins(kLooks[look], d);
  ScaleFigure(d, kSpectatorScale);
  return true;
}

// Starts from MakeFigure, which resets d, and then only appends. The lion receives the same
// markers, views, sphere and clips, but returns before the equipment.
bool BuildFighter(FighterKind kind, const std::string& name, const std::vector<std::string>& tableClips,
                  MeshDescription& d) {
  const bool lion = kind == FighterKind::kLion;
  const Skeleton k = MakeFigure(kind, name, d);
  const Style st = StyleOf(kind);

  // Hit points, ordered head to feet; the reactions are indexed by value.
  AddBoneMarker(d, "string,hp=0", kHead, TVector3(0.02f, 0, 0.12f));
  AddBoneMarker(d, "string,hp=1", kChest, TVector3(0.1f, 0, 0.1f));
  AddBoneMarker(d, "string,hp=2", kSpine, TVector3(0.1f, 0, 0.0f));
  AddBoneMarker(d, "string,hp=3", kLUpperArm, TVector3(0, 0.03f, -0.15f));
  AddBoneMarker(d, "string,hp=4", kRUpperArm, TVector3(0, -0.03f, -0.15f));
  AddBoneMarker(d, "string,hp=5", kLThigh, TVector3(0.05f, 0, -0.3f));
  AddBoneMarker(d, "string,hp=6", kRThigh, TVector3(0.05f, 0, -0.3f));
  AddBoneMarker(d, "string,pointer", kHead, TVector3(0, 0, 0.42f));
  // The eye (type 102) rides the head looking forward; the death view
  // (type 103) hangs behind and above the body looking down at it.
  MeshDescription::Attribute eye;
  eye.iType = 102;
  eye.iBone = kHead;
  eye.transform.origin = TVector3(0.1f, 0, 0.14f * st.fHeight);
  d.vAttributes.push_back(eye);
  MeshDescription::Attribute view;
  view.iType = 103;
  view.transform.origin = TVector3(-2.5f, 0, 2.2f * st.fHeight);
  // For a height of 1 the view stands 2.5 behind and 1.3 above its target, so it looks down at
  // about 27 degrees.
  view.transform.LookAt(TVector3(0, 0, 0.9f * st.fHeight), true);
  d.vAttributes.push_back(view);

  // The body's collision sphere: the creature moves, lands and collides by
  // its spheres alone (none: it never moves). Its foot rests on the mesh's
  // floor, so the body's origin stays at the feet.
  MeshDescription::Attribute sphere;
  sphere.iType = meshattr::kCollisionSphere;
  // The centre is raised by exactly the radius, 0.5, so the sphere touches height 0.
  sphere.transform.origin = TVector3(0, 0, kBodySphereRadius);
  const float radius = kBodySphereRadius;
  sphere.vData.resize(4);
  std::memcpy(sphere.vData.data(), &radius, 4);
  d.vAttributes.push_back(sphere);

  std::vector<std::string> clips = BaseFighterClips();
  for (const std::string& c : tableClips) {
    bool have = false;
    // Names are compared without regard to case, also against table names added earlier in this
    // loop, so "idle" adds nothing beside "Idle" and a repeated name is kept once, in its first
    // spelling.
    for (const std::string& e : clips)
      if (LowerCase(e) == LowerCase(c)) have = true;
    if (!have) clips.push_back(c);
  }
  AddFighterClips(clips, kind == FighterKind::kLion, d);

  if (lion) {
    // The collar, where the chain from the post is fastened.
    AddBoneMarker(d, "string,chain", kNeck, TVector3(0.05f, 0, 0.02f));
    return true;
  }
  for (const EquipmentNode& n : EquipmentNodes()) {
    // Taken before the attribute is appended, so it is that attribute's index. The child keeps it
    // as a plain number, so attributes in front of it must not be inserted or removed afterwards.
    uint32_t attach = uint32_t(d.vAttributes.size());
    AttachmentAttribute(d, n.bone);
    MeshDescription child;
    child.sName = n.sName;
    // A new builder starts with bone -1, so the piece gets no skin weights unless its function
    // sets a bone; it follows the body through the attachment instead.
    CMeshBuilder cm(child);
    n.pfn(cm, k, n.iVariant);
    AddTrailMarkers(child, n.sName);
    d.vChildren.push_back(std::move(child));
    // Runs parallel to vChildren: the entry at a given index belongs to the child at that index,
    // so both lists have to grow together.
    d.vChildAttachment.push_back(attach);
  }
  return true;
}

}  // namespace gendata
