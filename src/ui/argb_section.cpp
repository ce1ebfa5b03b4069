#include "ui/argb_section.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "ui/gdi_owner.h"

namespace kbase {
namespace {

// Whether the rows of a 32-bit section run bottom-up: the sign of the header's height is
// not reported alike everywhere, so one pixel is written through GDI and looked for. The
// DC's clip region is lifted for the probe, which would otherwise be clipped away.
bool IsBottomUp(HDC dc, BYTE* bits, int stride, int height) {
  auto* first = reinterpret_cast<uint32_t*>(bits);
  auto* last = reinterpret_cast<uint32_t*>(bits + static_cast<ptrdiff_t>(stride) * (height - 1));
  const uint32_t saved_first = *first;
  const uint32_t saved_last = *last;
  ScopedRegion clip(::CreateRectRgn(0, 0, 0, 0));
  const bool clipped = clip.valid() && ::GetClipRgn(dc, clip.get()) == 1;
  if (clipped) ::SelectClipRgn(dc, nullptr);
  POINT origin{};
  ::GetViewportOrgEx(dc, &origin);
  const COLORREF probe = (saved_first & 0xFFFFFF) == 0x030201 ? RGB(4, 5, 6) : RGB(1, 2, 3);
  ::SetPixelV(dc, -origin.x, -origin.y, probe);
  ::GdiFlush();
  if (clipped) ::SelectClipRgn(dc, clip.get());
  const uint32_t written =
      (static_cast<uint32_t>(GetRValue(probe)) << 16) | (GetGValue(probe) << 8) | GetBValue(probe);
  const bool bottom_up = (*first & 0xFFFFFF) != written;
  *first = saved_first;
  *last = saved_last;
  return bottom_up;
}

void FillRows(const ArgbSection& section, RECT area, uint32_t pixel) {
  area.left = std::max<LONG>(area.left, 0);
  area.top = std::max<LONG>(area.top, 0);
  area.right = std::min<LONG>(area.right, section.width);
  area.bottom = std::min<LONG>(area.bottom, section.height);
  if (area.right <= area.left || area.bottom <= area.top) return;
  for (LONG y = area.top; y < area.bottom; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(section.top_row + section.row_step * y);
    std::fill(row + area.left, row + area.right, pixel);
  }
}

}  // namespace

bool DescribeArgbSection(HDC dc, ArgbSection* section) {
  ::GdiFlush();
  DIBSECTION dib{};
  HGDIOBJ selected = ::GetCurrentObject(dc, OBJ_BITMAP);
  if (selected == nullptr || ::GetObjectW(selected, sizeof dib, &dib) != sizeof dib ||
      dib.dsBm.bmBitsPixel != 32 || dib.dsBm.bmBits == nullptr || dib.dsBm.bmHeight <= 0) {
    return false;
  }
  const int stride = dib.dsBm.bmWidthBytes;
  section->width = dib.dsBm.bmWidth;
  section->height = dib.dsBm.bmHeight;
  section->top_row = static_cast<BYTE*>(dib.dsBm.bmBits);
  section->row_step = stride;
  // A bottom-up section starts with its last row.
  if (IsBottomUp(dc, section->top_row, stride, section->height)) {
    section->top_row += static_cast<ptrdiff_t>(stride) * (section->height - 1);
    section->row_step = -static_cast<ptrdiff_t>(stride);
  }
  return true;
}

bool FillOpaqueOnSection(HDC dc, const RECT& rect, COLORREF colour) {
  if (dc == nullptr || ::GetMapMode(dc) != MM_TEXT || ::GetGraphicsMode(dc) != GM_COMPATIBLE) return false;
  ArgbSection section;
  if (!DescribeArgbSection(dc, &section)) return false;
  POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
  if (!::LPtoDP(dc, corners, 2)) return false;
  const RECT area{std::min(corners[0].x, corners[1].x), std::min(corners[0].y, corners[1].y),
                  std::max(corners[0].x, corners[1].x), std::max(corners[0].y, corners[1].y)};
  const uint32_t pixel = 0xFF000000u | (static_cast<uint32_t>(GetRValue(colour)) << 16) |
                         (static_cast<uint32_t>(GetGValue(colour)) << 8) | GetBValue(colour);

  // The clip region comes back in device coordinates, as a list of rectangles.
  ScopedRegion clip(::CreateRectRgn(0, 0, 0, 0));
  if (!clip.valid()) return false;
  const int has_clip = ::GetClipRgn(dc, clip.get());
  if (has_clip < 0) return false;
  if (has_clip == 0) {
    FillRows(section, area, pixel);
    return true;
  }
  const DWORD size = ::GetRegionData(clip.get(), 0, nullptr);
  if (size < sizeof(RGNDATAHEADER)) return false;
  std::vector<BYTE> data(size);
  auto* region = reinterpret_cast<RGNDATA*>(data.data());
  if (::GetRegionData(clip.get(), size, region) != size) return false;
  const auto* parts = reinterpret_cast<const RECT*>(region->Buffer);
  const DWORD count = std::min<DWORD>(region->rdh.nCount, (size - sizeof(RGNDATAHEADER)) / sizeof(RECT));
  for (DWORD i = 0; i < count; ++i) {
    FillRows(section, RECT{std::max(area.left, parts[i].left), std::max(area.top, parts[i].top),
                           std::min(area.right, parts[i].right), std::min(area.bottom, parts[i].bottom)},
             pixel);
  }
  return true;
}

}  // namespace kbase
