/*
 * Puts a line of text on the message layer while the effect's strength is above zero, repeating
 * after a wait up to a maximum count. The text is not copied, so the record must outlive the
 * effect.
 */
#include <cstring>

#include "effects/particles/ParticleSystemDef.h"
#include "effects/world/attach/AttachKinds.h"
#include "effects/world/attach/AttachWorldHooks.h"
#include "scene/instance/MeshInstance.h"

bool CTriggeredText::Init(CAttachObjectCarrier* carrier, CMeshInstance* instance, int attribute,
                          const uint8_t* record, size_t size) {
  if (!CAttachObject::Init(carrier, instance, attribute, record, size)) return false;
  // The text runs to its NUL, which must lie inside the block.
  if (!std::memchr(record + 36, '\0', size - 36)) return false;
  iLine = LoadI32(record + 24);
  fWaitTime = LoadF32(record + 28);
  iMaxCount = LoadI32(record + 32);
  pText = reinterpret_cast<const char*>(record + 36);
  iShown = 0;
  fTimer = 0.0f;
  return true;
}

void CTriggeredText::Update(float dt) {
  fTimer -= dt;
  // The timer starts at zero, so the first firing shows at once; a maximum of zero shows nothing.
  if (fTimer > 0.0f || iShown >= iMaxCount) return;
  if (!(Strength() > 0.0f)) return;
  if (auto set = GetAttachEffectHooks().pfnSetMessageLine) set(iLine, pText);
  fTimer = fWaitTime;
  ++iShown;
}
