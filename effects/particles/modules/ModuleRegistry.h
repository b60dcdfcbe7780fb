#pragma once
// One prototype of every module class, in the order in which the compiler
// looks for their keys.
#include <vector>

class CParticleModule;

void RegisterParticleModules(std::vector<CParticleModule*>& out);
