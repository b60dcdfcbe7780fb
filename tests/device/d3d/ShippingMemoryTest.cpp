#include <malloc.h>

#include "NullRasterizer.h"

using namespace gfx;

// A device as the program makes it keeps no history: ten thousand frames of
// textured triangles leave the heap where the first thousand left it.
TEST_F(NullRasterizerTest, ShippingDeviceMemoryStaysFlatOverManyFrames) {
  ASSERT_TRUE(Start(CNullScript(), MakeDisplay(640, 480, 16, true), false));
  auto t = MakeTexture(16);
  auto q = Quad();
  auto frame = [&] {
    ASSERT_TRUE(rasterizer->BeginFrame());
    for (int i = 0; i < 8; ++i) rasterizer->DrawTriangles(q.data(), 4, kQuadIndices, 2, t.get(), nullptr, 1.0f);
    rasterizer->EndScene();
    ASSERT_TRUE(rasterizer->EndFrame());
  };
  for (int i = 0; i < 1000; ++i) frame();
  size_t before = mallinfo2().uordblks;
  for (int i = 0; i < 9000; ++i) frame();
  size_t after = mallinfo2().uordblks;
  EXPECT_TRUE(Dev().calls.empty());
  // Sanitizer builds keep their own heap, where both readings are 0.
  EXPECT_LT(after, before + 64 * 1024) << before << " -> " << after;
}
