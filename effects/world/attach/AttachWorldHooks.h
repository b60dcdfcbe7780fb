#pragma once
// What attach effects read of the world around them: the script triggers
// that switch them, the on-screen message lines, and two answers of the
// carrying object that its carrier base does not give (the carrier only
// answers event channels): the velocity of its rigid body and the tag list
// its smoke links into.
//
// The answers come from the triggers, rigid bodies and structures
// themselves (AttachCarrierQueries.cpp); a hook that is set takes their
// place, which is how tests and tools put their own world in.
#include "core/math/Vector.h"

class CAttachObjectCarrier;
struct ParticleTagList;

// A script trigger as an effect reads it: its current value switches the
// effect.
class IAttachTrigger {
public:
  virtual ~IAttachTrigger() = default;
  virtual float GetValue() = 0;
};

struct AttachEffectHooks {
  IAttachTrigger* (*pfnFindTrigger)(int triggerId) = nullptr;
  // The message layer's line text; without it no text is shown.
  void (*pfnSetMessageLine)(int line, const char* text) = nullptr;
  // The linear velocity of the carrier's rigid collision body; false when
  // the carrier is not one.
  bool (*pfnGetCarrierVelocity)(CAttachObjectCarrier* carrier, TVector3& out) = nullptr;
  // The tag list of the carrying object, which smoke puffs link into.
  ParticleTagList* (*pfnGetCarrierTagList)(CAttachObjectCarrier* carrier) = nullptr;
};

void SetAttachEffectHooks(const AttachEffectHooks& hooks);
const AttachEffectHooks& GetAttachEffectHooks();

// The hook when set, else the world's own answer. A trigger is read by id
// on every read, so an effect never holds a trigger that a level's teardown
// has deleted; null when no trigger has the id now.
IAttachTrigger* FindAttachTrigger(int triggerId);
// A carrier that is a rigid collision body (a body, a vehicle) answers its
// linear velocity; anything else false.
bool GetAttachCarrierVelocity(CAttachObjectCarrier* carrier, TVector3& out);
// A structure answers its tag list; anything else null.
ParticleTagList* GetAttachCarrierTagList(CAttachObjectCarrier* carrier);
