/*
 * Lets live particles create further particles, either steadily over their life or when they
 * strike an object. Each module compiles template text into a packed block whose byte offsets its
 * other methods read back, so a change to the order in Compile has to be matched in all of them.
 * InitInstance picks the target through ParticleSpawnTarget::Choose, Update walks the live list
 * from iLiveHead and calls CreateParticle on that target, and Render draws the target if the
 * module owns it. A null target means that nothing is spawned. The target may be the very system
 * being walked, which shapes both loops.
 */
#include "effects/particles/modules/SpawnCollide.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/DebugLog.h"
#include "core/math/CameraView.h"
#include "core/text/TextTokenizer.h"
#include "core/timing/TimingFunction.h"
#include "effects/particles/ParticleHooks.h"
#include "effects/particles/ParticleManager.h"
#include "effects/particles/ParticleSystemInstance.h"
#include "effects/particles/PsysText.h"
#include "scene/render/RenderManager.h"
#include "spatial/octree/BoundedObject.h"
#include "spatial/octree/ObjectFlags.h"
#include "spatial/octree/Octree.h"
#include "spatial/rigid/SurfaceMaterial.h"
#include "spatial/sweep/SweptQueries.h"

namespace {
// Bytes a system name occupies in a compiled block. The offsets after it depend on this: in the
// spawner block the name starts at 12, so the options lie at 12 + 64 = 76.
constexpr size_t kNameField = 64;
// Child systems that name their parents (A spawns into B, B into A) would
// build one another for ever; the chain is cut at this depth.
constexpr int kMaxChildDepth = 8;
// Number of CreateByName calls now in progress, shared by all modules. It is back at 0 once the
// outermost child is built.
int gChildDepth = 0;

// The bounded length stops at the end of the field, so a name that fills all 64 bytes without a
// terminator does not run on into the options or beyond.
std::string FieldName(const uint8_t* field) {
  return std::string(reinterpret_cast<const char*>(field), strnlen(reinterpret_cast<const char*>(field), kNameField));
}

}  // namespace

// Deletes the target only if this module built it, since otherwise it is the parent itself or a
// global system. Clearing both members makes a second call, or the destructor after it, do
// nothing.
void ParticleSpawnTarget::Reset() {
  if (bOwned) delete pTarget;
  pTarget = nullptr;
  bOwned = false;
}

// Tries the parent's own name first, so a match wins even when global is set. Then comes either
// the global lookup or the building of a child, not both. If the lookup, the depth check or the
// build fails, pTarget stays null and the modules spawn nothing.
void ParticleSpawnTarget::Choose(CParticleSystemInstance& parent, const char* name, bool global) {
  Reset();
  if (parent.pDefinition && TokenEqualsNoCase(name, parent.pDefinition->GetName())) {
    pTarget = &parent;
    return;
  }
  if (global) {
    pTarget = GetParticleManager().FindGlobalSystem(name);
    return;
  }
  // The count rises only around CreateByName, so it measures nesting and not the total of
  // children. A system may have many children side by side; a chain may hold eight, and the ninth
  // is refused.
  if (gChildDepth >= kMaxChildDepth) {
    DebugPrintf("CParticleSystemInstance: '%s' nests child systems deeper than %d; not built\n", name, kMaxChildDepth);
    return;
  }
  ++gChildDepth;
  CParticleSystemInstance* child = new CParticleSystemInstance;
  bool made = child->CreateByName(name, parent.pEmitterMeshInstance, parent.tEmitterLocal, 1.0f);
  // Lowered before the result is looked at, so that a failed build does not use up a level for
  // good.
  --gChildDepth;
  if (!made) {
    delete child;
    return;
  }
  pTarget = child;
  bOwned = true;
}

// ---------------------------------------------------------------- spawner

void CParticleSpawner::Compile(const char* block, std::vector<uint8_t>& out) const {
  // The order fixes the offsets read elsewhere: rate at 0, maximum at 4, number at once at 8, name
  // at 12, options at 76.
  PutF32(out, ReadFloat(block, "SpawnRate"));
  PutI32(out, ReadInt(block, "MaxSpawnCount"));
  PutI32(out, ReadInt(block, "NumSpawnedAtOnce"));
  PutWord(out, ReadWord(block, "SpawnSystemName").c_str(), kNameField);
  uint32_t options = 0;
  if (ReadFlag(block, "InheritSpawnCounter")) options |= SpawnerOption::InheritSpawnCounter;
  if (ReadFlag(block, "TimingFunctionRelativeToLife")) options |= SpawnerOption::TimingFunctionRelativeToLife;
  if (ReadFlag(block, "SpawnRelativeToParticleVelocity")) options |= SpawnerOption::SpawnRelativeToParticleVelocity;
  if (ReadFlag(block, "SpawnRelativeTo3DOrientation")) options |= SpawnerOption::SpawnRelativeTo3DOrientation;
  PutU32(out, options);
  // Comes last, behind the 80 fixed bytes, because Update looks for it at block + kBlockSize.
  CompileTimingBlock(block, "SpawnRateModifier", out);
}

