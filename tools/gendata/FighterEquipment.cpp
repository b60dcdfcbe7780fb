/*
 * Builds the meshes of weapons, shields, armour and hair from simple solids. The piece functions
 * share one signature (builder, skeleton, look), so EquipmentNodes can list them in a table with a
 * node name, the bone they hang on and the look. Each piece is modelled relative to its bone, and
 * the weapons around a common grip point. AddTrailMarkers works from the node names of that table,
 * while BuildWeaponPickup runs the same weapon functions to make a mesh lying on the ground.
 */
#include "tools/gendata/FighterEquipment.h"

#include <utility>

#include "tools/gendata/Textures.h"

namespace gendata {

namespace {

// Weapons are modelled in the hand's frame: the grip lies in the fist and
// the weapon points forward (+x) out of it.
const TVector3 kGrip(0.015f, 0, -0.075f);

void Marker(MeshDescription& d, const char* text, const TVector3& at) { d.AddMarker(text, at); }

// Two wedges form the flat body up to 85 percent of the length and a third closes it to the point;
// all three list their corners in the same turning direction. from is measured from the grip: a
// sword of look 0 starts at 0.08 and ends at 0.78.
void Blade(CMeshBuilder& m, float from, float length, float width) {
  TVector3 base = kGrip + TVector3(from, 0, 0);
  TVector3 mid = base + TVector3(length * 0.85f, 0, 0), tip = base + TVector3(length, 0, 0);
  m.Wedge(base + TVector3(0, 0, width * 0.5f), base - TVector3(0, 0, width * 0.5f), mid - TVector3(0, 0, width * 0.5f),
          0.008f);
  m.Wedge(base + TVector3(0, 0, width * 0.5f), mid - TVector3(0, 0, width * 0.5f), mid + TVector3(0, 0, width * 0.5f),
          0.008f);
  m.Wedge(mid + TVector3(0, 0, width * 0.5f), mid - TVector3(0, 0, width * 0.5f), tip, 0.006f);
}

// Leaves wood as the current texture, so the weapon functions switch to metal after this call and
// before the head or blade.
void Handle(CMeshBuilder& m, float back, float front, float r) {
  m.SetTexture(kWood);
  m.Tube(kGrip - TVector3(back, 0, 0), kGrip + TVector3(front, 0, 0), r, r, 6);
}

void Knife(CMeshBuilder& m, const Skeleton&, int v) {
  Handle(m, 0.05f, 0.04f, 0.016f);
  m.SetTexture(kMetal);
  // The guard ends at 0.055, exactly where the blade begins; the two numbers have to change
  // together.
  m.Box(kGrip + TVector3(0.04f, -0.012f, -0.035f), kGrip + TVector3(0.055f, 0.012f, 0.035f));
  Blade(m, 0.055f, 0.2f + 0.05f * float(v), 0.035f + 0.005f * float(v));
}

void Sword(CMeshBuilder& m, const Skeleton&, int v) {
  Handle(m, 0.07f, 0.06f, 0.017f);
  m.SetTexture(kMetal);
  m.Box(kGrip + TVector3(0.06f, -0.015f, -0.1f), kGrip + TVector3(0.08f, 0.015f, 0.1f));
  m.Ellipsoid(kGrip - TVector3(0.08f, 0, 0), TVector3(0.02f, 0.02f, 0.02f), 3, 6);
  Blade(m, 0.08f, 0.7f + 0.1f * float(v), 0.055f + 0.01f * float(v));
}

void Mace(CMeshBuilder& m, const Skeleton&, int v) {
  Handle(m, 0.1f, 0.45f, 0.02f);
  m.SetTexture(kMetal);
  TVector3 head = kGrip + TVector3(0.5f, 0, 0);
  float r = 0.065f + 0.012f * float(v);
  m.Ellipsoid(head, TVector3(r, r, r), 5, 8);
  if (v >= 1)
    for (int i = 0; i < 6; ++i) {
      static const TVector3 kDirs[6] = {{1, 0, 0}, {-0.3f, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
      // Direction 1 points back down the shaft, where the handle enters the head, so it gets no
      // spike. The others start inside the head at 0.8 of its radius and end at 1.6.
      if (i == 1) continue;
      m.Tube(head + kDirs[i] * (r * 0.8f), head + kDirs[i] * (r * 1.6f), 0.015f, 0.002f, 4);
    }
}

void Hammer(CMeshBuilder& m, const Skeleton&, int v) {
  Handle(m, 0.12f, 0.55f + 0.1f * float(v), 0.02f);
  m.SetTexture(kMetal);
  TVector3 head = kGrip + TVector3(0.6f + 0.1f * float(v), 0, 0);
  float s = 0.07f + 0.025f * float(v);
  m.Box(head + TVector3(-s * 0.7f, -s * 0.7f, -s * 1.4f), head + TVector3(s * 0.7f, s * 0.7f, s * 1.4f));
}

void Axe(CMeshBuilder& m, const Skeleton&, int v) {
  Handle(m, 0.12f, 0.55f + 0.12f * float(v), 0.02f);
  m.SetTexture(kMetal);
  TVector3 head = kGrip + TVector3(0.55f + 0.12f * float(v), 0, 0);
  float s = 0.12f + 0.04f * float(v);
  m.Wedge(head + TVector3(-0.05f, 0, 0), head + TVector3(0.05f, 0, 0), head + TVector3(-0.02f, 0, -s), 0.01f);
  m.Wedge(head + TVector3(-0.02f, 0, -s), head + TVector3(0.05f, 0, 0), head + TVector3(0.08f, 0, -s * 0.9f), 0.008f);
  // The largest axe gets a second edge on the other side. Mirroring in z would turn the faces
  // inside out, so the corners are listed in swapped order to make up for it.
  if (v == 2) {
    m.Wedge(head + TVector3(0.05f, 0, 0), head + TVector3(-0.05f, 0, 0), head + TVector3(-0.02f, 0, s), 0.01f);
    m.Wedge(head + TVector3(0.05f, 0, 0), head + TVector3(-0.02f, 0, s), head + TVector3(0.08f, 0, s * 0.9f), 0.008f);
  }
}

void Spear(CMeshBuilder& m, const Skeleton&, int v) {
  Handle(m, 0.7f, 1.1f, 0.018f);
  m.SetTexture(kMetal);
  TVector3 end = kGrip + TVector3(1.1f, 0, 0);
  if (v == 2) {
    for (float z : {-0.07f, 0.0f, 0.07f})
      m.Tube(end + TVector3(0, 0, z), end + TVector3(0.25f, 0, z), 0.01f, 0.002f, 4);
    m.Box(end + TVector3(-0.01f, -0.01f, -0.08f), end + TVector3(0.02f, 0.01f, 0.08f));
  } else {
    // Looks 0 and 1 have a single point, 0.07 wide and 0.25 long, then 0.11 wide and 0.35 long.
    // Only look 2 is the three-pronged head above.
    m.Wedge(end + TVector3(0, 0, 0.035f + 0.02f * float(v)), end - TVector3(0, 0, 0.035f + 0.02f * float(v)),
            end + TVector3(0.25f + 0.1f * float(v), 0, 0), 0.01f);
  }
}

void Bow(CMeshBuilder& m, const Skeleton&, int v) {
  // Held upright in the left fist; the limbs curve away from the archer.
  m.SetTexture(kWood);
  float len = 0.55f + 0.08f * float(v);
  const int segs = 6;
  TVector3 prev;
  for (int i = 0; i <= segs; ++i) {
    float t = float(i) / float(segs) * 2.0f - 1.0f;
    // A parabola over t from -1 to 1: 0.08 ahead of the grip in the middle and 0.02 at both ends.
    // The string below runs at the same 0.02, so it meets the tips of the limbs.
    TVector3 p = kGrip + TVector3(0.06f * (1.0f - t * t) + 0.02f, 0, t * len);
    if (i > 0) m.Tube(prev, p, 0.014f, 0.014f, 5, 1.0f, -1, TVector3(1, 0, 0));
    prev = p;
  }
  m.SetTexture(kLeather);
  m.Tube(kGrip + TVector3(0.02f, 0, -len), kGrip + TVector3(0.02f, 0, len), 0.003f, 0.003f, 3, 1.0f, -1,
         TVector3(1, 0, 0));
}

// The arrow on the string, in the drawing hand: shown with the bows that
// shoot arrows.
void NockedArrow(CMeshBuilder& m, const Skeleton&, int) {
  m.SetTexture(kWood);
  m.Tube(kGrip - TVector3(0.05f, 0, 0), kGrip + TVector3(0.6f, 0, 0), 0.006f, 0.006f, 4);
  m.SetTexture(kMetal);
  m.Tube(kGrip + TVector3(0.6f, 0, 0), kGrip + TVector3(0.68f, 0, 0), 0.016f, 0.001f, 4);
}

void ShieldPiece(CMeshBuilder& m, const Skeleton&, int v) {
  TVector3 c(0.0f, 0.075f, -0.15f);
  // The main face is metal for looks 0 and 2 and wood for 1 and 3; the wooden ones switch to metal
  // further down for their fittings.
  m.SetTexture(v % 2 ? kWood : kMetal);
  switch (v) {
    case 0:
      m.Tube(c - TVector3(0, 0.01f, 0), c + TVector3(0, 0.025f, 0), 0.28f, 0.28f, 14);
      break;
    case 1:
      m.Tube(c - TVector3(0, 0.01f, 0), c + TVector3(0, 0.03f, 0), 0.36f, 0.36f, 16);
      m.SetTexture(kMetal);
      m.Ellipsoid(c + TVector3(0, 0.03f, 0), TVector3(0.08f, 0.06f, 0.08f), 4, 8);
      break;
    case 2:
      m.Box(c + TVector3(-0.3f, -0.01f, -0.4f), c + TVector3(0.3f, 0.03f, 0.4f));
      break;
    default:
      m.Tube(c - TVector3(0, 0.01f, 0), c + TVector3(0, 0.035f, 0), 0.34f, 0.34f, 16, 1.5f, -1, TVector3(0, 0, 1));
      m.SetTexture(kMetal);
      m.Box(c + TVector3(-0.04f, 0.03f, -0.45f), c + TVector3(0.04f, 0.05f, 0.45f));
      break;
  }
}

// Head pieces scale with the height of the neck joint, where 1.62 gives a factor of 1. Hair and
// Helmet work out the same factor for their radii, so the three must stay in step.
TVector3 HeadCentre(const Skeleton& k) { return TVector3(0.01f, 0, 0.12f * (k.at[kNeck].z / 1.62f)); }

void Hair(CMeshBuilder& m, const Skeleton& k, int) {
  m.SetTexture(kHair);
  float s = k.at[kNeck].z / 1.62f;
  m.Ellipsoid(HeadCentre(k) + TVector3(-0.01f, 0, 0.02f), TVector3(0.112f, 0.1f, 0.125f) * s, 4, 10, true);
}

void Helmet(CMeshBuilder& m, const Skeleton& k, int v) {
  m.SetTexture(kMetal);
  float s = k.at[kNeck].z / 1.62f;
  TVector3 c = HeadCentre(k) + TVector3(-0.005f, 0, 0.0f);
  m.Ellipsoid(c, TVector3(0.122f, 0.11f, 0.14f) * s, 5, 12, true);
  m.Tube(c - TVector3(0, 0, 0.015f), c + TVector3(0, 0, 0.015f), 0.125f * s, 0.125f * s, 12, 0.9f);
  // The looks add up: 1 has a nose guard and a cloth crest, 2 has these and cheek plates. The
  // crest leaves cloth as the texture, hence the return to metal below.
  if (v >= 1) {
    m.Box(c + TVector3(0.115f, -0.012f, -0.1f), c + TVector3(0.13f, 0.012f, 0.02f));
    m.SetTexture(kCloth);
    m.Box(c + TVector3(-0.12f, -0.015f, 0.1f), c + TVector3(0.1f, 0.015f, 0.2f));
  }
  if (v >= 2) {
    m.SetTexture(kMetal);
    m.Box(c + TVector3(-0.02f, 0.09f, -0.14f), c + TVector3(0.1f, 0.11f, 0.0f));
    m.Box(c + TVector3(-0.02f, -0.11f, -0.14f), c + TVector3(0.1f, -0.09f, 0.0f));
  }
}

// A wrap down a limb bone towards its end bone: a bare look (0) near the
// end, then leather (1) and metal (2, 3) from higher up, thicker each step.
struct LimbWrap {
  Bone left, right;        // the bone wrapped
  Bone leftEnd, rightEnd;  // the joint below it
  int iBareTexture;
  float fBareRadius, fRadius, fRadiusStep;
  float fBareFrom, fFrom, fTo;  // fractions of the bone's length
};

// v: the look, plus ten for the right side. Answers the look.
int WrapLimb(CMeshBuilder& m, const Skeleton& k, int v, const LimbWrap& w) {
  // A v of 12 means the right side with look 2: for a bracer that is metal with a radius of 0.05 +
  // 2 * 0.005 = 0.06, from 20 to 95 percent of the forearm.
  bool right = v >= 10;
  int look = v % 10;
  Bone b = right ? w.right : w.left;
  // The length is the difference in height of the two joints, which takes the limb as hanging
  // straight down in the skeleton; the tube accordingly runs along -z from the bone's joint.
  float len = k.at[b].z - k.at[right ? w.rightEnd : w.leftEnd].z;
  m.SetTexture(look == 0 ? w.iBareTexture : look == 1 ? kLeather : kMetal);
  float r = look == 0 ? w.fBareRadius : w.fRadius + w.fRadiusStep * float(look);
  float from = look == 0 ? w.fBareFrom : w.fFrom;
  m.Tube(TVector3(0, 0, -len * from), TVector3(0, 0, -len * w.fTo), r, r * 0.85f, 8);
  return look;
}

void Bracer(CMeshBuilder& m, const Skeleton& k, int v) {
  // The bare look is a cloth wrap at the wrist.
  static const LimbWrap kBracer{kLForearm, kRForearm, kLHand, kRHand, kCloth, 0.043f, 0.05f, 0.005f, 0.75f, 0.2f, 0.95f};
  WrapLimb(m, k, v, kBracer);
}

void Greave(CMeshBuilder& m, const Skeleton& k, int v) {
  static const LimbWrap kGreave{kLShin, kRShin, kLFoot, kRFoot, kLeather, 0.05f, 0.068f, 0.006f, 0.85f, 0.1f, 0.98f};
  // The heaviest look also gets a knee cap, placed at the shin's own joint and slightly forward.
  if (WrapLimb(m, k, v, kGreave) == 3) m.Ellipsoid(TVector3(0.03f, 0, 0), TVector3(0.05f, 0.06f, 0.06f), 3, 8);
}

void NeckPiece(CMeshBuilder& m, const Skeleton& k, int v) {
  m.SetTexture(v == 1 ? kLeather : kMetal);
  // Starts 0.03 below the neck joint, the height at which BreastPlate ends, so that collar and
  // plate meet. Looks run from 1 to 3 here; the table has no entry for a bare neck.
  TVector3 base = TVector3(0, 0, k.at[kNeck].z - k.at[kChest].z - 0.03f);
  float r = 0.09f + 0.015f * float(v);
  m.Tube(base, base + TVector3(0, 0, 0.03f + 0.02f * float(v)), r * 1.2f, r, 12, 1.2f);
}

void BreastPlate(CMeshBuilder& m, const Skeleton& k, int) {
  m.SetTexture(kMetal);
  float top = k.at[kNeck].z - k.at[kChest].z;
  // Widens the plate with the shoulders: a shoulder joint 0.21 off the middle gives a factor of 1.
  float w = (k.at[kLUpperArm].y / 0.21f);
  m.Tube(TVector3(0.005f, 0, -0.2f), TVector3(0.005f, 0, top - 0.03f), 0.125f * w, 0.135f * w, 12, 1.6f);
}

}  // namespace

std::vector<EquipmentNode> EquipmentNodes() {
  std::vector<EquipmentNode> n;
  const char* const kFamilies[7] = {"K", "S", "M", "H", "A", "Sp", "R"};
  // Runs parallel to kFamilies, so f = 5 and v = 1 give "JOINT_Sp2" built by Spear. The last
  // family, the bow, is tied to the left hand by its index. BuildWeaponPickup repeats both lists
  // in the same order, and a new family has to go into both places.
  void (*const kWeapons[7])(CMeshBuilder&, const Skeleton&, int) = {Knife, Sword, Mace, Hammer, Axe, Spear, Bow};
  for (int f = 0; f < 7; ++f)
    for (int v = 0; v < 3; ++v)
      n.push_back({std::string("JOINT_") + kFamilies[f] + char('1' + v), f == 6 ? kLHand : kRHand, kWeapons[f], v});
  n.push_back({"JOINT_ARROW", kRHand, NockedArrow, 0});
  for (int v = 0; v < 4; ++v) n.push_back({std::string("JOINT_Shield_") + char('A' + v), kLForearm, ShieldPiece, v});
  n.push_back({"JOINT_HEAD", kHead, Hair, 0});
  for (int v = 0; v < 3; ++v) n.push_back({std::string("JOINT_Helmet_") + char('A' + v), kHead, Helmet, v});
  const char* const kLooks[4] = {"NONE", "A", "B", "C"};
  for (int v = 0; v < 4; ++v) {
    n.push_back({std::string("JOINT_Arm_") + kLooks[v] + "_L", kLForearm, Bracer, v});
    // The ten added for the right side is what WrapLimb takes apart again.
    n.push_back({std::string("JOINT_Arm_") + kLooks[v] + "_R", kRForearm, Bracer, 10 + v});
    n.push_back({std::string("JOINT_Leg_") + kLooks[v] + "_L", kLShin, Greave, v});
    n.push_back({std::string("JOINT_Leg_") + kLooks[v] + "_R", kRShin, Greave, 10 + v});
  }
  for (int v = 1; v < 4; ++v) n.push_back({std::string("JOINT_Neck_") + kLooks[v], kChest, NeckPiece, v});
  n.push_back({"JOINT_BODY_V2", kChest, BreastPlate, 0});
  return n;
}

// Trail points along the striking part of a weapon: base and tip.
void AddTrailMarkers(MeshDescription& d, const std::string& name) {
  // A to of 0 means that the node has no trail, which is how bows, shields and armour leave
  // without markers.
  float from = 0.1f, to = 0.0f;
  if (name.compare(0, 7, "JOINT_K") == 0) to = 0.3f;
  // Prefixes overlap, so shields and spears are excluded here. For hammers and axes the length of
  // 8 does it: "JOINT_H1" passes, "JOINT_HEAD" and "JOINT_Arm_A_L" do not.
  if (name.compare(0, 7, "JOINT_S") == 0 && name.compare(0, 8, "JOINT_Sh") != 0 && name.compare(0, 8, "JOINT_Sp") != 0)
    from = 0.15f, to = 0.95f;
  if (name.compare(0, 7, "JOINT_M") == 0) from = 0.4f, to = 0.58f;
  if (name.compare(0, 7, "JOINT_H") == 0 && name.size() == 8) from = 0.55f, to = 0.8f;
  if (name.compare(0, 7, "JOINT_A") == 0 && name.size() == 8) from = 0.5f, to = 0.85f;
  if (name.compare(0, 8, "JOINT_Sp") == 0) from = 0.9f, to = 1.4f;
  if (to <= 0.0f) return;
  Marker(d, "string,LSeg=0", kGrip + TVector3(from, 0, 0));
  Marker(d, "string,LSeg=01", kGrip + TVector3(to, 0, 0));
}

bool BuildWeaponPickup(const std::string& appearance, MeshDescription& d) {
  const std::string low = LowerCase(appearance);
  // All the checks come before d is touched, so a false answer leaves it as it was. "Sp2" splits
  // into family "sp" and v = 1; a last character other than 1, 2 or 3 is refused.
  if (low.size() < 2) return false;
  const std::string family = low.substr(0, low.size() - 1);
  const int v = low.back() - '1';
  if (v < 0 || v > 2) return false;
  static const char* const kFamilies[7] = {"k", "s", "m", "h", "a", "sp", "r"};
  void (*const kWeapons[7])(CMeshBuilder&, const Skeleton&, int) = {Knife, Sword, Mace, Hammer, Axe, Spear, Bow};
  int f = -1;
  for (int i = 0; i < 7; ++i)
    if (family == kFamilies[i]) f = i;
  if (f < 0) return false;
  d = MeshDescription();
  d.sName = appearance;
  Style st;
  d.vTextures.push_back(MakeTexture("skin", 8, Pattern::kNoise, st.uSkin, st.uSkin, 0.1f, 1));
  d.vTextures.push_back(MakeTexture("cloth", 8, Pattern::kNoise, st.uCloth, st.uCloth, 0.1f, 2));
  d.vTextures.push_back(MakeTexture("hair", 8, Pattern::kNoise, st.uHair, st.uHair, 0.1f, 3));
  d.vTextures.push_back(MakeTexture("metal", 32, Pattern::kNoise, 0xffc8c8d0, 0xff707078, 0.25f, 4));
  d.vTextures.push_back(MakeTexture("wood", 32, Pattern::kPlanks, 0xff7a5230, 0xff4a3018, 0.3f, 5));
  d.vTextures.push_back(MakeTexture("leather", 16, Pattern::kNoise, 0xff5a3a20, 0xff3a2410, 0.3f, 6));
  // Built in the hand's frame, then laid flat on the ground: the weapon's
  // long axis stays along x, its width turns from z to y.
  MeshDescription piece;
  // The piece carries the same texture list as d, so that the faces copied over afterwards mean
  // the same textures.
  piece.vTextures = d.vTextures;
  CMeshBuilder m(piece);
  // The weapon functions ignore the skeleton; a default one only satisfies their shared signature.
  Skeleton k = MakeSkeleton(st);
  kWeapons[f](m, k, v);
  d.vUvs = piece.vUvs;
  d.vFaces = piece.vFaces;
  // The vertices keep their order, so the copied face indices stay valid. Taking off the grip puts
  // the fist's place at the origin: the tip of a look 0 sword goes from (0.795, 0, -0.075) to
  // (0.78, 0, 0.05).
  for (const TVector3& p : piece.vPositions)
    d.vPositions.push_back(TVector3(p.x - kGrip.x, p.z - kGrip.z, 0.05f + p.y));
  // Lying flat flips the handedness of the turn: keep faces outward.
  for (MeshDescription::Face& face : d.vFaces) {
    // Texture corners are swapped along with the vertices, so each vertex keeps its own
    // coordinates.
    std::swap(face.v[1], face.v[2]);
    std::swap(face.uv[1], face.uv[2]);
  }
  return true;
}

}  // namespace gendata
