#pragma once
// What attach effects need of the objects that carry them, for as long as
// those are not built: the mesh instance an effect rides on, the script
// triggers that switch effects, and the on-screen message lines. Each is
// the smallest surface the effects use; the real types take their place
// when they land.
#include "core/math/Matrix.h"
#include "core/math/Vector.h"

class CTexture;
class CXFormNode;
class ShadedMesh;

// Stand-in for the placed mesh instance (CMeshInstance).
class IAttachMeshInstance {
public:
  virtual ~IAttachMeshInstance() = default;
  // The shared mesh whose attributes hold the effect blocks.
  virtual const ShadedMesh* GetMesh() = 0;
  // An attribute's transform in world space (world transform brought up to
  // date first).
  virtual TTransform GetAttributeTransform(int attribute) = 0;
  virtual TVector3 GetAttributePosition(int attribute) { return GetAttributeTransform(attribute).origin; }
  // The scene node that carries the attribute and the attribute's
  // transform under it.
  virtual CXFormNode* GetAttributeNode(int attribute) = 0;
  virtual TTransform GetAttributeLocalTransform(int attribute) = 0;
  // The instance's texture slots.
  virtual int GetTextureSlotCount() = 0;
  virtual CTexture* GetTexture(int slot) = 0;
  // The instance's world position, kept current: moving sounds follow it.
  virtual const TVector3* GetWorldPositionSource() = 0;
  virtual int GetChildCount() { return 0; }
  virtual IAttachMeshInstance* GetChild(int) { return nullptr; }
};

// Stand-in for a script trigger: its current value switches effects.
class IAttachTrigger {
public:
  virtual ~IAttachTrigger() = default;
  virtual float GetValue() = 0;
};

// Where effects find triggers and message lines. Without a hook the part
// concerned is skipped (no trigger is found, no text is shown).
struct AttachEffectHooks {
  IAttachTrigger* (*pfnFindTrigger)(int triggerId) = nullptr;
  // Stand-in for the message layer's line text.
  void (*pfnSetMessageLine)(int line, const char* text) = nullptr;
};

void SetAttachEffectHooks(const AttachEffectHooks& hooks);
const AttachEffectHooks& GetAttachEffectHooks();
