// The Windows presenter painting into a bitmap of the test's own: before the
// game presents a frame the picture is black, and the bands round it are
// painted black over whatever the window showed before (the window erases
// nothing itself), so a player never sees a white start-up frame or stale
// pixels beside a full-screen picture. Built for Windows only; runs under Wine.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>

#include "gfx/surface.h"
#include "gfx/win32/presenter.h"

namespace qb {
namespace {

TEST(Win32Presenter, PaintsABlackPictureAndBlackBandsBeforeTheFirstFrame) {
  // Wider and taller than the picture, so that there are bands on all four sides.
  const int width = kSurfaceWidth + 40, height = kSurfaceHeight + 30;
  HWND window = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, width, height, nullptr, nullptr, nullptr,
                                nullptr);
  ASSERT_NE(window, nullptr);
  RECT client{};
  GetClientRect(window, &client);
  ASSERT_EQ(client.right, width);
  ASSERT_EQ(client.bottom, height);

  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  HDC dc = CreateCompatibleDC(nullptr);
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  ASSERT_NE(bitmap, nullptr);
  HGDIOBJ old = SelectObject(dc, bitmap);
  auto* pixels = static_cast<std::uint32_t*>(bits);
  for (int i = 0; i < width * height; ++i) pixels[i] = 0xFFFFFF;  // what the window showed before: white

  Presenter presenter;
  presenter.Paint(window, dc);
  GdiFlush();

  int white = 0;
  for (int i = 0; i < width * height; ++i) white += (pixels[i] & 0xFFFFFF) != 0;
  EXPECT_EQ(white, 0) << "every pixel, picture and bands, is black";
  EXPECT_EQ(pixels[0] & 0xFFFFFF, 0u) << "top-left band";
  EXPECT_EQ(pixels[(height / 2) * width + width / 2] & 0xFFFFFF, 0u) << "the picture's middle";

  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  DestroyWindow(window);
}

}  // namespace
}  // namespace qb
