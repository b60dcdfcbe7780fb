#pragma once
// Our fragment linker: joins named GLSL fragments into one vertex program
// for the device, placing each named constant in a register of the one
// constant array "c" the programs read (uniform vec4 c[96]). Fragments are
// embedded sources keyed by name (VertexFragments.cpp); nothing is read
// from data.
//
// In a fragment, "$name" is the register of element 0 of a named constant
// and "$name[#]" that of element k, where k counts the earlier occurrences
// of the same fragment in the list (a light fragment repeated per light
// reads its own light's slot). "$BONE_LAST" is the last register a bone's
// first row may sit in. Registers are given out in order of first use from
// the lowest one that is not reserved.
//
// Linked programs are cached by what they were linked from: asking again
// for the same fragments, declaration, reservation and usage returns the
// program already built, and it is deleted from the device when its last
// user deletes it.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/gfx/GfxDevice.h"

class CFragmentLinker {
public:
  static constexpr int kRegisterCount = 96;

  CFragmentLinker();

  // Identifiers start at 1; 0 for an unknown name.
  int GetFragmentId(const char* name) const;
  int GetConstantId(const char* name) const;
  int GetOtherId(const char* name) const { return (void)name, 0; }
  void ReserveConstants(int first, int last);
  void ClearReservedConstants();
  // 0 on success; negative when a fragment is unknown, the constants do not
  // fit or the device refuses the program (handle stays 0).
  int Link(gfx::CGfxDevice* device, const uint32_t* declaration, const int* fragments, uint32_t* handle,
           uint32_t usage);
  void DeleteShader(gfx::CGfxDevice* device, uint32_t handle);
  // The register of element `index` of a constant in the program linked
  // last, -1 when it does not use it.
  int GetConstantLocation(int constantId, int index) const;

  // Built from fragments (for tests: the source of the last link).
  const std::string& LastSource() const { return sLastSource; }
  uint32_t uCompiles = 0, uLookups = 0;

  // Assembles the program text and its register layout; false when a
  // fragment is unknown or the registers run out.
  bool Assemble(const uint32_t* declaration, const int* fragments, std::string& source,
                std::map<std::pair<int, int>, int>& layout) const;

private:
  struct Cached {
    uint32_t uHandle = 0;
    int iUsers = 0;
    std::map<std::pair<int, int>, int> layout;
  };
  std::vector<const char*> vFragmentNames, vConstantNames;
  int iReservedFirst = 0, iReservedLast = -1;
  std::map<std::string, Cached> cache;  // by link signature
  std::map<std::pair<int, int>, int> lastLayout;
  std::string sLastSource;
};

// The fragment sources by name; null for an unknown one.
const char* FindVertexFragment(const char* name);
// Every fragment name, and every constant name, in the linker's table order.
const std::vector<const char*>& VertexFragmentNames();
const std::vector<const char*>& VertexConstantNames();
