// The debugger output goes to the error stream, or to a sink set in its
// place (the fuzz targets drop their log that way), and back again.
#include <gtest/gtest.h>

#include <string>

#include "platform/PlatformDebug.h"

namespace {
std::string g_taken;
void Take(const char* text) { g_taken += text; }
}  // namespace

TEST(DebugOutput, ASinkTakesTheTextInsteadOfTheErrorStream) {
  testing::internal::CaptureStderr();
  plat::SetDebugOutputSink(Take);
  plat::DebugOutput("to the sink\n");
  plat::DebugOutput(nullptr);
  plat::SetDebugOutputSink(nullptr);
  plat::DebugOutput("to the stream\n");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "to the stream\n");
  EXPECT_EQ(g_taken, "to the sink\n");
}
