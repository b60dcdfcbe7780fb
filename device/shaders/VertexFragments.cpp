// The vertex-program fragments the linker joins. Each works on the shared
// registers the linker declares (r* locals, oPos, rFog) and on the vertex
// attributes v0 (position), v1 (normal), v6 (uv), v11 (bone weights) and v12
// (bone indices, already three times the palette position).
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "device/shaders/FragmentLinker.h"

namespace {
// Both pointers are borrowed, so the text behind them must live as long as the table does: it is
// either a string literal or a string held in the static deque of MakeFragments.
struct Fragment {
  const char* name;
  const char* code;
};

// Fragments of the name table that none of our keys chooses keep a name
// and an empty body, so lists naming them still link.
constexpr const char* kUnused = "";

// Component of the bone attributes that carries influence k. The empty entries at 4 and 5 make the
// loop in MakeFragments emit a bone of weight zero.
constexpr const char* kComponent[6] = {"x", "y", "z", "w", "", ""};

// Builds the table. The bodies pass values to each other through the shared registers, so a list
// of fragments has to name them in order of dependency: load a bone, transform by it, accumulate,
// and normalize after the last bone.
std::vector<Fragment> MakeFragments() {
  std::vector<Fragment> f;
  static std::deque<std::string> generated;  // keeps its strings in place as it grows
  // Stores both strings before the table points at them. The name pointer survives the second
  // push_back because a deque does not move its elements when it grows at the end; in a vector a
  // short string would move together with its characters.
  auto add = [&](std::string name, std::string code) {
    generated.push_back(std::move(name));
    const char* n = generated.back().c_str();
    generated.push_back(std::move(code));
    f.push_back({n, generated.back().c_str()});
  };
  for (int k = 0; k < 6; ++k) {
    // Vertices carry four influences; the fifth and sixth weigh nothing.
    std::string c = kComponent[k];
    // The index attribute arrives scaled to 0..1, so it is multiplied by 255 and rounded: a stored
    // 6 becomes 6.5 and is cut to 6, the first row of palette position 2. The clamp keeps a stray
    // index from going past $BONE_LAST.
    add("f_loadbone" + std::to_string(k) + "_index",
        c.empty() ? "rBone = 0; rWeight = 0.0;\n"
                  : "rBone = clamp(int(v12." + c + " * 255.0 + 0.5), 0, $BONE_LAST); rWeight = v11." + c + ";\n");
  }
  // A bone is three consecutive constants, the rows of a 3 x 4 matrix. The position gets a fourth
  // component of 1, so the last component of each row adds the translation.
  f.push_back({"f_getbonepos",
               "rBonePos = vec3(dot(vec4(v0, 1.0), c[rBone]), dot(vec4(v0, 1.0), c[rBone + 1]),"
               " dot(vec4(v0, 1.0), c[rBone + 2]));\n"});
  // Taking .xyz of the rows leaves the translation out, which must not affect a direction. The
  // length is put right later by f_normalizeobject_normal.
  f.push_back({"f_getbonenormal",
               "rBoneNormal = vec3(dot(v1, c[rBone].xyz), dot(v1, c[rBone + 1].xyz), dot(v1, c[rBone + 2].xyz));\n"});
  // The weights are summed here and not in the normal variant. A skinning list must therefore
  // accumulate positions too, or f_normalizeobject_normal finds a sum of zero and ignores the
  // skinned normal.
  for (int k = 0; k < 6; ++k)
    add("f_accumulatebone" + std::to_string(k) + "_pos", "rSkinPos += rBonePos * rWeight; rWeightSum += rWeight;\n");
  for (int k = 0; k < 6; ++k)
    add("f_accumulatebone" + std::to_string(k) + "_normal", "rSkinNormal += rBoneNormal * rWeight;\n");
  // A vertex whose weights are all zero keeps its bind pose.
  f.push_back({"f_normalizeobject_normal",
               "if (rWeightSum > 0.0) { rObjPos = rSkinPos / rWeightSum; rObjNormal = rSkinNormal; }\n"
               "rObjNormal = dot(rObjNormal, rObjNormal) > 0.0 ? normalize(rObjNormal) : vec3(0.0, 0.0, 1.0);\n"});
  // One body under two names, for skinned and unskinned lists. It reads rObjPos, so it has to come
  // after whatever last writes that register.
  const char* toClip =
      "oPos = vec4(dot(vec4(rObjPos, 1.0), $c_worldviewprojection_0), dot(vec4(rObjPos, 1.0), $c_worldviewprojection_1),"
      " dot(vec4(rObjPos, 1.0), $c_worldviewprojection_2), dot(vec4(rObjPos, 1.0), $c_worldviewprojection_3));\n";
  f.push_back({"f_outputobjectpos_clipspace", toClip});
  f.push_back({"f_set_power", kUnused});
  // A surface turned away from a light gives a negative dot product, which would subtract from the
  // light already gathered. This belongs between the intensity and the accumulate fragment of the
  // same light.
  f.push_back({"f_clamp_diffuse_exponentiate_specular", "rIntensity = max(rIntensity, 0.0);\n"});
  f.push_back({"f_pointlight_accumulate_diffuse", "rDiffuse.rgb += $c_pointlight_diffuse[#].rgb * rIntensity;\n"});
  f.push_back({"f_pointlight_accumulate_specular", kUnused});
  f.push_back({"f_dirlight_accumulate_diffuse", "rDiffuse.rgb += $c_dirlight_diffuse[#].rgb * rIntensity;\n"});
  f.push_back({"f_dirlight_accumulate_specular", kUnused});
  // The clamp comes after the lights are summed, so 0.7 + 0.6 is written as 1.0.
  f.push_back({"f_write_diffuse_result", "gl_FrontColor = clamp(rDiffuse, 0.0, 1.0);\n"});
  for (const char* n :
       {"f_write_specular_result", "f_output_basisvector_eyevector", "f_skin_basisvectors", "f_get_basisvectors_bones"})
    f.push_back({n, kUnused});
  for (int k = 0; k < 6; ++k) add("f_accumulatebone" + std::to_string(k) + "_basisvectors", kUnused);
  for (const char* n :
       {"f_calculate_normal_from_skinnedbasisvectors", "f_calculate_normal_from_inputbasisvectors",
        "f_calculate_basisvectors", "f_create_eyespace_vertex", "f_create_eyespace_normal",
        "f_create_eyespace_eyevector_local_viewer", "f_calculate_eyespace_reflection",
        "f_calculate_eyespace_directionallight_diffuse_intensity",
        "f_calculate_eyespace_directionallight_diffuse_and_specular_intensity_localviewer",
        "f_calculate_eyespace_directionallight_diffuse_and_specular_intensity_nonlocalviewer",
        "f_calculate_eyespace_directionallight_diffuse_and_specular_intensity_rdotl",
        "f_calculate_eyespace_pointlight_vector", "f_calculate_eyespace_pointlight_diffuse_intensity",
        "f_calculate_eyespace_pointlight_diffuse_and_specular_intensity_localviewer",
        "f_calculate_eyespace_pointlight_diffuse_and_specular_intensity_nonlocalviewer",
        "f_calculate_eyespace_pointlight_diffuse_and_specular_intensity_rdotl"})
    f.push_back({n, kUnused});
  // Starts from the unskinned vertex, which is what remains when f_normalizeobject_normal finds no
  // weight. It also resets rDiffuse and rFog, so it has to run before the fragments that write
  // those.
  f.push_back({"f_set_defaults",
               "rObjPos = v0; rObjNormal = v1; rConst = $c_constants; rDiffuse = vec4(0.0, 0.0, 0.0, 1.0);"
               " rFog = 1.0;\n"});
  // Replaces the whole colour, alpha included, so it has to come before the first light is
  // accumulated.
  f.push_back({"f_set_ambient", "rDiffuse = $c_ambient_light;\n"});
  f.push_back({"f_set_default_texture", kUnused});
  f.push_back({"f_set_objectspace_normal",
               "rObjNormal = dot(v1, v1) > 0.0 ? normalize(v1) : vec3(0.0, 0.0, 1.0);\n"});
  f.push_back({"f_xform_worldviewprojection", toClip});
  f.push_back({"f_calculate_cubereflection_vector",
               "gl_TexCoord[1] = vec4(dot(rReflect, $c_cubematrix_0.xyz), dot(rReflect, $c_cubematrix_1.xyz),"
               " dot(rReflect, $c_cubematrix_2.xyz), 1.0);\n"});
  // With this empty body rFog keeps the 1.0 that f_set_defaults gave it.
  f.push_back({"f_calculate_linear_range_fog", kUnused});
  // The plane gives 1 at the fog's start elevation and 0 at its end; the
  // amount grows with distance and is never below the scene's minimum.
  f.push_back({"f_calculate_height_fog",
               "rHeight = clamp(dot(vec4(rObjPos, 1.0), $c_heightfogplane), 0.0, 1.0);\n"
               "rFog = 1.0 - clamp(length($c_objectspace_eyeposition.xyz - rObjPos) * $c_heightfogconst.x * rHeight,"
               " min($c_heightfogconst.y, 1.0), 1.0);\n"});
  for (const char* n : {"f_write_texture", "f_write_default_diffuse", "f_write_default_specular"})
    f.push_back({n, kUnused});
  f.push_back({"f_write_default_texture", "gl_TexCoord[0] = vec4(v6, 0.0, 1.0);\n"});
  // The uv is extended to (u, v, 0, 1), so a scroll offset sits in the fourth component of each
  // row.
  f.push_back({"f_write_default_texture_uv_xform",
               "gl_TexCoord[0] = vec4(dot(vec4(v6, 0.0, 1.0), $c_uvxform_0), dot(vec4(v6, 0.0, 1.0), $c_uvxform_1),"
               " 0.0, 1.0);\n"});
  f.push_back({"f_create_objectspace_eyevector_local_viewer",
               "rEye = $c_objectspace_eyeposition.xyz - rObjPos;"
               " rEye = dot(rEye, rEye) > 0.0 ? normalize(rEye) : vec3(0.0, 0.0, 1.0);\n"});
  // reflect() expects the vector going towards the surface, while rEye points from the vertex to
  // the eye, hence the minus sign. Needs rEye and a unit rObjNormal from earlier fragments.
  f.push_back({"f_calculate_objectspace_reflection", "rReflect = reflect(-rEye, rObjNormal);\n"});
  f.push_back({"f_calculate_objectspace_directionallight_diffuse_intensity",
               "rIntensity = dot(rObjNormal, $c_dirlight_direction[#].xyz);\n"});
  for (const char* n : {"f_calculate_objectspace_directionallight_diffuse_and_specular_intensity_localviewer",
                        "f_calculate_objectspace_directionallight_diffuse_and_specular_intensity_nonlocalviewer",
                        "f_calculate_objectspace_directionallight_diffuse_and_specular_intensity_rdotl"})
    f.push_back({n, kUnused});
  // Normalizing drops the distance, so a point light does not fade with range here. A vertex
  // exactly at the light gets a fixed direction, because a zero vector cannot be normalized.
  f.push_back({"f_calculate_objectspace_pointlight_vector",
               "rLightVec = $c_pointlight_position[#].xyz - rObjPos;"
               " rLightVec = dot(rLightVec, rLightVec) > 0.0 ? normalize(rLightVec) : vec3(0.0, 0.0, 1.0);\n"});
  f.push_back({"f_calculate_objectspace_pointlight_diffuse_intensity", "rIntensity = dot(rObjNormal, rLightVec);\n"});
  for (const char* n : {"f_calculate_objectspace_pointlight_diffuse_and_specular_intensity_localviewer",
                        "f_calculate_objectspace_pointlight_diffuse_and_specular_intensity_nonlocalviewer",
                        "f_calculate_objectspace_pointlight_diffuse_and_specular_intensity_rdotl"})
    f.push_back({n, kUnused});
  return f;
}

// Built on the first call and kept for the life of the program, so pointers taken from it stay
// valid.
const std::vector<Fragment>& Fragments() {
  static const std::vector<Fragment> f = MakeFragments();
  return f;
}
}  // namespace

