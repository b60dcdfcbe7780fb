#pragma once
// The engine's behaviour script types for definition texts: "Patrol",
// "Attack" and "Pursuit".
void RegisterBehaviourScripts();
