#pragma once
// The join request's password against the session's. Both are fixed
// 32-byte fields, compared up to their first zero byte in time that does
// not depend on where they differ, so a remote guesser learns nothing from
// how long a refusal takes. Neither is ever logged.
#include <cstddef>

namespace PasswordField {
constexpr size_t kSize = 32;
}

// requestField: the 32 bytes of the request (not necessarily terminated);
// sessionPassword: the session's text (at most 32 characters count).
bool PasswordsMatch(const char* requestField, const char* sessionPassword);
