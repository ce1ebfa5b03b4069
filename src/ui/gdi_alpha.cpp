#include "ui/gdi_alpha.h"

#include <algorithm>

namespace kbase {
namespace {

// Alpha 1 is what the area holds while GDI draws: a pixel that still has it (and its old
// colour) was not touched. GDI writes alpha 0 or keeps the byte, never 1 with a new colour
// unless it kept the byte, and then the colour tells.
constexpr uint32_t kMarkAlpha = 0x01000000u;
constexpr int kSlack = 2;  // shadow text and antialiasing may reach just past the box

}  // namespace

GdiAlphaGuard::GdiAlphaGuard(HDC dc, const RECT& area) {
  if (dc == nullptr) return;
  DIBSECTION dib{};
  HGDIOBJ bitmap = ::GetCurrentObject(dc, OBJ_BITMAP);
  if (bitmap == nullptr || ::GetObjectW(bitmap, sizeof(dib), &dib) != static_cast<int>(sizeof(dib))) return;
  if (dib.dsBm.bmBitsPixel != 32 || dib.dsBm.bmBits == nullptr || dib.dsBm.bmWidth <= 0) return;
  POINT corners[2] = {{area.left, area.top}, {area.right, area.bottom}};
  if (!::LPtoDP(dc, corners, 2)) return;
  const long long left = std::min(corners[0].x, corners[1].x) - static_cast<long long>(kSlack);
  const long long right = std::max(corners[0].x, corners[1].x) + static_cast<long long>(kSlack);
  const long long top = std::min(corners[0].y, corners[1].y) - static_cast<long long>(kSlack);
  const long long bottom = std::max(corners[0].y, corners[1].y) + static_cast<long long>(kSlack);
  width_ = dib.dsBm.bmWidth;
  height_ = std::abs(dib.dsBm.bmHeight);
  bottom_up_ = dib.dsBmih.biHeight > 0;
  area_.left = static_cast<LONG>(std::clamp<long long>(left, 0, width_));
  area_.right = static_cast<LONG>(std::clamp<long long>(right, 0, width_));
  area_.top = static_cast<LONG>(std::clamp<long long>(top, 0, height_));
  area_.bottom = static_cast<LONG>(std::clamp<long long>(bottom, 0, height_));
  if (area_.left >= area_.right || area_.top >= area_.bottom) return;
  bits_ = static_cast<uint32_t*>(dib.dsBm.bmBits);
  ::GdiFlush();
  before_.reserve(static_cast<size_t>(area_.right - area_.left) * (area_.bottom - area_.top));
  for (LONG y = area_.top; y < area_.bottom; ++y) {
    uint32_t* row = Row(y);
    for (LONG x = area_.left; x < area_.right; ++x) {
      before_.push_back(row[x]);
      row[x] = (row[x] & 0x00FFFFFFu) | kMarkAlpha;
    }
  }
}

GdiAlphaGuard::~GdiAlphaGuard() {
  if (bits_ == nullptr) return;
  ::GdiFlush();
  size_t index = 0;
  for (LONG y = area_.top; y < area_.bottom; ++y) {
    uint32_t* row = Row(y);
    for (LONG x = area_.left; x < area_.right; ++x, ++index) {
      const uint32_t old = before_[index];
      const uint32_t marked = (old & 0x00FFFFFFu) | kMarkAlpha;
      row[x] = row[x] == marked ? old : (row[x] | 0xFF000000u);
    }
  }
}

uint32_t* GdiAlphaGuard::Row(int y) const {
  const int line = bottom_up_ ? height_ - 1 - y : y;
  return bits_ + static_cast<size_t>(line) * width_;
}

}  // namespace kbase
