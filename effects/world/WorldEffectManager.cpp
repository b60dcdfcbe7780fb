/*
 * Turns contacts between surfaces into particles and runs the world's smoke and sprites beside
 * them. Loading fills a table of material pairs whose entries point at shared running systems, one
 * per particle resource. A contact goes through SpawnContactEffect, which finds both materials, to
 * FireContact, which aims each matching system at the contact point and makes it emit. Since the
 * systems are shared, each contact sets the emitter anew before emitting, and Update later
 * advances what all contacts have produced.
 */
#include "effects/world/WorldEffectManager.h"

#include "physics/terrain/StaticPrimitives.h"

#include <cmath>

#include "core/FileLoad.h"
#include "core/DebugLog.h"
#include "effects/particles/ParticleHooks.h"
#include "effects/particles/ParticleManager.h"
#include "effects/particles/ParticleSystemInstance.h"
#include "effects/world/WorldEffects.h"
#include "effects/world/weather/CloudLayer.h"
#include "spatial/collision/CollisionObject.h"
#include "spatial/rigid/SurfaceMaterial.h"
#include "world/GameWorld.h"

namespace {
// GetCell returns a reference, so the empty answer needs an object that outlives the call.
const std::vector<ContactEntry> kNoEntries;

// The material of a description, -1 when it has none or one outside the
// table (a material index indexes the 23 × 23 cells directly).
int MaterialOf(const CollisionInfo* info) {
  if (!info || !info->pMaterial) return -1;
  if (info->iKind != CollisionKind::StaticPrimitive && info->iKind != CollisionKind::RigidBody) return -1;
  int m = static_cast<int>(info->pMaterial->uIndex);
  return m >= 0 && m < kContactMaterialCount ? m : -1;
}
}  // namespace

// (6, -8, 0) gives 8 + 0.25 * 6 = 9.5, where the true length is 10.
float ContactMeasure(const TVector3& v) {
  float a = std::fabs(v.x), b = std::fabs(v.y), c = std::fabs(v.z);
  if (a >= b && a >= c) return a + 0.25f * (b + c);
  if (b >= c) return b + 0.25f * (a + c);
  return c + 0.25f * (a + b);
}

CWorldEffectManager::CWorldEffectManager() : CWorldEffectManager(kContactEffectsFile) {}

CWorldEffectManager::CWorldEffectManager(const char* contactFile) : smoke(this), sprites(this) {
  if (contactFile) LoadContactEffects(contactFile);
}

// The cells hold plain pointers into vInstances, so they are emptied before the systems go.
CWorldEffectManager::~CWorldEffectManager() {
  for (auto& cell : aTable) cell.clear();
  vInstances.clear();
  sprites.Clear();
  smoke.Clear();
}

void CWorldEffectManager::LoadContactEffects(const char* fileName) {
  size_t size = 0;
  uint8_t* text = LoadFileToBuffer(fileName, &size);
  if (!text) return;  // the missing-file lines are the reader's
  // Each bad entry has its own line; a file with none that loads (empty,
  // cut before its first, or not this file at all) is named once in the
  // run, though the manager is made anew at every world reset.
  if (LoadContactEffectsText(reinterpret_cast<const char*>(text)) == 0)
    DebugPrintfOnce("CWorldEffectManager: '%s' %s; contacts make no particles.\n", fileName,
                    size == 0 ? "is empty" : "holds no contact effect that loads");
  // The table keeps type numbers and system pointers, nothing that points into the text.
  FreeFileBuffer(text);
}

// Finds the system by resource or makes it on first use. The returned pointer stays valid as
// vInstances grows, because the vector moves the owning pointers and not the systems.
CParticleSystemInstance* CWorldEffectManager::SharedInstance(int resourceId) {
  for (auto& i : vInstances)
    if (i->iResourceId == resourceId) return i.get();
  auto instance = std::make_unique<CParticleSystemInstance>();
  instance->Create(resourceId, nullptr, TTransform::Identity(), 1.0f);
  // Kept even without a definition: the entry stays, and fires nothing.
  instance->iResourceId = resourceId;
  vInstances.push_back(std::move(instance));
  return vInstances.back().get();
}

// Adds to what the table already holds, so loading the same line twice makes that contact emit
// twice.
size_t CWorldEffectManager::LoadContactEffectsText(const char* text) {
  std::vector<ContactEffectLine> lines;
  ParseContactEffects(text, GetParticleManager().GetResourceSource(), lines);
  for (const ContactEffectLine& l : lines) {
    CParticleSystemInstance* instance = SharedInstance(l.iResource);
    aTable[l.iMaterialA * kContactMaterialCount + l.iMaterialB].push_back({l.iType, instance});
    // Entered both ways round so that a contact finds it whichever body is asked first: materials
    // 2 and 5 go to cells 51 and 117. A pair of equal materials has one cell, and a second entry
    // there would emit double.
    if (l.iMaterialA != l.iMaterialB)
      aTable[l.iMaterialB * kContactMaterialCount + l.iMaterialA].push_back({l.iType, instance});
  }
  return lines.size();
}

