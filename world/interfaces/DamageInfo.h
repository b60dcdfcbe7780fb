#pragma once
// The damage record of everything that can be destroyed: creatures,
// fighters, bodies, vehicles and structures. The object is alive while its
// damage is below its maximum.
class CDamageInfo {
public:
  virtual ~CDamageInfo() = default;
  // Runs once, when the damage first reaches the maximum.
  virtual void OnDestroyed() {}

  bool IsAlive() const { return fDamage < fMaxDamage; }
  // 1 - damage / maximum.
  float GetHealthFraction() const { return 1.0f - fDamage / fMaxDamage; }
  // Stores a new damage value, from a hit here or replicated from the host,
  // and runs OnDestroyed when it takes a living object to the maximum or
  // beyond. A later lower value is stored as it comes (the alive test reads
  // it); what OnDestroyed did is not undone.
  void SetDamage(float damage);

  float fDamage = 0.0f;
  float fMaxDamage = 100.0f;
  float fImpactThreshold = 256.0f;
  float fValue4 = 300.0f;
  float fValue5 = 4.0f;
  float fImpactFactor = 0.2f;
  float fContactThreshold = 30000.0f;
  float fContactFactor = 0.0001f;
  float fInvMaxDamage = 0.01f;
};
