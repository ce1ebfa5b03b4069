// Opaque fills written straight into a back buffer's pixels, and opaque pictures copied
// instead of blended: both must give exactly what GDI and AlphaBlend give, in sections of
// either row order, inside the DC's clip region and under a viewport offset.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <vector>

#include "ui/argb_section.h"
#include "ui/gdi_owner.h"
#include "ui/gradient_fill.h"
#include "ui/vw_bitmap.h"

namespace kbase {
namespace {

constexpr int kWidth = 16;
constexpr int kHeight = 12;
constexpr uint32_t kBackground = 0x40102030u;  // translucent, premultiplied

// A section of either row order, every pixel kBackground; pixel(x, y) reads by image row.
class Section {
 public:
  explicit Section(bool bottom_up) : bottom_up_(bottom_up) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = kWidth;
    info.bmiHeader.biHeight = bottom_up ? kHeight : -kHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    bitmap_.Reset(::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    bits_ = static_cast<uint32_t*>(bits);
    for (int i = 0; i < kWidth * kHeight; ++i) bits_[i] = kBackground;
    dc_ = ::CreateCompatibleDC(nullptr);
    old_ = ::SelectObject(dc_, bitmap_.get());
  }
  ~Section() {
    ::SelectObject(dc_, old_);
    ::DeleteDC(dc_);
  }
  HDC dc() const { return dc_; }
  uint32_t pixel(int x, int y) const {
    ::GdiFlush();
    return bits_[(bottom_up_ ? kHeight - 1 - y : y) * kWidth + x];
  }

 private:
  bool bottom_up_;
  ScopedBitmap bitmap_;
  uint32_t* bits_ = nullptr;
  HDC dc_ = nullptr;
  HGDIOBJ old_ = nullptr;
};

TEST(ArgbSectionTest, OpaqueFillsStayInsideTheRectangleAndTheClipRegion) {
  const COLORREF colour = RGB(0x11, 0x22, 0x33);
  const uint32_t filled = 0xFF112233u;
  const struct {
    const char* name;
    bool bottom_up;
    POINT offset;                // viewport origin
    std::vector<RECT> clip;      // device rectangles; none: no clip region
  } cases[] = {
      {"top-down", false, {0, 0}, {}},
      {"bottom-up", true, {0, 0}, {}},
      {"offset", false, {3, 2}, {}},
      {"clip region of two parts", true, {0, 0}, {{0, 0, 5, 12}, {8, 6, 16, 8}}},
      {"clip region without (0, 0)", false, {0, 0}, {{6, 4, 16, 12}}},
  };
  const RECT rect{2, 1, 10, 9};  // logical
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Section section(c.bottom_up);
    ::SetViewportOrgEx(section.dc(), c.offset.x, c.offset.y, nullptr);
    ScopedRegion clip;
    for (const RECT& part : c.clip) {
      ScopedRegion piece(::CreateRectRgnIndirect(&part));
      if (!clip.valid()) {
        clip.Reset(::CreateRectRgn(0, 0, 0, 0));
        ::CombineRgn(clip.get(), piece.get(), nullptr, RGN_COPY);
      } else {
        ::CombineRgn(clip.get(), clip.get(), piece.get(), RGN_OR);
      }
    }
    if (clip.valid()) ::SelectClipRgn(section.dc(), clip.get());

    FillSolid(section.dc(), rect, colour);

    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        const POINT device{x, y};
        const RECT in_device{rect.left + c.offset.x, rect.top + c.offset.y, rect.right + c.offset.x,
                             rect.bottom + c.offset.y};
        bool inside = ::PtInRect(&in_device, device) != FALSE;
        if (clip.valid()) inside = inside && ::PtInRegion(clip.get(), x, y);
        EXPECT_EQ(section.pixel(x, y), inside ? filled : kBackground) << x << "," << y;
      }
    }
    // The clip region is the caller's as before.
    if (clip.valid()) {
      ScopedRegion after(::CreateRectRgn(0, 0, 0, 0));
      ASSERT_EQ(::GetClipRgn(section.dc(), after.get()), 1);
      EXPECT_TRUE(::EqualRgn(after.get(), clip.get()));
    }
  }
}

// A picture is drawn unscaled, scaled and at part alpha: the copy of an opaque one must
// match what blending gives, and a picture with one translucent pixel is blended.
TEST(ArgbSectionTest, OpaquePicturesCopyExactlyWhatBlendingGives) {
  CVwBitmap picture;
  ASSERT_TRUE(picture.Create(8, 6));
  for (int i = 0; i < 8 * 6; ++i) picture.bits()[i] = 0xFF000000u | (0x010203u * static_cast<uint32_t>(i + 1));
  CVwBitmap translucent;
  ASSERT_TRUE(translucent.Create(8, 6));
  for (int i = 0; i < 8 * 6; ++i) translucent.bits()[i] = picture.bits()[i];
  translucent.bits()[5] = 0x80404040u;

  // Create leaves a bitmap that is not known as a picture: both blend here, so what they
  // draw is the reference for the copy below.
  Section reference(false);
  picture.AlphaBlendTo(reference.dc(), RECT{2, 3, 10, 9}, RECT{0, 0, 8, 6}, 255);
  Section copied(true);
  // Draw it through a picture made the way skins make theirs: a GDI+ image of the pixels.
  Gdiplus::GpBitmap* image = nullptr;
  ASSERT_EQ(gp::GdipCreateBitmapFromScan0(8, 6, 8 * 4, PixelFormat32bppPARGB,
                                          reinterpret_cast<BYTE*>(picture.bits()), &image),
            Gdiplus::Ok);
  CVwBitmap from_image;
  ASSERT_TRUE(from_image.FromImage(image, 8, 6, 0));
  gp::GdipDisposeImage(image);
  from_image.AlphaBlendTo(copied.dc(), RECT{2, 3, 10, 9}, RECT{0, 0, 8, 6}, 255);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) EXPECT_EQ(copied.pixel(x, y), reference.pixel(x, y)) << x << "," << y;
  }

  // One translucent pixel makes the picture blend: the background shows through there.
  ASSERT_EQ(gp::GdipCreateBitmapFromScan0(8, 6, 8 * 4, PixelFormat32bppPARGB,
                                          reinterpret_cast<BYTE*>(translucent.bits()), &image),
            Gdiplus::Ok);
  CVwBitmap translucent_picture;
  ASSERT_TRUE(translucent_picture.FromImage(image, 8, 6, 0));
  gp::GdipDisposeImage(image);
  Section blended(false);
  translucent_picture.AlphaBlendTo(blended.dc(), RECT{0, 0, 8, 6}, RECT{0, 0, 8, 6}, 255);
  EXPECT_GT(blended.pixel(5, 0) >> 24, 0x80u);
  EXPECT_EQ(blended.pixel(4, 0), from_image.bits()[4]);

  // Part alpha and scaling still blend: the background shows through or is stretched over.
  Section faded(false);
  from_image.AlphaBlendTo(faded.dc(), RECT{0, 0, 8, 6}, RECT{0, 0, 8, 6}, 128);
  EXPECT_NE(faded.pixel(0, 0) >> 24, 0xFFu);
  Section stretched(false);
  EXPECT_TRUE(from_image.AlphaBlendTo(stretched.dc(), RECT{0, 0, 16, 12}, RECT{0, 0, 8, 6}, 255));
  EXPECT_EQ(stretched.pixel(15, 11) >> 24, 0xFFu);
}

}  // namespace
}  // namespace kbase
