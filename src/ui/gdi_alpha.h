#pragma once
// GDI draws into a 32-bit DIB without alpha: every pixel it touches is left with alpha 0
// (or its old alpha), which a layered window shows as a hole. Around each GDI drawing
// into a back buffer the framework holds a GdiAlphaGuard: it marks the area before the
// drawing and afterwards makes the pixels GDI changed opaque, leaving the others as they
// were. DCs without a 32-bit DIB section selected are left alone.
#include <windows.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace kbase {

class GdiAlphaGuard {
 public:
  // `area` in the DC's logical coordinates; it may be larger than what is drawn.
  GdiAlphaGuard(HDC dc, const RECT& area);
  ~GdiAlphaGuard();
  GdiAlphaGuard(const GdiAlphaGuard&) = delete;
  GdiAlphaGuard& operator=(const GdiAlphaGuard&) = delete;

 private:
  uint32_t* bits_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  RECT area_{};  // device pixels inside the bitmap
  std::pair<int, int> lines_[2] = {{0, 0}, {0, 0}};  // memory rows [first, second)
  std::vector<uint32_t> before_;
};

}  // namespace kbase
