#pragma once
// Stand-ins for the audience tests and the drawing benchmark: a spectator
// whose clips are only lengths and time modes, a sound sink that records,
// and a small sprite set built through the packer.
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "game/match/audience/CrowdModel.h"
#include "game/match/audience/CrowdSound.h"
#include "game/match/audience/CrowdSpritePacker.h"
#include "game/match/audience/CrowdSpriteSet.h"
#include "scene/mesh/MeshWriter.h"
#include "scene/texture/Texture.h"

class CScriptedCrowdModel : public ICrowdModel {
public:
  struct Clip {
    float fLength = 1.0f;
    int iMode = 1;
  };
  // Every clip of the reaction table, 1 s long; in and out clips clamp,
  // the others loop.
  CScriptedCrowdModel() {
    const char* loops[] = {"idle", "idleB", "CrossArm_Idle", "ClapA_Mirror", "ClapB_Mirror", "CheerA_Mirror",
                           "CheerB_Mirror", "CheerC_Loop", "Boo_Hold", "ThumbsUpA_Mirror", "ThumbsUpB_Mirror",
                           "ThumbsDownA_Mirror", "ThumbsDownB_Mirror", "OffWithHead"};
    for (const char* l : loops) clips[l] = {1.0f, 1};
    const char* stems[] = {"CrossArm", "ClapA", "ClapB", "CheerA", "CheerB", "CheerC", "Boo",
                           "ThumbsUpA", "ThumbsUpB", "ThumbsDownA", "ThumbsDownB"};
    for (const char* s : stems) {
      clips[std::string(s) + "_In"] = {0.5f, 0};
      clips[std::string(s) + "_Out"] = {0.5f, 0};
    }
  }
  bool HasClip(const char* name) const override { return name && clips.count(name); }
  void PlayClip(const char* name) override {
    auto it = clips.find(name ? name : "");
    if (it == clips.end()) return;
    current = it->first;
    fTime = 0.0f;
    played.push_back(current);
  }
  bool IsClipFinished() const override { return !current.empty() && fTime >= clips.at(current).fLength; }
  float GetClipTime() const override { return fTime; }
  float GetClipLength() const override { return current.empty() ? 0.0f : clips.at(current).fLength; }
  int GetClipTimeMode() const override { return current.empty() ? -1 : clips.at(current).iMode; }
  void Advance(float seconds) override { fTime += seconds; }
  int GetSpriteFrame() const override { return iFrame; }
  TAabb GetBounds() const override { return {{-0.5f, -0.5f, 0.0f}, {0.5f, 0.5f, 1.8f}}; }

  std::map<std::string, Clip> clips;
  std::string current;
  float fTime = 0.0f;
  int iFrame = 0;
  std::vector<std::string> played;
};

class CRecordingCrowdSound : public ICrowdSound {
public:
  struct Played {
    std::string sFile;
    bool bLoop;
    float fVolume;
    double dAt;
  };
  int Play(const std::string& file, bool loop, float volume) override {
    played.push_back({file, loop, volume, dNow});
    live.push_back(true);
    volumes.push_back(volume);
    return static_cast<int>(live.size()) - 1;
  }
  bool IsPlaying(int h) const override { return h >= 0 && size_t(h) < live.size() && live[size_t(h)]; }
  void SetVolume(int h, float v) override {
    if (h >= 0 && size_t(h) < volumes.size()) volumes[size_t(h)] = v;
  }
  void Stop(int h) override {
    if (h >= 0 && size_t(h) < live.size()) live[size_t(h)] = false;
  }
  uint32_t DescriptionTag(int h) const override { return IsPlaying(h) ? 0x1000u + uint32_t(h) : 0u; }
  std::vector<Played> played;
  std::vector<bool> live;
  std::vector<float> volumes;
  double dNow = 0.0;
};

namespace crowdtest {

// A view of w by h texels: a filled box of the colour, transparent around.
inline std::vector<uint32_t> View(int w, int h, int x0, int y0, int x1, int y1, uint32_t argb) {
  std::vector<uint32_t> px(size_t(w) * size_t(h), 0);
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) px[size_t(y) * size_t(w) + size_t(x)] = argb;
  return px;
}

// The page as the baker stores it: a palettized texture record.
inline std::vector<uint8_t> PageRecord(const std::vector<uint32_t>& pixels) {
  CTexture texture;
  texture.CreateFromPixels(pixels.data(), 4, kCrowdPageSize, kCrowdPageSize, kArgbRed, kArgbGreen, kArgbBlue,
                           kArgbAlpha, 0, "Alpha Sprite Texture", true);
  std::vector<uint8_t> record;
  texture.WriteRecord(record, 2);
  return record;
}

