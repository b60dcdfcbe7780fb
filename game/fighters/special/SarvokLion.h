#pragma once
// A lion tied to a post: a fighter whose first spawn places a chain post
// at the spawn point (the lion stands 3.0 away from it), blocks the post's
// grid cells and builds a chain from the post's "string,chainStart" marker
// to the lion's "string,chain" collar. Later spawns move the lion only.
#include "game/fighters/avatar/SarvokAvatar.h"
#include "game/fighters/special/LionChain.h"

class CStructureBody;
class ShadedMesh;

class CSarvokLion : public CSarvokAvatar {
public:
  static constexpr int kBodyModel = 10;
  static constexpr const char* kLionMesh = "data/creatures/Lion/Lion.mesh";
  static constexpr const char* kPostMesh = "data/creatures/lion/chainpost.mesh";
  static constexpr const char* kChainTexture = "data/textures/scaledchainlink.tga";
  static constexpr const char* kCollarAttribute = "string,chain";
  static constexpr const char* kChainStartAttribute = "string,chainStart";
  static constexpr float kPostDistance = 3.0f;

  CSarvokLion();
  ~CSarvokLion() override;

  void OnAdded(bool created) override;
  void Update(float dt) override;
  void Render(CRenderManager* rm) override;
  void UpdateWorldBounds(COctree* octree) override;
  void SpawnVisuals(int meshResource, const TTransform& start) override;
  int GetBodyMesh() override;

  // The spawn with the meshes at hand (null: none), for set-ups without a
  // resource cache: grounds the spot, spawns the lion 3.0 along the spot's
  // y axis and, the first time, places the post and builds the chain.
  void SpawnLion(ShadedMesh* lionMesh, ShadedMesh* postMesh, const TTransform& start);

  void SimulateChain();
  void KeepFirstLinkAtPost();
  static void ScaleChainConstants(float stiffnessFactor, float dampingFactor);
  // Chains built from now on start from the defaults again (tests).
  static void ResetChainConstants();

  // The collar point and the post's chain-start marker in world space.
  TVector3 GetCollarPoint();
  TTransform GetChainStartTransform();

  // The chain's length follows the body's tether distance, copied from the
  // opponent record before the first spawn.
  CStructureBody* pChainPost = nullptr;  // owned by the world
  CLionChain chain;
  int iCollarAttribute = -1;
  int iChainStartAttribute = -1;

  static float fChainStiffness;
  static float fChainDamping;

private:
  void PlacePost(ShadedMesh* postMesh, const TTransform& at);
  void PollDebugKeys();
};
