#pragma once
// Rectangles, sizes and points of the element tree, in host-window client pixels.
// Rectangles are half-open like Win32's: right and bottom are outside.
#include <algorithm>
#include <climits>

namespace kbase {

// Skin and style numbers may be as large as an int holds: sums and differences of them
// are made wide and then pinned to the int range.
inline int VwSaturate(long long value) {
  return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

struct VwPoint {
  int x = 0;
  int y = 0;
};

struct VwSize {
  int cx = 0;
  int cy = 0;
};

struct VwRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  int width() const { return VwSaturate(static_cast<long long>(right) - left); }
  int height() const { return VwSaturate(static_cast<long long>(bottom) - top); }
  bool empty() const { return right <= left || bottom <= top; }
  bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
  bool Intersects(const VwRect& other) const {
    return std::max(left, other.left) < std::min(right, other.right) &&
           std::max(top, other.top) < std::min(bottom, other.bottom);
  }
  VwRect Deflated(int dx, int dy) const {
    return {VwSaturate(static_cast<long long>(left) + dx), VwSaturate(static_cast<long long>(top) + dy),
            VwSaturate(static_cast<long long>(right) - dx), VwSaturate(static_cast<long long>(bottom) - dy)};
  }
  bool operator==(const VwRect& o) const {
    return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
  }
  bool operator!=(const VwRect& o) const { return !(*this == o); }
};

}  // namespace kbase
