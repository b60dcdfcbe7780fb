// Immediate triangles and lines, the line batch, the dynamic ring buffers
// and the screen caches.
#include "NullRasterizer.h"

using namespace gfx;

// One texture selects shader 0 and a second one shader 1, while the triangle counter adds up over
// both draws: 2 + 2 = 4.
TEST_F(NullRasterizerTest, TrianglesUseTheScreenShadersAndCountStatistics) {
  ASSERT_TRUE(Start());
  auto t = MakeTexture(16);
  ASSERT_TRUE(rasterizer->BeginFrame());
  auto q = Quad();
  rasterizer->DrawTriangles(q.data(), 4, kQuadIndices, 2, t.get(), nullptr, 1.0f);
  EXPECT_EQ(rasterizer->CurrentShader()->GetShaderId(), 0);
  rasterizer->DrawTriangles(q.data(), 4, kQuadIndices, 2, t.get(), t.get(), 1.0f);
  EXPECT_EQ(rasterizer->CurrentShader()->GetShaderId(), 1);
  EXPECT_EQ(rasterizer->uTrianglesDrawn, 4u);
  EXPECT_EQ(Dev().CountCalls(Call::DrawIndexedPrimitiveUP), 2u);
  rasterizer->SetDrawEnable(false);
  // Forget the two draws above, or the zero count below would see them. While drawing is disabled
  // just the draw call is forbidden; after EndScene the record must be empty, so not even a state
  // change may reach the device.
  Dev().ClearCalls();
  rasterizer->DrawTriangles(q.data(), 4, kQuadIndices, 2, t.get(), nullptr, 1.0f);
  EXPECT_EQ(Dev().CountCalls(Call::DrawIndexedPrimitiveUP), 0u);
  rasterizer->EndScene();
  Dev().ClearCalls();
  rasterizer->DrawTriangles(q.data(), 4, kQuadIndices, 2, t.get(), nullptr, 1.0f);
  EXPECT_TRUE(Dev().calls.empty());
}

// DrawLine is checked for its single draw call, then ClipScreenPoint on its own. That moves its
// first point along the line towards the second until it lies inside the rectangle, whose edges
// 639 and 479 are inclusive.
TEST_F(NullRasterizerTest, ScreenLineIsClippedToTheTarget) {
  ASSERT_TRUE(Start());
  ASSERT_TRUE(rasterizer->BeginFrame());
  TLVertex v[2] = {{-10, 5, 0, 1, 0xFFFFFFFFu, 0, 0, 0, 0, 0}, {20, 5, 0, 1, 0xFFFFFFFFu, 0, 0, 0, 0, 0}};
  uint16_t pair[2] = {0, 1};
  rasterizer->DrawLine(v, 2, pair, 1.0f);
  EXPECT_EQ(Dev().CountCalls(Call::DrawIndexedPrimitiveUP), 1u);
  EXPECT_EQ(v[0].sx, -10.0f);  // the caller's vertices are left alone

  struct Case {
    float px, py, qx, qy, ex, ey;
  };
  // In the third case x has to go from 700 to 639, 61 of the 100 units towards 600, so y also
  // moves 61, from 100 to 161. The second case meets both edges at the corner, and the last has no
  // length and must come back unchanged.
  const Case cases[] = {{-10, 5, 20, 5, 0, 5},
                        {-10, -10, 10, 10, 0, 0},
                        {700, 100, 600, 200, 639, 161},
                        {100, 500, 100, 100, 100, 479},
                        {5, 5, 5, 5, 5, 5}};
  for (const Case& c : cases) {
    TLVertex p{c.px, c.py, 0, 1, 0, 0, 0, 0, 0, 0}, q{c.qx, c.qy, 0, 1, 0, 0, 0, 0, 0, 0};
    ClipScreenPoint(p, q, 0, 0, 639, 479);
    EXPECT_FLOAT_EQ(p.sx, c.ex);
    EXPECT_FLOAT_EQ(p.sy, c.ey);
  }
}

