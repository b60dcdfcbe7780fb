/*
 * Makes the sample data set in one pass over fighters, arenas, loose textures, sounds, music and
 * items. GenerateData first works out a time stamp from the generator and its tables, then hands
 * each output to a Context with a callback that can build it. The callback runs only if the file
 * is out of date, and the outcome is recorded in the shared GenerateResult. A marker file removed
 * at the start and written back at the end tells the next run whether this one finished cleanly.
 */
#include "tools/gendata/Generate.h"

#include <cstdio>
#include <filesystem>
#include <functional>

#include "game/fighters/nav/WorldNavGrid.h"
#include "game/match/world/NavFlagsFile.h"
#include "platform/PlatformFile.h"
#include "tools/gendata/Arena.h"
#include "tools/gendata/Builder.h"
#include "tools/gendata/Fighter.h"
#include "tools/gendata/IniScan.h"
#include "tools/gendata/Items.h"
#include "tools/gendata/LevelFiles.h"
#include "tools/gendata/Music.h"
#include "tools/gendata/Sounds.h"
#include "tools/gendata/Sprites.h"

namespace gendata {

namespace fs = std::filesystem;

namespace {

// Holds references to the options and result of the GenerateData call that makes it, so it must
// not outlive that call. The stamp has to be complete before the first output is emitted, since
// Fresh compares against it.
struct Context {
  const GenerateOptions& opt;
  GenerateResult& res;
  fs::file_time_type stamp;
  bool haveStamp = false;

  // A missing output makes last_write_time set ec and so counts as stale. A file exactly as old as
  // the stamp is fresh. With no stamp at all nothing can be judged, and everything is remade.
  bool Fresh(const fs::path& out) const {
    if (opt.bForce || !haveStamp) return false;
    std::error_code ec;
    auto t = fs::last_write_time(out, ec);
    return !ec && t >= stamp;
  }

  // Writes one output through write unless it is fresh, counting it as
  // written, skipped or failed.
  void Emit(const std::string& rel, const std::function<bool(const fs::path&)>& write) {
    // The other helpers all end up here, so the counters and the failure list are kept in one
    // place. An output adds to exactly one of the three.
    fs::path out = fs::path(opt.sOutData) / rel;
    if (Fresh(out)) {
      ++res.iSkipped;
      return;
    }
    std::error_code ec;
    // An error here is not examined: if the folder can't be made, the write that follows is what
    // reports failure.
    fs::create_directories(out.parent_path(), ec);
    if (!write(out)) {
      res.vFailed.push_back(rel);
      return;
    }
    ++res.iWritten;
  }

  // The path is listed before freshness is checked, so vMeshes also names meshes that are skipped
  // or fail. The steps run from description to built mesh to files, and a false from build,
  // BuildMesh or WriteMeshFiles puts the path in vFailed.
  void Mesh(const std::string& rel, const std::function<bool(MeshDescription&)>& build) {
    res.vMeshes.push_back(rel);
    Emit(rel, [&](const fs::path& out) {
      MeshDescription d;
      if (!build(d)) return false;
      // Must come before BuildMesh, which works from the description as it stands after pruning.
      PruneUnusedTextures(d);
      ShadedMesh mesh;
      mesh.sFileName = out.string();
      if (!BuildMesh(d, mesh)) return false;
      ShareAnimationCoverage(mesh);
      return WriteMeshFiles(mesh, out.string());
    });
  }

  // A file written by write(path), which makes it whole or fails.
  void File(const std::string& rel, const std::function<bool(const std::string&)>& write) {
    Emit(rel, [&](const fs::path& out) { return write(out.string()); });
  }

  // An empty vector from make means failure, and no file is written for it. Because make is called
  // inside the callback, costly work such as sound synthesis is spared when the output is fresh.
  void Bytes(const std::string& rel, const std::function<std::vector<uint8_t>()>& make) {
    File(rel, [&](const std::string& path) {
      const std::vector<uint8_t> bytes = make();
      return !bytes.empty() && plat::WriteWholeFileAtomic(path, bytes.data(), bytes.size());
    });
  }

