/*
 * Defines constants and plain structs, with no shared state, for code that talks to the device
 * layer. Results are judged by their top bit, flags in the small namespaces are combined with OR,
 * and state enums act as indices below a matching count. Vertex layouts come in two forms: format
 * bits, which VertexSize turns into a byte count, and declarations built from DeclElement values.
 * The structs carry member defaults, so a fresh one has defined contents before it is filled in.
 */
#pragma once
// Values of the small device layer the rasterizer draws through: formats,
// results, render and stage states, usages, pools and lock flags. The
// numbers follow the device interface the engine was designed against, so
// stored settings and logs keep their meaning.
#include <cstdint>

namespace gfx {

using Result = uint32_t;
constexpr Result kOk = 0;
// This and the failures below have the top bit set, which is the bit Failed tests.
constexpr Result kFail = 0x80004005u;
constexpr Result kOutOfMemory = 0x8007000Eu;
constexpr Result kInvalidArg = 0x80070057u;
// The code must fit in 16 bits or it would disturb the fixed upper half. MakeError(2156) gives
// 0x8876086C.
constexpr Result MakeError(uint32_t code) { return 0x88760000u | code; }
constexpr Result kErrOutOfVideoMemory = MakeError(380);
constexpr Result kErrWrongTextureFormat = MakeError(2072);
constexpr Result kErrUnsupportedColorOperation = MakeError(2073);
constexpr Result kErrUnsupportedColorArg = MakeError(2074);
constexpr Result kErrUnsupportedAlphaOperation = MakeError(2075);
constexpr Result kErrUnsupportedAlphaArg = MakeError(2076);
constexpr Result kErrTooManyOperations = MakeError(2077);
constexpr Result kErrConflictingTextureFilter = MakeError(2078);
constexpr Result kErrUnsupportedFactorValue = MakeError(2079);
constexpr Result kErrConflictingRenderState = MakeError(2081);
constexpr Result kErrUnsupportedTextureFilter = MakeError(2082);
constexpr Result kErrConflictingTexturePalette = MakeError(2086);
constexpr Result kErrDriverInternalError = MakeError(2087);
constexpr Result kErrNotFound = MakeError(2150);
constexpr Result kErrMoreData = MakeError(2151);
constexpr Result kErrDeviceLost = MakeError(2152);
constexpr Result kErrDeviceNotReset = MakeError(2153);
constexpr Result kErrNotAvailable = MakeError(2154);
constexpr Result kErrInvalidDevice = MakeError(2155);
constexpr Result kErrInvalidCall = MakeError(2156);
// Looks at the top bit alone, so a nonzero result without that bit counts as success. Comparing
// with kOk is the stricter test.
inline bool Failed(Result r) { return (r & 0x80000000u) != 0; }

// Names list the channels from the highest bits down. In little-endian memory FMT_A8R8G8B8
// therefore starts with the blue byte, the order PixelToRgb reads.
enum Format : uint32_t {
  FMT_UNKNOWN = 0,
  FMT_R8G8B8 = 20,
  FMT_A8R8G8B8 = 21,
  FMT_X8R8G8B8 = 22,
  FMT_R5G6B5 = 23,
  FMT_X1R5G5B5 = 24,
  FMT_A1R5G5B5 = 25,
  FMT_A4R4G4B4 = 26,
  FMT_R3G3B2 = 27,
  FMT_A8 = 28,
  FMT_A8R3G3B2 = 29,
  FMT_X4R4G4B4 = 30,
  // The block formats are four-character codes: the bytes of this value, lowest first, spell DXT2.
  // They lie far outside the small numbers around them, so a format cannot index a short table
  // directly.
  FMT_DXT2 = 0x32545844,
  FMT_DXT3 = 0x33545844,
  FMT_DXT4 = 0x34545844,
  FMT_DXT5 = 0x35545844,
  FMT_D16_LOCKABLE = 70,
  FMT_D32 = 71,
  FMT_D15S1 = 73,
  FMT_D24S8 = 75,
  FMT_D24X8 = 77,
  FMT_D24X4S4 = 79,
  FMT_D16 = 80,
  FMT_INDEX16 = 101,
};

// Bytes per element of a colour, depth or index format; 0 for block formats.
uint32_t FormatBytes(Format f);
bool IsDepthFormat(Format f);

enum DevType : uint32_t { DEVTYPE_HAL = 1, DEVTYPE_REF = 2 };
enum ResourceType : uint32_t { RTYPE_SURFACE = 1, RTYPE_TEXTURE = 3, RTYPE_CUBETEXTURE = 5 };
// Objects in POOL_DEFAULT are counted in the device's iLiveDefaultPool. Its value is 0, so a
// zeroed pool field means this one.
enum Pool : uint32_t { POOL_DEFAULT = 0, POOL_MANAGED = 1, POOL_SYSTEMMEM = 2 };

namespace usage {
// On a texture, kRenderTarget marks each level as a render target, and kDynamic makes the levels
// of a POOL_DEFAULT texture lockable.
constexpr uint32_t kRenderTarget = 0x1, kDepthStencil = 0x2, kWriteOnly = 0x8, kSoftwareProcessing = 0x10,
                   kDynamic = 0x200;
}
namespace lock {
// kReadOnly has an effect on surfaces: Unlock then leaves the dirty marks alone and tells the
// device that nothing was written. Buffers merely store the flags.
constexpr uint32_t kReadOnly = 0x10, kNoSysLock = 0x800, kNoOverwrite = 0x1000, kDiscard = 0x2000;
}
namespace clear {
constexpr uint32_t kTarget = 0x1, kZBuffer = 0x2, kStencil = 0x4;
}
namespace create {
constexpr uint32_t kSoftwareVertexProcessing = 0x20, kHardwareVertexProcessing = 0x40, kMixedVertexProcessing = 0x80;
}
namespace caps {
constexpr uint32_t kDevHwTransformAndLight = 0x10000;
constexpr uint32_t kTextureCubeMap = 0x800;
// Each bit is 1 shifted by the TexOp value minus one: TOP_SELECTARG2 is 3, giving 0x4, and
// TOP_MODULATE4X is 6, giving 0x20.
constexpr uint32_t kTexOpSelectArg2 = 0x4, kTexOpModulate4x = 0x20;
constexpr uint32_t kFilterMinAnisotropic = 0x400, kFilterMagAnisotropic = 0x4000000;
}  // namespace caps

enum RenderState : uint32_t {
  RS_ZENABLE = 7,
  RS_FILLMODE = 8,
  RS_SHADEMODE = 9,
  RS_LINEPATTERN = 10,
  RS_ZWRITEENABLE = 14,
  RS_ALPHATESTENABLE = 15,
  RS_SRCBLEND = 19,
  RS_DESTBLEND = 20,
  RS_CULLMODE = 22,
  RS_ZFUNC = 23,
  RS_ALPHAREF = 24,
  RS_ALPHAFUNC = 25,
  RS_DITHERENABLE = 26,
  RS_ALPHABLENDENABLE = 27,
  RS_FOGENABLE = 28,
  RS_SPECULARENABLE = 29,
  RS_FOGCOLOR = 34,
  RS_FOGTABLEMODE = 35,
  RS_FOGSTART = 36,
  RS_FOGEND = 37,
  RS_EDGEANTIALIAS = 40,
  RS_ZBIAS = 47,
  RS_RANGEFOGENABLE = 48,
  RS_TEXTUREFACTOR = 60,
  RS_CLIPPING = 136,
  RS_LIGHTING = 137,
  RS_AMBIENT = 139,
  RS_FOGVERTEXMODE = 140,
  RS_COLORVERTEX = 141,
  RS_NORMALIZENORMALS = 143,
  RS_DIFFUSEMATERIALSOURCE = 145,
  RS_SPECULARMATERIALSOURCE = 146,
  RS_AMBIENTMATERIALSOURCE = 147,
  RS_EMISSIVEMATERIALSOURCE = 148,
  RS_SOFTWAREVERTEXPROCESSING = 153,
};
// The largest state above is 153, so a table of this many entries can be indexed by the state
// value itself, with unused gaps.
constexpr uint32_t kRenderStateCount = 256;

enum StageState : uint32_t {
  TSS_COLOROP = 1,
  TSS_COLORARG1 = 2,
  TSS_COLORARG2 = 3,
  TSS_ALPHAOP = 4,
  TSS_ALPHAARG1 = 5,
  TSS_ALPHAARG2 = 6,
  TSS_TEXCOORDINDEX = 11,
  TSS_ADDRESSU = 13,
  TSS_ADDRESSV = 14,
  TSS_MAGFILTER = 16,
  TSS_MINFILTER = 17,
  TSS_MIPFILTER = 18,
  TSS_MIPMAPLODBIAS = 19,
  TSS_MAXANISOTROPY = 21,
  TSS_TEXTURETRANSFORMFLAGS = 24,
};
// Works like kRenderStateCount for one stage; the largest stage state above is 24.
constexpr uint32_t kStageStateCount = 32;
constexpr uint32_t kMaxStages = 8;

// Numbering starts at 1, so a zeroed entry is not a valid operation and does not mean TOP_DISABLE.
enum TexOp : uint32_t {
  TOP_DISABLE = 1,
  TOP_SELECTARG1 = 2,
  TOP_SELECTARG2 = 3,
  TOP_MODULATE = 4,
  TOP_MODULATE2X = 5,
  TOP_MODULATE4X = 6,
  TOP_ADD = 7,
  TOP_BLENDFACTORALPHA = 14,
  TOP_MODULATEALPHA_ADDCOLOR = 18,
};
// Here 0 is a real value: a zeroed argument selects the diffuse colour.
enum TexArg : uint32_t { TA_DIFFUSE = 0, TA_CURRENT = 1, TA_TEXTURE = 2, TA_TFACTOR = 3, TA_SPECULAR = 4 };
enum Blend : uint32_t {
  BLEND_ZERO = 1,
  BLEND_ONE = 2,
  BLEND_SRCCOLOR = 3,
  BLEND_INVSRCCOLOR = 4,
  BLEND_SRCALPHA = 5,
  BLEND_INVSRCALPHA = 6,
  BLEND_DESTALPHA = 7,
  BLEND_INVDESTALPHA = 8,
  BLEND_DESTCOLOR = 9,
  BLEND_INVDESTCOLOR = 10,
};
enum Cull : uint32_t { CULL_NONE = 1, CULL_CW = 2, CULL_CCW = 3 };
// The value minus one is a set of accepted outcomes, with 1 for less, 2 for equal and 4 for
// greater. CMP_LESSEQUAL is 4, and 3 is less plus equal.
enum Cmp : uint32_t {
  CMP_NEVER = 1,
  CMP_LESS = 2,
  CMP_EQUAL = 3,
  CMP_LESSEQUAL = 4,
  CMP_GREATER = 5,
  CMP_NOTEQUAL = 6,
  CMP_GREATEREQUAL = 7,
  CMP_ALWAYS = 8
};
enum Fill : uint32_t { FILL_POINT = 1, FILL_WIREFRAME = 2, FILL_SOLID = 3 };
enum Shade : uint32_t { SHADE_FLAT = 1, SHADE_GOURAUD = 2 };
enum TexFilter : uint32_t { TEXF_NONE = 0, TEXF_POINT = 1, TEXF_LINEAR = 2, TEXF_ANISOTROPIC = 3 };
enum TexAddress : uint32_t { TADDRESS_WRAP = 1, TADDRESS_MIRROR = 2, TADDRESS_CLAMP = 3 };
enum FogMode : uint32_t { FOG_NONE = 0, FOG_EXP = 1, FOG_EXP2 = 2, FOG_LINEAR = 3 };
enum MaterialSource : uint32_t { MCS_MATERIAL = 0, MCS_COLOR1 = 1, MCS_COLOR2 = 2 };
// Lies above the low 16 bits, leaving those free for a coordinate set number in the same value.
constexpr uint32_t kTciCameraSpaceReflectionVector = 0x30000;
constexpr uint32_t kTtffCount3 = 3;

// The values are sparse and TS_WORLD is 256, so a table indexed directly by kind needs at least
// 257 entries.
enum TransformKind : uint32_t { TS_VIEW = 2, TS_PROJECTION = 3, TS_TEXTURE0 = 16, TS_TEXTURE1 = 17, TS_WORLD = 256 };
enum PrimitiveType : uint32_t { PT_POINTLIST = 1, PT_LINELIST = 2, PT_LINESTRIP = 3, PT_TRIANGLELIST = 4 };
enum LightType : uint32_t { LIGHT_POINT = 1, LIGHT_SPOT = 2, LIGHT_DIRECTIONAL = 3 };

// Vertex format bits.
namespace fvf {
// kXyz and kXyzRhw exclude each other; VertexSize returns 0 when both are set or neither is. The
// other bits are optional additions.
constexpr uint32_t kXyz = 0x2, kXyzRhw = 0x4, kNormal = 0x10, kDiffuse = 0x40, kSpecular = 0x80;
// The number of texture coordinate sets sits in bits 8 to 11, so 0x200 means two sets.
constexpr uint32_t kTexCountShift = 8;
constexpr uint32_t kTL = 0x2C4;        // screen x, y, z, rhw, diffuse, specular, two uv pairs
// 12 + 4 + 4 = 20 bytes per vertex.
constexpr uint32_t kLine = 0xC2;       // x, y, z, diffuse, specular
// Position, normal and one uv pair: 12 + 12 + 8 = 32 bytes. The next format adds a diffuse colour
// for 36, and the last has two uv pairs and no colour for 40.
constexpr uint32_t kPosNormUv = 0x112;
constexpr uint32_t kPosNormColorUv = 0x152;
constexpr uint32_t kPosNormUv2 = 0x212;
}  // namespace fvf
// Bytes of one vertex of a format; 0 when the bits are not a vertex format.
uint32_t VertexSize(uint32_t vertexFormat);
// Vertex-program declarations: one element per register read, in stream
// order (packed, no gaps), then kDeclEnd.
enum DeclType : uint32_t { DECL_FLOAT2 = 2, DECL_FLOAT3 = 3, DECL_COLOR = 4 };
// The type takes the low byte and the register the bits above it: register 5 with DECL_COLOR gives
// 0x504.
constexpr uint32_t DeclElement(uint32_t reg, DeclType type) { return reg << 8 | type; }
// Cannot collide with an element, whose low byte is 2, 3 or 4 and never 0xFF.
constexpr uint32_t kDeclEnd = 0xFFFFFFFFu;
// Takes the bare type, not a packed element. Any value other than the two float types counts as 4
// bytes, so a walk must stop at kDeclEnd before calling this. DECL_FLOAT3, DECL_COLOR, DECL_FLOAT2
// lie at offsets 0, 12 and 16 and fill 24 bytes.
constexpr uint32_t DeclTypeBytes(uint32_t type) { return type == DECL_FLOAT2 ? 8 : type == DECL_FLOAT3 ? 12 : 4; }
// Vertex shader handles above this are programs, below it formats.
constexpr uint32_t kFirstProgramHandle = 0x10000;

struct DisplayMode {
  uint32_t uWidth = 0;
  uint32_t uHeight = 0;
  uint32_t uRefreshRate = 0;
  Format format = FMT_UNKNOWN;
};

// The defaults claim no capability at all, so whatever a device supports has to be filled in.
struct Caps {
  uint32_t uDevCaps = 0;
  uint32_t uTextureCaps = 0;
  uint32_t uTextureFilterCaps = 0;
  uint32_t uTextureOpCaps = 0;
  uint32_t uMaxTextureWidth = 0;
  uint32_t uMaxTextureBlendStages = 0;
  uint32_t uMaxActiveLights = 0;
  uint32_t uVertexShaderVersion = 0;
};

enum SwapEffect : uint32_t { SWAPEFFECT_DISCARD = 1 };
namespace present {
constexpr uint32_t kFlagLockableBackBuffer = 0x1;
constexpr uint32_t kIntervalDefault = 0, kIntervalOne = 1;
}  // namespace present

// The defaults ask for a windowed device with one back buffer and a 16-bit depth buffer. Back
// buffer size and format start as 0 and FMT_UNKNOWN.
struct PresentParameters {
  uint32_t uBackBufferWidth = 0;
  uint32_t uBackBufferHeight = 0;
  Format backBufferFormat = FMT_UNKNOWN;
  uint32_t uBackBufferCount = 1;
  uint32_t uMultiSampleType = 0;
  uint32_t uSwapEffect = SWAPEFFECT_DISCARD;
  void* hDeviceWindow = nullptr;
  bool bWindowed = true;
  bool bEnableAutoDepthStencil = true;
  Format autoDepthStencilFormat = FMT_D16;
  uint32_t uFlags = 0;
  uint32_t uRefreshRate = 0;
  uint32_t uPresentationInterval = present::kIntervalDefault;
};

struct Viewport {
  uint32_t uX = 0, uY = 0, uWidth = 0, uHeight = 0;
  float fMinZ = 0.0f, fMaxZ = 1.0f;
  // Compares member by member with float equality, so a viewport holding a NaN is unequal even to
  // itself.
  bool operator==(const Viewport&) const = default;
};

struct ColorValue {
  float r = 0, g = 0, b = 0, a = 0;
  bool operator==(const ColorValue&) const = default;
};
struct Material {
  ColorValue diffuse, ambient, specular, emissive;
  float fPower = 0.0f;
  bool operator==(const Material&) const = default;
};
struct Vec3 {
  float x = 0, y = 0, z = 0;
  bool operator==(const Vec3&) const = default;
};
// A fresh light is directional but has a zero direction and black colours, so it needs both set to
// have a meaningful effect.
struct Light {
  LightType type = LIGHT_DIRECTIONAL;
  ColorValue diffuse, specular, ambient;
  Vec3 position, direction;
  float fRange = 0, fFalloff = 0, fAttenuation0 = 0, fAttenuation1 = 0, fAttenuation2 = 0, fTheta = 0, fPhi = 0;
  bool operator==(const Light&) const = default;
};

// Row-major 4 by 4 for row vectors, as the rasterizer builds them.
struct Matrix {
  // Starts as the identity. Row r, column c is m[4 * r + c], and with row vectors a translation
  // sits in m[12] to m[14].
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};

}  // namespace gfx
