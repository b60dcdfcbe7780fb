/*
 * Claims one name twice in a temporary folder; the return values and the surviving text show that
 * the second claim neither wins nor overwrites.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/PlatformFile.h"
#include "support/TempDir.h"

TEST(ExclusiveCreate, OnlyTheFirstCreatorGetsTheName) {
  CTempDir dir;
  const std::string path = dir.File("claim.xxx");
  EXPECT_EQ(plat::CreateFileExclusive(path, "first", 5), plat::ExclusiveCreate::Created);
  EXPECT_EQ(plat::CreateFileExclusive(path, "second", 6), plat::ExclusiveCreate::AlreadyExists);
  std::stringstream s;
  s << std::ifstream(path).rdbuf();
  EXPECT_EQ(s.str(), "first");
  // A missing parent folder gives Failed, not AlreadyExists.
  EXPECT_EQ(plat::CreateFileExclusive(dir.File("no/such/folder/claim.xxx"), "x", 1), plat::ExclusiveCreate::Failed);
}