void CParticleSpawner::WriteTemplate(const uint8_t* block, std::string& out) const {
  // A flag line is written whether or not its bit is set; only the prefix differs, so the text
  // still lists every option.
  uint32_t options = LoadU32(block + 76);
  AppendFormat(out, "  SpawnRate = %f // number of particles to spawn per second.\r\n", LoadF32(block));
  AppendFormat(out, "  MaxSpawnCount = %i // maximum number any single particle can spawn.\r\n", LoadI32(block + 4));
  AppendFormat(out, "  NumSpawnedAtOnce = %i // number to spawn at a time (for burst effects).\r\n",
               LoadI32(block + 8));
  AppendFormat(out,
               "  SpawnSystemName = %s // name of system to spawn into (filename, this system's name, or local "
               "name).\r\n",
               FieldName(block + 12).c_str());
  out += "  // Flags (specify '//' to disable)\r\n";
  AppendFormat(out,
               "  %sInheritSpawnCounter // specify to have children start with the parent's spawn counter (only if "
               "we spawn into 'this' same system)\r\n",
               FlagPrefix(options & SpawnerOption::InheritSpawnCounter));
  AppendFormat(out,
               "  %sTimingFunctionRelativeToLife // specify to have the timing function work relative to particle "
               "lifespan (range of 0 to 1)\r\n",
               FlagPrefix(options & SpawnerOption::TimingFunctionRelativeToLife));
  AppendFormat(out,
               "  %sSpawnRelativeToParticleVelocity // specify to have spawned particles emit relative to "
               "particle's velocity.\r\n",
               FlagPrefix(options & SpawnerOption::SpawnRelativeToParticleVelocity));
  AppendFormat(out,
               "  %sSpawnRelativeTo3DOrientation // specifiy to have spawned particle emit relative to particle's "
               "3d orientation.\r\n",
               FlagPrefix(options & SpawnerOption::SpawnRelativeTo3DOrientation));
  out += "  // Timing function (modifies the spawn rate over global time or particle's lifespan.\r\n";
  out += "  SpawnRateModifier = { ";
  TimingFunction::WriteUsage(out);
  out += " }\r\n";
}

void CParticleSpawner::InitInstance(const uint8_t* block, CParticleSystemInstance& instance) {
  vCounters.clear();
  // Only a starting capacity, limited to 16384 floats however large the budget is. InitParticle
  // and Update enlarge the vector when an index goes beyond it.
  vCounters.reserve(std::min<size_t>(static_cast<size_t>(instance.iBudget), 16384));
  // Passing false means a spawner feeds its own system or a child it owns, never a global system.
  target.Choose(instance, FieldName(block + 12).c_str(), false);
}

void CParticleSpawner::InitParticle(CParticleSystemInstance&, const uint8_t*, uint8_t*, int index, const TTransform&,
                                    const TVector3&, ParticleTagList*) {
  if (index < 0) return;
  if (static_cast<size_t>(index) >= vCounters.size()) vCounters.resize(static_cast<size_t>(index) + 1, 0.0f);
  // An index can be used again after its particle has died. Without this the new particle would go
  // on from the old count and might already be at its maximum.
  vCounters[static_cast<size_t>(index)] = 0.0f;
}

