#pragma once
// The arrangement check (LayoutOverlap.h) over what the running program
// shows now: every live UI layer of the world, bottom to top, the first
// one the screen and the others windows over it, with the figures the
// screens draw over their elements and the sprite sets they load beside
// their layouts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "screens/frontend/CreditsScreen.h"
#include "screens/match/SelectTeamScreen.h"
#include "screens/season/FigureScreen.h"
#include "screens/tactics/HudLayout.h"
#include "screens/tactics/TacticsScreen.h"
#include "support/LayoutOverlap.h"
#include "ui/toolkit/dialog/YesNoDialog.h"
#include "ui/toolkit/layer/WorldInput.h"
#include "world/GameWorld.h"

namespace layoutcheck {

// The sources of content/layouts, read once for the test program.
inline CLayoutSources& ContentSources() {
  static CLayoutSources sources(std::getenv("SARVOK_SOURCE_DIR") ? std::getenv("SARVOK_SOURCE_DIR") : ".");
  return sources;
}

// The walk of the world's layers (the message layer aside); layers counts
// the UI layers walked.
inline CScreenWalk WalkWorld(CGameWorld& world, const CGameActionLayer* messageLayer, int& layers) {
  CScreenWalk walk(ContentSources(), UIWorldInput::ClientWidth(), UIWorldInput::ClientHeight());
  layers = 0;
  for (CGameActionLayer* l : world.GetLayers()) {
    auto* ui = dynamic_cast<CUIActionLayer*>(l);
    if (!ui || l->IsDead() || l == messageLayer || ui->IsPaused()) continue;
    std::vector<std::string> extra{CFigureScreen::kIconsFile}, rolls;
    if (auto* hud = dynamic_cast<CTacticsScreen*>(ui))
      if (const HudLayout* h = FindHudLayout(hud->iDisplayWidth)) extra = {h->szSpecialLayout, h->szPopUpLayout};
    // The credits roll up through the frame's window.
    if (dynamic_cast<CCreditsScreen*>(ui)) rolls = {"Text"};
    walk.AddLayer(*ui, ui->GetName(), ++layers == 1, extra, rolls);
    if (dynamic_cast<CFigureScreen*>(ui)) {
      const int* v = CFigureScreen::kFigureView;
      walk.AddView(ImageRect{v[0], v[1], v[2], v[3]}, "the turning figure");
    }
    if (auto* select = dynamic_cast<CSelectTeamScreen*>(ui))
      for (int i = 0; i < select->LiveCount(); ++i) {
        int x = 0, y = 0;
        CSelectTeamScreen::TogglePosition(i, x, y);
        walk.AddView(ImageRect{x, y, x + 83, y + 74}, "the turning figure " + std::to_string(i));
      }
  }
  return walk;
}

// Each fault of what the world shows now as a failure of the test.
inline void ExpectClearLayout(CGameWorld& world, const CGameActionLayer* messageLayer, const std::string& screen) {
  int layers = 0;
  CScreenWalk walk = WalkWorld(world, messageLayer, layers);
  EXPECT_GT(layers, 0) << screen;
  EXPECT_FALSE(walk.GetShown().empty()) << screen << " shows nothing";
  for (const std::string& fault : walk.Faults()) ADD_FAILURE() << screen << ": " << fault;
}

// The yes/no question on top, its buttons labelled with the answers they
// give.
inline void ExpectAnsweredQuestion(CGameWorld& world, const CGameActionLayer* messageLayer,
                                   const std::string& screen) {
  int layers = 0;
  CScreenWalk walk = WalkWorld(world, messageLayer, layers);
  bool yes = false, no = false;
  for (const Shown& s : walk.GetShown()) {
    if (s.eKind != Kind::kText || s.iLayer != layers) continue;
    yes = yes || s.sWhat.find("text \"Yes\" of button " + std::to_string(CYesNoDialog::kYesId) + " ") != std::string::npos;
    no = no || s.sWhat.find("text \"No\" of button " + std::to_string(CYesNoDialog::kNoId) + " ") != std::string::npos;
  }
  EXPECT_TRUE(yes) << screen << ": the question's yes button says no Yes";
  EXPECT_TRUE(no) << screen << ": the question's no button says no No";
}

}  // namespace layoutcheck
