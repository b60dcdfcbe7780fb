#pragma once
// The team spawn of a match: every fighter of every session team, at its
// team's start positions, from the roster's records and, for the computer
// teams, the challenge's opponent records. A fighter's slot is the index of
// its record in its team's ten slots from here to the write-back: the
// chosen-fighter list and the plain order count live fighters and are
// turned into slots once, here. Afterwards a team's chosen list holds the
// fighters that did spawn, in member order, so that member n is the fighter
// of entry n for the results screen. At a direct level start at most two
// teams of one fighter each are spawned.
//
// Opponent types 10, 11 and 12 spawn as the chained lion, the minotaur and
// the switch; every other type is an ordinary fighter.
class CSarvokWorld;
class CSarvokAvatar;
class CSarvokOpponentInfo;
class CTeam;
struct TeamStartPosition;

void SpawnTeams(CSarvokWorld& world);

// The creature an opponent record asks for (null: an ordinary fighter),
// not yet in a world.
CSarvokAvatar* MakeOpponentCreature(const CSarvokOpponentInfo* opponent);

// The local player's first fighter is released to its control AI and the
// match is let go (the tactics screen's two start duties, for runs without
// it: tests, benchmarks, headless starts).
void StartLocalFighters(CSarvokWorld& world);

// A free start position of the team (no dynamic rigid object within 0.6),
// the first candidate drawn from the match's seeded generator; null when
// all are taken.
const TeamStartPosition* PickFreeStart(CTeam& team);

// A new control AI for the fighter, holding its nearest grid node.
void GiveControlAI(CSarvokAvatar& fighter);

// Whether the level's opening camera is still flying in the world: the
// team AIs hold their fighters in their pre-fight idles meanwhile.
bool IsOpeningCameraRunning(CSarvokWorld& world);
