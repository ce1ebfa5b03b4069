#pragma once
// The shadow of the message boxes and the recommendation pop-up: the skin "cnm_showdow"
// stretched over the whole shadow window as a nine-part picture, its 28-pixel margins
// kept unstretched.
#include <windows.h>

#include "ui/shadow_wnd.h"

namespace kbase {

class KBoxShadowHook : public IShadowPaintHook {
 public:
  static constexpr char kShadowSkin[] = "cnm_showdow";

  // False when the skin is not in the table (the shadow window then paints its default).
  bool PaintShadow(HDC dc, int width, int height) override;
};

}  // namespace kbase
