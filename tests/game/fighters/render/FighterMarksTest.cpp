/*
 * Fighters are rendered into a render manager whose queued billboards are read back and compared
 * by texture, colour, texture rectangle and screen corners. The fixture points the shared fighter
 * textures at its own distinct texture objects, so the texture address tells ground markers, truce
 * markers, health bars and labels apart. Queued quads pile up from one render to the next, so
 * tests that render repeatedly clear the queue in between. Mesh draws go to the recording
 * rasterizer instead and are looked up there.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "game/fighters/combat/HitReceiver.h"
#include "game/fighters/render/FighterMarks.h"
#include "game/fighters/render/FighterSceneLink.h"
#include "game/fighters/render/FighterTextures.h"
#include "game/fighters/render/SarvokPresentation.h"
#include "game/fighters/teamai/TeamAIDirectory.h"
#include "scene/texture/Texture.h"
#include "session/Team.h"
#include "support/FighterTestWorld.h"
#include "support/RecordingRasterizer.h"
#include "support/RenderManagerAccess.h"
#include "support/TeamSessionWorld.h"
#include "support/WorldTestObjects.h"
#include "world/SessionService.h"

namespace {

// Records the device path's mesh draws too.
class CMeshRecordingRasterizer : public CRecordingRasterizer {
public:
  bool PrepareMeshBuffers(CMeshInstance*) override { return false; }
  bool DrawMeshInstance(CMeshInstance* instance, uint32_t) override {
    meshes.push_back(instance);
    return true;
  }
  std::vector<CMeshInstance*> meshes;
};

// One queued billboard: corners in the order +A+B, -A+B, +A-B, -A-B.
struct Quad {
  CTexture* texture;
  uint32_t colour;
  float u[4], v[4], sx[4], sy[4];
};

class FighterMarksTest : public TeamSessionWorldTest {
public:
  void SetUp() override {
    TeamSessionWorldTest::SetUp();
    InstallSarvokPresentation();
    // These textures are shared by all fighters and point at members of this fixture, which is why
    // TearDown puts an empty set back.
    FighterTextures::Shared& t = FighterTextures::Edit();
    t.pMarkerSheet = &sheet;
    t.pTruceMarker = &truce;
    t.pHealthBar = &bar;
    Look({-6, 0, 3}, {0, 0, 1});
  }
  void TearDown() override {
    FighterTextures::Edit() = FighterTextures::Shared{};
    // Some tests install a link that lives on their own stack, so the global pointer must not
    // outlast them.
    SetFighterSceneLink(nullptr);
    RemoveSarvokPresentation();
    TeamSessionWorldTest::TearDown();
  }
  // Attaches the camera and begins a scene. A test may call it again to replace the view that
  // SetUp chose, before it renders.
  void Look(const TVector3& from, const TVector3& to) {
    CameraView camera;
    camera.near = 0.1f;
    camera.far = 1000.0f;
    camera.view = TTransform::Identity();
    camera.view.origin = from;
    camera.view.LookAt(to, true);
    rm.Attach(&raster, camera, nullptr, nullptr, 0);
    rm.BeginScene(nullptr, nullptr, true);
  }
  CTeam* Team(int number) {
    auto* team = new CTeam;
    team->iTeamIndex = number;
    world->AddObject(team, -1);
    return team;
  }
  CSarvokAvatar* Fighter(CTeam* team, const TVector3& at, bool sword = false) {
    CSarvokAvatar* f = AddFighter(fightertest::Record(10, sword), at);
    // The team is linked by object id, not by pointer, so the team must be in the world first. A
    // null team leaves the fighter without this owner, and its marker colour is then 0.
    if (team) f->SetOwnerId(team->GetObjectId());
    return f;
  }
  std::vector<Quad> Quads(CTexture* texture) {
    std::vector<Quad> out;
    const auto& verts = RM::DeferredVertices(rm);
    for (const DeferredPrimitive& d : RM::Deferred(rm)) {
      // The queue mixes all kinds of primitives, so both the kind and the texture have to match.
      if (d.uKind != DeferredKind::Quad || d.pTexture1 != texture) continue;
      // iB is the index of the quad's first vertex and the other three follow it. The colour is
      // taken from the first corner alone.
      Quad q{texture, verts[static_cast<size_t>(d.iB)].diffuse, {}, {}, {}, {}};
      for (int i = 0; i < 4; ++i) {
        const TLVertex& v = verts[static_cast<size_t>(d.iB + i)];
        q.u[i] = v.u0, q.v[i] = v.v0, q.sx[i] = v.sx, q.sy[i] = v.sy;
      }
      out.push_back(q);
    }
    return out;
  }
  void Clear() {
    RM::Deferred(rm).clear();
    RM::DeferredVertices(rm).clear();
  }

  CTexture sheet, truce, bar, glyphs;
  CMeshRecordingRasterizer raster;
  CRenderManager rm;
};

// ua at the +A edge, ub at -A, vb at +B, va at -B.
void ExpectRect(const Quad& q, float ua, float va, float ub, float vb) {
  // Corners 0 and 2 lie on the +A edge and share ua, while 0 and 1 lie on the +B edge and share
  // vb. For ExpectRect(q, 0, 0, 0.5, 0.5) corner 0 is therefore (0, 0.5) and corner 3 is (0.5, 0).
  EXPECT_FLOAT_EQ(q.u[0], ua);
  EXPECT_FLOAT_EQ(q.u[2], ua);
  EXPECT_FLOAT_EQ(q.u[1], ub);
  EXPECT_FLOAT_EQ(q.u[3], ub);
  EXPECT_FLOAT_EQ(q.v[0], vb);
  EXPECT_FLOAT_EQ(q.v[1], vb);
  EXPECT_FLOAT_EQ(q.v[2], va);
  EXPECT_FLOAT_EQ(q.v[3], va);
}

TEST(FighterMarkerColours, ByTeamAndSelection) {
  using FighterMarks::TeamMarkerColour;
  EXPECT_EQ(TeamMarkerColour(1, false), 0x8F2233CCu);
  EXPECT_EQ(TeamMarkerColour(1, true), 0xFF3950FFu);
  EXPECT_EQ(TeamMarkerColour(9, false), 0x8F7AB005u);
  // Teams 10 and 11 are opaque in both columns.
  EXPECT_EQ(TeamMarkerColour(10, false), 0xFF0073C3u);
  EXPECT_EQ(TeamMarkerColour(11, false), 0xFF8D68B3u);
  // Numbers just outside 1 to 11 and far beyond must give 0, not a read outside the colour table.
  for (int none : {-1, 0, 12, 40}) {
    EXPECT_EQ(TeamMarkerColour(none, false), 0u) << none;
    EXPECT_EQ(TeamMarkerColour(none, true), 0u) << none;
  }
}

TEST_F(FighterMarksTest, GroundMarkersSpinForTheSelectedFighterAndItsTarget) {
  CTeam* own = Team(1);
  CTeam* enemy = Team(2);
  CSarvokAvatar* selected = Fighter(own, {0, 0, 0});
  selected->bSelected = true;
  CSarvokAvatar* target = Fighter(enemy, {2, 0, 0});
  target->iMarkerKind = 2;
  CSarvokAvatar* other = Fighter(enemy, {0, 2, 0});
  CSarvokAvatar* loner = Fighter(nullptr, {0, -2, 0});
  // Two separate causes make a marker spin: being selected, or carrying marker kind 2. The target
  // spins yet keeps its team's unselected colour, the same as the fighter beside it. The loner
  // still queues a quad, with colour 0.
  struct Case {
    CSarvokAvatar* f;
    uint32_t colour;
    bool spinning;
  } cases[] = {{selected, 0xFF3950FFu, true}, {target, 0x8F601414u, true}, {other, 0x8F601414u, false},
               {loner, 0u, false}};
  for (const Case& c : cases) {
    Clear();
    c.f->Render(&rm);
    const std::vector<Quad> q = Quads(&sheet);
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(q[0].colour, c.colour);
    // The spinning picture is in the left half of the sheet's u range and the still one in the
    // right half.
    if (c.spinning)
      ExpectRect(q[0], 0.0f, 0.0f, 0.5f, 0.5f);
    else
      ExpectRect(q[0], 0.5f, 0.0f, 1.0f, 0.5f);
    // No truce by default.
    EXPECT_TRUE(Quads(&truce).empty());
  }
}

TEST_F(FighterMarksTest, TheSpinTurnsTheMarkerAxes) {
  const TVector3 v(1, 0, 0.5f);
  // A positive angle turns x toward -y: (1, 0) becomes (0, -1) after a quarter turn. Height is
  // left alone, so a lifted corner stays lifted.
  const TVector3 quarter = FighterMarks::Spin(v, 1.5707964f);
  EXPECT_NEAR(quarter.x, 0.0f, 1e-6f);
  EXPECT_NEAR(quarter.y, -1.0f, 1e-6f);
  EXPECT_FLOAT_EQ(quarter.z, 0.5f);
  const TVector3 none = FighterMarks::Spin(v, 0.0f);
  EXPECT_FLOAT_EQ(none.x, 1.0f);
  EXPECT_FLOAT_EQ(none.y, 0.0f);
}

class TruceLink : public CFighterSceneLink {
public:
  // Team 3 alone is at truce, and a null team is not.
  bool HasPlayerTruce(CTeam* team) override { return team && team->iTeamIndex == 3; }
  bool ShowsHealthBars(CGameWorld*) override { return bars; }
  bool bars = true;
};

TEST_F(FighterMarksTest, TruceMarkerUnderTeamsAtTruce) {
  TruceLink link;
  SetFighterSceneLink(&link);
  CSarvokAvatar* f = Fighter(Team(3), {0, 0, 0});
  f->Render(&rm);
  const std::vector<Quad> q = Quads(&truce);
  ASSERT_EQ(q.size(), 1u);
  EXPECT_EQ(q[0].colour, 0xFFFFFFFFu);
  ExpectRect(q[0], 0.0f, 0.0f, 1.0f, 1.0f);
  Clear();
  Fighter(Team(4), {2, 0, 0})->Render(&rm);
  EXPECT_TRUE(Quads(&truce).empty());
}

TEST_F(FighterMarksTest, TheTruceComesFromTheTeamDirectoryByDefault) {
  CSarvokAvatar* f = Fighter(Team(5), {0, 0, 0});
  f->Render(&rm);
  EXPECT_TRUE(Quads(&truce).empty());
  // With no link installed the answer comes from the directory slot whose number is the team's
  // index, here 5.
  GetTeamAIDirectory().GetSlot(5)->bPlayerTruce = true;
  Clear();
  f->Render(&rm);
  EXPECT_EQ(Quads(&truce).size(), 1u);
  // The directory is global, so the truce set here would otherwise still be there for later tests.
  GetTeamAIDirectory().Clear();
}

TEST_F(FighterMarksTest, TheDigitLiesUprightAsSeenFromTheCamera) {
  CSarvokAvatar* f = Fighter(Team(1), {0, 0, 0});
  f->SetSelectionNumber(7);
  f->Render(&rm);
  std::vector<Quad> q = Quads(&sheet);
  // The ground marker is queued first and the digit second, both from the same sheet, so the digit
  // is q[1].
  ASSERT_EQ(q.size(), 2u);
  const Quad& digit = q[1];
  EXPECT_EQ(digit.colour, 0x80FFFFFFu);
  // The cell for 7 spans u 50/128 to 75/128 and v 0.75 to 0.875, with the larger u at the +A edge.
  ExpectRect(digit, 0.5859375f, 0.75f, 0.390625f, 0.875f);
  // Seen along +x: the right axis is the camera's (F.y, -F.x, 0) made unit.
  const TVector3 F = rm.GetCamera().view.rot.rows[0];
  // From (-6, 0, 3) to (0, 0, 1) F points along (6, 0, -2). Its ground part made unit is (1, 0),
  // so the far axis is (1, 0) and the right axis (0, -1).
  const float n = std::sqrt(F.x * F.x + F.y * F.y);
  EXPECT_NEAR(f->vDigitRight.x, F.y / n, 1e-5f);
  EXPECT_NEAR(f->vDigitRight.y, -F.x / n, 1e-5f);
  EXPECT_NEAR(f->vDigitFar.x, F.x / n, 1e-5f);
  EXPECT_NEAR(f->vDigitFar.y, F.y / n, 1e-5f);
  // Straight down: the far axis is the camera's up axis.
  rm.GetCamera().view.rot.Set(0, 0, -1, 0, 1, 0, 1, 0, 0);
  Clear();
  f->Render(&rm);
  // Forward is now (0, 0, -1), whose ground part has no length and can't be made unit. Up is (1,
  // 0, 0), so far becomes (1, 0, 0) and right (0, -1, 0).
  const TVector3 up = rm.GetCamera().view.rot.rows[2];
  EXPECT_FLOAT_EQ(f->vDigitFar.x, up.x);
  EXPECT_FLOAT_EQ(f->vDigitFar.y, up.y);
  EXPECT_FLOAT_EQ(f->vDigitFar.z, up.z);
  EXPECT_FLOAT_EQ(f->vDigitRight.x, up.y);
  EXPECT_FLOAT_EQ(f->vDigitRight.y, -up.x);
  // No digit for numbers out of 0-9.
  for (int none : {10, -3}) {
    f->SetSelectionNumber(none);
    Clear();
    f->Render(&rm);
    EXPECT_EQ(Quads(&sheet).size(), 1u) << none;
  }
}

TEST_F(FighterMarksTest, HealthBarFillShrinksTowardThePlusEnd) {
  // Looking along +x at the bar's height: the bar lies square to the view.
  Look({-6, 0, 1.95f}, {0, 0, 1.95f});
  CSarvokAvatar* mine = Fighter(Team(1), {0, 0, 0});
  CSarvokAvatar* theirs = Fighter(Team(2), {0, 1, 0});
  // Half the damage limit leaves half the health, so the fill covers half the frame and half the u
  // range.
  mine->fDamage = 0.5f * mine->fMaxDamage;
  mine->Render(&rm);
  std::vector<Quad> q = Quads(&bar);
  ASSERT_EQ(q.size(), 2u);
  const Quad& frame = q[0];
  const Quad& fill = q[1];
  EXPECT_EQ(frame.colour, 0xFFFFFFFFu);
  // The frame takes its larger v at the -B edge, the reverse of the fill below.
  ExpectRect(frame, 0.0f, 0.9453125f, 1.0f, 0.671875f);
  ExpectRect(fill, 0.0f, 0.2734375f, 0.5f, 0.546875f);
  const float frameWidth = frame.sx[1] - frame.sx[0];
  const float fillWidth = fill.sx[1] - fill.sx[0];
  EXPECT_NEAR(fillWidth, 0.5f * frameWidth, 0.01f);
  // The +A ends agree; the fill's centre sits a quarter of the frame
  // toward it.
  EXPECT_NEAR(fill.sx[0], frame.sx[0], 0.01f);
  // If the frame ran from 0 to 100 with +A at 0, the fill would run from 0 to 50. Its centre would
  // be 25 against 50, which is a quarter of the width toward +A.
  const float frameCentre = 0.5f * (frame.sx[0] + frame.sx[1]);
  const float fillCentre = 0.5f * (fill.sx[0] + fill.sx[1]);
  EXPECT_NEAR(fillCentre - frameCentre, -0.25f * frameWidth, 0.01f);
  // Other teams' fills come from the other row.
  Clear();
  theirs->Render(&rm);
  q = Quads(&bar);
  ASSERT_EQ(q.size(), 2u);
  // An unhurt fighter's fill uses the full u range. Both fill rows are 35/128 high, and this one
  // starts at v = 0.
  ExpectRect(q[1], 0.0f, 0.0f, 1.0f, 0.2734375f);
}

// A label's quad takes u right at its right edge and v top at its top
// edge: the sheet's v runs up its picture.
TEST_F(FighterMarksTest, AFloatingLabelStandsUprightAndReadsLeftToRight) {
  CSarvokAvatar* f = Fighter(Team(2), {0, 0, 0});
  auto* label = new CHitFloatingText;
  label->pTexture = &glyphs;
  FloatingText& t = label->text;
  t.vPosition = TVector3(0, 0, 2.2f);
  t.vUp = TVector3(0, 0, 0.1f);
  t.fUpLength = t.fRightLength = 0.1f;
  t.Set(FloatingTextKind::Miss, 0, 0);
  f->vFloatingTexts.push_back(label);
  f->Render(&rm);
  const std::vector<Quad> q = Quads(&glyphs);
  ASSERT_EQ(q.size(), 1u);
  ExpectRect(q[0], 0.5f, 0.2f, 0.0f, 0.4f);
  // +A is the screen's right, +B its top.
  EXPECT_GT(q[0].sx[0], q[0].sx[1]);
  // Screen y grows downward, so the top edge has the smaller sy.
  EXPECT_LT(q[0].sy[0], q[0].sy[2]);
}

TEST_F(FighterMarksTest, NoHealthBarForTheDeadOrWithoutTheMatchDisplay) {
  TruceLink link;
  SetFighterSceneLink(&link);
  CSarvokAvatar* f = Fighter(Team(2), {0, 0, 0});
  link.bars = false;
  f->Render(&rm);
  EXPECT_TRUE(Quads(&bar).empty());
  link.bars = true;
  // Damage equal to the limit already counts as dead, so the bar must be gone even with the
  // display on again.
  f->fDamage = f->fMaxDamage;
  Clear();
  f->Render(&rm);
  EXPECT_TRUE(Quads(&bar).empty());
}

TEST_F(FighterMarksTest, TheFighterIsDrawnWithItsEquipmentAndMarks) {
  CSarvokAvatar* f = Fighter(Team(1), {0, 0, 0}, true);
  f->bSelected = true;
  f->SetSelectionNumber(2);
  f->Render(&rm);
  // Flushing before the checks lets draws held back for sorting reach the recorder.
  rm.FlushSortedPrimitives(0);
  auto drawn = [&](const char* name) {
    return std::any_of(raster.meshes.begin(), raster.meshes.end(), [&](CMeshInstance* i) {
      return i && i->GetMesh() && std::string(i->GetMesh()->GetName()) == name;
    });
  };
  // The body is found by its instance, the equipment by mesh name. Of the names tried, the sword's
  // node alone may appear; the other weapon nodes and the helper stay undrawn.
  EXPECT_NE(std::find(raster.meshes.begin(), raster.meshes.end(), f->pMeshInstance), raster.meshes.end());
  EXPECT_TRUE(drawn("JOINT_K1"));
  EXPECT_FALSE(drawn("NO_WEAPON"));
  EXPECT_FALSE(drawn("JOINT_S1"));
  EXPECT_FALSE(drawn("HELPER_grip"));
}

}  // namespace
