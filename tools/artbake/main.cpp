// artbake: bakes the interface's pictures of the meshes through the game's
// OpenGL device: an icon for every item and a portrait for every frame of
// the tactics screen's portrait table. spritepack fits them into the
// layouts (art=NAME).
//
//   artbake <game folder> <art folder> [--only PREFIX]
//
// Writes <art folder>/icons/<icon sprite>.tga and portraits/<frame>.tga.
// Portrait frame f shows body model f for f < 4, the
// second look of model f - 4 for 4 <= f < 8 (a fighter whose name has an
// odd length) and model f - 4 beyond. --only bakes the pictures whose name
// starts with PREFIX.
//
// Exit codes: 0 all baked, 1 a picture could not be baked, 2 bad
// arguments, 3 no OpenGL device (nothing written).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "game/fighters/avatar/SarvokAvatar.h"
#include "game/match/audience/CrowdBakeDevice.h"
#include "platform/PlatformFile.h"
#include "tools/artbake/ArtShot.h"

namespace {

using artbake::ArtShot;
using artbake::Framing;

struct Job {
  std::string sName;
  ArtShot shot;
};

constexpr float kPi = 3.14159265f;
// The four body models the items have icons for, by their icon suffix.
constexpr const char* kModelSuffix[4] = {"raven", "barbarian", "animal", "tigress"};
constexpr const char* kLooks[4] = {"NONE", "A", "B", "C"};

std::string BodyMesh(const std::string& game, int model) {
  return game + "/" + CSarvokAvatar::GetBodyMeshName(model);
}

// The fighter as the season shows him: bare head, no armour.
std::vector<std::string> PlainLook() { return {"JOINT_HEAD", "JOINT_Arm_NONE", "JOINT_Leg_NONE"}; }
// The second look: helmed and armoured.
std::vector<std::string> HelmedLook() {
  return {"JOINT_Helmet_A", "JOINT_Neck_A", "JOINT_Arm_A", "JOINT_Leg_A", "JOINT_BODY_V2"};
}

void AddPortraits(const std::string& game, std::vector<Job>& jobs) {
  for (int frame = 0; frame < 15; ++frame) {
    const int model = frame < 8 ? frame % 4 : frame - 4;
    Job job;
    job.sName = "portraits/" + std::to_string(frame);
    job.shot.sMesh = BodyMesh(game, model);
    job.shot.vShown = frame >= 4 && frame < 8 ? HelmedLook() : PlainLook();
    job.shot.iSkin = frame >= 4 && frame < 8 ? 1 : 0;
    job.shot.fYaw = frame >= 4 && frame < 8 ? 3.8f : 2.5f;
    job.shot.fPitch = 0.12f;
    // The switch and the lion are no upright figures: the whole of them.
    const bool figure = model != 4 && model != 10;
    job.shot.eFraming = figure ? Framing::kHead : Framing::kWhole;
    job.shot.iWidth = 96;
    job.shot.iHeight = 115;
    jobs.push_back(job);
  }
}

Job ItemJob(const std::string& name, const std::string& mesh, std::vector<std::string> shown, bool hideBody) {
  Job job;
  job.sName = "icons/" + name;
  job.shot.sMesh = mesh;
  job.shot.vShown = std::move(shown);
  job.shot.bHideBody = hideBody;
  job.shot.fYaw = -3.4f;
  job.shot.fPitch = 0.35f;
  job.shot.iWidth = 56;
  job.shot.iHeight = 54;
  return job;
}

void AddIcons(const std::string& game, std::vector<Job>& jobs) {
  // Weapons from their pickup meshes, lying on the ground, seen from above
  // at a slant so the blade runs corner to corner.
  const char* const kWeapons[7][2] = {{"dag", "k"}, {"swd", "s"}, {"mac", "m"}, {"ham", "h"},
                                      {"axe", "a"}, {"pol", "sp"}, {"bow", "r"}};
  for (const auto& w : kWeapons)
    for (int v = 1; v <= 3; ++v) {
      Job job = ItemJob(std::string("icon_") + w[0] + "_" + char('0' + v),
                        game + "/data/items/powerups/" + w[1] + char('0' + v) + ".mesh", {}, false);
      job.shot.pszPose = nullptr;
      job.shot.fYaw = kPi * 0.25f;
      job.shot.fPitch = 1.35f;
      jobs.push_back(job);
    }
  jobs.push_back(ItemJob("icon_fists", BodyMesh(game, 0), {"JOINT_Arm_NONE_R"}, true));
  for (int m = 0; m < 4; ++m) {
    const std::string body = BodyMesh(game, m), s = kModelSuffix[m];
    for (int v = 0; v < 4; ++v) {
      const std::string n = std::to_string(v) + "_" + s;
      jobs.push_back(ItemJob("icon_arm_" + n, body, {std::string("JOINT_Arm_") + kLooks[v] + "_R"}, true));
      jobs.push_back(ItemJob("icon_leg_" + n, body, {std::string("JOINT_Leg_") + kLooks[v] + "_R"}, true));
      jobs.push_back(ItemJob("icon_helm_" + n, body,
                             {v == 0 ? std::string("JOINT_HEAD") : std::string("JOINT_Helmet_") + char('A' + v - 1)},
                             true));
      if (v == 0) {
        // No neck armour: the bare neck and shoulders.
        Job bare = ItemJob("icon_neck_" + n, body, {"JOINT_HEAD"}, false);
        bare.shot.eFraming = Framing::kHead;
        jobs.push_back(bare);
      } else {
        jobs.push_back(ItemJob("icon_neck_" + n, body, {std::string("JOINT_Neck_") + kLooks[v]}, true));
      }
    }
    // No shield: the bare forearm that would carry it.
    jobs.push_back(ItemJob("icon_shield_0_" + s, body, {"JOINT_Arm_NONE_L"}, true));
    for (int v = 1; v <= 4; ++v) {
      Job shield = ItemJob("icon_shield_" + std::to_string(v) + "_" + s, body,
                           {std::string("JOINT_Shield_") + char('A' + v - 1)}, true);
      shield.shot.fYaw = -1.9f;
      shield.shot.fPitch = 0.2f;
      jobs.push_back(shield);
    }
    Job plain = ItemJob("icon_body_0_" + s, body, {}, false);
    plain.shot.eFraming = Framing::kTorso;
    jobs.push_back(plain);
    jobs.push_back(ItemJob("icon_body_1_" + s, body, {"JOINT_BODY_V2"}, true));
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: artbake <game folder> <art folder> [--only PREFIX]\n");
    return 2;
  }
  const std::string game = argv[1], art = argv[2];
  std::string only;
  for (int i = 3; i + 1 < argc; ++i)
    if (!std::strcmp(argv[i], "--only")) only = argv[++i];
  std::vector<Job> jobs;
  AddPortraits(game, jobs);
  AddIcons(game, jobs);

  CCrowdBakeDevice device;
  if (!device.OpenGl()) {
    std::fprintf(stderr, "artbake: no OpenGL device could be opened (a display is needed; Xvfb will do); "
                         "no pictures written\n");
    return 3;
  }
  artbake::CArtBaker baker(device.GetRenderManager());
  if (!baker.Init()) {
    std::fprintf(stderr, "artbake: the device gives no render target for the pictures\n");
    return 3;
  }
  const auto start = std::chrono::steady_clock::now();
  for (const char* folder : {"", "/icons", "/portraits"}) plat::CreateDirectory(art + folder);
  int baked = 0, failed = 0;
  const char* yaw = std::getenv("ARTBAKE_YAW");
  for (Job job : jobs) {
    if (yaw) job.shot.fYaw = float(std::atof(yaw));
    if (!only.empty() && job.sName.compare(0, only.size(), only) != 0) continue;
    artbake::ArtPicture picture;
    if (baker.Bake(job.shot, picture) && artbake::WriteTarga(art + "/" + job.sName + ".tga", picture)) {
      ++baked;
    } else {
      std::fprintf(stderr, "artbake: %s could not be baked from %s\n", job.sName.c_str(), job.shot.sMesh.c_str());
      ++failed;
    }
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("artbake: %d pictures in %.1f s\n", baked, seconds);
  return failed ? 1 : 0;
}
