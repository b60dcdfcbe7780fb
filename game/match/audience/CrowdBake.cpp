#include "game/match/audience/CrowdBake.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/DebugLog.h"
#include "game/match/audience/CrowdReactions.h"
#include "game/match/audience/CrowdSpritePacker.h"
#include "game/match/audience/SpectatorRender.h"
#include "platform/PlatformClock.h"
#include "platform/PlatformFile.h"
#include "scene/anim/AnimationClip.h"
#include "scene/anim/KeyTrack.h"
#include "scene/instance/MeshInstance.h"
#include "scene/mesh/ShadedMesh.h"
#include "scene/texture/Texture.h"

namespace {

}  // namespace

bool IsFrameUsedByReactions(const CMeshInstance& instance, const ReactionTable& table, int frame) {
  if (!instance.pClipTable) return false;
  for (const auto& list : table.avLists)
    for (const ReactionEntry& e : list)
      for (const char* name : {e.pInClip, e.pLoopClip, e.pOutClip}) {
        const AnimationClip* clip = name ? instance.pClipTable->FindClip(name) : nullptr;
        const AnimationClip* part = clip ? clip->FindChild(AnimationClip::kKeyTrackRange, 0) : nullptr;
        if (part && part->iStartFrame <= frame && frame <= part->iStartFrame + part->iFrameCount) return true;
      }
  DebugPrintf("Frame %i not used.\n", frame);
  return false;
}

namespace {

// The page as a palettized texture record, by way of its Targa in Tex<p>.
bool PalettizePage(const std::vector<uint32_t>& pixels, const std::string& folder, int page,
                   std::vector<uint8_t>& record) {
  CTexture texture;
  if (!texture.CreateFromPixels(pixels.data(), 4, kCrowdPageSize, kCrowdPageSize, kArgbRed, kArgbGreen, kArgbBlue,
                                kArgbAlpha, 0, "Alpha Sprite Texture", true))
    return false;
  std::string tex = folder + "Tex" + std::to_string(page) + "/";
  plat::CreateDirectory(tex);
  CTexture readBack;
  CTexture* source = &texture;
  if (texture.SaveTarga(tex + "Texture.tga", false) && readBack.LoadTarga(FileSource(tex + "Texture.tga", -1), 0))
    source = &readBack;
  source->SetName(("Texture" + std::to_string(page) + ".map").c_str());
  record.clear();
  if (!source->WriteRecord(record, 2)) return false;
  DebugPrintf("Palettizing Texture%d.map.\n", page);
  plat::SleepMs(0);
  return true;
}

}  // namespace

bool BakeCrowdSpriteSet(const std::string& level, const std::string& meshFile, int type, int skin, bool debugCopy,
                        CrowdBakeReport* report) {
  ShadedMesh mesh;
  if (!mesh.Load(meshFile.c_str(), nullptr, 0, false, true, false)) return false;
  CMeshInstance instance;
  if (!instance.InitFromMesh(&mesh, false, false, false, 0.0f, 0.0f, nullptr, true, nullptr)) return false;
  int anim = instance.FindTextureAnimation("multitexture");
  if (anim >= 0) {
    uint32_t frames = instance.vTextureAnimations[size_t(anim)].GetFrameCount();
    if (frames) instance.SetTextureAnimationFrame(anim, uint32_t(skin) % frames, true);
  }

  // The longest key track sets the frames; one frame for a still model.
  const KeyTrack* track = nullptr;
  if (mesh.pKeyTracks)
    for (const KeyTrack& t : mesh.pKeyTracks->vTracks)
      if (!track || t.GetDuration() > track->GetDuration()) track = &t;
  float interval = track && track->fFrameTime > 0.0f ? track->fFrameTime : 0.0f;
  uint32_t frames = 1;
  if (track && interval > 0.0f) frames = std::max(1u, uint32_t(std::ceil(track->GetDuration() / interval)));
  AnimationClip pose = AnimationClip::Make("crowdbake", AnimationClip::kKeyTrackRange, AnimationClip::kClamp, 0,
                                           int32_t(frames), interval > 0.0f ? 1.0f / interval : 0.0f,
                                           float(frames) * interval, -1);

  ReactionTable reactions;
  FillReactionClips(reactions);
  CrowdSpriteSet set;
  CCrowdSpritePacker packer;
  packer.PrepareFrames(set, frames, interval);
  const TVector3 centre(0, 0, 0);
  std::vector<uint32_t> view;
  for (uint32_t i = 0; i < frames; ++i) {
    if (track) instance.PlayAnimation(&pose, float(i) * interval, 0.0f, true, nullptr, 1.0f);
    if (!IsFrameUsedByReactions(instance, reactions, int(i))) {
      for (int d = 0; d < kCrowdDirections; ++d) packer.PackPlaceholder(set, d, i);
      continue;
    }
    for (int d = 0; d < kCrowdDirections; ++d) {
      RenderSpectator(instance, PlaceDirectionCamera(d, centre), view);
      packer.PackSprite(set, view.data(), kBakeImageSize, kBakeImageSize, d, i);
      plat::SleepMs(0);
    }
  }
  for (int d = 0; d < kCrowdDirections; ++d)
    PlaceDirectionCamera(d, centre).InverseTransformVector(set.aDirections[d], TVector3(1, 0, 0));

  std::string folder = CrowdSpriteFolder(level, type);
  plat::CreateDirectory(level + "audience/sprites");
  plat::CreateDirectory(folder);
  std::vector<std::vector<uint8_t>> records(packer.GetPages().size());
  for (size_t p = 0; p < records.size(); ++p)
    if (!PalettizePage(packer.GetPages()[p].vPixels, folder, int(p), records[p])) {
      DebugPrintf("crowdbake: page %zu of %s could not be palettized.\n", p, meshFile.c_str());
      return false;
    }
  BuildCrowdMaterials(records, set);
  CrowdSpriteFiles files;
  SerializeCrowdSpriteSet(set, files);
  if (!SaveCrowdSpriteFiles(folder, files)) return false;
  if (debugCopy && !view.empty()) {
    CTexture last;
    if (last.CreateFromPixels(view.data(), 4, kBakeImageSize, kBakeImageSize, kArgbRed, kArgbGreen, kArgbBlue,
                              kArgbAlpha, 0, "spritealpha", true))
      last.SaveTarga(folder + "spritealpha.tga", false);
  }
  if (report) {
    report->uFrames = frames;
    report->uPages = static_cast<uint32_t>(records.size());
    report->sFolder = folder;
  }
  return true;
}
