#pragma once
// What attach effects need of the objects that carry them, for as long as
// those are not built: the script triggers that switch effects, the
// on-screen message lines, and two answers of the carrying object that its
// carrier base does not give (the carrier only answers event channels):
// the velocity of its rigid body and the tag list its smoke links into.
// Each is the smallest surface the effects use; the real types take their
// place when they land.
#include "core/math/Vector.h"

class CAttachObjectCarrier;
struct ParticleTagList;

// Stand-in for a script trigger: its current value switches effects.
class IAttachTrigger {
public:
  virtual ~IAttachTrigger() = default;
  virtual float GetValue() = 0;
};

// Where effects find triggers, message lines and the carrying object's
// motion and tag list. Without a hook the part concerned is skipped (no
// trigger is found, no text is shown, smoke gets no body velocity and no
// owner).
struct AttachEffectHooks {
  IAttachTrigger* (*pfnFindTrigger)(int triggerId) = nullptr;
  // Stand-in for the message layer's line text.
  void (*pfnSetMessageLine)(int line, const char* text) = nullptr;
  // The linear velocity of the carrier's rigid collision body; false when
  // the carrier is not one.
  bool (*pfnGetCarrierVelocity)(CAttachObjectCarrier* carrier, TVector3& out) = nullptr;
  // The tag list of the carrying object, which smoke puffs link into.
  ParticleTagList* (*pfnGetCarrierTagList)(CAttachObjectCarrier* carrier) = nullptr;
};

void SetAttachEffectHooks(const AttachEffectHooks& hooks);
const AttachEffectHooks& GetAttachEffectHooks();
