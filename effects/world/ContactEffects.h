#pragma once
// The contact-effect table's text: lines of
//   ContactParticles = ( type, material, material, particle system )
// naming a contact type (static, impact, rolling, sliding), two of the
// collision system's surface materials and a particle-system file.
#include <vector>

class IParticleResourceSource;

namespace ContactType {
constexpr int Static = 0;
constexpr int Impact = 1;
constexpr int Rolling = 2;
constexpr int Sliding = 3;
}  // namespace ContactType

constexpr int kContactMaterialCount = 23;
constexpr const char* kContactEffectsFile = "data\\particles\\contacteffects\\contacteffects.ini";

struct ContactEffectLine {
  int iType = 0;
  int iMaterialA = 0;
  int iMaterialB = 0;
  int iResource = -1;  // the particle-system file's entry
};

// The material's index (name in any case), -1 for none of the 23.
int FindContactMaterial(const char* name);
// -1 for none of the four words.
int FindContactType(const char* name);

// Appends every valid line; a bad one is logged and skipped, the scan goes
// on with the next token. Files are looked up through source (a null
// source knows none).
void ParseContactEffects(const char* text, IParticleResourceSource* source, std::vector<ContactEffectLine>& out);
