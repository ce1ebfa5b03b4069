#include "dialogs/animated_box.h"

#include "common/log/install_log.h"
#include "ui/vw_notify.h"
#include "ui/wnd_animate_frames.h"

namespace kbase {

KAnimatedBox::KAnimatedBox(int layout_number, const char* name, EndElements ends,
                           std::unique_ptr<CLiteWndAnimate> animator)
    : CVwDialogImpl(layout_number),
      layout_number_(layout_number),
      name_(name),
      ends_(ends),
      animator_(std::move(animator)) {}

int KAnimatedBox::EndCodeOf(int element_id) const {
  if (element_id == ends_.ok) return kEndOk;
  if (element_id == ends_.cancel) return kEndCancel;
  if (element_id == ends_.first_link) return kEndFirstLink;
  if (element_id == ends_.second_link) return kEndSecondLink;
  if (element_id == ends_.close) return kEndClose;
  return 0;
}

KAnimatedBox::~KAnimatedBox() {
  // The worker may still send frames to a window that is about to go.
  animator_->Stop();
}

int KAnimatedBox::Show(HWND owner) {
  if (!view().loaded() && Load(layout_number_) == 0) {
    KLog("%s: layout %d is missing or not a layer document", name_, layout_number_);
    return 0;
  }
  shadow().SetPaintHook(this);
  // The open animation's last frame shows the box; until then it stays hidden.
  set_initially_hidden(true);
  closing_ = false;
  created_ = false;
  stored_code_ = 0;
  const int code = DoModal(owner);
  if (!created_) KLog("%s: the window of layout %d could not be created", name_, layout_number_);
  return code;
}

void KAnimatedBox::Finish(int code) {
  if (closing_) return;  // a second click while the close animation runs
  closing_ = true;
  stored_code_ = code;
  if (animate_ && animator_->Start(hwnd(), kAnimateClose) == 1) return;  // 1027 ends the loop
  EndDialog(code);
}

BOOL KAnimatedBox::ProcessWindowMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam,
                                        LRESULT& result) {
  switch (message) {
    case WM_INITDIALOG:
      created_ = true;
      OnInitBox();
      ::PostMessageW(window, kStartOpenMessage, 0, 0);
      result = 0;
      return TRUE;
    case kStartOpenMessage:
      if (!animate_ || animator_->Start(window, kAnimateOpen) != 1) ::ShowWindow(window, SW_SHOW);
      result = 0;
      return TRUE;
    case CLiteWndAnimate::kShowDialogMessage:
      ::ShowWindow(window, SW_SHOW);
      result = 0;
      return TRUE;
    case CLiteWndAnimate::kEndDialogMessage:
      EndDialog(stored_code_);
      result = 0;
      return TRUE;
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lparam);
      if (header == nullptr || header->code != kVwNotifyClick) return FALSE;
      const int id = reinterpret_cast<const VwNotifyElementTag*>(lparam)->id;
      int code = EndCodeOf(id);
      if (code == 0) return FALSE;
      const int check_box = CheckBoxId();
      CVwWindow* check = check_box != 0 ? view().FindElement(check_box) : nullptr;
      if (check != nullptr && (check->state() & kVwStateChecked) != 0) code += kCheckedBit;
      Finish(code);
      result = 0;
      return TRUE;
    }
    default:
      return FALSE;
  }
}

}  // namespace kbase