// frames frames; every frame of direction d a box of (8 + 4d) by (10 + f)
// texels, big ones (pageFill) push later sprites onto new pages.
inline CrowdSpriteSet BuildSet(uint32_t frames, int bigSide = 0, std::vector<std::vector<uint32_t>>* pagesOut = nullptr) {
  CrowdSpriteSet set;
  CCrowdSpritePacker packer;
  packer.PrepareFrames(set, frames, 0.1f);
  for (uint32_t f = 0; f < frames; ++f)
    for (int d = 0; d < kCrowdDirections; ++d) {
      int w = bigSide ? bigSide : 8 + 4 * d, h = bigSide ? bigSide : 10 + int(f);
      auto img = View(256, 256, 128 - w / 2, 100, 128 - w / 2 + w - 1, 100 + h - 1,
                      0xFF000000u | (uint32_t(40 + 15 * d) << 16) | (uint32_t(20 * f) << 8) | 0x30u);
      packer.PackSprite(set, img.data(), 256, 256, d, f);
    }
  for (int d = 0; d < kCrowdDirections; ++d) {
    float a = 0.5235988f * float(d);
    set.aDirections[d].Set(std::cos(a), std::sin(a), 0.0f);
  }
  std::vector<std::vector<uint8_t>> records;
  for (const CrowdAtlasPage& p : packer.GetPages()) {
    records.push_back(PageRecord(p.vPixels));
    if (pagesOut) pagesOut->push_back(p.vPixels);
  }
  BuildCrowdMaterials(records, set);
  return set;
}

// A spectator: a 0.6 by 0.4 by 1.8 box on the ground, its top half skinned
// to an arm bone that rises over one second of key track (10 frames). The
// clap clips cover frames 0 to 6; frames 7 to 9 are used by no reaction.
inline MeshDescription Spectator() {
  MeshDescription d;
  d.sName = "spectator";
  MeshDescription::Texture t;
  t.sName = "coat";
  t.uColor = 0xFF3080C0u;
  d.vTextures.push_back(t);
  const float x[2] = {-0.2f, 0.2f}, y[2] = {-0.3f, 0.3f}, z[3] = {0.0f, 0.9f, 1.8f};
  for (int k = 0; k < 3; ++k)
    for (int j = 0; j < 2; ++j)
      for (int i = 0; i < 2; ++i) d.AddVertex(x[i], y[j], z[k]);
  uint32_t uv = d.AddUv(0.5f, 0.5f);
  auto v = [](int i, int j, int k) { return uint16_t(k * 4 + j * 2 + i); };
  // Corners listed counter-clockwise seen from outside; the faces go
  // clockwise, the device's front.
  auto quad = [&](uint16_t a, uint16_t b, uint16_t c, uint16_t e) {
    d.AddFace(a, c, b, 0, uv, uv, uv);
    d.AddFace(a, e, c, 0, uv, uv, uv);
  };
  for (int k = 0; k < 2; ++k) {
    quad(v(0, 0, k), v(1, 0, k), v(1, 0, k + 1), v(0, 0, k + 1));
    quad(v(1, 1, k), v(0, 1, k), v(0, 1, k + 1), v(1, 1, k + 1));
    quad(v(0, 1, k), v(0, 0, k), v(0, 0, k + 1), v(0, 1, k + 1));
    quad(v(1, 0, k), v(1, 1, k), v(1, 1, k + 1), v(1, 0, k + 1));
  }
  quad(v(0, 0, 2), v(1, 0, 2), v(1, 1, 2), v(0, 1, 2));
  SkinBone root, arm;
  std::strcpy(root.szName, "root");
  std::strcpy(arm.szName, "arm");
  arm.iParent = 0;
  arm.uNameId = 7;
  d.vBones = {root, arm};
  for (uint32_t i = 0; i < 12; ++i) d.vWeights.push_back({i, uint16_t(i >= 8 ? 1 : 0), 1.0f, {0, 0, 1}});
  d.vClips.push_back(AnimationClip::Make("ClapA_In", AnimationClip::kKeyTrackRange, AnimationClip::kClamp, 0, 3,
                                         10, 0.3f, -1));
  d.vClips.push_back(AnimationClip::Make("ClapA_Mirror", AnimationClip::kKeyTrackRange, AnimationClip::kLoop, 3, 3,
                                         10, 0.3f, -1));
  KeyTrack track;
  track.SetName("arm");
  track.uNameId = 7;
  track.fFrameTime = 0.1f;
  track.vPositionKeys = {{0, 0, {0, 0, 0}}, {1, 0, {0, 0, 1.0f}}};
  track.RecomputeSpans();
  track.RecomputeDuration();
  d.vTracks.push_back(track);
  return d;
}

}  // namespace crowdtest
