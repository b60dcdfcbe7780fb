/*
 * Turns a list of fragment ids into one GLSL vertex program and hands back a device handle for it.
 * Link builds a signature from its inputs and looks in the cache first; on a miss Assemble writes
 * the text and the register layout, and the device compiles it. The layout of the last successful
 * link is kept in lastLayout, which is what GetConstantLocation reads. Handles are counted per
 * user, so each successful Link needs one DeleteShader.
 */
#include "device/shaders/FragmentLinker.h"

#include <cctype>
#include <cstring>

#include "core/DebugLog.h"

namespace {
// Positions are shifted up by one because 0 has to stay free: it means "not found" here and ends a
// fragment list in Link and Assemble. The comparison is case-sensitive.
int IndexOf(const std::vector<const char*>& names, const char* name) {
  if (!name) return 0;
  for (size_t i = 0; i < names.size(); ++i)
    if (std::strcmp(names[i], name) == 0) return int(i) + 1;
  return 0;
}

// The registers every program shares, declared before the first fragment.
constexpr const char* kSharedRegisters =
    "  vec3 rObjPos; vec3 rObjNormal; vec3 rSkinPos = vec3(0.0); vec3 rSkinNormal = vec3(0.0);\n"
    "  vec3 rBonePos; vec3 rBoneNormal; int rBone = 0; float rWeight = 0.0; float rWeightSum = 0.0;\n"
    "  vec4 rDiffuse; vec4 rConst; vec3 rEye = vec3(0.0, 0.0, 1.0); vec3 rReflect = vec3(0.0, 0.0, 1.0);\n"
    "  vec3 rLightVec; float rIntensity = 0.0; float rHeight = 0.0; float rFog = 1.0;\n"
    "  vec4 oPos = vec4(0.0, 0.0, 0.0, 1.0);\n"
    "  gl_FrontColor = vec4(1.0); gl_TexCoord[0] = vec4(0.0, 0.0, 0.0, 1.0); gl_TexCoord[1] = vec4(0.0, 0.0, 1.0, 1.0);\n";
}  // namespace

CFragmentLinker::CFragmentLinker() {
  vFragmentNames = VertexFragmentNames();
  vConstantNames = VertexConstantNames();
}

int CFragmentLinker::GetFragmentId(const char* name) const { return IndexOf(vFragmentNames, name); }
int CFragmentLinker::GetConstantId(const char* name) const { return IndexOf(vConstantNames, name); }

// Both ends are inclusive. The range matters only to later links; programs already built keep
// their registers.
void CFragmentLinker::ReserveConstants(int first, int last) {
  iReservedFirst = first;
  iReservedLast = last;
}

// A last register of -1 makes the range empty, so the allocator skips nothing.
void CFragmentLinker::ClearReservedConstants() {
  iReservedFirst = 0;
  iReservedLast = -1;
}