void CParticleSpawner::Update(CParticleSystemInstance& instance, const uint8_t* block, float dt) {
  // Only an owned child is advanced here. The target can also be this same system, and updating
  // that from its own update would enter it again.
  if (target.bOwned) target.pTarget->Update(dt);
  float rate = LoadF32(block);
  int32_t most = LoadI32(block + 4);
  // Held in 64 bits so that the product with the number of steps below cannot overflow 32 bits.
  int64_t atOnce = LoadI32(block + 8);
  uint32_t options = LoadU32(block + 76);
  const uint8_t* timing = block + kBlockSize;
  bool perLife = (options & SpawnerOption::TimingFunctionRelativeToLife) != 0;
  // Amount added to each counter in this update. With a scale of 1, a rate of 10 and a dt of 0.05
  // it is 0.5, so a counter reaches a new whole number every second update.
  float base = instance.fRateScale * rate * dt;
  // Timing by system age is the same for all particles and is evaluated once; timing by particle
  // life has to wait for the loop.
  if (!perLife) base *= TimingFunction::Evaluate(timing, instance.fAge);
  CParticleSystemInstance* into = target.pTarget;
  const uint32_t recordSize = instance.uRecordSize;
  TTransform parent = instance.GetEmitterTransform();

  for (int i = instance.iLiveHead; i != -1;) {
    uint8_t* r = instance.Record(i);
    // Read before anything is spawned, because creating particles in this same system can change
    // the live list.
    int next = LoadI32(r + ParticleField::kNext);
    if (static_cast<size_t>(i) >= vCounters.size()) vCounters.resize(static_cast<size_t>(i) + 1, 0.0f);
    float& counter = vCounters[static_cast<size_t>(i)];
    int32_t before = TruncateToInt(counter);
    counter += perLife ? base * TimingFunction::Evaluate(timing, LoadF32(r + ParticleField::kLife)) : base;
    // Spawning follows the whole numbers the counter passes, and the maximum limits only this
    // copy. With a maximum of 3, going from 2.6 to 3.3 gives before 2 and after 3, so one step;
    // from 3.3 to 4.1 gives 3 and 3, so none. The counter itself keeps growing.
    int32_t after = std::min(TruncateToInt(counter), most);
    if (after > before && into && atOnce > 0) {
      ParticleRef p{r};
      TTransform at = parent;
      at.origin = p.Position();
      TVector3 velocity(0, 0, 0);
      // The record size is tested first because smaller records do not hold an orientation.
      if ((options & SpawnerOption::SpawnRelativeTo3DOrientation) && recordSize >= ParticleField::kOrientationSize) {
        TMatrix m = p.Orientation();
        // The rows are the matrix's third column, second column and negated first column.
        // Exchanging two axes alone would mirror the frame; the minus sign undoes that, so a
        // rotation stays a rotation.
        at.rot.rows[0].Set(m.rows[0].z, m.rows[1].z, m.rows[2].z);
        at.rot.rows[1].Set(m.rows[0].y, m.rows[1].y, m.rows[2].y);
        at.rot.rows[2].Set(-m.rows[0].x, -m.rows[1].x, -m.rows[2].x);
        velocity = p.Velocity();
      }
      // Handled after the orientation, so with both options set a moving particle's direction
      // replaces the rotation chosen above. A zero velocity has no direction to look along and
      // leaves that rotation as it was.
      if ((options & SpawnerOption::SpawnRelativeToParticleVelocity) && recordSize >= ParticleField::kVelocitySize) {
        velocity = p.Velocity();
        if (!velocity.IsZero()) at.LookAt(at.origin + velocity, false);
      }
      // Copied out because creating a particle in this system can resize vCounters by way of
      // InitParticle, which would leave the reference counter dangling.
      float inherited = counter;
      ParticleCreateInfo info;
      info.pEmitter = &at;
      info.pEmitterVelocity = &velocity;
      // Each step gives a whole burst: going from 0.4 to 2.7 is two steps, and with 5 at once that
      // makes 10 particles.
      int64_t count = static_cast<int64_t>(after - before) * atOnce;
      for (int64_t k = 0; k < count; ++k) {
        int made = into->CreateParticle(info);
        // Every particle of this spawn has the same place and scalar: once
        // one is refused, so is the rest.
        if (made < 0) break;
        // The index returned belongs to the target, so it fits vCounters only when the target is
        // this system. The copied count also limits chains: with a maximum of 3, a child that
        // starts at 2.3 has one step left.
        if ((options & SpawnerOption::InheritSpawnCounter) && into == &instance &&
            static_cast<size_t>(made) < vCounters.size())
          vCounters[static_cast<size_t>(made)] = inherited;
      }
    }
    i = next;
  }
}

void CParticleSpawner::Render(CParticleSystemInstance&, const uint8_t*, CRenderManager* rm) {
  // The same ownership rule as in Update: a target that is this system is already being drawn.
  if (target.bOwned) target.pTarget->Draw(rm);
}

// ---------------------------------------------------------------- collision

