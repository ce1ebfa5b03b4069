#pragma once
// The thin grey line the large installer windows draw along their client edges, over
// what the layout painted.
#include <windows.h>

#include <cstdint>

namespace kbase {

inline constexpr uint32_t kWindowBorderArgb = 0x648A8A8A;
inline constexpr float kWindowBorderWidth = 2.0f;

// Draws the line into the window's paint target `dc`.
void DrawWindowBorder(HWND window, HDC dc);

}  // namespace kbase
