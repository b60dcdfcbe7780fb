#pragma once
// Skips a case for want of something a machine may lack. Under ./test.sh
// (SARVOK_REQUIRE_ALL set) everything the script installs or builds is
// there, so a want of it is a fault of the run: the case fails instead.
// Used as GTEST_SKIP is: SARVOK_SKIP_OR_FAIL() << "why";
#include <gtest/gtest.h>

#include <cstdlib>

#define SARVOK_SKIP_OR_FAIL()                                                                                \
  return ::testing::internal::AssertHelper(std::getenv("SARVOK_REQUIRE_ALL") != nullptr                      \
                                               ? ::testing::TestPartResult::kFatalFailure                   \
                                               : ::testing::TestPartResult::kSkip,                          \
                                           __FILE__, __LINE__, "required by ./test.sh, missing here") = \
             ::testing::Message()
