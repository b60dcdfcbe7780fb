#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "core/timing/TimingFunction.h"

namespace {

float Eval(const char* text, float t) {
  std::vector<uint8_t> s;
  TimingFunction::Parse(text, s);
  return TimingFunction::Evaluate(s, t);
}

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
  T v;
  std::memcpy(&v, p, sizeof(T));
  return v;
}

float PlainShape(const uint8_t* leaf, float t, const std::vector<float>& named) {
  float b = (t - At<float>(leaf)) * At<float>(leaf + 8);
  uint16_t flags = At<uint16_t>(leaf + 22);
  if (flags & 1) b -= std::floor(b);
  if (flags & 2) {
    float c = b * At<float>(leaf + 16);
    if (c > 1) return 0;
    b = c;
  }
  if (!(b >= 0 && b < 1)) return 0;
  std::vector<float> s;
  int32_t count = At<int32_t>(leaf + 24);
  if (count > 0) {
    for (int32_t i = 0; i < count; ++i) s.push_back(At<float>(leaf + 28 + 4 * static_cast<size_t>(i)));
  } else {
    s = named;
  }
  float amp = At<float>(leaf + 12);
  if (s.empty()) return 0;
  if (s.size() == 1) return s[0] * amp;
  int n = static_cast<int>(s.size());
  float x = b * static_cast<float>(n - 1);
  int i = static_cast<int>(x);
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

float Plain(const uint8_t* node, float t) {
  int32_t kind = At<int32_t>(node);
  if (kind == 0) return At<float>(node + 8);
  if (kind == 1) {
    int16_t shape = At<int16_t>(node + 12 + 20);
    bool known = shape >= 0 && shape < TimingFunction::kShapeCount;
    return PlainShape(node + 12, t, known ? kNamed[static_cast<size_t>(shape)] : std::vector<float>());
  }
  if (kind < 2 || kind > 5) return 0;
  float l = Plain(node + 12, t);
  float r = Plain(node + At<int32_t>(node + 4), t);
  return kind == 2 ? r * l : kind == 3 ? r + l : kind == 4 ? l - r : l / r;
}

TEST(TimingFunction, ShapeTerms) {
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
    if (c.samples > 2) {
      EXPECT_NEAR(Eval(text.c_str(), 1.0f / static_cast<float>(c.samples - 1)), c.atSecond, 1e-5f) << c.name;
    }
  }
  EXPECT_NEAR(Eval("function( type=CONSTANT )", 0.99f), 1.0f, 1e-6f);
  for (float t : {0.0f, 0.3f, 0.6f, 0.9f}) {
    float v = Eval("function( type=NOISE )", t);
    EXPECT_GE(v, 0.0f);
    EXPECT_LE(v, 1.0f);
    EXPECT_EQ(v, Eval("function(type=noise)", t));  // the same samples for every term
  }
}

TEST(TimingFunction, TreeShape) {
  EXPECT_EQ(RootKind("function(type=CONSTANT)"), TimingFunction::kShape);
  EXPECT_EQ(RootKind("2"), TimingFunction::kConstant);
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
  for (int i = 0; i < 5000; ++i) chain += "1+";
  chain += "1";
  EXPECT_EQ(Eval(chain.c_str(), 0), 0.0f);  // refused, not a stack overflow
  std::string nested(20000, '(');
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

bool SameBits(float a, float b) {
  if (std::isnan(a) && std::isnan(b)) return true;
  uint32_t x, y;
  std::memcpy(&x, &a, 4);
  std::memcpy(&y, &b, 4);
  return x == y;
}

TEST(TimingFunction, EvaluationMatchesPlainReading) {
  std::string longChain;  // a left spine longer than the evaluator walks in one go
  for (int i = 0; i < 40; ++i) longChain += "function(type=SMOOTH_WAVE, P, period=0.7, phase=0.1) * 2 - ";
  longChain += "function(type=LINEAR_RISE)";
  const std::string texts[] = {
      "function( type=SMOOTH_SPIKE, P ) * 2 + function( type=LINEAR_RISE, period=3 ) - function( type=SLOW_FALL, P ) + "
      "function( type=(0, 1, 0.5), P ) * function( type=FAST_FALL, mask=0.5, P )",
      "function(type=LINEAR_SPIKE, P, period=2, amp=-3, phase=0.25) / function(type=SMOOTH_RISE, period=4, mask=2)",
      "function(type=(7), P) + function(type=(-0, 2), P) * function(type=(1, -1, 4, 0.25, 3), mask=0.3, P, period=0.5)",
      "function(type=NULL, amp=5) + function(type=CONSTANT, amp=3, P) - function(type=NO_SUCH_SHAPE)",
      "function(type=(-0, 2), P)",  // the sign of a zero survives a lone term
      "2 * (function(type=LINEAR_WAVE, P) - (function(type=FAST_SPIKE, P, period=0.1) * 3 + function(type=SLOW_RISE)))",
      "function(type=SMOOTH_FALL, P, period=1e-7) + function(type=LINEAR_FALL, amp=1e39) / 0",
      longChain,
  };
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  std::vector<float> times = {0.0f, -0.0f, 1.0f, -1.0f, 0.5f, 2.0f, 3.0f, 1e-30f, -1e-30f, 8388607.5f, 8388608.0f,
                              -8388609.0f, 3e9f, -3e9f, 1e30f, inf, -inf, nan, std::nextafter(1.0f, 0.0f)};
  for (float t = -3.0f; t < 6.0f; t += 0.0137f) times.push_back(t);
  for (const std::string& text : texts) {
    std::vector<uint8_t> s;
    TimingFunction::Parse(text.c_str(), s);
    for (float t : times) {
      float fast = TimingFunction::Evaluate(s, t);
      float plain = Plain(s.data(), t);
      ASSERT_TRUE(SameBits(fast, plain)) << text.substr(0, 60) << " at " << t << ": " << fast << " vs " << plain;
    }
  }
}

TEST(TimingFunction, UnknownNodeKindsGiveZero) {
  // A damaged stream: operators whose left or right operand has a kind
  // outside the known ones read that operand as 0.
  std::vector<uint8_t> s;
  TimingFunction::Parse("function(type=CONSTANT) + 2", s);
  std::vector<uint8_t> badLeft = s, badRight = s;
  int32_t bogus = 9;
  std::memcpy(badLeft.data() + TimingFunction::kHeaderSize, &bogus, 4);
  int32_t rightAt;
  std::memcpy(&rightAt, s.data() + 4, 4);
  std::memcpy(badRight.data() + rightAt, &bogus, 4);
  EXPECT_EQ(TimingFunction::Evaluate(s, 0.5f), 3.0f);
  EXPECT_EQ(TimingFunction::Evaluate(badLeft, 0.5f), 2.0f);
  EXPECT_EQ(TimingFunction::Evaluate(badRight, 0.5f), 1.0f);
  EXPECT_EQ(TimingFunction::Evaluate(badRight.data() + rightAt, 0.5f), 0.0f);
}

TEST(TimingFunction, Usage) {
  std::string s = "> ";
  TimingFunction::WriteUsage(s);
  EXPECT_EQ(s, "> function( type=<typestring>, [P], [period=n], [amp=n], [phase=n], [mask=n] )");
}

}  // namespace
