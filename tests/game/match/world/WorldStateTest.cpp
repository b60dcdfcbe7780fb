/*
 * Drives the game world through its public calls: match results arriving as raw messages, the
 * message lines, objects made by type, the tooltip's placement and the directory of team AIs. The
 * object makers and the AI directory are reached through free functions and outlive any one world,
 * so the tests that use them clear their makers and entries before they end.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/ByteStream.h"
#include "game/match/SarvokWorld.h"
#include "game/match/world/GameObjectFactory.h"
#include "game/fighters/teamai/StandardTeamAIs.h"
#include "game/fighters/teamai/TeamAIDirectory.h"
#include "game/match/team/SarvokTeam.h"
#include "game/match/world/TooltipOverlay.h"
#include "session/SessionSettings.h"
#include "session/MessageManager.h"
#include "session/SessionManager.h"
#include "session/SessionTypes.h"
#include "ui/toolkit/text/UITextField.h"
#include "world/GameMessage.h"

namespace {
// Writes the header, both team records and the result, then cuts or zero-pads the buffer to the
// given size. The size field holds that same number, so a shortened message still states its true
// length.
std::vector<uint8_t> ResultsMessage(const char* player, const char* opponent, uint16_t result, size_t size) {
  CByteWriter w;
  w.U16(static_cast<uint16_t>(size));
  w.U32(77);
  w.U8(CSarvokWorld::kMatchResultsKind);
  for (const char* name : {player, opponent}) {
    TeamRecord r{};
    std::strncpy(r.szTeamName, name, TeamRecord::kNameSize);
    r.Write(w);
  }
  w.U16(result);
  std::vector<uint8_t> out = w.Buffer();
  out.resize(size, 0);
  return out;
}

// Kept at namespace scope so that a maker lambda can count its calls without a capture.
int gMade = 0;
}  // namespace

TEST(WorldState, AResultsMessageOverwritesTheTwoTeamRecordsAndAShortOneIsDropped) {
  CSarvokWorld world(nullptr, nullptr);
  std::vector<uint8_t> m = ResultsMessage("Ravens", "Lions", 3, CSarvokWorld::kMatchResultsSize);
  ASSERT_EQ(m.size(), 3503u);
  world.ReceiveMessage(0, AsMessage(m.data()));
  EXPECT_EQ(world.uLastMatchResult, 3u);
  EXPECT_EQ(world.bResultsReceived, 1);
  ASSERT_NE(world.roster.GetTeam(1), nullptr);
  EXPECT_EQ(world.roster.GetTeam(1)->record.GetName(), "Ravens");
  EXPECT_EQ(world.roster.GetTeam(2)->record.GetName(), "Lions");

  CSarvokWorld other(nullptr, nullptr);
  std::vector<uint8_t> cut = ResultsMessage("Ravens", "Lions", 3, 2000);
  other.ReceiveMessage(0, AsMessage(cut.data()));
  EXPECT_EQ(other.bResultsReceived, 0);
  EXPECT_EQ(other.roster.FindTeam(1), nullptr);
}

TEST(WorldState, TheMessageLinesAreLaidOutInTheSessionsMessageLayer) {
  RegisterSessionObjectTypes();
  CSarvokWorld world(nullptr, nullptr);
  world.Reset();
  auto* session = dynamic_cast<CSessionManager*>(world.GetSessionManager());
  ASSERT_NE(session, nullptr);
  CMessageManager* lines = session->GetMessageLayer();
  ASSERT_NE(lines, nullptr);
  world.LayoutMessageLines();
  world.LayoutMessageLines();  // again: the old lines go first
  ASSERT_EQ(lines->GetLineCount(), 3);
  const CUITextField* main = lines->GetLine(0);
  const CUITextField* above = lines->GetLine(1);
  const CUITextField* below = lines->GetLine(2);
  ASSERT_TRUE(main && above && below);
  EXPECT_EQ(above->iTop, 0);
  EXPECT_EQ(above->iBottom, main->iTop);
  EXPECT_EQ(below->iTop, main->iBottom);
  EXPECT_EQ(main->iBottom - main->iTop, 3 * (main->iTop - 6) + 6);
}

TEST(WorldState, TheGamesObjectTypesComeFromTheirMakers) {
  CSarvokWorld world(nullptr, nullptr);
  EXPECT_FALSE(SetGameObjectMaker(9, [] { return static_cast<CGameObject*>(nullptr); }));
  ASSERT_TRUE(SetGameObjectMaker(GameObjectType::Flag, [] {
    ++gMade;
    return new CGameObject;
  }));
  gMade = 0;
  CGameObject* flag = world.CreateObjectByType(GameObjectType::Flag);
  EXPECT_NE(flag, nullptr);
  EXPECT_EQ(gMade, 1);
  // The object was never added to a world, so the test deletes it itself.
  delete flag;
  SetGameObjectMaker(GameObjectType::Flag, nullptr);
  EXPECT_EQ(world.CreateObjectByType(GameObjectType::Flag), nullptr);
}

TEST(WorldState, TheTooltipStaysOnScreen) {
  // 45 pixels of text: five tiles, a box of 64.
  TooltipLayout middle = LayoutTooltip(45, 320, 240, 640);
  EXPECT_EQ(middle.iTiles, 5);
  EXPECT_EQ(middle.iBoxWidth, 64);
  EXPECT_EQ(middle.iX, 288);
  EXPECT_EQ(middle.iY, 228);
  EXPECT_EQ(middle.iTextLeft, 288 + 9);
  // Centred on 635 the box would run from 603 to 667, so it is moved left to end at the screen
  // width of 640. Near the corner 3 - 32 and 4 - 12 are both negative, and each is held at 0.
  TooltipLayout right = LayoutTooltip(45, 635, 240, 640);
  EXPECT_EQ(right.iX + right.iBoxWidth, 640);
  TooltipLayout corner = LayoutTooltip(45, 3, 4, 640);
  EXPECT_EQ(corner.iX, 0);
  EXPECT_EQ(corner.iY, 0);
}

TEST(WorldState, TheGamesTeamsMakeTheirTeamAIsAndEnterThemInTheDirectory) {
  RegisterSessionObjectTypes();
  // Has to be set before StartSession, so that the teams the session creates are CSarvokTeam
  // objects; with another type the cast of team 2 below would give null.
  SetGameObjectMaker(GameObjectType::Team, [] { return static_cast<CGameObject*>(new CSarvokTeam); });
  CTeamAIDirectory& directory = GetTeamAIDirectory();
  directory.Clear();
  {
    // The world has its own block so that it and its teams are gone before the directory is
    // checked again.
    CSarvokWorld world(nullptr, nullptr);
    world.Reset();
    auto* session = dynamic_cast<CSessionManager*>(world.GetSessionManager());
    ASSERT_NE(session, nullptr);
    SessionSettings s;
    s.iTeamCount = 3;
    session->StartSession(s);
    auto* opponents = dynamic_cast<CSarvokTeam*>(session->GetTeam(2));
    ASSERT_NE(opponents, nullptr);
    // The neutral team has none; the player's team its own kind; an
    // opponent without a challenge record the plain fighters' AI (type 0).
    EXPECT_EQ(directory.GetTeamAI(0), nullptr);
    EXPECT_NE(dynamic_cast<CPlayerTeamAI*>(directory.GetTeamAI(1)), nullptr);
    EXPECT_NE(dynamic_cast<CSarvokTeamAI*>(directory.GetTeamAI(2)), nullptr);
    EXPECT_EQ(directory.GetTeamAI(2), opponents->GetTeamAI());
    EXPECT_EQ(directory.GetTeamAI(2)->GetTeamNumber(), 2);
    opponents->Update(0.033f);
    world.EnvironmentNuke();
  }
  // Gone teams leave no dangling AI behind.
  EXPECT_EQ(directory.GetTeamAI(1), nullptr);
  EXPECT_EQ(directory.GetTeamAI(2), nullptr);
  directory.Clear();
  SetGameObjectMaker(GameObjectType::Team, nullptr);
}
