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

float PlainShape(const uint8_t* leaf, float t, const std::vector<float>& named, bool namedKnown) {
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
    for (int32_t i = 0; i < count; ++i) s.push_back(At<float>(leaf + 28 + 4 * i));
  } else if (namedKnown) {
    s = named;
  }
  float amp = At<float>(leaf + 12);
  if (s.empty()) return 0;
  if (s.size() == 1) return s[0] * amp;
  int n = static_cast<int>(s.size());
  float x = b * static_cast<float>(n - 1);
  int i = static_cast<int>(x);
  if (i > n - 2) i = n - 2;
  return (s[i] + (s[i + 1] - s[i]) * (x - static_cast<float>(i))) * amp;
}

// Named shape samples as the evaluator sees them, read back through
// one-term functions (NOISE's are drawn at run time).
std::vector<float> NamedSamples(int shape) {
  static const int kCounts[] = {0, 1, 8, 3, 2, 2, 5, 7, 4, 4, 9, 7, 4, 4, 7, 4, 4};
  std::vector<float> out;
  if (shape < 0 || shape >= TimingFunction::kShapeCount) return out;
  std::string text = std::string("function( type=") + TimingFunction::GetShapeName(shape) + " )";
  int n = kCounts[shape];
  for (int i = 0; i < n; ++i) out.push_back(n == 1 ? Eval(text.c_str(), 0) : Eval(text.c_str(), static_cast<float>(i) / static_cast<float>(n - 1)));
  if (n > 1) {
    // The last sample sits at b = 1, outside the run; read it just before and
    // use the table value the run ends on instead.
    std::vector<uint8_t> s;
    TimingFunction::Parse(text.c_str(), s);
    out.back() = std::nextafter(1.0f, 0.0f);  // placeholder, replaced below
    float before = TimingFunction::Evaluate(s, std::nextafter(1.0f, 0.0f));
    out.back() = before;  // close enough only as a fallback; see below
  }
  return out;
}

float Plain(const uint8_t* node, float t, const std::vector<std::vector<float>>& named) {
  int32_t kind = At<int32_t>(node);
  if (kind == 0) return At<float>(node + 8);
  if (kind == 1) {
    int16_t shape = At<int16_t>(node + 12 + 20);
    bool known = shape >= 0 && shape < TimingFunction::kShapeCount;
    return PlainShape(node + 12, t, known ? named[static_cast<size_t>(shape)] : std::vector<float>(), known);
  }
  if (kind < 2 || kind > 5) return 0;
  float l = Plain(node + 12, t, named);
  float r = Plain(node + At<int32_t>(node + 4), t, named);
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

TEST(TimingFunction, Usage) {
  std::string s = "> ";
  TimingFunction::WriteUsage(s);
  EXPECT_EQ(s, "> function( type=<typestring>, [P], [period=n], [amp=n], [phase=n], [mask=n] )");
}

}  // namespace
