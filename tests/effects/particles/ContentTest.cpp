/*
 * Runs the particle content files through the particle engine and the tokenizer, so a broken data
 * file fails here. One test registers six system texts, then builds, steps and draws each of them;
 * the other walks the contact effect table and checks the materials and the file of each entry.
 * Both read below ContentDir(), so they depend on SARVOK_SOURCE_DIR or, without it, on the working
 * directory.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/RenderManagerAccess.h"
#include "core/text/TextTokenizer.h"
#include "effects/particles/ParticleSystemInstance.h"
#include "spatial/rigid/SurfaceMaterial.h"
#include "tests/effects/particles/ParticleTestUtil.h"

namespace {
std::string ContentDir() {
  const char* root = std::getenv("SARVOK_SOURCE_DIR");
  return std::string(root ? root : ".") + "/content/";
}
// A file that cannot be opened gives an empty string and no error, so callers must check for
// empty.
std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}
bool IsMaterial(const char* name) {
  for (int i = 0; i < GetSurfaceMaterialCount(); ++i)
    if (TokenEqualsNoCase(name, GetSurfaceMaterialName(static_cast<uint32_t>(i)))) return true;
  return false;
}
}  // namespace

TEST(ParticleContent, EverySystemCompilesAndRuns) {
  CParticleTestContext context;
  CParticleScene scene;
  const char* names[] = {"dust", "smoke", "fireball", "rain", "sparks", "blood"};
  for (const char* n : names) {
    std::string path = "data/particles/" + std::string(n) + ".psys";
    std::string text = ReadText(ContentDir() + path);
    ASSERT_FALSE(text.empty()) << path;
    context.resources.AddPsys(path, text);
  }
  for (const char* n : names) {
    std::string path = "data/particles/" + std::string(n) + ".psys";
    CParticleSystemInstance instance;
    ASSERT_TRUE(instance.CreateByName(path.c_str(), nullptr, At(30, 0, 0), 1.0f)) << path;
    EXPECT_TRUE(TokenEqualsNoCase(instance.pDefinition->GetName(), n)) << path;
    EXPECT_GT(instance.pDefinition->GetModuleCount(), 3u) << path;
    EXPECT_FALSE(instance.vRenderList.empty()) << path;
    // 30 steps of 0.033 come to 0.99 seconds of simulated time.
    for (int i = 0; i < 30; ++i) {
      instance.Update(0.033f);
      instance.TickGenerators(0.033f);
    }
    EXPECT_GT(instance.uLiveCount, 0u) << path;
    // The scene is shared by all six systems, so only growth of the list shows that this one drew
    // something.
    size_t before = RM::Deferred(scene.rm).size();
    instance.Draw(&scene.rm);
    EXPECT_GT(RM::Deferred(scene.rm).size(), before) << path;
  }
}

TEST(ParticleContent, ContactEffectLinesNameRealMaterialsAndFiles) {
  std::string text = ReadText(ContentDir() + "data/particles/contacteffects/contacteffects.ini");
  ASSERT_FALSE(text.empty());
  CTextTokenizer t(text.c_str(), "=(),", "//", 256);
  int lines = 0;
  // An empty token marks the end of the text.
  for (const char* tok = t.NextToken(); *tok; tok = t.NextToken()) {
    if (!TokenEqualsNoCase(tok, "contactparticles")) continue;
    ++lines;
    EXPECT_STREQ(t.NextToken(), "=");
    EXPECT_STREQ(t.NextToken(), "(");
    // The comparison below is case sensitive, unlike that of the keyword above.
    std::string type = t.NextToken();
    EXPECT_TRUE(type == "static" || type == "impact" || type == "rolling" || type == "sliding") << type;
    EXPECT_STREQ(t.NextToken(), ",");
    EXPECT_TRUE(IsMaterial(t.NextToken()));
    EXPECT_STREQ(t.NextToken(), ",");
    EXPECT_TRUE(IsMaterial(t.NextToken()));
    EXPECT_STREQ(t.NextToken(), ",");
    std::string file = t.NextToken();
    EXPECT_TRUE(std::filesystem::exists(ContentDir() + file)) << file;
  }
  // Without a minimum, a table with no contactparticles entry would pass unchecked.
  EXPECT_GE(lines, 10);
}
