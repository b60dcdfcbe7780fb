/*
 * Loads compiled attach blocks from mesh attributes into effect objects and works out how strongly
 * each one fires. AddMeshEffects walks an instance and its children; each block goes through
 * LoadAttachBlock, which checks the count and offsets against the block's size, creates the object
 * and calls its Init. From then on Strength combines trigger, event channel and interval pattern
 * at the current world time. Effects keep plain pointers to the mesh data, instance and carrier,
 * so these must stay valid as long as the effects use them.
 */
#include "effects/world/attach/AttachObject.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/DebugLog.h"
#include "core/math/Checked.h"
#include "core/text/TextTokenizer.h"
#include "effects/particles/ParticleSystemDef.h"
#include "effects/world/attach/AttachCarrier.h"
#include "effects/world/attach/AttachKinds.h"
#include "effects/world/attach/AttachWorldHooks.h"
#include "scene/instance/MeshInstance.h"
#include "scene/mesh/ShadedMesh.h"
#include "world/GameWorld.h"

namespace {
AttachEffectHooks gHooks;
// A day: far beyond any effect's interval, small enough to add safely.
constexpr float kMaxAttachTime = 86400.0f;
}

// Replaces the whole set, so a hook missing from the new one is no longer in force.
void SetAttachEffectHooks(const AttachEffectHooks& hooks) { gHooks = hooks; }
const AttachEffectHooks& GetAttachEffectHooks() { return gHooks; }

double AttachWorldTime() {
  CGameWorld* world = GetGameWorld();
  return world ? world->dGameTime : 0.0;
}

AttachEffectHeader AttachEffectHeader::Read(const uint8_t* p) {
  AttachEffectHeader h;
  h.iTrigger = LoadI32(p);
  h.iEventChannel = LoadI32(p + 4);
  h.iIntervalType = LoadI32(p + 8);
  // Times from a damaged block: not a number reads as 0, anything beyond a
  // day either way as a day.
  h.fOnTime = ClampFinite(LoadF32(p + 12), -kMaxAttachTime, kMaxAttachTime, 0.0f);
  h.fOffTime = ClampFinite(LoadF32(p + 16), -kMaxAttachTime, kMaxAttachTime, 0.0f);
  h.fPhase = ClampFinite(LoadF32(p + 20), -kMaxAttachTime, kMaxAttachTime, 0.0f);
  return h;
}

// Must mirror Read field for field, kAttachHeaderSize bytes in all. Times are written as they are;
// only Read clamps them.
void AttachEffectHeader::Write(uint8_t* p) const {
  StoreI32(p, iTrigger);
  StoreI32(p + 4, iEventChannel);
  StoreI32(p + 8, iIntervalType);
  StoreF32(p + 12, fOnTime);
  StoreF32(p + 16, fOffTime);
  StoreF32(p + 20, fPhase);
}

float AttachEffectHeader::IntervalValue(double t) const {
  double a = fOnTime, p = static_cast<double>(fOnTime) + fOffTime;
  switch (iIntervalType) {
    case 1:
      return 1.0f;
    case 2:
      // On for the first part of each cycle: with 2 on, 3 off and phase 0, t = 6 leaves 1 and is
      // on, t = 9 leaves 4 and is off. The test of p comes first because fmod by 0 gives NaN.
      return p > 0.0 && std::fmod(fPhase + t, p) <= a ? 1.0f : 0.0f;
    case 3:
    case 4: {
      if (!(p > 0.0)) return 0.0f;
      // Types 3 and 4 share one ramp that rises from 0 to 1 at the middle of the on time and falls
      // back: with 2 seconds on, u = 1 gives 1 and u = 1.5 gives 0.5.
      double u = std::fmod(fPhase + t, p);
      if (!(u < a)) return 0.0f;
      double half = a * 0.5;
      // Before a negative phase the remainder is negative too and the ramp
      // falls far below 0 (off); held to -1 so it stays a float.
      return static_cast<float>(std::max(1.0 - std::fabs(u - half) / half, -1.0));
    }
    // An unknown interval type keeps the effect off.
    default:
      return 0.0f;
  }
}

