#include "core/timing/TimingFunction.h"

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "core/DebugLog.h"
#include "core/math/Checked.h"
#include "core/text/DefinitionReaders.h"
#include "core/text/TextTokenizer.h"
#include "platform/PlatformRandom.h"

namespace {

struct ShapeTable {
  const char* pName;
  int iCount;
  float fSamples[9];
};

bool gNoiseReady = false;

// NOISE's samples are drawn into its row once.
ShapeTable gShapes[TimingFunction::kShapeCount] = {
    {"NULL", 0, {}},
    {"CONSTANT", 1, {1}},
    {"NOISE", 8, {}},
    {"LINEAR_SPIKE", 3, {0, 1, 0}},
    {"LINEAR_RISE", 2, {0, 1}},
    {"LINEAR_FALL", 2, {1, 0}},
    {"LINEAR_WAVE", 5, {0.5f, 1, 0.5f, 0, 0.5f}},
    {"SMOOTH_SPIKE", 7, {0, 0.3f, 0.7f, 1, 0.7f, 0.3f, 0}},
    {"SMOOTH_RISE", 4, {0, 0.3f, 0.7f, 1}},
    {"SMOOTH_FALL", 4, {1, 0.7f, 0.3f, 0}},
    {"SMOOTH_WAVE", 9, {0.5f, 0.8f, 1, 0.8f, 0.5f, 0.2f, 0, 0.2f, 0.5f}},
    {"FAST_SPIKE", 7, {0, 0.5f, 0.9f, 1, 0.9f, 0.5f, 0}},
    {"FAST_RISE", 4, {0, 0.5f, 0.9f, 1}},
    {"FAST_FALL", 4, {1, 0.9f, 0.5f, 0}},
    {"SLOW_SPIKE", 7, {0, 0.1f, 0.5f, 1, 0.5f, 0.1f, 0}},
    {"SLOW_RISE", 4, {0, 0.1f, 0.5f, 1}},
    {"SLOW_FALL", 4, {1, 0.5f, 0.1f, 0}},
};

// The named shapes laid out for the evaluator, one row each: the samples,
// each sample's step to the next (the same float subtraction the
// interpolation would do, done once), the span and the last pair.
// CONSTANT's lone sample is doubled so that it interpolates like the rest;
// NULL's row is never read. Filled at start-up and again when the NOISE
// samples are drawn.
struct alignas(64) SampleRun {
  float fSamples[9];
  float fSteps[8];
  float fSpan;        // samples - 1
  int32_t iLastPair;  // samples - 2: the last index that has a successor
};
SampleRun gRuns[TimingFunction::kShapeCount];

void FillRuns() {
  for (int shape = 0; shape < TimingFunction::kShapeCount; ++shape) {
    const ShapeTable& s = gShapes[shape];
    SampleRun& r = gRuns[shape];
    // A lone sample (CONSTANT) runs flat to itself: v + 0 * (x - i) is v.
    int n = s.iCount == 1 ? 2 : s.iCount;
    for (int i = 0; i < n; ++i) r.fSamples[i] = s.fSamples[i < s.iCount ? i : 0];
    for (int i = 0; i + 1 < n; ++i) r.fSteps[i] = r.fSamples[i + 1] - r.fSamples[i];
    r.fSpan = static_cast<float>(n - 1);
    r.iLastPair = n - 2;
  }
}
[[maybe_unused]] const bool gRunsFilled = (FillRuns(), true);

constexpr const char* kComment = "//";
constexpr const char* kOperators = "()+-/*";
constexpr const char* kConstantDelimiters = "!\"+=-(){}[]&*^%$#@?',.<>~`:;";

template <class T>
inline T Load(const uint8_t* p) {
  T v;
  std::memcpy(&v, p, sizeof(T));
  return v;
}
template <class T>
inline void Append(std::vector<uint8_t>& s, T v) {
  uint8_t b[sizeof(T)];
  std::memcpy(b, &v, sizeof(T));
  s.insert(s.end(), b, b + sizeof(T));
}

size_t AppendHeader(std::vector<uint8_t>& s, int32_t kind, float constant) {
  size_t at = s.size();
  Append<int32_t>(s, kind);
  Append<int32_t>(s, -1);
  Append<float>(s, constant);
  return at;
}

float ParseConstant(const std::string& text) {
  CTextTokenizer t(text.c_str(), kConstantDelimiters, kComment, 256);
  return ToFiniteFloat(std::strtod(t.NextToken(), nullptr));
}

void ParseShapeTerm(const char* text, std::vector<uint8_t>& s) {
  float phase = 0, period = 1, rate = 1, amp = 1, maskFactor = 1;
  int16_t shape = 0;
  uint16_t flags = 0;
  std::vector<float> values;

  CTextTokenizer t(text, "()=,", kComment, 256);
  for (;;) {
    const char* tok = t.NextToken();
    if (!*tok) break;
    if (!TokenEqualsNoCase(tok, "type")) continue;
    t.NextToken();
    if (!t.LastWasDelimiter()) break;
    const char* v = t.NextToken();
    if (!*v) break;
    if (std::strcmp(v, "(") == 0) {
      for (;;) {
        const char* num = t.NextToken();
        values.push_back(ToFiniteFloat(std::strtod(num, nullptr)));
        if (!*num || std::strcmp(t.NextToken(), ",") != 0) break;
      }
      break;
    }
    for (int i = 0; i < TimingFunction::kShapeCount; ++i)
      if (TokenEqualsNoCase(v, gShapes[i].pName)) {
        shape = static_cast<int16_t>(i);
        break;
      }
  }

  if (ParseFlag(text, "P")) flags |= TimingFunction::kPeriodic;
  if (ParseFlag(text, "period")) {
    period = ParseFloat(text, "period");
    if (!(period > 0)) period = 1;
    rate = 1 / period;
  }
  if (ParseFlag(text, "amp")) amp = ParseFloat(text, "amp");
  if (ParseFlag(text, "phase")) phase = ParseFloat(text, "phase");
  if (ParseFlag(text, "mask")) {
    float m = ParseFloat(text, "mask");
    if (m > 0) {
      flags |= TimingFunction::kMasked;
      maskFactor = period / m;
    }
  }

  Append<float>(s, phase);
  Append<float>(s, period);
  Append<float>(s, rate);
  Append<float>(s, amp);
  Append<float>(s, maskFactor);
  Append<int16_t>(s, shape);
  Append<uint16_t>(s, flags);
  Append<int32_t>(s, static_cast<int32_t>(values.size()));
  for (float v : values) Append<float>(s, v);
}

struct WorkItem {
  std::string sText;
  long iPatchAt;  // header whose rightOffset points here, or -1
  int iDepth;
};

// Compiles one node of the tree; pushes its operands (right first, so the
// left one is compiled next and the stream stays in pre-order). False when
// the tree grows deeper than allowed.
bool CompileNode(const WorkItem& item, std::vector<uint8_t>& s, std::vector<WorkItem>& work) {
  const std::string& text = item.sText;
  CTextTokenizer t(text.c_str(), kOperators, kComment, 256);
  int depth = 0;
  bool haveOp = false, haveKeyword = false;
  int minOpDepth = 0, minKeywordDepth = 0;
  struct Candidate {
    size_t uPos;
    char cOp;
    int iDepth;
  };
  std::vector<Candidate> ops;
  std::vector<Candidate> keywords;
  for (;;) {
    const char* tok = t.NextToken();
    if (!*tok) break;
    size_t pos = static_cast<size_t>(t.GetTokenStart() - text.c_str());
    if (t.LastWasDelimiter()) {
      char c = tok[0];
      if (c == '(') {
        ++depth;
      } else if (c == ')') {
        --depth;
      } else {
        if (!haveOp || depth < minOpDepth) minOpDepth = depth;
        haveOp = true;
        ops.push_back({pos, c, depth});
      }
    } else if (TokenEqualsNoCase(tok, "function")) {
      if (!haveKeyword || depth < minKeywordDepth) minKeywordDepth = depth;
      haveKeyword = true;
      keywords.push_back({pos, 0, depth});
    }
  }

  if (!haveOp && !haveKeyword) {
    AppendHeader(s, TimingFunction::kConstant, ParseConstant(text));
    return true;
  }
  // The first pass d = 0, 1, ... that sees an operator or the keyword at a
  // bracket depth of at most d.
  int lowest = haveOp ? minOpDepth : minKeywordDepth;
  if (haveKeyword && minKeywordDepth < lowest) lowest = minKeywordDepth;
  int pass = lowest > 0 ? lowest : 0;

  if (haveOp && minOpDepth <= pass) {
    const Candidate* split = nullptr;
    const Candidate* splitWeak = nullptr;
    for (const Candidate& c : ops) {
      if (c.iDepth > pass) continue;
      if (c.cOp == '+' || c.cOp == '-') splitWeak = &c;
      else split = &c;
    }
    if (splitWeak) split = splitWeak;
    if (item.iDepth + 1 > TimingFunction::kMaxDepth) return false;
    int32_t kind = split->cOp == '*' ? TimingFunction::kProduct
                 : split->cOp == '+' ? TimingFunction::kSum
                 : split->cOp == '-' ? TimingFunction::kDifference
                                     : TimingFunction::kQuotient;
    size_t at = AppendHeader(s, kind, 0);
    work.push_back({text.substr(split->uPos + 1), static_cast<long>(at), item.iDepth + 1});
    work.push_back({text.substr(0, split->uPos), -1, item.iDepth + 1});
    return true;
  }
  const Candidate* kw = nullptr;
  for (const Candidate& c : keywords)
    if (c.iDepth <= pass) {
      kw = &c;
      break;
    }
  AppendHeader(s, TimingFunction::kShape, 0);
  ParseShapeTerm(text.c_str() + kw->uPos, s);
  return true;
}

}  // namespace

