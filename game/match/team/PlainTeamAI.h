#pragma once
// Stands in for the team AIs of the challenge's TeamAIType until they are
// built: every step, a member whose control AI has no living target is
// sent at the nearest standing fighter of another fighting team (the
// player's team spared while the team keeps its truce), and a fighter of
// the player's team without a command takes its normal attack, as the
// tactics orders would give it. Deterministic: ties go to the lower
// object id.
class CSarvokTeam;

void UpdatePlainTeamAI(CSarvokTeam& team);
