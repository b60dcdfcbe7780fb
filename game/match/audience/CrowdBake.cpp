/*
 * Bakes crowd sprite sets in stages: the models are loaded first, then each type in turn has its
 * frames counted, its views rendered and packed, its pages palettized and its set files written.
 * The position in the entry list is the crowd type, so a model that fails leaves its slot empty
 * and later types keep their numbers. The packer and the set are filled together and must stay
 * paired until they are saved. The centre of the root box is handed to the sprite cache before
 * anything is drawn.
 */
#include "game/match/audience/CrowdBake.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "core/DebugLog.h"
#include "game/match/audience/CrowdReactions.h"
#include "game/match/audience/CrowdSpritePacker.h"
#include "game/match/audience/CrowdSpriteCache.h"
#include "platform/PlatformClock.h"
#include "platform/PlatformFile.h"
#include "scene/anim/AnimationClip.h"
#include "scene/anim/KeyTrack.h"
#include "scene/instance/MeshInstance.h"
#include "scene/mesh/ShadedMesh.h"
#include "scene/texture/Texture.h"

// Looks up the in, loop and out clip of each reaction by name; null names and clips the model
// lacks are passed over. Without a clip table no frame counts as used, and nothing is logged.
bool IsFrameUsedByReactions(const CMeshInstance& instance, const ReactionTable& table, int frame) {
  if (!instance.pClipTable) return false;
  for (const auto& list : table.avLists)
    for (const ReactionEntry& e : list)
      for (const char* name : {e.pInClip, e.pLoopClip, e.pOutClip}) {
        const AnimationClip* clip = name ? instance.pClipTable->FindClip(name) : nullptr;
        const AnimationClip* part = clip ? clip->FindChild(AnimationClip::kKeyTrackRange, 0) : nullptr;
        // Both ends count: a start of 10 with a span of 5 covers frames 10 to 15.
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
  // The page is saved and read back, and the copy that came from disk is the one palettized. If
  // either step fails, the texture in memory is used instead, so a failed Targa alone does not
  // lose the page.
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

bool ReadLevelRootBox(const std::string& level, TAabb& out) {
  ShadedMesh terrain;
  const std::string file = level + "terrain.mesh";
  if (!terrain.Load(file.c_str(), nullptr, 0, false, false, false)) {
    DebugPrintf("crowdbake: %s could not be read; the level's octree box is unknown.\n", file.c_str());
    return false;
  }
  // Moved the way the level loader moves it, so the box is the match's to
  // the last bit.
  TTransform move = TTransform::Identity();
  move.origin = terrain.GetBoundingBox().min - TVector3(1000.0f, 1000.0f, 1000.0f);
  terrain.ApplyTransform(move);
  out = terrain.GetBoundingBox();
  return true;
}

namespace {

// The longest key track sets the frames; one frame for a still model.
void CountFrames(const ShadedMesh& mesh, uint32_t& frames, float& interval) {
  const KeyTrack* track = nullptr;
  if (mesh.pKeyTracks)
    for (const KeyTrack& t : mesh.pKeyTracks->vTracks)
      if (!track || t.GetDuration() > track->GetDuration()) track = &t;
  interval = track && track->fFrameTime > 0.0f ? track->fFrameTime : 0.0f;
  frames = 1;
  // Rounding up gives a partial last step its own frame: a duration of 1.1 at an interval of 0.25
  // makes 4.4, so 5 frames. The floor of 1 covers a track of zero length.
  if (track && interval > 0.0f) frames = std::max(1u, uint32_t(std::ceil(track->GetDuration() / interval)));
}

struct BakeModel {
  std::unique_ptr<ShadedMesh> pMesh;
  std::unique_ptr<CMeshInstance> pInstance;
};

bool LoadModel(const CrowdBakeEntry& entry, BakeModel& out) {
  out.pMesh = std::make_unique<ShadedMesh>();
  if (!out.pMesh->Load(entry.sMeshFile.c_str(), nullptr, 0, false, true, false)) return false;
  out.pInstance = std::make_unique<CMeshInstance>();
  CMeshInstance& instance = *out.pInstance;
  if (!instance.InitFromMesh(out.pMesh.get(), false, false, false, 0.0f, 0.0f, nullptr, true, nullptr)) return false;
  int anim = instance.FindTextureAnimation("multitexture");
  if (anim >= 0) {
    uint32_t frames = instance.vTextureAnimations[size_t(anim)].GetFrameCount();
    // The skin wraps round the frames there are: skin 5 of a 4-frame animation shows frame 1.
    if (frames) instance.SetTextureAnimationFrame(anim, uint32_t(entry.iSkin) % frames, true);
  }
  return true;
}

uint32_t CountSprites(const CrowdSpriteSet& set) {
  uint32_t n = 0;
  for (const auto& table : set.avTables)
    for (const SpriteFrameRecord& r : table) n += (r.fX1 - r.fX0) > 1.0f || (r.fY1 - r.fY0) > 1.0f;
  return n;
}

bool SaveSpriteSet(const std::string& level, int type, const CCrowdSpritePacker& packer, CrowdSpriteSet& set,
                   const std::string& meshFile) {
  std::string folder = CrowdSpriteFolder(level, type);
  plat::CreateDirectory(level + "audience/sprites");
  plat::CreateDirectory(folder);
  std::vector<std::vector<uint8_t>> records(packer.GetPages().size());
  // All pages must succeed before the materials and set files are made, so a failure here leaves
  // the set's own files unwritten, though page folders may already hold Targas.
  for (size_t p = 0; p < records.size(); ++p)
    if (!PalettizePage(packer.GetPages()[p].vPixels, folder, int(p), records[p])) {
      DebugPrintf("crowdbake: page %zu of %s could not be palettized.\n", p, meshFile.c_str());
      return false;
    }
  BuildCrowdMaterials(records, set);
  CrowdSpriteFiles files;
  SerializeCrowdSpriteSet(set, files);
  return SaveCrowdSpriteFiles(folder, files);
}

}  // namespace

bool BakeCrowdSpriteSets(CRenderManager& renderManager, const std::string& level,
                         const std::vector<CrowdBakeEntry>& entries, const TAabb& rootBox, bool debugCopy,
                         std::vector<CrowdBakeReport>& reports) {
  const TVector3 centre = rootBox.GetCentre();
  reports.assign(entries.size(), CrowdBakeReport{});
  std::vector<BakeModel> models(entries.size());
  for (size_t i = 0; i < entries.size(); ++i)
    if (!LoadModel(entries[i], models[i])) {
      DebugPrintf("crowdbake: %s could not be read; its crowd type stays without sprites.\n",
                  entries[i].sMeshFile.c_str());
      // Drops a half-loaded pair, since the mesh may have loaded before the instance failed; the
      // null instance is what makes the bake loop skip this type.
      models[i] = BakeModel{};
    }

  CCrowdSpriteCache cache;
  if (!cache.InitBuild(&renderManager, static_cast<int>(entries.size()), centre)) return false;
  ReactionTable reactions;
  FillReactionClips(reactions);
  for (size_t i = 0; i < entries.size(); ++i) {
    if (!models[i].pInstance) continue;
    uint32_t frames = 0;
    float interval = 0.0f;
    CountFrames(*models[i].pMesh, frames, interval);
    CrowdSpriteSet set;
    CCrowdSpritePacker packer;
    packer.PrepareFrames(set, frames, interval);
    cache.RenderSpriteSet(set, packer, *models[i].pInstance, reactions, interval);
    const int type = static_cast<int>(i);
    // On failure the report keeps the defaults assigned at the start, so bBaked stays false and
    // the loop goes on to the next type.
    if (!SaveSpriteSet(level, type, packer, set, entries[i].sMeshFile)) continue;
    CrowdBakeReport& report = reports[i];
    report.bBaked = true;
    report.uFrames = frames;
    report.uPages = static_cast<uint32_t>(packer.GetPages().size());
    report.uSprites = CountSprites(set);
    report.sFolder = CrowdSpriteFolder(level, type);
    // The scratch texture belongs to the one cache that serves all types, so it is saved here,
    // before the next type is drawn.
    if (debugCopy)
      if (CTexture* scratch = cache.GetScratchTexture()) scratch->SaveTarga(report.sFolder + "spritealpha.tga", false);
  }
  return true;
}
