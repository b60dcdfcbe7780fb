#pragma once
// Puts the game's player and team into the world's factory and the team
// spawn and local fighter preparation into the level load, and makes the
// match hear what combat reports.
void InstallMatchLogic();
