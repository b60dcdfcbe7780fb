#pragma once
// The chain between a lion's post and its collar: a row of point-mass
// links joined by damped springs, each link dragged, pulled down and kept
// above a floor plane, integrated on a rigid-body system of its own. The
// chain is visual and physical only: it never holds the lion back.
#include <memory>
#include <vector>

#include "core/math/Matrix.h"
#include "spatial/rigid/Forces.h"
#include "spatial/rigid/RigidBody.h"
#include "spatial/rigid/RigidBodySystem.h"

// Pushes a body back above a plane with an acceleration of 10 per unit of
// depth, damped by its speed along the normal.
class CPlanarPenaltyForce : public CForce {
public:
  CPlanarPenaltyForce(CRigidBody* body, const TVector3& planePoint, const TVector3& planeNormal)
      : pBody(body), vPlanePoint(planePoint), vPlaneNormal(planeNormal) {}
  void Apply() override;

  CRigidBody* pBody = nullptr;
  TVector3 vPlanePoint{0, 0, 0};
  TVector3 vPlaneNormal{0, 0, 1};
};

class CLionChain {
public:
  static constexpr float kLinkSpacing = 0.5f;
  static constexpr float kPostEndOffset = 0.15f;
  static constexpr float kLinkMass = 50.0f;
  static constexpr float kLinkSize = 0.16667f;
  static constexpr float kDefaultStiffness = 5000.0f;
  static constexpr float kDefaultDamping = 1500.0f;
  static constexpr float kFloorLift = 0.3f;
  // Two links at least: the post end follows the first two springs. The
  // level's default tether is -1; a huge one would allocate without end.
  static constexpr int kMinLinks = 2;
  static constexpr int kMaxLinks = 200;
  static constexpr int kStepsPerFrame = 4;

  CLionChain() = default;
  CLionChain(const CLionChain&) = delete;
  CLionChain& operator=(const CLionChain&) = delete;

  // trunc(2 x tether) when that gives a usable chain, else -1.
  static int LinkCountForTether(float tetherDistance);

  // Builds the chain from the post's chain-start marker (world transform)
  // toward the collar point; floorOrigin is the post's world origin. False
  // (logged, no chain) for a tether that gives no usable chain.
  bool Build(const TTransform& chainStart, const TVector3& collar, const TVector3& floorOrigin,
             float tetherDistance);
  bool IsBuilt() const { return !vSprings.empty(); }

  // Turns the post end around the marker toward link 1.
  void KeepFirstLinkAtPost(const TVector3& markerOrigin);
  // One frame: the collar end follows the collar, the post end turns, then
  // four Runge-Kutta steps of dt / 4.
  void Step(float dt, const TVector3& collar, const TVector3& markerOrigin);
  void ScaleSprings(float stiffnessFactor, float dampingFactor);

  int GetLinkCount() const { return static_cast<int>(vLinks.size()); }
  const CRigidBody& GetLink(int i) const { return *vLinks[static_cast<size_t>(i)]; }
  const std::vector<CSpringForce*>& GetSprings() const { return vSprings; }
  CSpringForce* GetCollarSpring() const { return vSprings.empty() ? nullptr : vSprings.back(); }

private:
  CRigidBodySystem system;
  std::vector<std::unique_ptr<CRigidBody>> vLinks;
  std::vector<std::unique_ptr<CForce>> vForces;  // owns every force of the system
  std::vector<CSpringForce*> vSprings;           // post to collar
};