void TimingFunction::InitNoise() {
  for (int i = 0; i < 8; ++i)
    gShapes[kNoise].fSamples[i] = static_cast<float>(plat::Rand()) / static_cast<float>(plat::RandMax);
  FillRuns();
  gNoiseReady = true;
}

const char* TimingFunction::GetShapeName(int shape) {
  return shape >= 0 && shape < kShapeCount ? gShapes[shape].pName : nullptr;
}

void TimingFunction::Parse(const char* text, std::vector<uint8_t>& stream) {
  if (!gNoiseReady) InitNoise();
  if (!text) text = "";
  const size_t start = stream.size();
  size_t len = std::strlen(text);
  if (len > kMaxTextLength) {
    DebugPrintf("Timing function of %zu characters is too long; using 0\n", len);
    AppendHeader(stream, kConstant, 0);
    return;
  }
  // An explicit work list rather than recursion, so a long chain of terms
  // cannot exhaust the stack.
  std::vector<WorkItem> work;
  work.push_back({std::string(text, len), -1, 0});
  while (!work.empty()) {
    WorkItem item = std::move(work.back());
    work.pop_back();
    if (item.iPatchAt >= 0) {
      int32_t off = static_cast<int32_t>(stream.size() - static_cast<size_t>(item.iPatchAt));
      std::memcpy(stream.data() + item.iPatchAt + 4, &off, 4);
    }
    if (!CompileNode(item, stream, work)) {
      DebugPrintf("Timing function nests deeper than %d terms; using 0\n", kMaxDepth);
      stream.resize(start);
      AppendHeader(stream, kConstant, 0);
      return;
    }
  }
}

