/*
 * Simulates a hanging chain as bodies joined by springs, from a fixed end at the post to a moving
 * end at the collar. Build must succeed first; Step then moves both ends and integrates. The
 * system works on raw pointers, while vLinks and vForces own the objects. The order of vSprings
 * matters: the first is the post's, the last the collar's.
 */
#include "game/fighters/special/LionChain.h"

#include <cmath>

#include "core/DebugLog.h"

// At mass 50, depth 0.2 and a speed of 1 into the plane, a is 2 + 1 = 3 and the force 150. A body
// leaving faster than 10 times its depth gets a negative a and is slowed. On or above the plane
// nothing is applied.
void CPlanarPenaltyForce::Apply() {
  if (!pBody) return;
  const float d = (pBody->vPosition - vPlanePoint).Dot(vPlaneNormal);
  if (d >= 0.0f) return;
  const float a = -10.0f * d - vPlaneNormal.Dot(pBody->vVelocity);
  pBody->AddForce(vPlaneNormal * (pBody->fMass * a));
}

int CLionChain::LinkCountForTether(float tetherDistance) {
  if (!std::isfinite(tetherDistance)) return -1;
  // The range is checked as a float, because casting one that int cannot hold is undefined. A
  // tether of 1.9 gives 3 links; 0.9 gives 1 and is refused, as is 100.5 with 201.
  const float links = std::trunc(2.0f * tetherDistance);
  if (links < static_cast<float>(kMinLinks) || links > static_cast<float>(kMaxLinks)) return -1;
  return static_cast<int>(links);
}

bool CLionChain::Build(const TTransform& chainStart, const TVector3& collar, const TVector3& floorOrigin,
                       float tetherDistance) {
  const int n = LinkCountForTether(tetherDistance);
  if (n < 0) {
    DebugPrintf("CSarvokLion: tether distance %f gives no chain (%d to %d links allowed)\n", tetherDistance, kMinLinks,
                kMaxLinks);
    return false;
  }
  // A chain already built is kept as it is, whatever the new arguments.
  if (IsBuilt()) return true;

  MassProperties props;
  const PointMassSphere point{{0, 0, 0}, kLinkSize, kLinkMass};
  TVector3 centre;
  props.FromPointMasses(centre, 1, &point);
  const SurfaceMaterial material{};

  const TVector3 axis = chainStart.rot.rows[0];
  const TVector3 fixedEnd = chainStart.origin + axis * kPostEndOffset;
  TVector3 place = chainStart.origin + axis * kLinkSpacing;
  const TVector3 floorPoint = floorOrigin + TVector3(0, 0, kFloorLift);
  vLinks.reserve(static_cast<size_t>(n));
  vSprings.reserve(static_cast<size_t>(n) + 1);

  for (int i = 0; i < n; ++i) {
    auto link = std::make_unique<CRigidBody>();
    TTransform at = chainStart;
    at.origin = place;
    link->Init(at, TVector3(0, 0, 0), TVector3(0, 0, 0), props, material, false);
    system.AddBody(link.get());

    auto spring = std::make_unique<CSpringForce>();
    // The link is pushed to vLinks at the end of the loop, so back() is still the one before. The
    // first spring has no body at its post end, and its anchor there is a point in the world.
    CRigidBody* previous = i > 0 ? vLinks.back().get() : nullptr;
    spring->Init(previous, previous ? TVector3(0, 0, 0) : fixedEnd, link.get(), TVector3(0, 0, 0),
                 kDefaultStiffness, kDefaultDamping, kLinkSpacing);
    vSprings.push_back(spring.get());
    system.AddForce(spring.get());
    vForces.push_back(std::move(spring));

    auto drag = std::make_unique<CViscousDragForce>(link.get(), TVector3(0.85f, 0.85f, 0.85f),
                                                    TVector3(0.1f, 0.1f, 0.1f));
    auto gravity = std::make_unique<CConstantForce>(link.get(), TVector3(0, 0, -9.8f * link->fMass),
                                                    TVector3(0, 0, 0));
    auto floor = std::make_unique<CPlanarPenaltyForce>(link.get(), floorPoint, TVector3(0, 0, 1));
    system.AddForce(drag.get());
    system.AddForce(gravity.get());
    system.AddForce(floor.get());
    vForces.push_back(std::move(drag));
    vForces.push_back(std::move(gravity));
    vForces.push_back(std::move(floor));

    // The first half leaves the post along the marker's axis, the rest
    // heads for the collar.
    if (i < n / 2) {
      place += axis * kLinkSpacing;
    } else {
      TVector3 toward = collar - place;
      const float len = toward.Length();
      if (len > 0.0f) place += toward * (kLinkSpacing / len);
    }
    vLinks.push_back(std::move(link));
  }

  KeepFirstLinkAtPost(chainStart.origin);

  auto collarSpring = std::make_unique<CSpringForce>();
  // The free end starts at the next link's place, one spacing on, and Step moves it to the collar.
  // This spring must be added last, since GetCollarSpring takes the back of the list.
  collarSpring->Init(vLinks.back().get(), TVector3(0, 0, 0), nullptr, place, kDefaultStiffness, kDefaultDamping,
                     kLinkSpacing);
  vSprings.push_back(collarSpring.get());
  system.AddForce(collarSpring.get());
  vForces.push_back(std::move(collarSpring));
  return true;
}

// The direction is the horizontal one from the post end to the second link, which is body B of the
// second spring. For dx 3 and dy 4, h is 5 and the anchor moves to 0.09 and 0.12 from the marker.
// Within 0.01 the direction means little, so the old anchor stays.
void CLionChain::KeepFirstLinkAtPost(const TVector3& markerOrigin) {
  if (vSprings.size() < 2) return;
  CSpringForce* first = vSprings[0];
  const TVector3 a = first->GetWorldAnchorA();
  const TVector3 b = vSprings[1]->GetWorldAnchorB();
  const float dx = b.x - a.x, dy = b.y - a.y;
  const float h = std::sqrt(dx * dx + dy * dy);
  if (h > 0.01f)
    first->vAnchorA.Set(markerOrigin.x + kPostEndOffset * dx / h, markerOrigin.y + kPostEndOffset * dy / h,
                        markerOrigin.z);
}

// Both ends are moved before integrating, so the four steps work with this frame's anchors. A dt
// of 0.04 becomes four steps of 0.01.
void CLionChain::Step(float dt, const TVector3& collar, const TVector3& markerOrigin) {
  if (!IsBuilt()) return;
  GetCollarSpring()->vAnchorB = collar;
  KeepFirstLinkAtPost(markerOrigin);
  for (int i = 0; i < kStepsPerFrame; ++i) system.StepRK4(dt * (1.0f / kStepsPerFrame));
}

// The factors act on the current values, so calls add up: 0.5 twice takes a stiffness of 5000 to
// 1250.
void CLionChain::ScaleSprings(float stiffnessFactor, float dampingFactor) {
  for (CSpringForce* s : vSprings) {
    s->fStiffness *= stiffnessFactor;
    s->fDamping *= dampingFactor;
  }
}
