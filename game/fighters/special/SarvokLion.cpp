/*
 * Keeps a lion chained to a post. Spawning grounds the spot and places the lion, and the first
 * spawn then creates the post and builds the chain between their two markers, so both bodies must
 * be in place before that. Each update moves the lion, then steps the chain from the current end
 * points, and rendering draws a beam for each spring. Stiffness and damping are static, shared by
 * every lion and changed by debug keys.
 */
#include "game/fighters/special/SarvokLion.h"

#include <algorithm>
#include <cfloat>
#include <vector>

#include "core/DebugLog.h"
#include "core/debug/DebugFlags.h"
#include "core/resource/ResourceCache.h"
#include "game/fighters/nav/NavGrid.h"
#include "game/fighters/nav/WorldNavGrid.h"
#include "objects/structure/StructureBody.h"
#include "platform/input/KeyState.h"
#include "platform/input/VirtualKeys.h"
#include "scene/instance/MeshInstance.h"
#include "scene/mesh/ShadedMesh.h"
#include "scene/render/RenderManager.h"
#include "spatial/octree/ObjectFlags.h"
#include "spatial/octree/Octree.h"
#include "world/GameWorld.h"

float CSarvokLion::fChainStiffness = CLionChain::kDefaultStiffness;
float CSarvokLion::fChainDamping = CLionChain::kDefaultDamping;

namespace {

// The living lions, whose chains the debug keys all scale at once.
std::vector<CSarvokLion*>& Lions() {
  // Built on first use, so the list exists whenever the first lion is constructed, even during
  // static initialisation.
  static std::vector<CSarvokLion*> lions;
  return lions;
}

CResourceCache* Cache() {
  CGameWorld* w = GetGameWorld();
  return w ? w->GetResourceCache() : nullptr;
}

}  // namespace

CSarvokLion::CSarvokLion() : CSarvokAvatar(0) { Lions().push_back(this); }

CSarvokLion::~CSarvokLion() {
  // Without this, scaling the chains would reach a destroyed lion through the list.
  auto& lions = Lions();
  lions.erase(std::remove(lions.begin(), lions.end(), this), lions.end());
}

// Also sets the body model in the record, so the call has an effect even when there is no cache
// and it returns -1.
int CSarvokLion::GetBodyMesh() {
  record.uBodyModel = kBodyModel;
  CResourceCache* cache = Cache();
  return cache ? cache->GetIndex(kLionMesh) : -1;
}

void CSarvokLion::OnAdded(bool created) {
  CSarvokAvatar::OnAdded(created);
  iCurrentCommand = 0;
}

void CSarvokLion::SpawnVisuals(int meshResource, const TTransform& start) {
  CResourceCache* cache = Cache();
  auto* lionMesh = static_cast<ShadedMesh*>(GetResource(meshResource));
  auto* postMesh = cache ? static_cast<ShadedMesh*>(cache->GetResourceByName(kPostMesh)) : nullptr;
  SpawnLion(lionMesh, postMesh, start);
}

void CSarvokLion::SpawnLion(ShadedMesh* lionMesh, ShadedMesh* postMesh, const TTransform& start) {
  bDrawInventory = false;
  TTransform at = start;
  COctree* octree = GetOctree();
  bool grounded = false;
  if (octree) {
    // Looks for terrain from 50 above the spot down to 5 below it, which copes with a spawn point
    // set slightly under the ground.
    RayInfo ray(at.origin + TVector3(0, 0, 50.0f), at.origin - TVector3(0, 0, 5.0f));
    ray.hit.t = FLT_MAX;
    if (octree->IntersectRay(ray, nullptr, ObjectFlags::StaticTerrain, true, 0.1f, 0)) {
      // The small lift keeps the spot just clear of the surface it was found on.
      at.origin = ray.hit.point + TVector3(0, 0, 0.01f);
      grounded = true;
    }
  }
  if (!grounded) at.origin.z += 0.2f;

  TTransform lionAt = at;
  TVector3 offset;
  // Only the direction is transformed, so the lion stands 3.0 along the spot's own y axis
  // whichever way the spot is turned.
  at.TransformVector(offset, TVector3(0, kPostDistance, 0));
  lionAt.origin = at.origin + offset;
  SpawnWithBodyMesh(lionMesh, lionAt);
  // The post marks the first spawn as done; later ones move the lion and leave post, grid and
  // chain alone.
  if (pChainPost) return;

  PlacePost(postMesh, at);
  ShadedMesh* body = pMeshInstance ? pMeshInstance->GetMesh() : lionMesh;
  // Must be set before the chain is built, since the build asks for the collar point.
  iCollarAttribute = body ? body->FindAttributeByName(kCollarAttribute) : -1;
  SimulateChain();
}

void CSarvokLion::PlacePost(ShadedMesh* postMesh, const TTransform& at) {
  auto* post = new CStructureBody;
  if (!postMesh || !post->SetupFromMesh(at, postMesh, true, true, true, true, false))
    DebugPrintf("CSarvokLion: no chain post mesh \"%s\"\n", kPostMesh);
  post->uObjectFlags |= ObjectFlags::RigidDynamic;
  if (CGameWorld* w = GetGameWorld())
    w->CreateObjectLocal(post, -1);
  else
    DebugPrintf("CSarvokLion: no world for the chain post\n");
  // Set even when the mesh could not be set up, so a later spawn does not try to place a second
  // post.
  pChainPost = post;

  if (CNavGrid* grid = GetWorldNavGrid()) {
    // The corners of a 0.5 square and its centre. Several may fall on the same node, and clearing
    // its flag twice does no harm.
    const TVector3 corners[5] = {{0.25f, 0.25f, 0}, {0.25f, -0.25f, 0}, {-0.25f, -0.25f, 0}, {-0.25f, 0.25f, 0}, {0, 0, 0}};
    for (const TVector3& c : corners)
      if (CGridNode* node = grid->GetNode(grid->FindNearestNode(at.origin + c)))
        node->uFlags &= ~GridNodeFlags::Walkable;
  }
}