// One line more than the batch holds: a single draw takes the full batch, one line stays pending,
// and EndScene draws that remainder. Without the flush there the last lines of a scene would be
// lost.
TEST_F(NullRasterizerTest, LineBatchFlushesAtCapacityAndAtSceneEnd) {
  ASSERT_TRUE(Start());
  ASSERT_TRUE(rasterizer->BeginFrame());
  Dev().ClearCalls();
  for (uint32_t i = 0; i < CD3DRasterizer::kLineCapacity + 1; ++i)
    rasterizer->DrawLines(TVector3(0, 0, 0), TVector3(1, float(i), 0), 0xFFFFFFFFu, 0xFF0000FFu);
  ASSERT_EQ(Dev().CountCalls(Call::DrawPrimitive), 1u);
  for (const CallRecord& c : Dev().calls)
    if (c.call == Call::DrawPrimitive) {
      EXPECT_EQ(c.a, uint32_t(PT_LINELIST));
      EXPECT_EQ(c.c, CD3DRasterizer::kLineCapacity);
    }
  EXPECT_EQ(rasterizer->LinesPending(), 1u);
  EXPECT_EQ(rasterizer->CurrentShader()->GetShaderId(), 2);
  rasterizer->EndScene();
  EXPECT_EQ(Dev().CountCalls(Call::DrawPrimitive), 2u);
  EXPECT_EQ(rasterizer->LinesPending(), 0u);
}

TEST_F(NullRasterizerTest, RingBufferLocks) {
  ASSERT_TRUE(Start());
  ASSERT_TRUE(rasterizer->BeginFrame());
  DynamicBuffer& ib = rasterizer->SoftwareIndices();
  uint32_t first = 99;
  // The first lock of a frame discards.
  ASSERT_NE(rasterizer->EnsureIndexBuffer(1000, first), nullptr);
  rasterizer->UnlockIndexBuffer();
  EXPECT_EQ(first, 0u);
  EXPECT_EQ(ib.pBuffer->uLastLockFlags, lock::kDiscard);
  // Then locks append behind each other.
  ASSERT_NE(rasterizer->EnsureIndexBuffer(500, first), nullptr);
  rasterizer->UnlockIndexBuffer();
  // The first lock took indices 0 to 999, so this one starts at 1000. No-overwrite promises
  // Direct3D that earlier contents, which a draw may still be reading, stay untouched; discard
  // asks for fresh storage instead.
  EXPECT_EQ(first, 1000u);
  EXPECT_EQ(ib.pBuffer->uLastLockFlags, lock::kNoOverwrite);
  // Capacity 18000, position 1500: a lock that does not fit behind discards.
  ib.uPosition = 17800;
  // 17800 + 500 = 18300 exceeds 18000, so the lock starts again at 0 and leaves the position at
  // 500. The request fits an empty buffer, which is why the capacity does not change.
  ASSERT_NE(rasterizer->EnsureIndexBuffer(500, first), nullptr);
  rasterizer->UnlockIndexBuffer();
  EXPECT_EQ(first, 0u);
  EXPECT_EQ(ib.uPosition, 500u);
  EXPECT_EQ(ib.pBuffer->uLastLockFlags, lock::kDiscard);
  EXPECT_EQ(ib.uCapacity, 18000u);
}

