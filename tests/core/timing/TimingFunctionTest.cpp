/*
 * A parser turns a timing expression into a flat byte stream of nodes, and an evaluator reads that
 * stream at a time t; both are tested here. A node starts with 12 bytes: its kind, the offset of
 * its right operand and a constant. An operator's left operand follows directly, and a shape's
 * leaf data sits in the same place. Plain walks the same bytes by simple recursion and is the
 * yardstick that Evaluate and EvaluatePortable must match bit for bit, also on streams patched or
 * built by hand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "core/timing/TimingFunction.h"

namespace {

// Parses into a fresh stream on each call. Text that Parse refuses shows up as 0, which is what
// the limit tests look for.
float Eval(const char* text, float t) {
  std::vector<uint8_t> s;
  TimingFunction::Parse(text, s);
  return TimingFunction::Evaluate(s, t);
}

// The root node comes first in the stream and its kind is the first 4 bytes, so nothing has to be
// walked.
int32_t RootKind(const char* text) {
  std::vector<uint8_t> s;
  TimingFunction::Parse(text, s);
  int32_t k;
  std::memcpy(&k, s.data(), 4);
  return k;
}

// A plain reading of the node stream, kept deliberately simple, against
// which the evaluator's short cuts are held bit for bit.
template <class T>
T At(const uint8_t* p) {
  // Copying the bytes avoids reading through a pointer that may not be aligned for T.
  T v;
  std::memcpy(&v, p, sizeof(T));
  return v;
}

// Maps t to a position b in the run, then interpolates between samples. The leaf holds the phase
// at 0, the scale for time at 8, the amplitude at 12, the mask scale at 16, the shape at 20, flags
// at 22, the sample count at 24 and samples from 28.
float PlainShape(const uint8_t* leaf, float t, const std::vector<float>& named) {
  float b = (t - At<float>(leaf)) * At<float>(leaf + 8);
  uint16_t flags = At<uint16_t>(leaf + 22);
  // Repeating keeps just the fraction: a period of 2 at t = 3 gives 1.5 and then 0.5, the peak of
  // a spike. Using floor brings negative times into the run as well, so -0.25 becomes 0.75.
  if (flags & 1) b -= std::floor(b);
  if (flags & 2) {
    // With period=4 and mask=2, t = 1 gives 0.25 and then 0.5, while t = 3 gives 0.75 and then
    // 1.5, which is past the masked part and reads as 0.
    float c = b * At<float>(leaf + 16);
    if (c > 1) return 0;
    b = c;
  }
  // Written as a negated range so that NaN also gives 0. It catches a b of exactly 1 too, which a
  // tiny negative time can round to after the floor above.
  if (!(b >= 0 && b < 1)) return 0;
  std::vector<float> s;
  int32_t count = At<int32_t>(leaf + 24);
  // Samples stored in the leaf win over the named shape's.
  if (count > 0) {
    for (int32_t i = 0; i < count; ++i) s.push_back(At<float>(leaf + 28 + 4 * static_cast<size_t>(i)));
  } else {
    s = named;
  }
  float amp = At<float>(leaf + 12);
  if (s.empty()) return 0;
  if (s.size() == 1) return s[0] * amp;
  int n = static_cast<int>(s.size());
  // For the samples 0, 1, 0.5 and b = 0.75, x is 1.5, halfway between the second and third, which
  // gives 0.75.
  float x = b * static_cast<float>(n - 1);
  int i = static_cast<int>(x);
  // A b just below 1 can round x up to n - 1, and the sample after that would lie past the end.
  if (i > n - 2) i = n - 2;
  float s0 = s[static_cast<size_t>(i)], s1 = s[static_cast<size_t>(i) + 1];
  return (s0 + (s1 - s0) * (x - static_cast<float>(i))) * amp;
}

// The named shapes' samples, NOISE left out (its samples are drawn at run
// time, and it takes the same road as the others).
const std::vector<std::vector<float>> kNamed = {
    {}, {1}, {}, {0, 1, 0}, {0, 1}, {1, 0}, {0.5f, 1, 0.5f, 0, 0.5f}, {0, 0.3f, 0.7f, 1, 0.7f, 0.3f, 0},
    {0, 0.3f, 0.7f, 1}, {1, 0.7f, 0.3f, 0}, {0.5f, 0.8f, 1, 0.8f, 0.5f, 0.2f, 0, 0.2f, 0.5f},
    {0, 0.5f, 0.9f, 1, 0.9f, 0.5f, 0}, {0, 0.5f, 0.9f, 1}, {1, 0.9f, 0.5f, 0}, {0, 0.1f, 0.5f, 1, 0.5f, 0.1f, 0},
    {0, 0.1f, 0.5f, 1}, {1, 0.5f, 0.1f, 0},
};

// Recurses into both operands, so its stack use grows with the depth of the tree.
float Plain(const uint8_t* node, float t) {
  int32_t kind = At<int32_t>(node);
  if (kind == 0) return At<float>(node + 8);
  if (kind == 1) {
    int16_t shape = At<int16_t>(node + 12 + 20);
    // An index outside the known shapes gets an empty sample list, which makes the term 0 unless
    // the leaf brings its own samples.
    bool known = shape >= 0 && shape < TimingFunction::kShapeCount;
    return PlainShape(node + 12, t, known ? kNamed[static_cast<size_t>(shape)] : std::vector<float>());
  }
  if (kind < 2 || kind > 5) return 0;
  // The left operand starts right behind this header; the right one is found by an offset counted
  // from this node, not from the start of the stream.
  float l = Plain(node + 12, t);
  float r = Plain(node + At<int32_t>(node + 4), t);
  return kind == 2 ? r * l : kind == 3 ? r + l : kind == 4 ? l - r : l / r;
}

TEST(TimingFunction, ShapeTerms) {
  // The run includes its start and excludes its end, so LINEAR_RISE gives 0 at t = 1. Operators of
  // equal rank group from the left, so 1 - 1 - 1 is -1, and the 0.5 factor reads as 0.
  struct Case {
    const char* text;
    float t;
    float expected;
  } cases[] = {
      {"function( type=LINEAR_RISE )", 0.25f, 0.25f},
      {"function( type=linear_rise )", 0.25f, 0.25f},
      {"function( type=LINEAR_RISE )", 1.0f, 0.0f},
      {"function( type=LINEAR_RISE )", -0.1f, 0.0f},
      {"function( type=LINEAR_SPIKE, P, period=2 )", 3.0f, 1.0f},
      {"function( type=LINEAR_SPIKE, P, period=2 )", 4.0f, 0.0f},
      {"function( type=LINEAR_SPIKE, p, period=2 )", 2.5f, 0.5f},
      {"function( type=(0, 1, 0.5) )", 0.75f, 0.75f},
      {"function( type=(7) )", 0.5f, 7.0f},
      {"function( type=SMOOTH_RISE, period=4, mask=2 )", 1.0f, 0.5f},
      {"function( type=SMOOTH_RISE, period=4, mask=2 )", 3.0f, 0.0f},
      {"function( type=LINEAR_FALL, phase=2 )", 2.25f, 0.75f},
      {"function( type=LINEAR_FALL, phase=2 )", 1.9f, 0.0f},
      {"function( type=LINEAR_RISE, period=-3 )", 0.5f, 0.5f},  // a period not above 0 is 1
      {"function( type=NO_SUCH_SHAPE )", 0.5f, 0.0f},
      {"function( type=NULL, amp=5 )", 0.5f, 0.0f},
      {"function( type=CONSTANT, amp=3 ) * 2", 0.5f, 6.0f},
      {"function( type=CONSTANT, amp=3 ) * 0.5", 0.5f, 0.0f},  // constants keep only leading digits
      {"function( type=CONSTANT ) - function( type=CONSTANT ) - function( type=CONSTANT )", 0.5f, -1.0f},
      {"function(type=CONSTANT) + 2 * 3", 0.0f, 7.0f},
      {"function(type=LINEAR_RISE) / 2", 0.5f, 0.25f},
      {"(function(type=CONSTANT) + function(type=CONSTANT)) * 4", 0.5f, 8.0f},
      {"3", 0.0f, 3.0f},
      {"(3)", 0.0f, 0.0f},
      {"-1", 0.0f, -1.0f},  // an empty left operand reads as 0
      {"", 0.0f, 0.0f},
  };
  for (const Case& c : cases) EXPECT_NEAR(Eval(c.text, c.t), c.expected, 1e-6f) << c.text << " at " << c.t;
}

TEST(TimingFunction, NamedShapeSamples) {
  // Each shape at the start of its run and at its second sample point.
  struct Case {
    const char* name;
    float atZero;
    float atSecond;
    int samples;
  } cases[] = {
      {"LINEAR_SPIKE", 0, 1, 3},    {"LINEAR_RISE", 0, 1, 2},     {"LINEAR_FALL", 1, 0, 2},
      {"LINEAR_WAVE", 0.5f, 1, 5},  {"SMOOTH_SPIKE", 0, 0.3f, 7}, {"SMOOTH_RISE", 0, 0.3f, 4},
      {"SMOOTH_FALL", 1, 0.7f, 4},  {"SMOOTH_WAVE", 0.5f, 0.8f, 9}, {"FAST_SPIKE", 0, 0.5f, 7},
      {"FAST_RISE", 0, 0.5f, 4},    {"FAST_FALL", 1, 0.9f, 4},    {"SLOW_SPIKE", 0, 0.1f, 7},
      {"SLOW_RISE", 0, 0.1f, 4},    {"SLOW_FALL", 1, 0.5f, 4},
  };
  for (const Case& c : cases) {
    std::string text = std::string("function( type=") + c.name + " )";
    EXPECT_NEAR(Eval(text.c_str(), 0), c.atZero, 1e-6f) << c.name;
    // The second of n samples lies at 1 / (n - 1), for example 1/6 for seven. With two samples
    // that would be t = 1, already past the run.
    if (c.samples > 2) {
      EXPECT_NEAR(Eval(text.c_str(), 1.0f / static_cast<float>(c.samples - 1)), c.atSecond, 1e-5f) << c.name;
    }
  }
  EXPECT_NEAR(Eval("function( type=CONSTANT )", 0.99f), 1.0f, 1e-6f);
  for (float t : {0.0f, 0.3f, 0.6f, 0.9f}) {
    float v = Eval("function( type=NOISE )", t);
    // The noise samples aren't known in advance, so just their range and their repeatability can
    // be checked.
    EXPECT_GE(v, 0.0f);
    EXPECT_LE(v, 1.0f);
    EXPECT_EQ(v, Eval("function(type=noise)", t));  // the same samples for every term
  }
}

TEST(TimingFunction, TreeShape) {
  EXPECT_EQ(RootKind("function(type=CONSTANT)"), TimingFunction::kShape);
  EXPECT_EQ(RootKind("2"), TimingFunction::kConstant);
  // The root is the operator applied last, so both mixed expressions have the sum on top,
  // whichever side the product stands on.
  EXPECT_EQ(RootKind("1 * 2 + 3"), TimingFunction::kSum);
  EXPECT_EQ(RootKind("1 + 2 * 3"), TimingFunction::kSum);
  EXPECT_EQ(RootKind("8 / 2"), TimingFunction::kQuotient);
  // a - b - c is (a - b) - c, and a / b / c is (a / b) / c.
  EXPECT_FLOAT_EQ(Eval("9 - 3 - 2", 0), 4.0f);
  EXPECT_FLOAT_EQ(Eval("8 / 2 / 2", 0), 2.0f);
  // A minus inside a term's brackets is not an operator of the expression.
  EXPECT_FLOAT_EQ(Eval("function( type=LINEAR_RISE, phase=-1 )", -0.5f), 0.5f);
}

TEST(TimingFunction, HugeOrDeepExpressionsAreBounded) {
  std::string chain;
  // If this chain were accepted it would evaluate to 5001, so the 0 below shows that it was
  // refused.
  for (int i = 0; i < 5000; ++i) chain += "1+";
  chain += "1";
  EXPECT_EQ(Eval(chain.c_str(), 0), 0.0f);  // refused, not a stack overflow
  std::string nested(20000, '(');
  // At t = 0.5 the inner term alone is worth 1, so a 0 can't be mistaken for its value.
  nested += "function(type=CONSTANT)";
  nested += std::string(20000, ')');
  EXPECT_EQ(Eval(nested.c_str(), 0.5f), 0.0f);
  std::string brackets(9000, '(');
  brackets += "1" + std::string(9000, ')');
  EXPECT_EQ(Eval(brackets.c_str(), 0), 0.0f);
  // Within the limits a longer chain still works.
  std::string ok;
  for (int i = 0; i < 100; ++i) ok += "function(type=CONSTANT) + ";
  ok += "0";
  EXPECT_FLOAT_EQ(Eval(ok.c_str(), 0.5f), 100.0f);
}

// Comparing bits tells 0 from -0, which == would not. Two NaNs count as equal whatever their bits,
// since == would call them different.
bool SameBits(float a, float b) {
  if (std::isnan(a) && std::isnan(b)) return true;
  uint32_t x, y;
  std::memcpy(&x, &a, 4);
  std::memcpy(&y, &b, 4);
  return x == y;
}

// Both builds of the evaluator (the one Evaluate picks for this processor
// and the portable one) against the plain reading, bit for bit.
void ExpectMatchesPlainReading(const std::vector<uint8_t>& s, const std::vector<float>& times, const std::string& what) {
  // A failed ASSERT leaves this helper but not the test that called it, so the caller goes on with
  // its next stream.
  for (float t : times) {
    float plain = Plain(s.data(), t);
    float picked = TimingFunction::Evaluate(s, t);
    float portable = TimingFunction::EvaluatePortable(s.data(), t);
    // The label is cut to 60 characters because some of the generated expressions run to
    // thousands.
    ASSERT_TRUE(SameBits(picked, plain)) << what.substr(0, 60) << " at " << t << ": " << picked << " vs " << plain;
    ASSERT_TRUE(SameBits(portable, plain)) << what.substr(0, 60) << " at " << t << " (portable): " << portable
                                           << " vs " << plain;
  }
}

// Mixes special values with an even sweep from -3 to 6. The large ones sit around 2^22, 2^23 and
// 2^24: from 8388608 on a float has no fraction left, so taking the fraction of a time behaves
// differently there. The neighbours of 0 and 1 test the ends of the run.
std::vector<float> ProbeTimes() {
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  std::vector<float> times = {0.0f, -0.0f, 1.0f, -1.0f, 0.5f, 2.0f, 3.0f, 1e-30f, -1e-30f, 8388607.5f, 8388608.0f,
                              -8388609.0f, 4194304.5f, -4194304.5f, 6291455.5f, -6291455.5f, 16777217.0f, 3e9f,
                              -3e9f, 1e30f, -1e30f, inf, -inf, nan, -nan, std::nextafter(1.0f, 0.0f),
                              std::nextafter(0.0f, -1.0f), std::numeric_limits<float>::denorm_min()};
  for (float t = -3.0f; t < 6.0f; t += 0.0137f) times.push_back(t);
  return times;
}

TEST(TimingFunction, EvaluationMatchesPlainReading) {
  std::string longChain;  // a left spine longer than any written expression
  for (int i = 0; i < 100; ++i) longChain += "function(type=SMOOTH_WAVE, P, period=0.7, phase=0.1) * 2 - ";
  longChain += "function(type=LINEAR_RISE)";
  std::string rightNest;  // operators nested on the right, each parked by the walk
  for (int i = 0; i < 60; ++i) rightNest += "function(type=FAST_SPIKE, P, phase=0.3) - (2 * ";
  rightNest += "function(type=(1, 3), P)" + std::string(60, ')');
  // Amplitudes of 1e39 lie beyond the float range and one term is divided by 0, so results that
  // aren't finite are compared too. The -0 samples check that the sign of a zero is carried
  // through.
  const std::string texts[] = {
      "function( type=SMOOTH_SPIKE, P ) * 2 + function( type=LINEAR_RISE, period=3 ) - function( type=SLOW_FALL, P ) + "
      "function( type=(0, 1, 0.5), P ) * function( type=FAST_FALL, mask=0.5, P )",
      "function(type=LINEAR_SPIKE, P, period=2, amp=-3, phase=0.25) / function(type=SMOOTH_RISE, period=4, mask=2)",
      "function(type=(7), P) + function(type=(-0, 2), P) * function(type=(1, -1, 4, 0.25, 3), mask=0.3, P, period=0.5)",
      "function(type=NULL, amp=5) + function(type=CONSTANT, amp=3, P) - function(type=NO_SUCH_SHAPE)",
      "function(type=(-0, 2), P)",  // the sign of a zero survives a lone term
      "function(type=(-0, 2))",
      "function(type=(-0, 2), amp=-1) - function(type=SLOW_RISE, amp=-0) * function(type=SMOOTH_WAVE, amp=-2, P, mask=3)",
      "2 * (function(type=LINEAR_WAVE, P) - (function(type=FAST_SPIKE, P, period=0.1) * 3 + function(type=SLOW_RISE)))",
      "function(type=SMOOTH_FALL, P, period=1e-7) + function(type=LINEAR_FALL, amp=1e39) / 0",
      "function(type=SLOW_SPIKE, amp=1e39, P) * 0 + function(type=(5, 1e39, -1e39), P) / function(type=LINEAR_RISE)",
      "(function(type=LINEAR_RISE) + function(type=FAST_RISE, P)) * (function(type=SMOOTH_SPIKE, mask=0.25) - 3) / "
      "(function(type=(1, 2, 3), P) + function(type=LINEAR_WAVE, phase=-2, period=5))",
      longChain,
      rightNest,
  };
  const std::vector<float> times = ProbeTimes();
  for (const std::string& text : texts) {
    std::vector<uint8_t> s;
    TimingFunction::Parse(text.c_str(), s);
    ExpectMatchesPlainReading(s, times, text);
  }
}

TEST(TimingFunction, DamagedLeavesMatchPlainReading) {
  // Leaf fields Parse never writes (unknown shape indexes, a stray flag bit,
  // a count of 1 on a named shape) still evaluate as the plain reading does.
  struct Patch {
    // Valid indexes into kNamed end at 16, so 17 is the first one past it, and 40, -1 and -3 lie
    // further out. The flag value 4 is a bit that PlainShape doesn't look at.
    int16_t shape;
    uint16_t flags;
    int32_t count;  // -1: keep
  } patches[] = {
      {40, 0, -1}, {40, 1, -1}, {-1, 0, -1}, {-1, 3, -1}, {17, 0, -1}, {1, 1, -1}, {0, 1, -1},
      {5, 4, -1},  {5, 5, -1},  {7, 2, -1},  {7, 0, 1},   {7, 1, 1},   {40, 1, 2}, {-3, 0, 3},
  };
  const std::vector<float> times = ProbeTimes();
  for (const Patch& patch : patches) {
    std::vector<uint8_t> s;
    TimingFunction::Parse("function(type=SMOOTH_WAVE, period=0.5, mask=0.25, amp=3) + function(type=(4, -2, 8))", s);
    int32_t rightAt;
    std::memcpy(&rightAt, s.data() + 4, 4);
    // The left leaf follows two headers, the root's and its own node's. The right leaf lies one
    // header past the offset stored in the root.
    for (size_t leaf : {size_t(TimingFunction::kHeaderSize * 2), size_t(rightAt) + TimingFunction::kHeaderSize}) {
      std::memcpy(s.data() + leaf + 20, &patch.shape, 2);
      std::memcpy(s.data() + leaf + 22, &patch.flags, 2);
      // The count is patched only where the stream is long enough for that many samples, so
      // neither reader runs past its end.
      if (patch.count >= 0 && s.size() >= leaf + TimingFunction::kLeafSize + 4 * static_cast<size_t>(patch.count))
        std::memcpy(s.data() + leaf + 24, &patch.count, 4);
    }
    ExpectMatchesPlainReading(s, times, "patched shape " + std::to_string(patch.shape) + " flags " +
                                            std::to_string(patch.flags) + " count " + std::to_string(patch.count));
  }
}

TEST(TimingFunction, UnknownNodeKindsGiveZero) {
  // A damaged stream: operators whose left or right operand has a kind
  // outside the known ones read that operand as 0.
  std::vector<uint8_t> s;
  TimingFunction::Parse("function(type=CONSTANT) + 2", s);
  std::vector<uint8_t> badLeft = s, badRight = s;
  int32_t bogus = 9;
  // The left operand's header starts where the root's ends, and its kind is the first field.
  std::memcpy(badLeft.data() + TimingFunction::kHeaderSize, &bogus, 4);
  int32_t rightAt;
  std::memcpy(&rightAt, s.data() + 4, 4);
  std::memcpy(badRight.data() + rightAt, &bogus, 4);
  // The intact sum is 1 + 2; spoiling the left side leaves 2 and spoiling the right side leaves 1.
  EXPECT_EQ(TimingFunction::Evaluate(s, 0.5f), 3.0f);
  EXPECT_EQ(TimingFunction::Evaluate(badLeft, 0.5f), 2.0f);
  EXPECT_EQ(TimingFunction::Evaluate(badRight, 0.5f), 1.0f);
  // Here the unknown node is itself the root of what is evaluated.
  EXPECT_EQ(TimingFunction::Evaluate(badRight.data() + rightAt, 0.5f), 0.0f);
}

TEST(TimingFunction, HandBuiltStreamNestedPastAnyParseOutput) {
  // 1 + (1 + (1 + ...)) nested deeper on the right than Parse ever writes:
  // still the plain reading's value, without a stack overflow.
  constexpr int kLevels = 1000;
  std::vector<uint8_t> s;
  auto header = [&s](int32_t kind, int32_t rightOffset, float constant) {
    // The position is kept as an index because resize may move the buffer.
    const size_t at = s.size();
    s.resize(at + TimingFunction::kHeaderSize);
    std::memcpy(s.data() + at, &kind, 4);
    std::memcpy(s.data() + at + 4, &rightOffset, 4);
    std::memcpy(s.data() + at + 8, &constant, 4);
  };
  for (int i = 0; i < kLevels; ++i) {
    // The right operand comes after this header and the one-header constant on the left, hence two
    // headers further on.
    header(TimingFunction::kSum, 2 * TimingFunction::kHeaderSize, 0);
    // A constant is complete in its header and has no right operand; the -1 is never followed.
    header(TimingFunction::kConstant, -1, 1);
  }
  // Serves as the right operand of the innermost sum, so the total is one more than the number of
  // levels.
  header(TimingFunction::kConstant, -1, 1);
  EXPECT_EQ(TimingFunction::Evaluate(s, 0.5f), float(kLevels + 1));
  EXPECT_EQ(TimingFunction::EvaluatePortable(s.data(), 0.5f), float(kLevels + 1));
  EXPECT_EQ(Plain(s.data(), 0.5f), float(kLevels + 1));
}

TEST(TimingFunction, Usage) {
  std::string s = "> ";
  TimingFunction::WriteUsage(s);
  // The usage text is appended, so what the string held before stays in front of it.
  EXPECT_EQ(s, "> function( type=<typestring>, [P], [period=n], [amp=n], [phase=n], [mask=n] )");
}

}  // namespace