namespace {

// Evaluation runs for every live particle every frame. Everything below
// gives bit for bit what the plain reading of a node gives:
//   b := (t - phase) * rate; periodic: b -= floor(b); masked: c := b * maskFactor,
//   0 when c > 1, else b := c; 0 unless 0 <= b < 1; then the list (or the
//   named shape) interpolated at b, times amp.

// b - floor(b), bit for bit. Where the processor has a rounding
// instruction (kRound) that is one instruction and a subtraction. Without
// one, the library call is avoided: every float of magnitude 2^23 or more
// is an integer, so clamping there changes no fraction and keeps the
// truncation exact; adding b - b (+0 when b is finite) gives infinities and
// NaN their NaN back and turns the -0 that b = -0 leaves into the +0 that
// b - floor(b) gives.
template <bool kRound>
[[gnu::always_inline]] inline float Fraction(float b) {
  if constexpr (kRound) {
    return b - std::floor(b);
  } else {
    constexpr float kWhole = 8388608.0f;  // 2^23
    float c = b > -kWhole ? b : -kWhole;  // NaN takes the bound; b - b brings it back
    c = c < kWhole ? c : kWhole;
    float f = c - static_cast<float>(static_cast<int32_t>(c));
    if (f < 0) f += 1.0f;
    return f + (b - b);
  }
}

// Period and mask: false when the mask leaves this moment out.
template <bool kRound>
[[gnu::always_inline]] inline bool ApplyFlags(const uint8_t* leaf, uint32_t shapeFlags, float& b) {
  if (shapeFlags & (TimingFunction::kPeriodic << 16)) b = Fraction<kRound>(b);
  if (shapeFlags & (TimingFunction::kMasked << 16)) {
    float c = b * Load<float>(leaf + 16);
    if (c > 1) return false;
    b = c;
  }
  return true;
}

// b >= 0 && b < 1 with NaN outside, as one unsigned compare: adding 0 makes
// -0 the +0 whose bits are 0, and every other negative or NaN has its sign
// or exponent bits high. b itself stays as it was for the interpolation.
[[gnu::always_inline]] inline bool InUnitRange(float b) {
  return std::bit_cast<uint32_t>(b + 0.0f) < 0x3F800000u;
}

[[gnu::always_inline]] inline float Interpolate(float s0, float step, float x, int64_t i, float amp) {
  return (s0 + step * (x - static_cast<float>(i))) * amp;
}

// A shape term, from its node's header.
template <bool kRound>
[[gnu::always_inline]] inline float EvaluateShape(const uint8_t* node, float t) {
  const uint8_t* leaf = node + TimingFunction::kHeaderSize;
  float b = (t - Load<float>(leaf)) * Load<float>(leaf + 8);
  uint32_t shapeFlags = Load<uint32_t>(leaf + 20);  // the shape index, the flags above it
  int32_t count = Load<int32_t>(leaf + 24);
  if (count > 0) {  // the term's own list
    if (shapeFlags >> 16) [[unlikely]] {
      if (!ApplyFlags<kRound>(leaf, shapeFlags, b)) return 0;
    }
    if (!InUnitRange(b)) return 0;
    const uint8_t* s = leaf + TimingFunction::kLeafSize;
    if (count == 1) [[unlikely]]
      return Load<float>(s) * Load<float>(leaf + 12);
    float x = b * static_cast<float>(count - 1);
    int64_t i = static_cast<int64_t>(x);
    if (i > count - 2) i = count - 2;
    s += 4 * i;
    float s0 = Load<float>(s);
    return Interpolate(s0, Load<float>(s + 4) - s0, x, i, Load<float>(leaf + 12));
  }
  // A named shape. One compare finds the plain terms of the shapes that
  // have a run; a periodic one is nearly as quick.
  constexpr uint32_t kFirstRun = TimingFunction::kConstantShape, kRuns = TimingFunction::kShapeCount - kFirstRun;
  if (shapeFlags - kFirstRun >= kRuns) [[unlikely]] {
    constexpr uint32_t kPeriodicOnly = TimingFunction::kPeriodic << 16;
    if (shapeFlags - kPeriodicOnly - kFirstRun < kRuns) {
      b = Fraction<kRound>(b);
    } else {
      if ((shapeFlags & 0xFFFF) - kFirstRun >= kRuns) return 0;  // NULL, or an index past the table
      if (!ApplyFlags<kRound>(leaf, shapeFlags, b)) return 0;
    }
    shapeFlags &= 0xFFFF;
  }
  if (!InUnitRange(b)) return 0;
  const uint8_t* run = reinterpret_cast<const uint8_t*>(gRuns) + sizeof(SampleRun) * shapeFlags;
  float x = b * Load<float>(run + offsetof(SampleRun, fSpan));
  int64_t i = static_cast<int64_t>(x);
  int64_t lastPair = Load<int32_t>(run + offsetof(SampleRun, iLastPair));
  if (i > lastPair) i = lastPair;
  const uint8_t* at = run + 4 * i;
  return Interpolate(Load<float>(at + offsetof(SampleRun, fSamples)), Load<float>(at + offsetof(SampleRun, fSteps)), x,
                     i, Load<float>(leaf + 12));
}

inline bool IsOperator(int32_t kind) {
  return static_cast<uint32_t>(kind) - TimingFunction::kProduct <= TimingFunction::kQuotient - TimingFunction::kProduct;
}

[[gnu::always_inline]] inline float Combine(int32_t kind, float left, float right) {
  switch (kind) {
    case TimingFunction::kSum:
      return right + left;
    case TimingFunction::kProduct:
      return right * left;
    case TimingFunction::kDifference:
      return left - right;
    default:
      return left / right;  // a zero divisor gives infinity, as authored
  }
}

// A node that is not an operator: a shape term, a constant, or (in a
// damaged stream) an unknown kind, which reads as 0.
template <bool kRound>
[[gnu::always_inline]] inline float EvaluateOperand(const uint8_t* node, int32_t kind, float t) {
  if (kind == TimingFunction::kShape) [[likely]]
    return EvaluateShape<kRound>(node, t);
  return kind == TimingFunction::kConstant ? Load<float>(node + 8) : 0.0f;
}

// The tree by plain recursion, for trees nested deeper on the right than
// the walk below parks (which Parse never writes).
template <bool kRound>
float EvaluateNested(const uint8_t* node, float t) {
  int32_t kind = Load<int32_t>(node);
  if (!IsOperator(kind)) return EvaluateOperand<kRound>(node, kind, t);
  float left = EvaluateNested<kRound>(node + TimingFunction::kHeaderSize, t);
  return Combine(kind, left, EvaluateNested<kRound>(node + Load<int32_t>(node + 4), t));
}

// A binary node's left operand follows its header, so a left spine (the
// shape a chain a + b - c * d ... compiles to) is a run of headers: it is
// walked down by stepping over them and back up by stepping back, with
// the running value in a register. Only an operator on the right starts a
// new spine; the operator waiting for it is parked below. The walk makes
// no calls, so it needs no registers saved: the one way out is the
// recursive form, taken (from the top) only when the parking runs out.
template <bool kRound>
[[gnu::always_inline]] inline float EvaluateTree(const uint8_t* node, float t) {
  struct Parked {
    const uint8_t* pOp;
    int32_t iSpine;  // top of the spine the operator is on, from node
    float fLeft;
  };
  constexpr int kMaxParked = TimingFunction::kMaxDepth;  // as deep as Parse nests
  Parked parked[kMaxParked];
  int nParked = 0;
  const uint8_t* spine = node;
  const uint8_t* p;
  float value;
descend:
  p = spine;
  int32_t kind;
  while (IsOperator(kind = Load<int32_t>(p))) p += TimingFunction::kHeaderSize;
  value = EvaluateOperand<kRound>(p, kind, t);
  for (;;) {
    while (p != spine) {
      p -= TimingFunction::kHeaderSize;
      const uint8_t* right = p + Load<int32_t>(p + 4);
      int32_t rightKind = Load<int32_t>(right);
      float r;
      if (rightKind == TimingFunction::kShape) [[likely]] {
        r = EvaluateShape<kRound>(right, t);
      } else if (!IsOperator(rightKind)) {
        r = rightKind == TimingFunction::kConstant ? Load<float>(right + 8) : 0.0f;
      } else if (const uint8_t* far = right + Load<int32_t>(right + 4);
                 !IsOperator(Load<int32_t>(right + TimingFunction::kHeaderSize)) && !IsOperator(Load<int32_t>(far))) {
        // two plain operands under an operator on the right (the b * c of
        // a + b * c): nothing to park
        const uint8_t* near = right + TimingFunction::kHeaderSize;
        float l = EvaluateOperand<kRound>(near, Load<int32_t>(near), t);
        r = Combine(rightKind, l, EvaluateOperand<kRound>(far, Load<int32_t>(far), t));
      } else {
        if (nParked == kMaxParked) [[unlikely]]
          return EvaluateNested<kRound>(node, t);
        parked[nParked++] = {p, static_cast<int32_t>(spine - node), value};
        spine = right;
        goto descend;
      }
      value = Combine(Load<int32_t>(p), value, r);
    }
    if (nParked == 0) return value;
    const Parked& w = parked[--nParked];
    spine = node + w.iSpine;
    p = w.pOp;
    value = Combine(Load<int32_t>(p), w.fLeft, value);
  }
}

float EvaluatePlain(const uint8_t* node, float t) { return EvaluateTree<false>(node, t); }

#if defined(__x86_64__) || defined(__i386__)
// The same walk built for processors with the rounding instructions, which
// take floor at the cost of one instruction. Chosen once at start-up;
// until then (and elsewhere) the plain build serves. It starts on a cache
// line so that where its branches fall against the 32-byte fetch windows
// (which this processor's decoded-instruction cache is touchy about) does
// not move with whatever the linker places before it.
[[gnu::target("avx"), gnu::aligned(64)]] float EvaluateRounding(const uint8_t* node, float t) { return EvaluateTree<true>(node, t); }

using EvaluateFn = float (*)(const uint8_t*, float);
EvaluateFn gEvaluate = EvaluatePlain;
[[maybe_unused]] const bool gEvaluateChosen = [] {
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx")) gEvaluate = EvaluateRounding;
  return true;
}();
#else
constexpr float (*gEvaluate)(const uint8_t*, float) = EvaluatePlain;
#endif

}  // namespace

float TimingFunction::Evaluate(const uint8_t* node, float t) { return node ? gEvaluate(node, t) : 0.0f; }

float TimingFunction::EvaluatePortable(const uint8_t* node, float t) { return node ? EvaluatePlain(node, t) : 0.0f; }

void TimingFunction::WriteUsage(std::string& out) {
  out += "function( type=<typestring>, [P], [period=n], [amp=n], [phase=n], [mask=n] )";
}
