#pragma once
// What combat tells the match: a kill goes into both fighters' match
// counts and to the current game logic's kill hook, team strikes into the
// player's team's counters, a struck team's truce ends, alliances come from
// the roster.
class CCombatMatchLink;

CCombatMatchLink& GetMatchCombatLink();
