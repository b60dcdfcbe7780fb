#pragma once
// Which camera a match looks through: the level's opening fly-over first,
// then the chase camera for the match, and at the end the exit fly-over. A
// level without a fly-over goes straight on: no opening means the chase
// camera from the start, no exit camera means the end comes at once.
#include <cstdint>

class CSarvokWorld;
class CBoundedObject;
class CMeshInstance;
struct TTransform;

class CMatchCameraDirector {
public:
  enum class Phase : uint8_t { Idle, Opening, Match, Exit, Done };

  explicit CMatchCameraDirector(CSarvokWorld& world) : world(world) {}

  // Plays the opening fly-over, or makes the chase camera current.
  void Begin();
  // The current camera's step with what it follows; the end of a fly-over
  // moves to the next phase.
  void Step(const TTransform& target, float dt, CMeshInstance* targetInstance, CBoundedObject* targetObject);
  // Plays the exit fly-over; false, and Done at once, when the level has
  // none.
  bool PlayExit();
  Phase GetPhase() const { return phase; }
  bool IsDone() const { return phase == Phase::Done; }

private:
  CSarvokWorld& world;
  Phase phase = Phase::Idle;
};
