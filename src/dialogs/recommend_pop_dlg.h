#pragma once
// The recommendation pop-up (layout 11005): a borderless picture with two buttons that
// places itself at the bottom-right corner of the primary work area and shows itself
// there without taking the activation. It ends with 1 (accept) or 2 (decline).
#include <windows.h>

#include "dialogs/box_shadow_hook.h"
#include "ui/vw_dialog_impl.h"

namespace kbase {

class KRecommendPopDlg : public KBoxShadowHook, public CVwDialogImpl {
 public:
  static constexpr UINT kPlaceMessage = 1139;
  enum : int { kEndAccept = 1, kEndDecline = 2 };

  KRecommendPopDlg();

  // Runs the pop-up modally with the default owner; 1 or 2, or 0 (with one log line)
  // when the layout is missing or the window cannot be made.
  int Show();

  BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result) override;

 private:
  void PlaceInCorner();

  bool created_ = false;
};

}  // namespace kbase
