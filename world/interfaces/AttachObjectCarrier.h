#pragma once
// The carrier side of attached effects: an object that owns a list of
// effects (particle emitters on its mesh markers) and answers the event
// channels they read to decide when to fire. The effects layer fills the
// list; the carrier steps and draws its effects from its own update and
// render, in list order.
#include <cstdint>
#include <vector>

class CRenderManager;

// An effect as its carrier drives it. The effects layer's attach effects
// derive from it.
class CAttachEffect {
public:
  virtual ~CAttachEffect() = default;
  virtual void Update(float seconds) { (void)seconds; }
  virtual void Draw(CRenderManager* renderManager) { (void)renderManager; }
};

class CAttachObjectCarrier {
public:
  CAttachObjectCarrier() = default;
  CAttachObjectCarrier(const CAttachObjectCarrier&) = delete;
  CAttachObjectCarrier& operator=(const CAttachObjectCarrier&) = delete;
  // Deletes every effect.
  virtual ~CAttachObjectCarrier();
  // Channel 0 is always 1.0, every other channel 0.0 unless the carrier
  // says otherwise.
  virtual float GetTriggerValue(int32_t channel);

  // The carrier takes the effect (null is ignored).
  void AddEffect(CAttachEffect* effect);
  void DeleteEffects();
  void UpdateEffects(float seconds);
  void DrawEffects(CRenderManager* renderManager);
  const std::vector<CAttachEffect*>& GetEffects() const { return vEffects; }

private:
  std::vector<CAttachEffect*> vEffects;
};
