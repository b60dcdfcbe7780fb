/*
 * Builds trigger marker blocks in memory, hangs each on a one-triangle level mesh, and checks
 * which triggers come out of it and what values they take. In most tests control runs from
 * MarkerBlock through MarkerLevel to CreateTriggersFromMarker, then UpdateTriggers, with results
 * read back by id. Triggers and their senses are global state, so the fixture clears both around
 * its tests and puts in senses that answer from plain globals. The last test uses no fixture: it
 * fills the senses from a probe world and queries objects in its octree.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "core/ByteStream.h"
#include "objects/trigger/Trigger.h"
#include "objects/trigger/TriggerSenses.h"
#include "scene/instance/MeshInstance.h"
#include "scene/mesh/MeshWriter.h"
#include "scene/mesh/ShadedMesh.h"

namespace {

// Layout: seven floats (box minimum, box maximum, radius), a 32-bit text count, then the texts,
// each ending in a zero byte. The header is therefore 32 bytes. extraCount makes the count
// disagree with the texts that follow, for the malformed cases.
std::vector<uint8_t> MarkerBlock(const TVector3& mn, const TVector3& mx, float radius,
                                 const std::vector<std::string>& texts, int extraCount = 0) {
  CByteWriter w;
  w.F32(mn.x), w.F32(mn.y), w.F32(mn.z), w.F32(mx.x), w.F32(mx.y), w.F32(mx.z);
  w.F32(radius);
  w.U32(static_cast<uint32_t>(static_cast<int>(texts.size()) + extraCount));
  std::vector<uint8_t> out = w.Buffer();
  // size() + 1 takes in the terminator that c_str() guarantees.
  for (const std::string& t : texts) out.insert(out.end(), t.c_str(), t.c_str() + t.size() + 1);
  return out;
}

// A level mesh (one triangle) whose attribute 0 is a trigger marker at at.
struct MarkerLevel {
  // inst is set up from a pointer to mesh. Members are destroyed in reverse order, so mesh must
  // stay declared first to outlive it.
  ShadedMesh mesh;
  CMeshInstance inst;
  MarkerLevel(const std::vector<uint8_t>& block, const TVector3& at) {
    MeshDescription d;
    d.sName = "level";
    d.AddVertex(0, 0, 0), d.AddVertex(1, 0, 0), d.AddVertex(0, 1, 0);
    d.AddUv(0, 0), d.AddUv(1, 0), d.AddUv(0, 1);
    d.AddFace(0, 1, 2, -1, 0, 1, 2);
    MeshDescription::Attribute a;
    a.iType = 61;
    a.transform.origin = at;
    a.vData = block;
    d.vAttributes.push_back(a);
    // ASSERT_ macros return from the function and can't be used in a constructor, so a failed
    // build is recorded here but the test goes on.
    EXPECT_TRUE(BuildMesh(d, mesh));
    EXPECT_TRUE(inst.InitFromMesh(&mesh, false, false, false, 0, 0, nullptr, true, nullptr));
  }
};

// The sense lambdas capture nothing and read these instead. SetUp does not reset them, so a test
// sets the ones it depends on and puts g_hasCamera back after changing it.
TVector3 g_camera{0, 0, 0};
bool g_hasCamera = true;
int g_spawned = 0, g_living = 0, g_portalLookups = 0;

class TriggerTest : public ::testing::Test {
protected:
  void SetUp() override {
    ClearTriggers();
    TriggerSenses s;
    s.pfnGetCameraPosition = [](TVector3& out) {
      out = g_camera;
      return g_hasCamera;
    };
    // Counts each lookup, including those for a portal that doesn't exist. Only portal 4 is known.
    s.pfnGetPortalUnits = [](int id, int& spawned, int& living) {
      ++g_portalLookups;
      spawned = g_spawned;
      living = g_living;
      return id == 4;
    };
    s.pfnGetTimeStep = [] { return 0.5f; };
    SetTriggerSenses(s);
  }
  void TearDown() override {
    // The test's MarkerLevel has already gone out of scope here, while a trigger keeps a pointer
    // to its instance. Triggers must not be updated between the end of the test body and this
    // call.
    ClearTriggers();
    SetTriggerSenses({});
  }
};

TEST_F(TriggerTest, TwoTextsOnOneMarkerMakeTwoTriggersSharingIt) {
  // The type name is matched without regard to case: INVERSE here, inverse in a later test. The
  // unknown type in the third text costs only that text its trigger.
  MarkerLevel level(MarkerBlock({0, 0, 0}, {1, 1, 1}, 2, {"id = 3 type = prox_cam", "id = 4 type = INVERSE targetID = 3",
                                                           "id = 5 type = nonsense"}),
                    {5, 0, 0});
  std::multimap<int, CTrigger*> table;
  CreateTriggersFromMarker(&level.inst, 0, &table);
  ASSERT_EQ(GetTriggerCount(), 2);
  EXPECT_EQ(table.size(), 2u);
  EXPECT_EQ(FindTriggerById(3)->iMarkerIndex, 0);
  EXPECT_EQ(FindTriggerById(4)->pInstance, &level.inst);
  EXPECT_EQ(FindTriggerById(5), nullptr);
  EXPECT_NE(dynamic_cast<CInverseTrigger*>(FindTriggerById(4)), nullptr);
  // An index beyond the mesh's attributes does nothing.
  CreateTriggersFromMarker(&level.inst, 1, nullptr);
  EXPECT_EQ(GetTriggerCount(), 2);
}

// A damaged block is refused whole: the third case has one good text, yet makes no trigger because
// the count promises two. Nothing is cleared between cases, so a trigger left by one would fail
// the next. The intact block at the end shows that the text itself is valid.
TEST_F(TriggerTest, MalformedMarkersMakeNoTrigger) {
  std::vector<uint8_t> good = MarkerBlock({0, 0, 0}, {1, 1, 1}, 1, {"id = 1 type = prox_cam"});
  std::vector<std::vector<uint8_t>> bad = {
      std::vector<uint8_t>(good.begin(), good.begin() + 20),          // header cut
      std::vector<uint8_t>(good.begin(), good.end() - 1),             // text not terminated
      MarkerBlock({0, 0, 0}, {1, 1, 1}, 1, {"id = 1 type = prox_cam"}, 1),  // one text promised too many
      MarkerBlock({0, 0, 0}, {1, 1, 1}, 1, {}, 1000000),              // count beyond the block
  };
  for (const auto& block : bad) {
    MarkerLevel level(block, {0, 0, 0});
    CreateTriggersFromMarker(&level.inst, 0, nullptr);
    EXPECT_EQ(GetTriggerCount(), 0);
  }
  MarkerLevel level(good, {0, 0, 0});
  CreateTriggersFromMarker(&level.inst, 0, nullptr);
  EXPECT_EQ(GetTriggerCount(), 1);
}

TEST_F(TriggerTest, NumbersBeyondAnIntOrNotNumbersAreHeldToTheirLimits) {
  // Parsed as floats: a damaged marker's id of 2222...2 and friends must not
  // reach an integer cast they do not fit.
  const std::string big(45, '2');
  // 45 digits is about 2.2e44, past the largest float of about 3.4e38. Values too high become
  // INT32_MAX, values too low INT32_MIN, and nan becomes 0, which is why the third trigger is
  // looked up by id 0.
  MarkerLevel level(MarkerBlock({0, 0, 0}, {1, 1, 1}, 2,
                                {"id = " + big + " type = prox_cam", "id = -" + big + " type = prox_cam",
                                 "id = nan type = INVERSE targetID = 1e300",
                                 "id = 7 type = units_destroyed portalID = -inf numUnits = " + big}),
                    {0, 0, 0});
  CreateTriggersFromMarker(&level.inst, 0, nullptr);
  EXPECT_NE(FindTriggerById(INT32_MAX), nullptr);
  EXPECT_NE(FindTriggerById(INT32_MIN), nullptr);
  auto* inverse = dynamic_cast<CInverseTrigger*>(FindTriggerById(0));
  ASSERT_NE(inverse, nullptr);
  EXPECT_EQ(inverse->iTargetId, INT32_MAX);
  auto* portal = dynamic_cast<CPortalUnitsDestroyedTrigger*>(FindTriggerById(7));
  ASSERT_NE(portal, nullptr);
  EXPECT_EQ(portal->iPortalId, INT32_MIN);
  EXPECT_EQ(portal->iCount, INT32_MAX);
}

// The box counts its faces as inside, but the radius is strict: at (3, 0, 0) the distance equals
// the radius of 3 and the moving trigger stays off. At (1, 1, 1) the distance is 1.73, so both are
// on.
TEST_F(TriggerTest, CameraProximityBoxIncludesItsBoundsAndMovingUsesTheRadius) {
  MarkerLevel level(MarkerBlock({0, 0, 0}, {10, 10, 10}, 3, {"id = 1 type = prox_cam", "id = 2 type = prox_cam moving"}),
                    {0, 0, 0});
  CreateTriggersFromMarker(&level.inst, 0, nullptr);
  struct Case {
    TVector3 camera;
    float box, moving;
  } cases[] = {{{10, 5, 0}, 1, 0}, {{10.01f, 5, 0}, 0, 0}, {{1, 1, 1}, 1, 1}, {{3, 0, 0}, 1, 0}};
  for (const Case& c : cases) {
    g_camera = c.camera;
    UpdateTriggers();
    EXPECT_EQ(GetTriggerValueById(1), c.box) << c.camera.x;
    EXPECT_EQ(GetTriggerValueById(2), c.moving) << c.camera.x;
  }
  // The camera still stands at (3, 0, 0), inside the box, so the 0 comes from the failed sense
  // alone.
  g_hasCamera = false;
  UpdateTriggers();
  EXPECT_EQ(GetTriggerValueById(1), 0.0f);
  g_hasCamera = true;
}

// An id with no trigger reads as 0, so the inverse of target 99 is 1.
TEST_F(TriggerTest, InverseOfAnOnTriggerIsOffAndOfAMissingOneOn) {
  MarkerLevel level(MarkerBlock({0, 0, 0}, {10, 10, 10}, 3,
                                {"id = 1 type = prox_cam", "id = 2 type = inverse targetID = 1",
                                 "id = 3 type = inverse targetID = 99"}),
                    {0, 0, 0});
  CreateTriggersFromMarker(&level.inst, 0, nullptr);
  g_camera = {5, 5, 5};
  UpdateTriggers();
  EXPECT_EQ(GetTriggerValueById(2), 0.0f);
  EXPECT_EQ(GetTriggerValueById(3), 1.0f);
  EXPECT_EQ(GetTriggerValueById(99), 0.0f);
}

// Destroyed means spawned minus living: 5 - 4 = 1 misses the 2 needed, 5 - 3 = 2 meets it. The
// first update makes one lookup for each trigger, the next four only run the timers down, and the
// fifth looks again, giving 4 lookups. Trigger 2 needs 0 units, so only its missing portal keeps
// it off.
TEST_F(TriggerTest, UnitsDestroyedLooksAgainOnlyEveryTwoSeconds) {
  MarkerLevel level(MarkerBlock({0, 0, 0}, {1, 1, 1}, 1,
                                {"id = 1 type = units_destroyed portalID = 4 numUnits = 2",
                                 "id = 2 type = units_destroyed portalID = 5 numUnits = 0"}),
                    {0, 0, 0});
  CreateTriggersFromMarker(&level.inst, 0, nullptr);
  g_spawned = 5, g_living = 4, g_portalLookups = 0;
  UpdateTriggers();
  EXPECT_EQ(GetTriggerValueById(1), 0.0f);
  EXPECT_EQ(GetTriggerValueById(2), 0.0f);  // no such portal
  g_living = 3;
  for (int i = 0; i < 4; ++i) UpdateTriggers();  // timer 2.0 runs down at 0.5 a step
  EXPECT_EQ(GetTriggerValueById(1), 0.0f);
  EXPECT_EQ(g_portalLookups, 2);
  UpdateTriggers();
  EXPECT_EQ(GetTriggerValueById(1), 1.0f);
  EXPECT_EQ(g_portalLookups, 4);
}

TEST_F(TriggerTest, ObjectProximityIsEvaluatedOnCountsWithBitFour) {
  // Static so that the capture-free lambda can reach them. They would keep their contents if the
  // test ran again, hence the reset below.
  static std::vector<uint32_t> calls;
  static uint32_t count;
  calls.clear();
  count = 0;
  // Works on a copy of the fixture's senses, so replacing one leaves the others in place.
  TriggerSenses s = GetTriggerSenses();
  s.pfnIsRigidObjectInSphere = [](const TVector3&, float radius) {
    calls.push_back(count);
    return radius == 2.0f;
  };
  SetTriggerSenses(s);
  MarkerLevel level(MarkerBlock({0, 0, 0}, {1, 1, 1}, 2, {"id = 1 type = prox_object"}), {0, 0, 0});
  CreateTriggersFromMarker(&level.inst, 0, nullptr);
  // Bit four is set in 16 to 31 and 48 to 63, which makes 32 looks in 64 updates. Update 64 takes
  // no look, so the value read afterwards is the one kept from update 63.
  for (count = 1; count <= 64; ++count) UpdateTriggers();
  ASSERT_EQ(calls.size(), 32u);
  EXPECT_EQ(calls.front(), 16u);
  EXPECT_EQ(calls[15], 31u);
  EXPECT_EQ(calls[16], 48u);
  EXPECT_EQ(GetTriggerValueById(1), 1.0f);
}

TEST_F(TriggerTest, ScriptTriggerFirstFindsItsCameraThenFollowsItsTime) {
  static float camTime;
  TriggerSenses s = GetTriggerSenses();
  // The time is written even for an unknown camera. Trigger 2's range of 0 to 100 covers every
  // time used, so its 0 shows that the failed lookup decides.
  s.pfnGetScriptCameraTime = [](int id, float& t) {
    t = camTime;
    return id == 7;
  };
  SetTriggerSenses(s);
  MarkerLevel level(MarkerBlock({0, 0, 0}, {1, 1, 1}, 1,
                                {"id = 1 type = script camID = 7 start = 1 end = 2",
                                 "id = 2 type = script camID = 8 start = 0 end = 100"}),
                    {0, 0, 0});
  CreateTriggersFromMarker(&level.inst, 0, nullptr);
  camTime = 1.5f;
  UpdateTriggers();
  EXPECT_EQ(GetTriggerValueById(1), 0.0f);  // the camera is only found
  UpdateTriggers();
  EXPECT_EQ(GetTriggerValueById(1), 1.0f);
  camTime = 2.5f;
  UpdateTriggers();
  EXPECT_EQ(GetTriggerValueById(1), 0.0f);
  EXPECT_EQ(GetTriggerValueById(2), 0.0f);
}

}  // namespace

#include "objects/trigger/TriggerWorldSenses.h"
#include "spatial/octree/Intersection.h"
#include "spatial/octree/Octree.h"
#include "support/WorldTestObjects.h"
#include "world/camera/GenericCam.h"

namespace {

// A moving object whose shape, a ball at its centre, is smaller than its box.
class CBall : public CBoundedObject {
public:
  bool Intersect(GenericIntersection* query) override {
    return query->IntersectSphere((box.min + box.max) * 0.5f, 0.5f);
  }
};

TEST(TriggerWorldSenses, TheWorldAnswersCameraRigidObjectsAndStep) {
  CWorldLog log;
  CProbeWorld world{log};
  world.GetOctree()->CreateRoot(TAabb{{-50, -50, -50}, {50, 50, 50}});
  world.fStep = 0.25f;
  // Emptied first, so that the senses called below can only come from FillWorldTriggerSenses.
  SetTriggerSenses({});
  FillWorldTriggerSenses();
  const TriggerSenses& s = GetTriggerSenses();
  TVector3 p;
  ASSERT_TRUE(s.pfnGetCameraPosition(p));
  EXPECT_EQ(s.pfnGetTimeStep(), 0.25f);
  CBoundedObject rock;
  rock.box = TAabb{{3, 0, 0}, {4, 1, 1}};
  rock.uObjectFlags |= ObjectFlags::RigidDynamic;
  world.GetOctree()->Insert(&rock);
  // The box's near face is at x = 3, so it is 1.5 from this centre and within reach of 2. From the
  // origin it is 3 away.
  EXPECT_TRUE(s.pfnIsRigidObjectInSphere({1.5f, 0.5f, 0.5f}, 2.0f));
  EXPECT_FALSE(s.pfnIsRigidObjectInSphere({0, 0, 0}, 2.0f));
  world.GetOctree()->Remove(&rock);

  // A ball of radius 0.5 inside a box of half-size 2: a marker sphere that
  // reaches into the box's corner but not to the ball finds nothing.
  CBall ball;
  ball.box = TAabb{{8, -2, -2}, {12, 2, 2}};
  ball.uObjectFlags |= ObjectFlags::RigidDynamic;
  world.GetOctree()->Insert(&ball);
  EXPECT_FALSE(s.pfnIsRigidObjectInSphere({6.5f, 2.5f, 0.0f}, 2.0f));  // 1.58 from the box, 3.8 from the ball
  EXPECT_TRUE(s.pfnIsRigidObjectInSphere({8.0f, 0.0f, 0.0f}, 1.6f));   // 1.5 from the ball's surface
  world.GetOctree()->Remove(&ball);
  // The senses answer from world, which is destroyed when this test returns, so they are dropped
  // while it still exists.
  SetTriggerSenses({});
}

}  // namespace