// An empty string means the name is known but has no code; null means the name is unknown. Callers
// have to keep the two apart.
const char* FindVertexFragment(const char* name) {
  for (const Fragment& f : Fragments())
    if (std::strcmp(f.name, name) == 0) return f.code;
  return nullptr;
}

const std::vector<const char*>& VertexFragmentNames() {
  static const std::vector<const char*> names = [] {
    std::vector<const char*> n;
    for (const Fragment& f : Fragments()) n.push_back(f.name);
    return n;
  }();
  return names;
}

// Names as the fragments use them, without the leading $. Some of them, such as c_mat_power and
// c_fogconst, are read by no fragment body above.
const std::vector<const char*>& VertexConstantNames() {
  static const std::vector<const char*> names = {
      "c_constants", "c_worldviewprojection_0", "c_worldviewprojection_1", "c_worldviewprojection_2",
      "c_worldviewprojection_3", "c_uvxform_0", "c_uvxform_1", "c_mat_power", "c_pointlight_diffuse",
      "c_pointlight_specular", "c_dirlight_diffuse", "c_dirlight_specular", "c_worldviewcubemap_0",
      "c_worldviewcubemap_1", "c_worldviewcubemap_2", "c_worldview_0", "c_worldview_1", "c_worldview_2",
      "c_worldview_3", "c_worldviewit_0", "c_worldviewit_1", "c_worldviewit_2", "c_dirlight_direction",
      "c_dirlight_halfvector", "c_pointlight_position", "c_eyespace_eyevector", "c_ambient_light",
      "c_cubematrix_0", "c_cubematrix_1", "c_cubematrix_2", "c_fogconst", "c_objectspace_eyeposition",
      "c_objectspace_eyevector", "c_heightfogplane", "c_heightfogconst"};
  return names;
}
