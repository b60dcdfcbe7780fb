#include <map>
#include <memory>

#include "effects/world/attach/AttachWorldHooks.h"
#include "objects/structure/StructureBody.h"
#include "objects/trigger/Trigger.h"
#include "physics/rigid/RigidCollisionBody.h"
#include "world/interfaces/AttachObjectCarrier.h"

namespace {

// Reads its trigger by id each time: the trigger list may be cleared and
// refilled between levels while effects that named the id still live.
class CTriggerById : public IAttachTrigger {
public:
  explicit CTriggerById(int id) : iId(id) {}
  float GetValue() override { return GetTriggerValueById(iId); }

private:
  int iId;
};

}  // namespace

IAttachTrigger* FindAttachTrigger(int triggerId) {
  if (auto find = GetAttachEffectHooks().pfnFindTrigger) return find(triggerId);
  if (!FindTriggerById(triggerId)) return nullptr;
  // One view per id for the program's life: views hold no pointer that can
  // go stale, so effects of any level may share them.
  static std::map<int, std::unique_ptr<CTriggerById>> views;
  std::unique_ptr<CTriggerById>& view = views[triggerId];
  if (!view) view = std::make_unique<CTriggerById>(triggerId);
  return view.get();
}

bool GetAttachCarrierVelocity(CAttachObjectCarrier* carrier, TVector3& out) {
  if (!carrier) return false;
  if (auto get = GetAttachEffectHooks().pfnGetCarrierVelocity) return get(carrier, out);
  auto* body = dynamic_cast<CRigidCollisionBody*>(carrier);
  if (!body) return false;
  out = body->body.vVelocity;
  return true;
}

ParticleTagList* GetAttachCarrierTagList(CAttachObjectCarrier* carrier) {
  if (!carrier) return nullptr;
  if (auto get = GetAttachEffectHooks().pfnGetCarrierTagList) return get(carrier);
  auto* structure = dynamic_cast<CStructureBody*>(carrier);
  return structure ? &structure->tagList : nullptr;
}