void CParticleCollision::Compile(const char* block, std::vector<uint8_t>& out) const {
  // Offsets that follow from this order: life cost 0, bounce 4, friction 8, radius ratio 12,
  // options 16, material 20, spawn count 24, name 28. With the 64 name bytes that makes the 92 of
  // kBlockSize.
  PutF32(out, ReadFloat(block, "LifeCostPerCollision"));
  PutF32(out, ReadFloat(block, "BounceFactor"));
  PutF32(out, ReadFloat(block, "FrictionFactor"));
  PutF32(out, ReadFloat(block, "CollisionRadiusOverSize"));
  uint32_t options = 0;
  static const struct {
    const char* pWord;
    uint32_t uBit;
  } kWords[] = {{"SpawnIntoGlobalSystem", CollisionOption::SpawnIntoGlobalSystem},
                {"UseMaterialCollisionEffect", CollisionOption::UseMaterialCollisionEffect},
                {"CollideWithAllTerrain", CollisionOption::CollideWithAllTerrain},
                {"CollideWithMarkedTerrain", CollisionOption::CollideWithMarkedTerrain},
                {"CollideWithDynamics", CollisionOption::CollideWithDynamics},
                {"CollideOnlyNearbyVisible", CollisionOption::CollideOnlyNearbyVisible}};
  for (const auto& w : kWords)
    if (ReadFlag(block, w.pWord)) options |= w.uBit;
  PutU32(out, options);
  std::string material = ReadWord(block, "Material");
  // A missing or unknown material name keeps index 0, the first surface material.
  int32_t index = 0;
  for (int i = 0; i < GetSurfaceMaterialCount(); ++i)
    if (TokenEqualsNoCase(material.c_str(), GetSurfaceMaterialName(static_cast<uint32_t>(i)))) {
      index = i;
      break;
    }
  PutI32(out, index);
  PutI32(out, ReadInt(block, "SpawnCount"));
  PutWord(out, ReadWord(block, "SpawnSystemName").c_str(), kNameField);
}

void CParticleCollision::WriteTemplate(const uint8_t* block, std::string& out) const {
  // The text order differs from the block order, for example the spawn count at 24 is printed
  // before the radius ratio at 12, so the offsets count here and not the sequence.
  uint32_t options = LoadU32(block + 16);
  AppendFormat(out,
               "  LifeCostPerCollision = %f // Life (in percent) taken away from the particle each collision.\r\n",
               LoadF32(block));
  AppendFormat(out, "  BounceFactor = %f // ranges from 0 to 1.\r\n", LoadF32(block + 4));
  AppendFormat(out, "  FrictionFactor = %f // ranges from 0 to 1.\r\n", LoadF32(block + 8));
  AppendFormat(out, "  SpawnCount = %d // number of particles to spawn on collision.\r\n", LoadI32(block + 24));
  AppendFormat(out,
               "  CollisionRadiusOverSize = %f // ratio of collision radius to particle size. (should be near 1)\r\n",
               LoadF32(block + 12));
  AppendFormat(out,
               "  SpawnSystemName = %s // name of particle system to spawn into (may be same one, a new one, or a "
               "global one).\r\n",
               FieldName(block + 28).c_str());
  AppendFormat(out, "  Material = %s // general material type (for material-based interactions.\r\n",
               GetSurfaceMaterialName(LoadU32(block + 20)));
  out += "  // Flags - specify to enable, comment (//) to disable.\r\n";
  AppendFormat(out,
               "  %sSpawnIntoGlobalSystem // specify to look for a globally instanced system rather than a local "
               "one.\r\n",
               FlagPrefix(options & CollisionOption::SpawnIntoGlobalSystem));
  AppendFormat(out, "  %sUseMaterialCollisionEffect // specify to invoke standard material collision effects.\r\n",
               FlagPrefix(options & CollisionOption::UseMaterialCollisionEffect));
  AppendFormat(out, "  %sCollideWithAllTerrain // specify to do intersect tests against all terrain polygons.\r\n",
               FlagPrefix(options & CollisionOption::CollideWithAllTerrain));
  AppendFormat(out,
               "  %sCollideWithMarkedTerrain // specify to do intersect tests against only specifically flagged "
               "terrain polygons.\r\n",
               FlagPrefix(options & CollisionOption::CollideWithMarkedTerrain));
  AppendFormat(out, "  %sCollideWithDynamics // specify to do intersect tests against dynamics.\r\n",
               FlagPrefix(options & CollisionOption::CollideWithDynamics));
  AppendFormat(out,
               "  %sCollideOnlyNearbyVisible // specify to limit intersect tests to nearby visible objects.\r\n",
               FlagPrefix(options & CollisionOption::CollideOnlyNearbyVisible));
}

