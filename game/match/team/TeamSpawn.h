#pragma once
// The team spawn of a match: every fighter of every session team, at its
// team's start positions, from the roster's records and, for the computer
// teams, the challenge's opponent records. A fighter's slot is the index of
// its record in its team's ten slots from here to the write-back: the
// chosen-fighter list and the plain order count live fighters and are
// turned into slots once, here. Afterwards a team's chosen list holds the
// fighters that did spawn, in member order, so that member n is the fighter
// of entry n for the results screen.
class CSarvokWorld;
class CSarvokAvatar;

void SpawnTeams(CSarvokWorld& world);

// The local player's first fighter is released to its control AI and the
// match is let go (the tactics screen's two start duties, for runs without
// it: tests, benchmarks, headless starts).
void StartLocalFighters(CSarvokWorld& world);

// A new control AI for the fighter, holding its nearest grid node.
void GiveControlAI(CSarvokAvatar& fighter);