// Falls back to the body's origin when there is no mesh instance or the collar marker gives no
// transform.
TVector3 CSarvokLion::GetCollarPoint() {
  TTransform t;
  if (pMeshInstance && pMeshInstance->GetAttributeTransform(iCollarAttribute, t)) return t.origin;
  return transform.origin;
}

// Tries the marker, then the post's origin without rotation, and gives the identity when the post
// has no mesh instance.
TTransform CSarvokLion::GetChainStartTransform() {
  TTransform t = TTransform::Identity();
  if (pChainPost && pChainPost->pMeshInstance &&
      pChainPost->pMeshInstance->GetAttributeTransform(iChainStartAttribute, t))
    return t;
  // A post without the marker: the chain starts at the post's origin.
  if (pChainPost && pChainPost->pMeshInstance) {
    t.rot.SetIdentity();
    t.origin = pChainPost->pMeshInstance->GetWorldTransform().origin;
  }
  return t;
}

void CSarvokLion::SimulateChain() {
  CMeshInstance* post = pChainPost ? pChainPost->pMeshInstance : nullptr;
  ShadedMesh* postMesh = post ? post->GetMesh() : nullptr;
  // Looked up before the start transform is read, because GetChainStartTransform uses this index.
  iChainStartAttribute = postMesh ? postMesh->FindAttributeByName(kChainStartAttribute) : -1;
  const TTransform start = GetChainStartTransform();
  const TVector3 floorOrigin = post ? post->GetWorldTransform().origin : start.origin;
  if (!chain.Build(start, GetCollarPoint(), floorOrigin, fTetherDistance)) return;
  // Brings a new chain to the running constants. After two presses of the key that stiffens by
  // 1.1, the stiffness ratio passed is 1.21.
  if (fChainStiffness != CLionChain::kDefaultStiffness || fChainDamping != CLionChain::kDefaultDamping)
    chain.ScaleSprings(fChainStiffness / CLionChain::kDefaultStiffness, fChainDamping / CLionChain::kDefaultDamping);
}

void CSarvokLion::KeepFirstLinkAtPost() { chain.KeepFirstLinkAtPost(GetChainStartTransform().origin); }

void CSarvokLion::ScaleChainConstants(float stiffnessFactor, float dampingFactor) {
  // Every lion's chain shares the running constants.
  for (CSarvokLion* lion : Lions()) lion->chain.ScaleSprings(stiffnessFactor, dampingFactor);
  // The running values are kept as well, so chains built later match those just scaled.
  fChainStiffness *= stiffnessFactor;
  fChainDamping *= dampingFactor;
  DebugPrintf("k=%f,d=%f.\n", fChainStiffness, fChainDamping);
}

// Changes only the values used for later builds; chains already built keep their springs.
void CSarvokLion::ResetChainConstants() {
  fChainStiffness = CLionChain::kDefaultStiffness;
  fChainDamping = CLionChain::kDefaultDamping;
}

void CSarvokLion::PollDebugKeys() {
  if (!g_bGameDebugging) return;
  struct Key {
    int code;
    float stiffness, damping;
  };
  // 7 and 4 raise and lower stiffness, 8 and 5 damping, each by a tenth. Up then down gives 1.1 *
  // 0.9 = 0.99, not quite the old value.
  const Key keys[] = {{plat::VKey::Numpad0 + 7, 1.1f, 1.0f},
                      {plat::VKey::Numpad0 + 4, 0.9f, 1.0f},
                      {plat::VKey::Numpad0 + 8, 1.0f, 1.1f},
                      {plat::VKey::Numpad0 + 5, 1.0f, 0.9f}};
  for (const Key& k : keys)
    if (plat::GetAsyncKeyState(k.code) & plat::kKeyPressedBit) ScaleChainConstants(k.stiffness, k.damping);
}

void CSarvokLion::Update(float dt) {
  // The body updates first, so the collar point handed to the chain below is read after the lion
  // has moved.
  CSarvokAvatar::Update(dt);
  PollDebugKeys();
  chain.Step(dt, GetCollarPoint(), GetChainStartTransform().origin);
}

void CSarvokLion::Render(CRenderManager* rm) {
  CSarvokAvatar::Render(rm);
  if (!rm || !chain.IsBuilt()) return;
  CResourceCache* cache = Cache();
  auto* texture = cache ? static_cast<CTexture*>(cache->GetResourceByName(kChainTexture)) : nullptr;
  const TColor white(255, 255, 255, 255);
  for (const CSpringForce* s : chain.GetSprings())
    rm->DrawBeam(s->GetWorldAnchorA(), s->GetWorldAnchorB(), 0.05f, texture, 0.0f, white, 0.0f, 1.0f, 2.0f, white);
}

void CSarvokLion::UpdateWorldBounds(COctree* octree) {
  // The base sets the bounds first; the post's origin is then added so that the box spans the
  // chain's far end too.
  CSarvokAvatar::UpdateWorldBounds(octree);
  if (pChainPost && pChainPost->pMeshInstance) box.AddPoint(pChainPost->pMeshInstance->GetWorldTransform().origin);
}