const std::vector<ContactEntry>& CWorldEffectManager::GetCell(int a, int b) const {
  if (a < 0 || b < 0 || a >= kContactMaterialCount || b >= kContactMaterialCount) return kNoEntries;
  return aTable[a * kContactMaterialCount + b];
}

void CWorldEffectManager::Update(float seconds) {
  smoke.Update(seconds);
  sprites.Update(seconds);
  for (auto& i : vInstances) i->Update(seconds);
}

void CWorldEffectManager::Draw(CRenderManager* renderManager) {
  smoke.Draw(renderManager);
  sprites.Draw(renderManager);
  GetParticleManager().DrawTagged(renderManager);
  // The weather has no drawing pass of its own: it is drawn with the
  // world's effects.
  if (CCloudLayerList* weather = GetCloudLayerList(GetGameWorld())) weather->Draw(renderManager);
}

void CWorldEffectManager::SpawnImpactEffect(CActiveCollisionObject* body, const TVector3& vector, float strength,
                                            float dt) {
  SpawnContactEffect(ContactType::Impact, body, vector, strength, dt);
}

// A vector of (0, 3, 4) measures 4.75, so a scale of 2 gives a strength of 9.5.
void CWorldEffectManager::SpawnRollingEffect(CActiveCollisionObject* body, const TVector3& vector, float scale,
                                             float dt) {
  SpawnContactEffect(ContactType::Rolling, body, vector, ContactMeasure(vector) * scale, dt);
}

void CWorldEffectManager::SpawnSlidingEffect(CActiveCollisionObject* body, const TVector3& vector, float, float dt) {
  SpawnContactEffect(ContactType::Sliding, body, vector, ContactMeasure(vector), dt);
}

// The body's pContactObject and contactHit must describe the current contact, as partner, point
// and normal are read from them. Each side is asked for its description against the other, since
// both materials are needed.
void CWorldEffectManager::SpawnContactEffect(int contactType, CActiveCollisionObject* body, const TVector3& vector,
                                             float strength, float dt) {
  if (!body || !body->pContactObject) return;
  CCollisionObject* partner = body->pContactObject;
  int a = MaterialOf(body->GetCollisionInfo(partner));
  int b = MaterialOf(partner->GetCollisionInfo(body));
  if (a < 0 || b < 0) return;
  ParticleTagList* owner = nullptr;
  // The particles are tagged to the partner, the surface being touched, and not to the body;
  // without hooks they have no owner.
  if (IParticleWorldHooks* hooks = GetParticleManager().GetWorldHooks()) owner = hooks->GetTagList(partner);
  FireContact(contactType, a, b, body->contactHit.point, vector, body->contactHit.normal, strength, dt, owner,
              partner);
}

void CWorldEffectManager::FireContact(int contactType, int a, int b, const TVector3& point, const TVector3& vector,
                                      const TVector3& direction, float strength, float dt,
                                      ParticleTagList* tagOwner, const CBoundedObject* surface) {
  const std::vector<ContactEntry>& cell = GetCell(a, b);
  if (cell.empty()) return;
  TTransform emitter = TTransform::Identity();
  emitter.origin = point;
  // A zero vector would aim LookAt at the emitter's own position, so the direction takes its
  // place.
  TVector3 along = (vector.x == 0.0f && vector.y == 0.0f && vector.z == 0.0f) ? direction : vector;
  emitter.LookAt(point + along, true);
  // The terrain's colour under the contact, read once and only when a
  // system shades with it.
  bool texelRead = false;
  uint32_t texel = 0xFFFFFFFFu;
  for (const ContactEntry& e : cell) {
    // The built check comes before pDefinition is used below; an entry whose system has no
    // definition is passed over here.
    if (e.iType != contactType || !e.pInstance->IsBuilt()) continue;
    CParticleSystemInstance* s = e.pInstance;
    uint32_t color = 0xFFFFFFFFu;
    if (surface && s->pDefinition->Has(PsysOption::ShadeWithEmitterColor)) {
      // A failed read counts as read too: texel goes back to white and later entries use that
      // without asking again.
      if (!texelRead && !GetTerrainTexelColor(surface, point, texel)) texel = 0xFFFFFFFFu;
      texelRead = true;
      color = texel;
    }
    float reference = s->pDefinition->GetEmitScalarReference();
    // The strength is taken relative to the definition's reference: 6 against a reference of 2
    // emits with 3. A reference of 0 passes the strength through unscaled.
    float scalar = reference != 0.0f ? strength * (1.0f / reference) : strength;
    // The emitter must be set before the generators tick, or the particles would come out at the
    // previous contact's place.
    s->SetEmitter(tagOwner, nullptr, emitter, vector, color, scalar, 1.0f);
    s->TickGenerators(dt);
  }
}
