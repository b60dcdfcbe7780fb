#include "core/timing/TimingFunction.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/DebugLog.h"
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
  return static_cast<float>(std::strtod(t.NextToken(), nullptr));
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
        values.push_back(static_cast<float>(std::strtod(num, nullptr)));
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

// The general form of a shape term: every flag, every shape, every list
// length, read straight from the leaf record.
[[gnu::noinline]] float EvaluateShape(const uint8_t* leaf, float t) {
  float phase = Load<float>(leaf);
  float rate = Load<float>(leaf + 8);
  float amp = Load<float>(leaf + 12);
  float maskFactor = Load<float>(leaf + 16);
  int16_t shape = Load<int16_t>(leaf + 20);
  uint16_t flags = Load<uint16_t>(leaf + 22);
  int32_t count = Load<int32_t>(leaf + 24);

  float b = (t - phase) * rate;
  if (flags & TimingFunction::kPeriodic) b -= std::floor(b);
  if (flags & TimingFunction::kMasked) {
    float c = b * maskFactor;
    if (c > 1) return 0;
    b = c;
  }
  if (!(b >= 0 && b < 1)) return 0;

  const uint8_t* samples;
  int n;
  if (count > 0) {
    samples = leaf + TimingFunction::kLeafSize;
    n = count;
  } else {
    if (shape < 0 || shape >= TimingFunction::kShapeCount) return 0;
    samples = reinterpret_cast<const uint8_t*>(gShapes[shape].fSamples);
    n = gShapes[shape].iCount;
    if (n == 0) return 0;
  }
  if (n == 1) return Load<float>(samples) * amp;
  float x = b * static_cast<float>(n - 1);
  int i = static_cast<int>(x);
  if (i > n - 2) i = n - 2;
  float s0 = Load<float>(samples + 4 * static_cast<size_t>(i));
  float s1 = Load<float>(samples + 4 * static_cast<size_t>(i) + 4);
  return (s0 + (s1 - s0) * (x - static_cast<float>(i))) * amp;
}

// Evaluation runs for every live particle every frame, so the common terms
// take a shorter road below. Everything there gives bit for bit what the
// general forms give; anything unusual is handed to them.

// b - floor(b), bit for bit, without the library call. Below 2^23 the
// truncation is exact and so is b - trunc(b); the + 0 turns the -0 that
// b = -0 leaves into the +0 the general form gives.
[[gnu::always_inline]] inline float Fraction(float b) {
  if (!(std::fabs(b) < 8388608.0f)) return b - std::floor(b);  // huge, infinite or NaN
  float f = b - static_cast<float>(static_cast<int32_t>(b));
  if (f < 0) f += 1.0f;
  return f + 0.0f;
}

// The named shapes' sample runs as the interpolation wants them, so the
// fast road reads one small row instead of converting the count each time.
// Rows of fewer than two samples are left to the general form.
struct SampleRun {
  const float* pSamples;
  float fSpan;      // samples - 1
  int32_t iLastPair;  // samples - 2: the last index that has a successor
};
const std::array<SampleRun, TimingFunction::kShapeCount> gRuns = [] {
  std::array<SampleRun, TimingFunction::kShapeCount> runs{};
  for (int i = 0; i < TimingFunction::kShapeCount; ++i)
    runs[i] = {gShapes[i].fSamples, static_cast<float>(gShapes[i].iCount - 1), gShapes[i].iCount - 2};
  return runs;
}();

[[gnu::always_inline]] inline float Interpolate(const uint8_t* samples, float x, int32_t lastPair) {
  int32_t i = static_cast<int32_t>(x);
  if (i > lastPair) i = lastPair;
  float s0 = Load<float>(samples + 4 * static_cast<size_t>(i));
  float s1 = Load<float>(samples + 4 * static_cast<size_t>(i) + 4);
  return s0 + (s1 - s0) * (x - static_cast<float>(i));
}

// A shape term with a sample list of two or more values (the user's or a
// named shape's); the rare rest (one value, NULL, CONSTANT, an unknown
// shape) goes to the general form.
[[gnu::always_inline]] inline float EvaluateShapeFast(const uint8_t* leaf, float t) {
  float b = (t - Load<float>(leaf)) * Load<float>(leaf + 8);
  uint16_t flags = Load<uint16_t>(leaf + 22);
  if (flags) {
    if (flags & TimingFunction::kPeriodic) b = Fraction(b);
    if (flags & TimingFunction::kMasked) {
      float c = b * Load<float>(leaf + 16);
      if (c > 1) return 0;
      b = c;
    }
  }
  if (!(b >= 0 && b < 1)) return 0;

  int32_t count = Load<int32_t>(leaf + 24);
  float amp = Load<float>(leaf + 12);
  if (count >= 2)
    return Interpolate(leaf + TimingFunction::kLeafSize, b * static_cast<float>(count - 1), count - 2) * amp;
  uint16_t shape = Load<uint16_t>(leaf + 20);  // as unsigned, a negative index fails the bound too
  if (count <= 0 && shape < TimingFunction::kShapeCount && gRuns[shape].iLastPair >= 0) {
    const SampleRun& run = gRuns[shape];
    return Interpolate(reinterpret_cast<const uint8_t*>(run.pSamples), b * run.fSpan, run.iLastPair) * amp;
  }
  return EvaluateShape(leaf, t);
}

inline bool IsOperator(int32_t kind) {
  return kind >= TimingFunction::kProduct && kind <= TimingFunction::kQuotient;
}

[[gnu::always_inline]] inline float Combine(int32_t kind, float left, float right) {
  switch (kind) {
    case TimingFunction::kProduct:
      return right * left;
    case TimingFunction::kSum:
      return right + left;
    case TimingFunction::kDifference:
      return left - right;
    default:
      return left / right;  // a zero divisor gives infinity, as authored
  }
}

[[gnu::always_inline]] inline float EvaluateOperand(const uint8_t* node, float t) {
  int32_t kind = Load<int32_t>(node);
  if (kind == TimingFunction::kShape) return EvaluateShapeFast(node + TimingFunction::kHeaderSize, t);
  if (kind == TimingFunction::kConstant) return Load<float>(node + 8);
  return IsOperator(kind) ? TimingFunction::Evaluate(node, t) : 0.0f;
}

}  // namespace

float TimingFunction::Evaluate(const uint8_t* node, float t) {
  if (!node) return 0;
  // A chain a + b - c * d ... compiles to a tree that leans left, with
  // mostly single terms on the right. Walking the left spine in a loop and
  // folding it back up saves a call per operator; only operators on the
  // right (and spines longer than a chunk) recurse, so the recursion is
  // never deeper than the tree, which Parse bounds by kMaxDepth.
  constexpr int kSpineChunk = 16;
  const uint8_t* spine[kSpineChunk];
  int n = 0;
  while (n < kSpineChunk && IsOperator(Load<int32_t>(node))) {
    spine[n++] = node;
    node += kHeaderSize;
  }
  float value = EvaluateOperand(node, t);
  while (n > 0) {
    const uint8_t* op = spine[--n];
    value = Combine(Load<int32_t>(op), value, EvaluateOperand(op + Load<int32_t>(op + 4), t));
  }
  return value;
}

void TimingFunction::WriteUsage(std::string& out) {
  out += "function( type=<typestring>, [P], [period=n], [amp=n], [phase=n], [mask=n] )";
}
