#pragma once
// Finding fighters and their clips: by ID through the current world, the
// fighters of a match in team order, a fighter's team index.
#include <cstdint>
#include <vector>

class CGameObject;
class CSarvokAvatar;
struct AnimationClip;

CSarvokAvatar* AsFighter(CGameObject* object);
// Through the current world; null for a missing object or another kind.
CSarvokAvatar* FindFighter(int32_t id);
// Team index through the owner chain; 0 without a team.
int32_t GetFighterTeamIndex(const CSarvokAvatar& fighter);
// The match's fighters: every team's members in team order, or, without a
// session manager, every fighter of the world's table. out is emptied first
// and keeps its storage.
void CollectFighters(std::vector<CSarvokAvatar*>& out);

// A clip of the fighter's body mesh by name; null for none or an empty name.
const AnimationClip* FindFighterClip(const CSarvokAvatar& fighter, const char* name);
float GetClipLength(const AnimationClip* clip);
// The body's clip has played to its end and no follow-up clip waits.
bool IsFighterAnimationDone(const CSarvokAvatar& fighter);
// Plays a clip on the body and its child instances (nothing for null).
void PlayFighterClip(CSarvokAvatar& fighter, const AnimationClip* clip, float start, float blend);