TEST_F(NullRasterizerTest, GrowingABoundIndexBufferRebindsTheNewOne) {
  ASSERT_TRUE(Start());
  ASSERT_TRUE(rasterizer->BeginFrame());
  DynamicBuffer& ib = rasterizer->SoftwareIndices();
  CShaderInterface* s3 = GetShader(rasterizer->Shaders(), 3);
  // The old buffer is bound before it grows, because the device must not keep pointing at a buffer
  // that has been replaced.
  rasterizer->SetShader(s3, nullptr, ib.pBuffer, nullptr, nullptr, -1);
  Dev().ClearCalls();
  uint32_t first = 0;
  // 20000 indices do not fit even an empty buffer of 18000, so a larger one takes its place: 20000
  // indices of 2 bytes make 40000 bytes. ib is a reference, so ib.pBuffer below is already the new
  // buffer.
  ASSERT_NE(rasterizer->EnsureIndexBuffer(20000, first), nullptr);
  rasterizer->UnlockIndexBuffer();
  EXPECT_EQ(ib.uCapacity, 20000u);
  EXPECT_EQ(ib.pBuffer->Bytes(), 40000u);
  ASSERT_EQ(Dev().CountCalls(Call::SetIndices), 2u);  // unbind the old, bind the new
  EXPECT_EQ(Dev().calls.back().call, Call::SetIndices);
  EXPECT_EQ(Dev().calls.back().p, ib.pBuffer);
  // The rebound buffer is the cached one: selecting it again costs nothing.
  Dev().ClearCalls();
  rasterizer->SetShader(s3, nullptr, ib.pBuffer, nullptr, nullptr, -1);
  EXPECT_EQ(Dev().CountCalls(Call::SetIndices), 0u);
}

TEST_F(NullRasterizerTest, ScreenCaches) {
  ASSERT_TRUE(Start());
  EXPECT_EQ(rasterizer->InvalidateCacheResult(), 0);
  ASSERT_TRUE(rasterizer->InitCache(false));
  EXPECT_EQ(rasterizer->GetSecondCacheBuffer(), nullptr);
  EXPECT_EQ(rasterizer->GetSecondCacheSurface(), nullptr);
  EXPECT_EQ(rasterizer->InvalidateCacheResult(), -1);
  const uint16_t* map = rasterizer->GetCacheBuffer();
  ASSERT_NE(map, nullptr);
  // A new cache starts with 0xFFFF in each of its words. The rectangle holds inclusive edges,
  // hence 639 and 479.
  EXPECT_TRUE(std::all_of(map, map + 640 * 480, [](uint16_t w) { return w == 0xFFFF; }));
  EXPECT_EQ(rasterizer->GetCacheRect()[2], 639);
  EXPECT_EQ(rasterizer->GetCacheRect()[3], 479);
  EXPECT_TRUE(rasterizer->SaveScreenToSecondCache());  // no window context: failed
}

TEST_F(NullRasterizerTest, ScrollingTheSecondCache) {
  ASSERT_TRUE(Start());
  ASSERT_TRUE(rasterizer->InitCache(true));
  uint16_t* first = rasterizer->GetCacheBuffer();
  uint16_t* second = rasterizer->GetSecondCacheBuffer();
  // Each word holds its column number, so a copied word tells where it came from: at an offset of
  // 10, column 639 receives 629 and the last ten source columns fall off the right edge.
  for (int i = 0; i < 640 * 480; ++i) second[i] = uint16_t(i % 640);
  std::fill(first, first + 640 * 480, uint16_t(0xAAAA));
  // The blits' convention: false when the copy was made.
  EXPECT_FALSE(rasterizer->ScrollSecondCacheToCache(10, 0, 0));
  for (int y : {0, 479}) {
    EXPECT_EQ(first[y * 640 + 9], 0xAAAA);   // left margin untouched
    EXPECT_EQ(first[y * 640 + 10], 0);       // column 0 moved right by 10
    EXPECT_EQ(first[y * 640 + 639], 629);
  }
  // Refilled so that the earlier copy cannot hide a stray write. An offset of 480 moves the
  // picture wholly past the last row; nothing is copied, yet the result is false, so an empty
  // overlap is no failure.
  std::fill(first, first + 640 * 480, uint16_t(0xAAAA));
  EXPECT_FALSE(rasterizer->ScrollSecondCacheToCache(0, 480, 0));
  EXPECT_TRUE(std::all_of(first, first + 640 * 480, [](uint16_t w) { return w == 0xAAAA; }));
  EXPECT_FALSE(rasterizer->ScrollSecondCacheToCache(0, -900, 4));
  // Without a second cache there is nothing to copy from: failed.
  ASSERT_TRUE(rasterizer->InitCache(false));
  EXPECT_TRUE(rasterizer->ScrollSecondCacheToCache(10, 0, 0));
}

