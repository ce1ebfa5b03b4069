#include "dialogs/window_border.h"

#include "ui/vw_gdi_canvas.h"

namespace kbase {

void DrawWindowBorder(HWND window, HDC dc) {
  RECT client{};
  ::GetClientRect(window, &client);
  VwGdiCanvas canvas(dc, nullptr);
  canvas.DrawArgbOutline(VwRect{0, 0, client.right, client.bottom}, kWindowBorderArgb, kWindowBorderWidth);
}

}  // namespace kbase
