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
  area_.left = static_cast<LONG>(std::clamp<long long>(left, 0, width_));
  area_.right = static_cast<LONG>(std::clamp<long long>(right, 0, width_));
  area_.top = static_cast<LONG>(std::clamp<long long>(top, 0, height_));
  area_.bottom = static_cast<LONG>(std::clamp<long long>(bottom, 0, height_));
  if (area_.left >= area_.right || area_.top >= area_.bottom) return;
  // GetObject does not tell a top-down DIB from a bottom-up one (it reports a positive
  // height for both), so the rows of both readings are guarded; an untouched row comes
  // back as it was.
  lines_[0] = {area_.top, area_.bottom};
  lines_[1] = {height_ - area_.bottom, height_ - area_.top};
  if (lines_[1].first < lines_[0].second && lines_[0].first < lines_[1].second) {
    lines_[0] = {std::min(lines_[0].first, lines_[1].first), std::max(lines_[0].second, lines_[1].second)};
    lines_[1] = {0, 0};
  }
  bits_ = static_cast<uint32_t*>(dib.dsBm.bmBits);
  const size_t columns = static_cast<size_t>(area_.right - area_.left);
  before_.reserve(columns * static_cast<size_t>(lines_[0].second - lines_[0].first +
                                                lines_[1].second - lines_[1].first));
  ::GdiFlush();
  for (const auto& range : lines_) {
    for (int line = range.first; line < range.second; ++line) {
      uint32_t* row = bits_ + static_cast<size_t>(line) * width_;
      for (LONG x = area_.left; x < area_.right; ++x) {
        before_.push_back(row[x]);
        row[x] = (row[x] & 0x00FFFFFFu) | kMarkAlpha;
      }
    }
  }
}

GdiAlphaGuard::~GdiAlphaGuard() {
  if (bits_ == nullptr) return;
  ::GdiFlush();
  size_t index = 0;
  for (const auto& range : lines_) {
    for (int line = range.first; line < range.second; ++line) {
      uint32_t* row = bits_ + static_cast<size_t>(line) * width_;
      for (LONG x = area_.left; x < area_.right; ++x, ++index) {
        const uint32_t old = before_[index];
        const uint32_t marked = (old & 0x00FFFFFFu) | kMarkAlpha;
        row[x] = row[x] == marked ? old : (row[x] | 0xFF000000u);
      }
    }
  }
}

}  // namespace kbase