bool CFragmentLinker::Assemble(const uint32_t* declaration, const int* fragments, std::string& source,
                               std::map<std::pair<int, int>, int>& layout) const {
  layout.clear();
  source = "uniform vec4 c[96];\n";
  // The first word of the declaration is stepped over, so it must not be the end mark. In the
  // others the low byte is the type and the bits above it the attribute number: a FLOAT3 word with
  // 3 above the low byte becomes "attribute vec3 v3;".
  for (const uint32_t* d = declaration + 1; *d != gfx::kDeclEnd; ++d) {
    uint32_t type = *d & 0xFF;
    const char* glslType = type == gfx::DECL_FLOAT2 ? "vec2" : type == gfx::DECL_FLOAT3 ? "vec3" : "vec4";
    source += std::string("attribute ") + glslType + " v" + std::to_string(*d >> 8) + ";\n";
  }
  source += "void main() {\n";
  source += kSharedRegisters;
  int next = 0;
  // A constant and element pair seen before gets its old register back, which is how fragments
  // share a constant. A new pair takes the next register, jumping over the reserved range: with 10
  // to 84 reserved, the first ten pairs get 0 to 9 and the eleventh gets 85.
  auto allocate = [&](int constant, int element) -> int {
    auto it = layout.find({constant, element});
    if (it != layout.end()) return it->second;
    while (next <= iReservedLast && next >= iReservedFirst) ++next;
    if (next >= kRegisterCount) return -1;
    layout[{constant, element}] = next;
    return next++;
  };
  std::map<int, int> occurrences;
  for (const int* f = fragments; *f != 0; ++f) {
    if (*f < 1 || size_t(*f) > vFragmentNames.size()) return false;
    const char* name = vFragmentNames[size_t(*f - 1)];
    const char* code = FindVertexFragment(name);
    if (!code) return false;
    // Counted per fragment id, not per list position: in the list 5, 7, 5 the second 5 has
    // occurrence 1, so its "[#]" constants use element 1.
    int occurrence = occurrences[*f]++;
    std::string out;
    for (const char* p = code; *p;) {
      if (*p != '$') {
        out += *p++;
        continue;
      }
      ++p;
      std::string word;
      while (std::isalnum(static_cast<unsigned char>(*p)) || *p == '_') word += *p++;
      if (word == "BONE_LAST") {
        // Leaves room for two more registers after the one named: a range ending at 84 gives 82,
        // so 82, 83 and 84 all stay inside it.
        out += std::to_string(iReservedLast >= 2 ? iReservedLast - 2 : 0);
        continue;
      }
      int element = 0;
      // Only the exact text "[#]" is consumed. Whatever else follows the name is copied as it
      // stands, so a suffix such as ".xyz" ends up after "c[n]".
      if (p[0] == '[' && p[1] == '#' && p[2] == ']') {
        element = occurrence;
        p += 3;
      }
      int constant = GetConstantId(word.c_str());
      if (constant == 0) {
        DebugPrintf("CFragmentLinker: Fragment '%s' names the unknown constant '%s'!\n", name, word.c_str());
        return false;
      }
      int reg = allocate(constant, element);
      if (reg < 0) {
        DebugPrintf("CFragmentLinker: Out of constant registers linking '%s'!\n", name);
        return false;
      }
      out += "c[" + std::to_string(reg) + "]";
    }
    source += "  " + out;
  }
  // rFog starts at 1, so a program whose fragments never write it gets a fog coordinate of 0.
  source += "  gl_Position = DEVICE_CLIP(oPos);\n  gl_FogFragCoord = 1.0 - rFog;\n}\n";
  return true;
}

int CFragmentLinker::Link(gfx::CGfxDevice* device, const uint32_t* declaration, const int* fragments,
                          uint32_t* handle, uint32_t usage) {
  *handle = 0;
  if (!device || !declaration || !fragments) return -1;
  // The reservation is part of the key because it moves registers and changes $BONE_LAST, so the
  // same fragments can give different text.
  std::string signature = std::to_string(uintptr_t(device)) + ":" + std::to_string(usage) + ":" +
                          std::to_string(iReservedFirst) + "-" + std::to_string(iReservedLast) + ":";
  for (const uint32_t* d = declaration; *d != gfx::kDeclEnd; ++d) signature += std::to_string(*d) + ",";
  signature += ":";
  for (const int* f = fragments; *f != 0; ++f) signature += std::to_string(*f) + ",";
  auto it = cache.find(signature);
  if (it != cache.end()) {
    ++uLookups;
    ++it->second.iUsers;
    *handle = it->second.uHandle;
    // A hit must refresh the layout too, or GetConstantLocation would answer for the program
    // linked before.
    lastLayout = it->second.layout;
    return 0;
  }
  Cached c;
  if (!Assemble(declaration, fragments, sLastSource, c.layout)) return -2;
  ++uCompiles;
  gfx::Result r = device->CreateVertexShader(declaration, sLastSource.c_str(), &c.uHandle, usage);
  // A refused program is not cached, so the same request compiles again next time; lastLayout
  // still describes the earlier link.
  if (gfx::Failed(r) || c.uHandle == 0) return -3;
  c.iUsers = 1;
  *handle = c.uHandle;
  lastLayout = c.layout;
  cache[signature] = std::move(c);
  return 0;
}

void CFragmentLinker::DeleteShader(gfx::CGfxDevice* device, uint32_t handle) {
  for (auto it = cache.begin(); it != cache.end(); ++it) {
    if (it->second.uHandle != handle) continue;
    if (--it->second.iUsers <= 0) {
      if (device) device->DeleteVertexShader(handle);
      // Erasing ends the iterator's life, so the loop has to be left right after.
      cache.erase(it);
    }
    return;
  }
}

// Ask straight after linking: the next successful Link replaces the layout.
int CFragmentLinker::GetConstantLocation(int constantId, int index) const {
  auto it = lastLayout.find({constantId, index});
  return it == lastLayout.end() ? -1 : it->second;
}
