#pragma once
// The program's command-line options. Options are found as whole words of
// the argument text (the program's own path is not part of it), compared
// without case, so "-n" never matches inside "-name".
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// First position of pattern in text, ignoring ASCII case; null when either
// is null or nothing matches. Matches inside longer words too.
const char* FindSubstringNoCase(const char* text, const char* pattern);

// First position where word stands alone: at the start or after a blank or
// quote, and followed by the end, a blank, a quote or '='. Case ignored.
// npos when absent.
size_t FindCommandLineWord(std::string_view text, std::string_view word);

// The value after an option: one character after the option is skipped
// whatever it is, then blanks; a value in double quotes runs to the next
// quote, else to the next blank. Reads only within the text. True when the
// option was found, even with an empty value. keepCase only matters for the
// search (the value always comes from the text as it stands).
bool GetCommandLineValue(std::string_view commandLine, std::string_view option, std::string& value,
                         bool keepCase = false);

// Joins argv[1..] with blanks; arguments holding blanks are quoted.
std::string BuildArgumentText(int argc, char** argv);

struct CommandLineOptions {
  int iLevelIndex = -1;
  bool bClearFlag4 = false;  // "-n"
  bool bSafeMode = false;
  // Visibility precompute: depth -1 when "pvs" and "rays" are not both given.
  int iPvsDepth = -1;
  int iPvsRays = 0;
  bool bBatch = false;
  int iChunkA = 8;
  int iChunkB = 8;
  bool bHost = false;
  bool bConnect = false;
  std::string sConnectAddress;  // a.b.c.d, empty when it did not read as one
  bool bHasName = false;
  std::string sName;  // at most 50 characters

  bool IsVisibilityPrecompute() const { return iPvsDepth >= 0; }
};

CommandLineOptions ParseCommandLine(std::string_view arguments);

// The process's argument text, kept for readers that search it later (the
// debug switch); empty until the shell sets it.
void SetProcessCommandLine(std::string text);
const std::string& GetProcessCommandLine();