float AttachEffectHeader::Evaluate(double t, IAttachTrigger* trigger, CAttachObjectCarrier* carrier) const {
  float s = 1.0f;
  if (trigger) {
    s = trigger->GetValue();
    // The carrier and the pattern are not consulted once the trigger is off.
    if (s <= 0.0f) return s;
  }
  if (carrier) s *= carrier->GetTriggerValue(iEventChannel);
  // Only a positive strength is scaled: a negative carrier value times a negative ramp value would
  // otherwise come out positive and fire the effect. With trigger 1, carrier 0.5 and ramp 0.5 the
  // result is 0.25.
  if (s > 0.0f) s *= IntervalValue(t);
  return s;
}

TAabb CAttachObject::GetBounds(TAabb& out) {
  out = TAabb{{0, 0, 0}, {0, 0, 0}};
  return out;
}

TTransform CAttachObject::MarkerTransform() const {
  TTransform t = TTransform::Identity();
  if (pInstance && !pInstance->GetAttributeTransform(iAttribute, t)) t = pInstance->GetWorldTransform();
  return t;
}

TTransform CAttachObject::MarkerLocalTransform() const {
  const ShadedMesh* mesh = pInstance ? pInstance->GetMesh() : nullptr;
  if (!mesh || iAttribute < 0 || static_cast<size_t>(iAttribute) >= mesh->vAttributes.size())
    return TTransform::Identity();
  return mesh->vAttributes[static_cast<size_t>(iAttribute)].transform;
}

bool CAttachObject::Init(CAttachObjectCarrier* carrier, CMeshInstance* instance, int attribute,
                         const uint8_t* record, size_t size) {
  pCarrier = carrier;
  pInstance = instance;
  iAttribute = attribute;
  pRecord = record;
  uRecordSize = size;
  // Both sizes are virtual, so this one test serves all kinds. The last condition protects the
  // header read for a kind whose minimum size does not cover its header offset.
  if (!record || size < MinimumSize() || size < HeaderOffset() + kAttachHeaderSize) return false;
  header = AttachEffectHeader::Read(record + HeaderOffset());
  pTrigger = nullptr;
  // The lookup can give null for an id that names no trigger; Evaluate then treats the effect as
  // having none.
  if (header.iTrigger != -1) pTrigger = FindAttachTrigger(header.iTrigger);
  return true;
}

float CAttachObject::Strength() const { return header.Evaluate(AttachWorldTime(), pTrigger, pCarrier); }

CAttachObject* CreateAttachObject(const char* name) {
  if (!name) return nullptr;
  if (TokenEqualsNoCase(name, "text")) return new CTriggeredText;
  if (TokenEqualsNoCase(name, "sound")) return new CTriggeredSound;
  if (TokenEqualsNoCase(name, "sprite")) return new CAttachSprite;
  if (TokenEqualsNoCase(name, "smoke")) return new CAttachSmoke;
  if (TokenEqualsNoCase(name, "particlesystem")) return new CAttachParticleSystem;
  return nullptr;
}

