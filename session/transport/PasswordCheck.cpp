#include "session/transport/PasswordCheck.h"

bool PasswordsMatch(const char* requestField, const char* sessionPassword) {
  char a[PasswordField::kSize] = {};
  char b[PasswordField::kSize] = {};
  // Both padded with zeros to the whole field, so the comparison always
  // runs over 32 bytes.
  bool ended = false;
  for (size_t i = 0; i < PasswordField::kSize; ++i) {
    char c = requestField ? requestField[i] : 0;
    ended = ended || c == 0;
    a[i] = ended ? 0 : c;
  }
  ended = sessionPassword == nullptr;
  for (size_t i = 0; i < PasswordField::kSize; ++i) {
    char c = ended ? 0 : sessionPassword[i];
    ended = ended || c == 0;
    b[i] = ended ? 0 : c;
  }
  volatile unsigned char diff = 0;
  for (size_t i = 0; i < PasswordField::kSize; ++i) diff = diff | static_cast<unsigned char>(a[i] ^ b[i]);
  return diff == 0;
}