// Either terrain flag counts as terrain. Options 0x50 hold terrain and dynamics and give
// ColliderObject, 0x40 alone gives RigidDynamic, and with none of the three bits the mask is 0.
uint32_t CParticleCollision::QueryMask(uint32_t options) {
  bool terrain = (options & (CollisionOption::CollideWithAllTerrain | CollisionOption::CollideWithMarkedTerrain)) != 0;
  bool dynamics = (options & CollisionOption::CollideWithDynamics) != 0;
  if (terrain && dynamics) return ObjectFlags::ColliderObject;
  if (terrain) return ObjectFlags::StaticTerrain;
  if (dynamics) return ObjectFlags::RigidDynamic;
  return 0;
}

void CParticleCollision::InitInstance(const uint8_t* block, CParticleSystemInstance& instance) {
  // Done before the early return, so that a block without spawning also drops a target left from
  // an earlier initialisation.
  target.Reset();
  if (LoadI32(block + 24) <= 0) return;
  target.Choose(instance, FieldName(block + 28).c_str(), (LoadU32(block + 16) & CollisionOption::SpawnIntoGlobalSystem));
}

void CParticleCollision::Update(CParticleSystemInstance& instance, const uint8_t* block, float dt) {
  if (target.bOwned) {
    // The child's emitter is moved along with the parent's before the child is advanced, so it
    // emits from the current place.
    target.pTarget->tEmitterLocal = instance.tEmitterLocal;
    target.pTarget->Update(dt);
  }
  // Without a velocity in the record there is no path to sweep. The child has been updated by
  // then, so it keeps running either way.
  if (instance.uRecordSize < ParticleField::kVelocitySize) return;
  const float lifeCost = LoadF32(block), bounce = LoadF32(block + 4), friction = LoadF32(block + 8);
  const float radiusOverSize = LoadF32(block + 12);
  const uint32_t options = LoadU32(block + 16);
  const int32_t spawnCount = LoadI32(block + 24);
  CParticleManager& manager = GetParticleManager();

  TAabb query = instance.GetBounds();
  if (options & CollisionOption::CollideOnlyNearbyVisible) {
    const CameraView* camera = manager.GetCamera();
    const CRenderManager* rm = manager.GetRenderManager();
    if (camera && rm && !camera->orthographic) {
      // At this depth focal length times default size over depth comes to 4. A focal length of 800
      // and a size of 0.5 give 800 * 0.5 * 0.25 = 100.
      float far = rm->fFocalLength * instance.pDefinition->GetDefaultSize() * 0.25f;
      // Starts as a point at the camera and is widened by the four far corners, which yields a box
      // around the whole view pyramid.
      TAabb view{camera->view.origin, camera->view.origin};
      for (int c = 0; c < 4; ++c) {
        TVector3 local, world;
        camera->GetCornerAtDepth(local, c, far);
        camera->view.TransformPoint(world, local);
        view.min.Set(std::min(view.min.x, world.x), std::min(view.min.y, world.y), std::min(view.min.z, world.z));
        view.max.Set(std::max(view.max.x, world.x), std::max(view.max.y, world.y), std::max(view.max.z, world.z));
      }
      TAabb both{{std::max(query.min.x, view.min.x), std::max(query.min.y, view.min.y),
                  std::max(query.min.z, view.min.z)},
                 {std::min(query.max.x, view.max.x), std::min(query.max.y, view.max.y),
                  std::min(query.max.z, view.max.z)}};
      // Boxes that do not overlap give an inverted result, such as a minimum of 5 above a maximum
      // of 3. It is replaced by a box of no size before it reaches the octree.
      bool meets = both.min.x <= both.max.x && both.min.y <= both.max.y && both.min.z <= both.max.z;
      query = meets ? both : TAabb{{0, 0, 0}, {0, 0, 0}};
    }
  }
  // Cleared even when there is no octree; with an empty list every particle simply moves on
  // unhindered.
  vCandidates.clear();
  if (COctree* octree = manager.GetOctree())
    octree->QueryBox(query, &vCandidates, QueryMask(options), 0);
  IParticleWorldHooks* hooks = manager.GetWorldHooks();
  CParticleSystemInstance* into = spawnCount > 0 ? target.pTarget : nullptr;

  BeamInfo sweep;
  for (int i = instance.iLiveHead; i != -1;) {
    uint8_t* r = instance.Record(i);
    // Taken early for the same reason as in the spawner: a splash into this system can change the
    // list.
    int next = LoadI32(r + ParticleField::kNext);
    ParticleRef p{r};
    TVector3 position = p.Position(), velocity = p.Velocity();
    sweep.vStart = position;
    sweep.vEnd = position + velocity * dt;
    sweep.fRadius = p.Size() * radiusOverSize;
    // The hit is reset for each particle; otherwise the distance left by the previous one would
    // shut out valid hits that lie farther along.
    sweep.hit = IntersectionHit{};
    TAabb sweepBox;
    sweep.GetBounds(sweepBox);
    CBoundedObject* hitObject = nullptr;
    // A particle whose path lies outside the query box skips the tests, as the candidates were
    // gathered for that box only.
    if (!vCandidates.empty() && BoxesMeet(query, sweepBox)) {
      for (CBoundedObject* candidate : vCandidates) {
        if (!BoxesMeet(candidate->box, sweepBox)) continue;
        // Remembered before Intersect writes into the sweep, so an object counts only if it is hit
        // earlier than the best so far. The last one to lower t is the nearest.
        float best = sweep.hit.t;
        if (candidate->Intersect(&sweep) && sweep.hit.t < best) hitObject = candidate;
      }
    }
    if (!hitObject) {
      p.SetPosition(sweep.vEnd);
      i = next;
      continue;
    }
    // From here the particle has hit something and is not moved to the end of its path. Unless a
    // moving body pushes it below, it keeps its starting position and leaves with the new velocity
    // in the next update.
    const TVector3 n = sweep.hit.normal, at = sweep.hit.point;
    float o = Dot(velocity, n);
    // Friction shortens only the part along the surface, so o still holds for the bounce. Velocity
    // (3, -4, 0) on normal (0, 1, 0) with friction and bounce 0.5 has o = -4; friction gives (1.5,
    // -4, 0), and adding 4 * 1.5 along the normal gives (1.5, 2, 0).
    velocity = velocity - (velocity - n * o) * friction;
    velocity = velocity + n * (std::fabs(o) * (bounce + 1.0f));
    TVector3 bodyPosition, bodyVelocity;
    if ((hitObject->uObjectFlags & ObjectFlags::RigidDynamic) && hooks &&
        hooks->GetBodyMotion(hitObject, bodyPosition, bodyVelocity)) {
      TVector3 d = position - bodyPosition;
      float length = ApproxVectorLength(d);
      // A particle exactly at the body's position keeps a zero direction, so y is 0 and there is
      // no push.
      d = d * (length != 0.0f ? 1.0f / length : 1.0f);
      float y = Dot(d, bodyVelocity);
      float speed = ApproxVectorLength(bodyVelocity);
      // Positive y means the body moves towards the particle; a body moving away adds nothing.
      if (y > 0.0f && speed > 0.0f) {
        // The factor is the cosine between the body's motion and the direction to the particle. A
        // body at speed 4 heading straight for it adds all 4; at 60 degrees y is 2 and half is
        // added.
        velocity = velocity + bodyVelocity * (y / speed);
        p.SetPosition(position + velocity * dt);
      }
    }
    p.SetVelocity(velocity);
    float life = p.Life() - lifeCost;
    // Life stays just above zero, so the collision itself does not end the particle: life 0.1 at a
    // cost of 0.25 becomes 0.00001 and not -0.15.
    p.SetLife(life > 0.0f ? life : 0.00001f);
    if (into) {
      TTransform splash;
      splash.SetIdentity();
      splash.origin = at;
      // The splash emitter sits at the contact point and faces along the surface normal, while its
      // particles are given the velocity after the bounce.
      splash.LookAt(at + n, false);
      ParticleCreateInfo info;
      info.pEmitter = &splash;
      info.pEmitterVelocity = &velocity;
      info.pTagOwner = hooks ? hooks->GetTagList(hitObject) : nullptr;
      // All the particles of a splash share the same info, so the first refusal ends the loop.
      for (int32_t k = 0; k < spawnCount; ++k)
        if (into->CreateParticle(info) < 0) break;
    }
    i = next;
  }
}

void CParticleCollision::Render(CParticleSystemInstance&, const uint8_t*, CRenderManager* rm) {
  if (target.bOwned) target.pTarget->Draw(rm);
}
