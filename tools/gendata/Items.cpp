/*
 * Describes the small props in code: pointers, gate, pedestal, flag, projectiles, chain post,
 * switch, and a mesh that carries only particle attachments. Each builder resets the description
 * it is given and fills it from scratch, so nothing the caller left in it survives. For the
 * modelled ones the textures go in first, a CMeshBuilder then adds shapes to the same description,
 * and SetTexture picks by position in that list. Moving props also get a key track, over which
 * their clips are laid as ranges of frames.
 */
#include "tools/gendata/Items.h"

#include <cmath>
#include <cstring>
#include <string>

#include "effects/world/attach/AttachObject.h"
#include "tools/gendata/Builder.h"
#include "tools/gendata/Textures.h"

namespace gendata {

namespace {

constexpr float kPi = 3.14159265f;

// The names passed here match the sName of the mesh being built ("pointer", "gate", "switch");
// keep the two in step. With a frame time of 1, the key times below read as frame numbers.
KeyTrack Track(const char* name) {
  KeyTrack t;
  t.SetName(name);
  t.fFrameTime = 1.0f;
  return t;
}

// The angle is in radians.
TQuaternion About(const TVector3& axis, float a) {
  TQuaternion q;
  q.FromAxisAngle(axis, a);
  return q;
}

}  // namespace

// The one colour serves as both texture colours and also as the last argument, where the other
// builders pass small distinct numbers.
bool BuildPointer(uint32_t argb, MeshDescription& d) {
  d = MeshDescription();
  d.sName = "pointer";
  d.vTextures.push_back(MakeTexture("pointer", 8, Pattern::kNoise, argb, argb, 0.1f, argb));
  CMeshBuilder m(d);
  // Point down at the fighter's head: a four-sided cone over a short stem.
  m.Tube(TVector3(0, 0, 0.3f), TVector3(0, 0, 0.18f), 0.05f, 0.05f, 4);
  // The cone narrows to almost nothing at z = 0, so the tip is at the mesh origin.
  m.Tube(TVector3(0, 0, 0.18f), TVector3(0, 0, 0.0f), 0.12f, 0.005f, 4);
  KeyTrack t = Track("pointer");
  // Five keys at frames 0, 15, 30, 45 and 60 turn it by a quarter each, while the height runs 0,
  // 0.04, 0, -0.04, 0. The last key is the same pose as the first, which closes the loop. The
  // steps in between are needed: two keys a full turn apart are the same orientation and would
  // show no spin.
  for (int k = 0; k <= 4; ++k) {
    float f = 15.0f * float(k);
    t.vRotationKeys.push_back(RotationKey{f, 0, About(TVector3(0, 0, 1), kPi * 0.5f * float(k))});
    t.vPositionKeys.push_back(PositionKey{f, 0, TVector3(0, 0, 0.04f * std::sin(kPi * 0.5f * float(k)))});
  }
  // Run once the last key is in place, and before the track is moved into the description.
  t.RecomputeSpans();
  d.vTracks.push_back(std::move(t));
  d.vClips.push_back(
      AnimationClip::Make("Idle", AnimationClip::kKeyTrackRange, AnimationClip::kLoop, 0, 60, 30.0f, 2.0f, -1));
  return true;
}

bool BuildGate(MeshDescription& d) {
  d = MeshDescription();
  d.sName = "gate";
  d.vTextures.push_back(MakeTexture("gatewood", 32, Pattern::kPlanks, 0xff6a4a2a, 0xff3a2414, 0.3f, 7));
  d.vTextures.push_back(MakeTexture("iron", 16, Pattern::kNoise, 0xff505058, 0xff303034, 0.3f, 8));
  CMeshBuilder m(d);
  // In the marker's frame: x points into the arena, y along the wall.
  m.Box(TVector3(-0.1f, -1.2f, 0.0f), TVector3(0.05f, 1.2f, 2.8f));
  m.SetTexture(1);
  // Three iron bands, each 0.12 high, stand 0.04 proud of the leaf on the side facing the arena.
  for (float z : {0.5f, 1.4f, 2.3f}) m.Box(TVector3(0.05f, -1.2f, z), TVector3(0.09f, 1.2f, z + 0.12f));
  // Opening lifts the leaf up into the wall; breaking knocks it askew.
  KeyTrack t = Track("gate");
  // One track serves three clips, whose ranges end on a key: idle covers frames 0 to 29, broken 31
  // to 48 (31 + 18 - 1) and open 51 to 110. The jump back from the broken pose to rest falls
  // between 48 and 51, outside every clip. The final lift of 2.9 clears the leaf's height of 2.8.
  t.vPositionKeys = {{0, 0, {0, 0, 0}},          {29, 0, {0, 0, 0}}, {31, 0, {0, 0, 0}},    {40, 0, {0.05f, 0, 0}},
                     {48, 0, {0.05f, 0, -0.1f}}, {51, 0, {0, 0, 0}}, {110, 0, {0, 0, 2.9f}}};
  // Uses the same key times as the positions, so both change together. The leaf tips 0.12 radians,
  // about 7 degrees, and settles at 0.08; it is upright again for the opening.
  t.vRotationKeys = {{0, 0, About(TVector3(1, 0, 0), 0)},      {29, 0, About(TVector3(1, 0, 0), 0)},
                     {31, 0, About(TVector3(1, 0, 0), 0)},     {40, 0, About(TVector3(1, 0, 0), 0.12f)},
                     {48, 0, About(TVector3(1, 0, 0), 0.08f)}, {51, 0, About(TVector3(1, 0, 0), 0)},
                     {110, 0, About(TVector3(1, 0, 0), 0)}};
  t.RecomputeSpans();
  d.vTracks.push_back(std::move(t));
  d.vClips.push_back(
      AnimationClip::Make("Idle", AnimationClip::kKeyTrackRange, AnimationClip::kLoop, 0, 30, 30.0f, 1.0f, -1));
  d.vClips.push_back(
      AnimationClip::Make("broken", AnimationClip::kKeyTrackRange, AnimationClip::kClamp, 31, 18, 30.0f, 0.6f, -1));
  d.vClips.push_back(
      AnimationClip::Make("open", AnimationClip::kKeyTrackRange, AnimationClip::kClamp, 51, 60, 30.0f, 2.0f, -1));
  return true;
}

bool BuildPedestalSection(MeshDescription& d) {
  d = MeshDescription();
  d.sName = "pedestal_section";
  d.vTextures.push_back(MakeTexture("slab", 32, Pattern::kBricks, 0xffa09080, 0xff605040, 0.3f, 9));
  CMeshBuilder m(d);
  // The origin is at a corner of a 2 by 2 tile, not its centre. The inset of 0.02 on each side
  // leaves a gap of 0.04 between sections placed 2 apart.
  m.Box(TVector3(0.02f, 0.02f, 0.0f), TVector3(1.98f, 1.98f, 1.0f));
  return true;
}

bool BuildFlag(MeshDescription& d) {
  d = MeshDescription();
  d.sName = "flag";
  d.vTextures.push_back(MakeTexture("pole", 16, Pattern::kPlanks, 0xff806040, 0xff402a18, 0.3f, 10));
  d.vTextures.push_back(MakeTexture("cloth", 16, Pattern::kStripes, 0xffe0e0e0, 0xffb02020, 0.2f, 11));
  CMeshBuilder m(d);
  m.Tube(TVector3(0, 0, 0), TVector3(0, 0, 2.2f), 0.03f, 0.025f, 6);
  m.SetTexture(1);
  // The cloth is a thin triangle that starts inside the pole's radius, so no slit shows, and
  // points along +x.
  m.Wedge(TVector3(0.02f, 0, 2.15f), TVector3(0.02f, 0, 1.6f), TVector3(0.8f, 0, 1.9f), 0.005f);
  return true;
}

bool BuildFlagBase(MeshDescription& d) {
  d = MeshDescription();
  d.sName = "base";
  d.vTextures.push_back(MakeTexture("plinth", 32, Pattern::kBricks, 0xff9a9088, 0xff5a5048, 0.3f, 12));
  CMeshBuilder m(d);
  m.Tube(TVector3(0, 0, 0), TVector3(0, 0, 0.25f), 0.9f, 0.8f, 12);
  // The upper drum starts at z = 0.25, exactly where the lower one ends; the top surface is at
  // 0.35.
  m.Tube(TVector3(0, 0, 0.25f), TVector3(0, 0, 0.35f), 0.5f, 0.45f, 12);
  return true;
}

bool BuildArrow(MeshDescription& d) {
  d = MeshDescription();
  d.sName = "arrow";
  d.vTextures.push_back(MakeTexture("shaft", 16, Pattern::kPlanks, 0xff907048, 0xff503820, 0.2f, 13));
  d.vTextures.push_back(MakeTexture("head", 8, Pattern::kNoise, 0xff808088, 0xff505058, 0.2f, 14));
  d.vTextures.push_back(MakeTexture("fletch", 8, Pattern::kNoise, 0xffe0e0d0, 0xffb02020, 0.2f, 15));
  CMeshBuilder m(d);
  // The arrow lies along x with the tip towards +x, 0.85 long in all, and the origin is near the
  // middle of the shaft.
  m.Tube(TVector3(-0.4f, 0, 0), TVector3(0.35f, 0, 0), 0.008f, 0.008f, 5);
  m.SetTexture(1);
  m.Tube(TVector3(0.35f, 0, 0), TVector3(0.45f, 0, 0), 0.02f, 0.001f, 4);
  m.SetTexture(2);
  // The two vanes stand at right angles, one upright and one flat to the left, and share the
  // shaft's line as their base.
  m.Wedge(TVector3(-0.4f, 0, 0), TVector3(-0.28f, 0, 0), TVector3(-0.38f, 0, 0.04f), 0.002f);
  m.Wedge(TVector3(-0.4f, 0, 0), TVector3(-0.38f, 0.04f, 0), TVector3(-0.28f, 0, 0), 0.002f);
  return true;
}

bool BuildStone(float radius, MeshDescription& d) {
  d = MeshDescription();
  d.sName = "stone";
  d.vTextures.push_back(MakeTexture("stone", 16, Pattern::kNoise, 0xff888078, 0xff484038, 0.5f, 16));
  CMeshBuilder m(d);
  // The axes are unequal so that it does not look like a ball: radius 0.12 gives 0.12, 0.102 and
  // 0.09. It is centred on the origin, not resting on z = 0.
  m.Ellipsoid(TVector3(0, 0, 0), TVector3(radius, radius * 0.85f, radius * 0.75f), 4, 7);
  return true;
}

bool BuildGrenade(MeshDescription& d) {
  d = MeshDescription();
  d.sName = "grenade";
  d.vTextures.push_back(MakeTexture("clay", 16, Pattern::kNoise, 0xffb06038, 0xff703820, 0.3f, 17));
  CMeshBuilder m(d);
  m.Ellipsoid(TVector3(0, 0, 0), TVector3(0.12f, 0.12f, 0.11f), 5, 8);
  // The neck starts at 0.09, inside the body whose top is at 0.11, so the two shapes overlap
  // without a gap.
  m.Tube(TVector3(0, 0, 0.09f), TVector3(0, 0, 0.15f), 0.04f, 0.05f, 8);
  return true;
}

bool BuildChainPost(MeshDescription& d) {
  d = MeshDescription();
  d.sName = "chainpost";
  d.vTextures.push_back(MakeTexture("post", 32, Pattern::kPlanks, 0xff6a4a2a, 0xff3a2414, 0.3f, 18));
  d.vTextures.push_back(MakeTexture("iron", 16, Pattern::kNoise, 0xff505058, 0xff303034, 0.3f, 19));
  CMeshBuilder m(d);
  m.Tube(TVector3(0, 0, 0), TVector3(0, 0, 1.6f), 0.14f, 0.12f, 8);
  m.SetTexture(1);
  // At this height the post is about 0.13 thick in radius, so the ring of 0.16 stands out from it.
  // The marker below lies on the ring's surface, halfway up; move them together.
  m.Tube(TVector3(0, 0, 0.85f), TVector3(0, 0, 0.95f), 0.16f, 0.16f, 8);
  // The chain leaves the ring along its first axis.
  d.AddMarker("string,chainStart", TVector3(0.16f, 0, 0.9f));
  return true;
}

bool BuildSwitch(MeshDescription& d) {
  d = MeshDescription();
  d.sName = "switch";
  d.vTextures.push_back(MakeTexture("post", 32, Pattern::kBricks, 0xff8a8478, 0xff4a4438, 0.3f, 20));
  d.vTextures.push_back(MakeTexture("crystal", 16, Pattern::kNoise, 0xff40c0e0, 0xff2060a0, 0.4f, 21));
  CMeshBuilder m(d);
  m.Tube(TVector3(0, 0, 0), TVector3(0, 0, 1.1f), 0.3f, 0.22f, 8);
  // Each look hangs from the mesh itself; the stage shown is chosen by name.
  for (int n = 1; n <= 4; ++n) {
    MeshDescription c;
    c.sName = "DAMAGE" + std::to_string(n);
    // The child borrows the parent's texture list while it is built, so that index 1 means the
    // crystal there too. The list is cleared afterwards and the child carries no copy of its own.
    c.vTextures = d.vTextures;
    CMeshBuilder cm(c);
    cm.SetTexture(1);
    // Each stage is shorter, blunter and more tilted: the first crystal is 0.7 high with a top
    // radius of 0.04, the fourth 0.25 high with 0.10.
    float h = 0.7f - 0.15f * float(n - 1);
    cm.Tube(TVector3(0, 0, 1.1f), TVector3(0.02f * float(n - 1), 0, 1.1f + h), 0.16f, 0.04f + 0.02f * float(n - 1), 6);
    c.vTextures.clear();
    d.vChildren.push_back(std::move(c));
    // Runs parallel to vChildren, so every child pushed needs one entry here.
    d.vChildAttachment.push_back(0xffffffffu);
  }
  KeyTrack t = Track("switch");
  // A small rise, then a fall of 1.9. The tallest crystal reaches 1.1 + 0.7 = 1.8, so the whole
  // switch ends below its floor. Frame 59 is the last of the 60 the clip covers.
  t.vPositionKeys = {{0, 0, {0, 0, 0}}, {10, 0, {0, 0, 0.05f}}, {59, 0, {0, 0, -1.9f}}};
  t.RecomputeSpans();
  d.vTracks.push_back(std::move(t));
  d.vClips.push_back(
      AnimationClip::Make("drop", AnimationClip::kKeyTrackRange, AnimationClip::kClamp, 0, 60, 30.0f, 2.0f, -1));
  return true;
}

// Builds one binary attribute and no geometry. The entries are laid out first, because the table
// of offsets in front of them can't be sized until they are counted.
bool BuildMarkerParticles(MeshDescription& d) {
  d = MeshDescription();
  d.sName = "particles";
  // Eight bytes stand in for the version and count words, so that the offsets noted below already
  // allow for them.
  std::vector<uint8_t> block(8);
  std::vector<uint32_t> offsets;
  int count = 0;
  for (int channel = 120; channel <= 133; ++channel, ++count) {
    offsets.push_back(uint32_t(block.size()));
    static const char kType[] = "particlesystem";
    // The terminating zero is copied along with the type name, which makes 15 bytes, followed by a
    // record of 92. Entries are therefore 107 bytes apart.
    block.insert(block.end(), kType, kType + sizeof(kType));
    std::vector<uint8_t> record(92, 0);
    AttachEffectHeader header;
    header.iEventChannel = channel;
    header.Write(record.data());
    const float radius = 1.0f;
    uint32_t bits;
    // The float's bits are copied into an integer, since WriteU32 is what stores the word in the
    // record.
    std::memcpy(&bits, &radius, 4);
    WriteU32(record.data() + 24, bits);
    // Channels 120 to 127 get blood and 128 to 133 sparks. The path may take up to 63 characters:
    // 64 bytes remain from offset 28, and the zero fill supplies the terminator.
    const char* source = channel < 128 ? "data/particles/blood.psys" : "data/particles/sparks.psys";
    std::memcpy(record.data() + 28, source, std::strlen(source));
    block.insert(block.end(), record.begin(), record.end());
  }
  // The offsets table follows the version and count.
  std::vector<uint8_t> out(8 + 4 * offsets.size());
  WriteU32(out.data(), uint32_t(kAttachBlockVersion));
  WriteU32(out.data() + 4, uint32_t(count));
  // The table pushes every entry back by its own size. With 14 entries that is 56 bytes, so the
  // first moves from offset 8 to 64, counted from the start of the block.
  const uint32_t shift = uint32_t(4 * offsets.size());
  for (size_t i = 0; i < offsets.size(); ++i) WriteU32(out.data() + 8 + 4 * i, offsets[i] + shift);
  // Skips the eight placeholder bytes, whose place the real version and count have taken.
  out.insert(out.end(), block.begin() + 8, block.end());
  MeshDescription::Attribute a;
  a.iType = kAttachBlockType;
  a.transform.origin = TVector3(0, 0, 1.2f);
  a.vData = std::move(out);
  d.vAttributes.push_back(std::move(a));
  return true;
}

}  // namespace gendata
