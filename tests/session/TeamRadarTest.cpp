/*
 * Drives teams and the radar through Update with chosen time steps, so that timers reach or just
 * miss their limits on a known call. The tests set fields of teams, players and probe objects
 * directly, run a step and compare the amounts, states or contact lists that result. Tests that
 * look at positions create the octree's root box first. The last two cover the session's message
 * lines and the place of its message layer among the world's layers.
 */
#include <gtest/gtest.h>

#include "platform/PlatformClock.h"
#include "session/Radar.h"
#include "spatial/octree/BoundedObject.h"
#include "spatial/octree/ObjectFlags.h"
#include "spatial/octree/Octree.h"
#include "support/SessionTestWorld.h"
#include "world/interfaces/DamageInfo.h"
#include "world/interfaces/ResourceContainer.h"

namespace {

using TeamAndRadar = SessionWorldTest;

class CResourceProbe : public CGameObject, public CResourceContainer {
public:
  CResourceProbe(float capacity, float amount) : CGameObject(-1, GameObjectFlags::Networked) {
    fCapacity = capacity;
    fAmount = amount;
  }
};

class CHome : public CGameObject, public CDamageInfo {
public:
  CHome() : CGameObject(-1, GameObjectFlags::Networked) {}
};

// A world object kept in the octree, for avatars and blockers.
class CBoundedProbe : public CGameObject, public CBoundedObject {
public:
  explicit CBoundedProbe(const TVector3& at) : CGameObject(-1, GameObjectFlags::Networked) {
    box = TAabb{{at.x - 1, at.y - 1, at.z - 1}, {at.x + 1, at.y + 1, at.z + 1}};
  }
};

TEST_F(TeamAndRadar, ResourceSharing) {
  struct Case {
    const char* szName;
    int iObjects;          // not-full resource objects with room to spare
    bool bPlayerHasRoom;
    float fObjectGets, fPlayerGets;
  };
  // Half the pool is offered to the objects, which share half of that; the
  // players then share that same half: of 8, 2 go to the objects, 4 to the
  // player and 2 are not handed out at all.
  const Case cases[] = {
      {"two objects", 2, true, 1.0f, 4.0f},
      {"no objects", 0, true, 0.0f, 8.0f},
      {"no room for the player", 2, false, 1.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.szName);
    world->Reset();
    LayOutLines();
    StartGameSession(3, 2);
    Session()->SendJoinRequest("Ann", 8000, 0);
    CPlayer* p = Session()->GetLocalPlayer();
    ASSERT_NE(p, nullptr);
    // Capacity equal to the amount held leaves no room, so the player gains nothing, yet the pool
    // must still end at 0.
    p->fCapacity = c.bPlayerHasRoom ? 1000.0f : p->fAmount;
    const float before = p->fAmount;
    CTeam* t = p->GetTeam();
    std::vector<CResourceProbe*> objects;
    for (int i = 0; i < c.iObjects; ++i) {
      objects.push_back(new CResourceProbe(100.0f, 10.0f));
      t->viResourceObjects.push_back(world->AddObject(objects.back(), -1));
    }
    t->fResourcePool = 8.0f;
    t->fShareTimer = 0.0f;
    // The timer stands at 1.0 after this step and at 2.0 after the next, which passes 1.9 and sets
    // off the sharing.
    t->Update(1.0f);
    EXPECT_EQ(t->fResourcePool, 8.0f);  // not yet 1.9 s
    t->Update(1.0f);
    for (CResourceProbe* o : objects) EXPECT_FLOAT_EQ(o->fAmount, 10.0f + c.fObjectGets);
    EXPECT_FLOAT_EQ(p->fAmount, before + c.fPlayerGets);
    EXPECT_EQ(t->fResourcePool, 0.0f);
  }
}

TEST_F(TeamAndRadar, ExcessAboveCapacityGoesBackToThePool) {
  StartGameSession(3, 2);
  Session()->SendJoinRequest("Ann", 8000, 0);
  CPlayer* p = Session()->GetLocalPlayer();
  ASSERT_NE(p, nullptr);
  p->fCapacity = 27.0f;
  p->fAmount = 25.0f;
  CTeam* t = p->GetTeam();
  t->fResourcePool = 8.0f;
  // Called directly, so no timer has to run out. With no resource objects the whole pool of 8 goes
  // to the player: 25 + 8 = 33 is capped at 27, and the 6 left over return to the pool.
  t->ShareResources();
  EXPECT_EQ(p->fAmount, 27.0f);
  EXPECT_FLOAT_EQ(t->fResourcePool, 6.0f);
}

TEST_F(TeamAndRadar, StartPositionsAreDrawnReproduciblyAndSkipOccupiedOnes) {
  StartGameSession();
  world->GetOctree()->CreateRoot(TAabb{{0, 0, 0}, {100, 100, 100}});
  CTeam* t = Team(1);
  // With no start positions added the team still answers with a default one at x 1200; null is the
  // answer when positions exist but all are occupied.
  EXPECT_EQ(t->PickStartPosition()->transform.origin.x, 1200.0f);
  for (int i = 0; i < 3; ++i) {
    TTransform at = TTransform::Identity();
    at.origin.Set(10.0f + 10.0f * static_cast<float>(i), 10, 10);
    t->AddStartPosition(at, i);
  }
  plat::CManualClock clock;
  clock.Set(4242);
  // The draw depends on the clock, so holding it at one value makes the repeated pick land on the
  // same position.
  plat::SetClock(&clock);
  const TeamStartPosition* first = t->PickStartPosition();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(t->PickStartPosition(), first);

  CBoundedObject blockers[3];
  for (int i = 0; i < 3; ++i) {
    const TVector3& o = t->vStartPositions[static_cast<size_t>(i)].transform.origin;
    blockers[i].box = TAabb{{o.x - 0.1f, o.y - 0.1f, o.z - 0.1f}, {o.x + 0.1f, o.y + 0.1f, o.z + 0.1f}};
    blockers[i].uObjectFlags = ObjectFlags::RigidDynamic;
  }
  world->GetOctree()->Insert(&blockers[first->iFlag]);
  const TeamStartPosition* next = t->PickStartPosition();
  ASSERT_NE(next, nullptr);
  // An occupied position passes the choice on to the following one, wrapping at the end: after 2
  // comes 0.
  EXPECT_EQ(next->iFlag, (first->iFlag + 1) % 3);
  for (int i = 0; i < 3; ++i)
    if (i != first->iFlag) world->GetOctree()->Insert(&blockers[i]);
  EXPECT_EQ(t->PickStartPosition(), nullptr);
  // The blockers and the clock are locals of this test, so the octree and the platform must let go
  // of them before it returns.
  for (CBoundedObject& b : blockers) world->GetOctree()->Remove(&b);
  plat::SetClock(nullptr);
}

TEST_F(TeamAndRadar, LostHomeDefeatsTheTeamOnEveryStep) {
  StartGameSession();
  CTeam* t = Team(1);
  auto* home = new CHome;
  t->iHomeId = world->AddObject(home, -1);
  t->Update(0.0f);
  EXPECT_EQ(t->iTeamState, TeamState::Playing);
  home->SetDamage(100.0f);
  t->Update(0.0f);
  EXPECT_EQ(t->iTeamState, TeamState::Defeated);
  // Set back by hand to show that the state is worked out again on each Update. A home ID that no
  // longer finds an object counts as lost, just like the damaged home.
  t->iTeamState = TeamState::Playing;
  world->DestroyObject(t->iHomeId);
  t->Update(0.0f);
  EXPECT_EQ(t->iTeamState, TeamState::Defeated);
  EXPECT_EQ(t->CountLivingMembers(), 0);
}

TEST(RadarQuantisation, EdgesAndMiddle) {
  struct Case {
    float fValue;
    uint16_t uExpected;
  };
  // The middle maps to 5000, but the top edge and values past it stop at 9998, and values below
  // the start give 0.
  const Case cases[] = {{1000.0f, 9998}, {5000.0f, 9998}, {-3.0f, 0}, {0.0f, 0}, {500.0f, 5000}};
  for (const Case& c : cases) EXPECT_EQ(QuantiseRadarCoordinate(c.fValue, 0.0f, 1000.0f), c.uExpected) << c.fValue;
  // Equal bounds leave no width to divide by, so the answer is 0.
  EXPECT_EQ(QuantiseRadarCoordinate(5.0f, 3.0f, 3.0f), 0);
}

TEST_F(TeamAndRadar, ListsReachTheLocalRadarAfterMoreThanASecond) {
  StartGameSession();
  world->GetOctree()->CreateRoot(TAabb{{0, 0, 0}, {1000, 1000, 100}});
  Session()->SendJoinRequest("Ann", 8000, 0);
  CPlayer* p = Session()->GetLocalPlayer();
  ASSERT_NE(p, nullptr);
  auto* avatar = new CBoundedProbe(TVector3(100, 100, 0));
  int32_t avatarId = world->AddObject(avatar, -1);
  p->AddControlledObject(avatarId);

  // From the avatar at x 100, near is 150 units away and gets listed, while far is 201 away and
  // does not. The map entries are given the addresses of these vectors, so they must stay alive
  // through the updates.
  const TVector3 always(500, 1000, 0), near(250, 100, 0), far(301, 100, 0);
  RadarContactMap* map = Session()->GetRadarMap();
  ASSERT_NE(map, nullptr);
  // Kind 0x104 arrives as 4, since a contact keeps just the low byte.
  map->Insert({Session()->GetTeamId(2), &always, nullptr, 0x104, RadarVisibility::Always}, 500);
  map->Insert({p->GetOwnerTeamId(), &near, nullptr, 4, RadarVisibility::InSphere}, 501);
  map->Insert({-1, &far, nullptr, 4, RadarVisibility::InSphere}, 502);
  // An entry without a position is still listed, with X at 0, and an owner of -1 becomes team
  // index 0.
  map->Insert({-1, nullptr, nullptr, 3, RadarVisibility::Always}, 503);

  CRadarClient* radar = Session()->GetRadarClient();
  ASSERT_NE(radar, nullptr);
  Session()->Update(0.5f);
  Session()->Update(0.5f);
  EXPECT_TRUE(radar->vContacts.empty());  // exactly one second is not yet past it
  Session()->Update(0.1f);
  ASSERT_EQ(radar->vContacts.size(), 3u);
  EXPECT_EQ(radar->fTimer, 0.0f);
  int seen = 0;
  for (const RadarContact& c : radar->vContacts) {
    if (c.uY == 9998) {
      EXPECT_EQ(c.uX, 5000);
      EXPECT_EQ(c.uKind, 4);
      EXPECT_EQ(c.uTeamIndex, 2);
      ++seen;
    } else if (c.uKind == 3) {
      EXPECT_EQ(c.uX, 0);
      EXPECT_EQ(c.uTeamIndex, 0);
      ++seen;
    } else {
      EXPECT_EQ(c.uX, 2500);
      EXPECT_EQ(c.uTeamIndex, 1);
      ++seen;
    }
  }
  EXPECT_EQ(seen, 3);

  // Without an avatar only the always-visible ones are listed.
  p->RemoveControlledObject(avatarId);
  Session()->Update(1.1f);
  EXPECT_EQ(radar->vContacts.size(), 2u);
}

TEST_F(TeamAndRadar, MessageLinesIgnoreBadIndicesAndEmptyTexts) {
  CMessageManager* mm = Session()->GetMessageLayer();
  mm->SetLineText("", 0);
  mm->SetLineText("x", 3);
  mm->SetLineText("x", -1);
  mm->SetLineText(nullptr, 0);
  EXPECT_EQ(Line0(), "");
  // The text keeps its last two lines: a and b drop out here, and c goes when the empty line is
  // appended.
  mm->SetLineText("a\nb\nc\nd\n", 0);
  EXPECT_EQ(Line0(), "c\nd\n");
  // An empty line is appended once the blank period has passed.
  mm->Update(5.5f);
  EXPECT_EQ(Line0(), "d\n\n");
}

TEST_F(TeamAndRadar, MessageLayerStaysOnTop) {
  auto* other = new CGameActionLayer;
  world->PushLayer(other);
  ASSERT_EQ(world->GetLayers().back(), other);
  // Tick moves the message layer back to the end of the list, which is the top, although another
  // layer was pushed after it.
  world->Tick(0.033f);
  EXPECT_EQ(world->GetLayers().back(), Session()->GetMessageLayer());
}

}  // namespace
