#include "dialogs/box_shadow_hook.h"

#include "ui/vw_skin_pool.h"

namespace kbase {

bool KBoxShadowHook::PaintShadow(HDC dc, int width, int height) {
  CVwSkinBase* skin = VwSkinPool::Instance().Find(kShadowSkin);
  if (skin == nullptr || width <= 0 || height <= 0) return false;
  // The skin's margins make Draw a nine-part stretch.
  skin->Draw(dc, RECT{0, 0, width, height}, 0);
  return true;
}

}  // namespace kbase