void LoadAttachBlock(CAttachObjectCarrier* carrier, CMeshInstance* instance, int attribute, const uint8_t* data,
                     size_t size, const char* meshName, std::vector<CAttachObject*>& out) {
  if (!meshName) meshName = "";
  if (!data || size < 8) {
    DebugPrintf("CAttachObject: attach block of %d bytes in %s is too short\n", static_cast<int>(size), meshName);
    return;
  }
  if (LoadI32(data) != kAttachBlockVersion) {
    DebugPrintf("Found old version of attach effects in %s! Re-export!\n", meshName);
    return;
  }
  int32_t n = LoadI32(data + 4);
  // Dividing the room left avoids an overflow that multiplying n could cause, and the earlier size
  // test keeps size - 8 from wrapping. A block of 20 bytes has room for at most 3 offsets.
  if (n < 0 || static_cast<size_t>(n) > (size - 8) / 4) {
    DebugPrintf("CAttachObject: %d attach effects do not fit a block of %d bytes in %s\n", n,
                static_cast<int>(size), meshName);
    return;
  }
  for (int32_t i = 0; i < n; ++i) {
    uint32_t offset = LoadU32(data + 8 + 4 * static_cast<size_t>(i));
    if (offset >= size) {
      DebugPrintf("CAttachObject: attach effect %d in %s lies outside its block\n", i, meshName);
      return;
    }
    const char* name = reinterpret_cast<const char*>(data + offset);
    // The search stops at the block's end, so the name is known to be terminated before it is
    // compared or logged.
    const void* end = std::memchr(name, '\0', size - offset);
    if (!end) {
      DebugPrintf("CAttachObject: attach effect %d in %s has no type name\n", i, meshName);
      return;
    }
    CAttachObject* effect = CreateAttachObject(name);
    // Effects already appended stay in out.
    if (!effect) return;
    const uint8_t* record = static_cast<const uint8_t*>(end) + 1;
    // Counts up to the block's end, later effects included, so Init can only check that enough
    // bytes are there, not the record's exact length. It is 0 when the name's NUL is the last
    // byte.
    size_t left = size - static_cast<size_t>(record - data);
    if (!effect->Init(carrier, instance, attribute, record, left)) {
      DebugPrintf("CAttachObject: %s effect %d in %s is damaged and skipped\n", name, i, meshName);
      delete effect;
      // The next effect has its own offset, so one damaged record does not hide those after it.
      continue;
    }
    out.push_back(effect);
  }
}

void LoadAttachEffects(CAttachObjectCarrier* carrier, CMeshInstance* instance, int attribute,
                       std::vector<CAttachObject*>& out) {
  const ShadedMesh* mesh = instance ? instance->GetMesh() : nullptr;
  if (!mesh || attribute < 0 || static_cast<size_t>(attribute) >= mesh->vAttributes.size()) return;
  // Taken by reference because effects keep pointers into these bytes; resizing vData while they
  // live would leave the pointers dangling.
  const std::vector<uint8_t>& data = mesh->vAttributes[static_cast<size_t>(attribute)].vData;
  LoadAttachBlock(carrier, instance, attribute, data.data(), data.size(), mesh->GetName(), out);
}

namespace {
void LoadInto(CAttachObjectCarrier& carrier, CMeshInstance* instance, int attribute) {
  std::vector<CAttachObject*> effects;
  LoadAttachEffects(&carrier, instance, attribute, effects);
  for (CAttachObject* e : effects) carrier.AddEffect(e);
}
}  // namespace

void AddMeshEffects(CAttachObjectCarrier& carrier, CMeshInstance* instance) {
  if (!instance) return;
  if (const ShadedMesh* mesh = instance->GetMesh())
    for (size_t i = 0; i < mesh->vAttributes.size(); ++i)
      if (mesh->vAttributes[i].iType == kAttachBlockType) LoadInto(carrier, instance, static_cast<int>(i));
  // Children are visited even when this instance has no mesh, and a null child returns at once.
  for (const MeshChildEntry& child : instance->GetChildren()) AddMeshEffects(carrier, child.pInstance);
}

void AddEffectsFromAttribute(CAttachObjectCarrier& carrier, CMeshInstance* instance, int attribute) {
  // The attribute's type is not tested here, unlike in AddMeshEffects; the loader's checks on
  // size, version and count still apply.
  LoadInto(carrier, instance, attribute);
}

void DeleteAllEffects(CAttachObjectCarrier& carrier) { carrier.DeleteEffects(); }