  // The text is built by the caller even when the file turns out to be fresh. An empty text would
  // be recorded as a failure, by the rule in Bytes.
  void Text(const std::string& rel, const std::string& text) {
    Bytes(rel, [&] { return std::vector<uint8_t>(text.begin(), text.end()); });
  }
};

// Raises stamp to the time of p if that is later. The first readable file sets it whatever its
// time, and a file whose time can't be read changes nothing.
void Newer(fs::file_time_type& stamp, bool& have, const fs::path& p) {
  std::error_code ec;
  auto t = fs::last_write_time(p, ec);
  if (ec) return;
  if (!have || t > stamp) stamp = t;
  have = true;
}

}  // namespace

// The order is part of the contract: GenerateData pairs entry i with entry i of its own kind and
// name arrays.
const std::vector<std::string>& FighterMeshPaths() {
  static const std::vector<std::string> kPaths = {
      "creatures/SarvokRaven/Raven.mesh",   "creatures/Barbarian/Barb.MESH",
      "creatures/AnimalMan/AnimalMan.mesh", "creatures/LionGuy/LionGuy.mesh",
      "creatures/Minotaur/minotaur.mesh",   "creatures/Tamsk/poisonblade.mesh",
      "creatures/Wendo/wendo.mesh",         "creatures/WendoFriend/WendoFriend.mesh",
      "creatures/Senator/Senator.mesh",     "creatures/lion/lion.mesh"};
  return kPaths;
}

GenerateResult GenerateData(const GenerateOptions& given) {
  GenerateResult res;
  // A copy, because bForce may be switched on below while the caller's options stay as given.
  GenerateOptions opt = given;
  // Written last by a run that made everything it had to.
  const fs::path complete = fs::path(opt.sOutData) / ".gendata-complete";
  std::error_code missing;
  if (!fs::exists(complete, missing)) opt.bForce = true;
  // Removed before any output is touched, so a run that is interrupted leaves no marker and the
  // next one starts with bForce set.
  fs::remove(complete, missing);
  Context cx{opt, res, {}, false};
  if (!opt.sGeneratorPath.empty()) Newer(cx.stamp, cx.haveStamp, opt.sGeneratorPath);
  std::error_code ec;
  // A changed table makes every output stale, not just those derived from it, as there is one
  // stamp for the whole set. With the error code, a folder that can't be opened yields no entries
  // instead of throwing.
  for (const auto& e : fs::directory_iterator(opt.sContentData, ec))
    if (e.path().extension() == ".ini") Newer(cx.stamp, cx.haveStamp, e.path());

  const std::vector<std::string> clips = CollectAnimationNames(opt.sContentData);
  const std::vector<ChallengeInfo> challenges = CollectChallenges(opt.sContentData);

  // Fighters.
  const FighterKind kinds[10] = {FighterKind::kRaven,   FighterKind::kBarbarian,   FighterKind::kAnimalMan,
                                 FighterKind::kLionGuy, FighterKind::kMinotaur,    FighterKind::kTamsk,
                                 FighterKind::kWendo,   FighterKind::kWendoFriend, FighterKind::kSenator,
                                 FighterKind::kLion};
  // Parallel to kinds and FighterMeshPaths: index 5, for example, is kTamsk, "poisonblade" and
  // creatures/Tamsk/poisonblade.mesh. An insertion has to be made at the same place in all three.
  const char* const names[10] = {"Raven",       "Barb",  "AnimalMan",   "LionGuy", "minotaur",
                                 "poisonblade", "wendo", "WendoFriend", "Senator", "lion"};
  for (int i = 0; i < 10; ++i)
    cx.Mesh(FighterMeshPaths()[size_t(i)],
            [&, i](MeshDescription& d) { return BuildFighter(kinds[i], names[i], clips, d); });

  // Arenas, each with every challenge's start points: the level sets share
  // arena folders (the Quarn set plays in all four).
  for (const ArenaStyle& st : ArenaStyles()) {
    const std::string folder = "terrain/" + st.sFolder + "/";
    cx.Mesh(folder + "terrain.mesh", [&](MeshDescription& d) { return BuildTerrain(st, d); });
    cx.Mesh(folder + "sky.mesh", [&](MeshDescription& d) { return BuildSky(st, d); });
    cx.Text(folder + "terrain.ini", TerrainIni(st));
    for (const ChallengeInfo& ch : challenges)
      cx.Mesh(folder + ch.sStartPointMesh, [&](MeshDescription& d) { return BuildStartPoints(st, ch, d); });
    // The crowd's models (their sprite sets are another tool's) and sounds.
    for (int look = 0; look < 4; ++look)
      cx.Mesh(folder + "audience/Audience" + char('A' + look) + ".MESH",
              [look](MeshDescription& d) { return BuildSpectator(look, d); });
    cx.Text(folder + "audience/sounds.ini", AudienceSoundsIni());
    // Navigation: the grid's marker file and the routes.
    cx.File(folder + "navpath.bin", [](const std::string& path) { return WriteNavPathFile(path); });
    // The library is built inside the callback, so an up-to-date file costs only the time check.
    cx.File(folder + "scriptlib.bin",
            [&](const std::string& path) { return SaveScriptLibrary(BuildScriptLibrary(st), path); });
    // The walkable and cover flags: our terrains flag no part and no object,
    // so the cache is its stamps alone (the grid is stamped with the level's
    // words), which spares every load the computation.
    cx.Bytes(folder + "navflags.bin", [&] {
      NavFlagsFile flags;
      flags.uVersion = navflags::kVersion;
      LevelStampWords(st, flags.uLevelStamp);
      LevelStampWords(st, flags.uGridStamp);
      std::vector<uint8_t> bytes;
      WriteNavFlagsFile(flags, bytes);
      return bytes;
    });
  }

  // Loose textures: particles, markers, shadows, glows, weather.
  for (const TextureFile& f : TextureFiles())
    cx.Bytes(f.sPath, [&] { return EncodeTarga(MakeSprite(fs::path(f.sPath).stem().string(), f.recipe)); });

  // Sounds and music.
  for (const SoundFile& f : SoundFiles(CollectSoundFiles(opt.sContentData)))
    cx.Bytes(f.sPath, [&] { return EncodeWave(SynthesizeSound(f.recipe), kSoundRate); });
  for (const MusicTrack& t : MusicTracks())
    cx.Bytes(t.sPath, [&] {
      // An encoder error is printed with the track's path; whether the track then counts as failed
      // depends on ogg being empty, which Bytes checks.
      std::vector<uint8_t> ogg;
      std::string error;
      if (!EncodeVorbis(ComposeMusic(t), kSoundRate, 0x5a0b0000u + t.uSeed, ogg, error))
        std::fprintf(stderr, "gendata: %s: %s\n", t.sPath.c_str(), error.c_str());
      return ogg;
    });

  // Items.
  cx.Mesh("creatures/Pointers/pointer_red.MESH", [](MeshDescription& d) { return BuildPointer(0xffe02020, d); });
  cx.Mesh("creatures/Pointers/pointer_blue.MESH", [](MeshDescription& d) { return BuildPointer(0xff2050e0, d); });
  cx.Mesh("items/gate.mesh", BuildGate);
  cx.Mesh("items/pedestal_section.mesh", BuildPedestalSection);
  cx.Mesh("items/flag.MESH", BuildFlag);
  cx.Mesh("items/base.mesh", BuildFlagBase);
  cx.Mesh("items/Arrow/Arrow.mesh", BuildArrow);
  cx.Mesh("items/Arrow/stone.MESH", [](MeshDescription& d) { return BuildStone(0.08f, d); });
  cx.Mesh("items/Arrow/stone2.MESH", [](MeshDescription& d) { return BuildStone(0.12f, d); });
  cx.Mesh("items/Arrow/stone3.MESH", [](MeshDescription& d) { return BuildStone(0.18f, d); });
  cx.Mesh("items/grenade/grenade.mesh", BuildGrenade);
  cx.Mesh("creatures/lion/chainpost.mesh", BuildChainPost);
  cx.Mesh("items/switch.mesh", BuildSwitch);
  cx.Mesh("creatures/Pointers/particles.MESH", BuildMarkerParticles);
  for (const char* family : {"k", "s", "m", "h", "a", "sp", "r"})
    for (int v = 1; v <= 3; ++v) {
      // Seven families with three variants each give 21 pick-ups, "k1" to "r3". The same string
      // names the file and tells BuildWeaponPickup what to build.
      std::string app = std::string(family) + char('0' + v);
      cx.Mesh("items/powerups/" + app + ".mesh", [app](MeshDescription& d) { return BuildWeaponPickup(app, d); });
    }
  // One failure is enough to withhold the marker, and the next run then remakes everything. The
  // size leaves out the string's terminating zero. If the marker itself can't be written, that too
  // is reported as a failure.
  if (res.vFailed.empty()) {
    static const uint8_t kDone[] = "complete\n";
    if (!plat::WriteWholeFileAtomic(complete.string(), kDone, sizeof(kDone) - 1))
      res.vFailed.push_back(".gendata-complete");
  }
  return res;
}

}  // namespace gendata
