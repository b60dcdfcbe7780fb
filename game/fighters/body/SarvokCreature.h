#pragma once
// The walking, animated body of every fighter in the arena. It runs the
// engine creature's walking core (steering, floor contact, jumping, the
// locomotion state machine, the motion record) on its own members, with
// the fighter's own step order, clip names, speed getters that the fighter
// scales, timed event channels and a queued follow-up clip. The fighter
// (CSarvokAvatar) builds on it; it is never made on its own in a match.
//
// The step needs no device and no sound manager, and allocates nothing:
// clips are bound at spawn, not looked up per step.
#include <cfloat>
#include <cstdint>

#include "game/fighters/body/FighterActions.h"
#include "objects/creature/Creature.h"

class CMeshInstance;
class ShadedMesh;
struct AnimationClip;

// The follow-up clip of PlayAnimationThen.
struct PendingClip {
  const AnimationClip* pClip = nullptr;
  float fStart = 0.0f;
  float fBlend = 0.0f;
  float fSpeed = 1.0f;
};

class CSarvokCreature : public CCreature {
public:
  static constexpr int kEventTimerCount = 24;
  // Timed channels 120-133 (entries 0-13) and 141-150 (entries 14-23).
  static constexpr int kFirstTimedChannel = 120;
  static constexpr int kLastTimedChannelA = 133;
  static constexpr int kFirstTimedChannelB = 141;
  static constexpr int kLastTimedChannelB = 150;

  CSarvokCreature();
  ~CSarvokCreature() override;

  // ---- world object
  void OnAdded(bool created) override;
  void Update(float dt) override;
  void HandleInput(const InputEvent& event) override;
  const char* GetName() const override { return "<Creature>"; }
  void Render(CRenderManager* rm) override;
  float GetTriggerValue(int32_t channel) override;
  // The collision spheres' box and the column of the mesh, half as wide
  // as the creature's.
  void ComputeLocalBounds() override;

  // ---- walking and animation core
  void ChooseAnimation(float dt) override;
  bool IsSpecialAction(int action, float clipTime) override;
  bool ActionSetsVerticalSpeed(int, float) override { return true; }
  // False while ground checking is off; otherwise the creature's test.
  virtual bool IsGrounded() const;
  // Rebuilds the 71 action clips from the fighter's table; each bound clip
  // is told its action id (where clip names repeat, the last id bound).
  virtual void BindActionAnimations();
  // The action id a bound clip was told; -1 for null.
  static int GetClipActionId(const AnimationClip* clip);
  // The current mode's side, forward and backward speeds.
  virtual float GetModeSpeed0();
  virtual float GetModeSpeed1();
  virtual float GetModeSpeed2();
  // Makes the mesh, spheres, inventory and motion state afresh at the
  // start transform (the mesh of the resource index).
  virtual void SpawnVisuals(int meshResource, const TTransform& start);
  // The same with the mesh at hand (null: no mesh), for set-ups without a
  // resource cache.
  void SpawnVisualsWithMesh(int meshResource, ShadedMesh* mesh, const TTransform& start);
  int GetCurrentAction() override { return iCurrentAction; }
  void PlayAction(int action, float startTime) override;
  virtual float GetAnimationRate() { return 1.0f; }
  virtual void CancelAttacks() {}
  void ClearMovement() override;

  // The creature's controls and motion with the speeds taken through the
  // mode speed getters, and the velocity steering skipped while external
  // motion is set.
  void UpdateControls(float dt);
  void UpdateSpeeds();
  void UpdateMotion(float dt);

  // Plays clip at once (speed 1.0; childInstances non-zero also on the
  // child instances) and queues next to follow when it finishes.
  void PlayAnimationThen(const AnimationClip* clip, float start, float blend, float childInstances,
                         const AnimationClip* next, float nextStart, float nextBlend, float nextSpeed);
  // Starts a timed channel's countdown; other channels are ignored.
  void SetEventTimer(int channel, float seconds);
  void UpdateEventTimers(float dt);
  // Index of a timed channel's timer, -1 for other channels.
  static int EventTimerIndex(int channel);

  // ---- replication: the creature's records with this class's texts
  const char* GetLogName() const override { return "CSarvokCreature"; }

  // ---- AI control interface
  void SetMovementMode2() override {}
  void LookLeft() override;
  void LookRight() override;
  bool IsLookingLeft() override { return iCurrentAction == FighterAction::LookLeft; }
  bool IsLookingRight() override { return iCurrentAction == FighterAction::LookRight; }

  CMeshInstance* pRedPointer = nullptr;
  CMeshInstance* pBluePointer = nullptr;
  CMeshInstance* pMarkerParticles = nullptr;
  int iCurrentAction = 0;
  TVector3 vHomePosition{0, 0, 0};
  float fTetherDistance = -1.0f;
  float fReactionDistance = -1.0f;
  bool bDrawInventory = true;
  float fIdleTime = 0.0f;
  float fEventTimers[kEventTimerCount] = {};
  int iOpponentType = 0;
  bool bGroundCheck = true;
  bool bArmPendingClip = false;
  bool bExternalMotion = false;
  // Another fighter's scripted sequence (a killing blow) owns this body's
  // clips and steering: its own step starts no clip and keeps the steering
  // it is given, dead or alive, until the holder lets go.
  bool bAnimationHeld = false;
  void HoldAnimation() { bAnimationHeld = true; }
  void ReleaseAnimation() { bAnimationHeld = false; }
  PendingClip pendingClip;
  // 0 none, 1 blue pointer, 2 red pointer.
  int iMarkerKind = 0;
  int iPointerAttribute = -1;

protected:
  // Binds one action to the clip of that name (null or empty: none) and
  // tells the clip its id.
  void BindActionClip(int action, const char* name);
  // With game debugging on: Shift and a digit key run the channels
  // 120-129 for 0.3 s, Ctrl and a digit 141-150 for 2.0 s.
  void CheckDebugChannelKeys();
  // The pre-fight phase of the match (from the world link).
  bool IsPreFight() const;
  // The body's first texture kept on the device (drawing only).
  void PinFirstTexture(CRenderManager* rm);
  // The blue or red pointer of the marker kind, with the marker
  // particles, upright at the pointer attribute.
  void DrawPointerMarker(CRenderManager* rm);
  // Looks the "string,pointer" attribute up on the body mesh.
  void FindPointerAttribute();
};
