#include "ui/controls/vw_real_wnd.h"

#include "ui/vw_platform.h"

namespace kbase {

void CVwRealWnd::PlaceRealWindow() { placed_ = VwPlatform().PlaceRealWindow(host(), id(), rect()); }

void CVwRealWnd::ShowRealWindow() { VwPlatform().ShowRealWindow(host(), id(), IsVisibleInTree()); }

int CVwRealWnd::ProcessMessage(unsigned message, uintptr_t wparam, intptr_t lparam, intptr_t* result) {
  switch (message) {
    case kVwMsgPaint:
      PlaceIfNotYet();
      return 1;  // the real window paints itself
    case kVwMsgPositionChanged: {
      const VwRect before = rect();
      CVwWindow::ProcessMessage(message, wparam, lparam, result);
      if (rect() != before || !placed_) PlaceRealWindow();
      return 1;
    }
    case kVwMsgShow:
      CVwWindow::ProcessMessage(message, wparam, lparam, result);
      PlaceIfNotYet();
      ShowRealWindow();
      return 1;
    case kVwMsgDestroy:
      VwPlatform().ShowRealWindow(host(), id(), false);
      return 1;
    default:
      return CVwWindow::ProcessMessage(message, wparam, lparam, result);
  }
}

void CVwRealWnd::PlaceIfNotYet() {
  // A real window made after the layout (e.g. in WM_INITDIALOG) still sits where it was
  // created: it is moved at the first show or paint that finds it.
  if (!placed_ && !rect().empty()) PlaceRealWindow();
}

int CVwRealWnd2::ProcessMessage(unsigned message, uintptr_t wparam, intptr_t lparam, intptr_t* result) {
  if (message == kVwMsgPaint) {
    PlaceIfNotYet();
    VwPlatform().PaintRealWindow(host(), id());
    return 1;
  }
  return CVwRealWnd::ProcessMessage(message, wparam, lparam, result);
}

void CVwRealWndEx::OnContainerEvent(int event, int param1, int param2) {
  switch (event) {
    case kEventMove:
      PlaceRealWindow();
      break;
    case kEventShow:
      VwPlatform().ShowRealWindow(host(), id(), param1 != 0 && IsVisibleInTree());
      break;
    case kEventOffset: {
      VwRect moved = rect();
      moved.left += param1;
      moved.right += param1;
      moved.top += param2;
      moved.bottom += param2;
      set_rect(moved);
      PlaceRealWindow();
      break;
    }
    default:
      break;
  }
}

}  // namespace kbase