TEST_F(NullRasterizerTest, ScreenRoundTripsThroughTheFirstCache) {
  ASSERT_TRUE(Start());
  ASSERT_TRUE(rasterizer->InitCache(false));
  SurfaceDesc* d = rasterizer->LockBackBuffer();
  ASSERT_NE(d, nullptr);
  d->pPixels[0] = 0x12;
  // At 16 bits a row has 640 * 2 = 1280 bytes, so this is the last byte of the last row. Together
  // with the first byte it marks both ends of the picture.
  d->pPixels[d->iPitch * 479 + 1279] = 0x34;
  rasterizer->UnlockBackBuffer();
  ASSERT_TRUE(rasterizer->SaveScreenToCache());
  // Wipe the back buffer, so that the two bytes can come back only from the cache.
  d = rasterizer->LockBackBuffer();
  std::memset(d->pPixels, 0, size_t(d->iPitch) * 480);
  rasterizer->UnlockBackBuffer();
  ASSERT_TRUE(rasterizer->ShowCache());
  d = rasterizer->LockBackBuffer();
  EXPECT_EQ(d->pPixels[0], 0x12);
  EXPECT_EQ(d->pPixels[d->iPitch * 479 + 1279], 0x34);
  rasterizer->UnlockBackBuffer();
}

TEST_F(NullRasterizerTest, ColorKeyedCopyMakesBlackTransparentWithItsNeighboursColour) {
  CNullScript script;
  script.desktop.format = FMT_X8R8G8B8;
  script.caps.uDevCaps = 0;  // 32-bit standard format: exact colours
  ASSERT_TRUE(Start(script, MakeDisplay(640, 480, 16, true)));
  // A row is 4 pixels, so index 1 lies in the first row and index 4 opens the second; the others
  // stay opaque black, the colour to be keyed out.
  std::vector<uint32_t> pixels(16, 0xFF000000u);
  pixels[1] = 0xFF112233u;
  pixels[4] = 0xFF445566u;
  auto source = std::make_unique<CTexture>();
  source->CreateFromPixels(pixels.data(), 4, 4, 4, 0xFF0000, 0xFF00, 0xFF, 0xFF000000u, 0, "src", true);
  source->uFlags = 0;
  auto target = MakeTexture(4);
  ASSERT_TRUE(rasterizer->PrepareTexture(source.get()));
  rasterizer->CopyTextureColorKeyed(source.get(), target.get());
  const uint32_t* out = reinterpret_cast<const uint32_t*>(target->GetBitmap()->GetMipData(0));
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(out[0], 0x00000000u);  // black at the very start: colour 0
  EXPECT_EQ(out[1], 0xFF112233u);
  EXPECT_EQ(out[2], 0x00112233u);  // black: the colour before it, no alpha
  EXPECT_EQ(out[3], 0x00112233u);
  EXPECT_EQ(out[4], 0xFF445566u);  // a new row keeps going from the row above
  EXPECT_EQ(out[5], 0x00445566u);
}

TEST_F(NullRasterizerTest, LockedTextureIsUploadedAgainOnUnlock) {
  ASSERT_TRUE(Start());
  auto t = MakeTexture(16);
  ASSERT_TRUE(rasterizer->BeginFrame());
  rasterizer->BindTextures(t.get(), nullptr);
  SurfaceDesc d;
  ASSERT_TRUE(rasterizer->LockTexture(t.get(), &d));
  EXPECT_EQ(d.uWidth, 16u);
  EXPECT_NE(d.pPixels, nullptr);
  // Cleared between lock and unlock, so the copies counted belong to UnlockTexture.
  Dev().ClearCalls();
  rasterizer->UnlockTexture(t.get());
  EXPECT_GT(Dev().CountCalls(Call::CopyRects), 0u);
}
