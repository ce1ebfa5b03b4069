#pragma once
// The 32-bit DIB section selected into a DC, seen as rows of premultiplied ARGB pixels:
// for drawing that must keep alpha (GDI+ on the pixels) and for opaque fills written
// straight into the pixels, which GDI would leave with alpha 0.
#include <windows.h>

#include <cstddef>

namespace kbase {

// The row that holds the image's top, the step to the next row down, and the size.
struct ArgbSection {
  BYTE* top_row = nullptr;
  ptrdiff_t row_step = 0;
  int width = 0;
  int height = 0;
};

// False when the DC holds no 32-bit DIB section.
bool DescribeArgbSection(HDC dc, ArgbSection* section);

// Fills a rectangle (in the DC's logical coordinates) of the DC's 32-bit section with an
// opaque colour, inside the DC's clip region: what GDI's FillRect followed by making the
// touched pixels opaque gives, without either pass. False, with nothing drawn, when the
// DC holds no such section or maps coordinates by more than an offset.
bool FillOpaqueOnSection(HDC dc, const RECT& rect, COLORREF colour);

}  // namespace kbase
