#pragma once
// A local world with a started session and three message lines, as the
// game sets them up, for the session layer's tests.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ui/toolkit/text/UITextField.h"
#include "session/MessageManager.h"
#include "session/Player.h"
#include "session/SessionManager.h"
#include "session/SessionTypes.h"
#include "session/Team.h"
#include "support/UITestSupport.h"
#include "support/WorldTestObjects.h"

class SessionWorldTest : public ::testing::Test {
protected:
  void SetUp() override {
    RegisterSessionObjectTypes();
    world = std::make_unique<CProbeWorld>(log);
    world->SetNetworkMode(NetworkMode::Local);
    LayOutLines();
  }
  void LayOutLines() {
    CMessageManager* mm = Session()->GetMessageLayer();
    ASSERT_NE(mm, nullptr);
    mm->RemoveLines();
    mm->AddLine(0, 0, 639, 40, &font, 3, 5.0f);
    mm->AddLine(0, 50, 639, 60, &font, 1, 0.0f);
    mm->AddLine(0, 70, 639, 80, &font, 1, 0.0f);
  }
  // The game's settings: neutral, the player's team and one more.
  void StartGameSession(int teams = 3, int maxPlayers = 1) {
    SessionSettings s;
    s.iTeamCount = teams;
    s.iMaxPlayers = maxPlayers;
    s.bAcceptingJoins = true;
    s.bAutoTeam = true;
    Session()->StartSession(s);
  }
  CSessionManager* Session() const { return GetSessionManager(world.get()); }
  CTeam* Team(int index) const { return Session()->GetTeam(index); }
  // Line 0 as one text.
  std::string Line0() const {
    CUITextField* line = Session()->GetMessageLayer()->GetLine(0);
    std::string all;
    if (line)
      for (const std::string& s : line->vLines) all += s;
    return all;
  }

  // Declared before the world, whose message lines draw with it.
  uitest::CFixedFont font;
  CWorldLog log;
  std::unique_ptr<CProbeWorld> world;
};
