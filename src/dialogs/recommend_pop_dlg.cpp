#include "dialogs/recommend_pop_dlg.h"

#include "common/log/install_log.h"
#include "res/resource_ids.h"
#include "ui/vw_notify.h"

namespace kbase {
namespace {

constexpr int kAcceptButton = 2002;
constexpr int kDeclineButton = 2003;

}  // namespace

KRecommendPopDlg::KRecommendPopDlg() : CVwDialogImpl(IDR_LAYOUT_RECOMMEND_POP) {}

int KRecommendPopDlg::Show() {
  if (!view().loaded() && Load(IDR_LAYOUT_RECOMMEND_POP) == 0) {
    KLog("KRecommendPopDlg: layout %d is missing or not a layer document", IDR_LAYOUT_RECOMMEND_POP);
    return 0;
  }
  shadow().SetPaintHook(this);
  // Shown in its corner on 1139, without taking the focus from whatever the user does.
  set_initially_hidden(true);
  set_show_without_activation(true);
  created_ = false;
  const int code = DoModal(nullptr);
  if (!created_) KLog("KRecommendPopDlg: the window of layout %d could not be created", IDR_LAYOUT_RECOMMEND_POP);
  return code;
}

void KRecommendPopDlg::PlaceInCorner() {
  RECT work{};
  ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  RECT window{};
  ::GetWindowRect(hwnd(), &window);
  const int width = window.right - window.left;
  const int height = window.bottom - window.top;
  ::SetWindowPos(hwnd(), nullptr, work.right - width, work.bottom - height, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  ::ShowWindow(hwnd(), SW_SHOWNOACTIVATE);
}

BOOL KRecommendPopDlg::ProcessWindowMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam,
                                            LRESULT& result) {
  switch (message) {
    case WM_INITDIALOG:
      created_ = true;
      ::PostMessageW(window, kPlaceMessage, 0, 0);
      result = 0;
      return TRUE;
    case kPlaceMessage:
      PlaceInCorner();
      result = 0;
      return TRUE;
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lparam);
      if (header == nullptr || header->code != kVwNotifyClick) return FALSE;
      const int id = reinterpret_cast<const VwNotifyElementTag*>(lparam)->id;
      if (id == kAcceptButton) EndDialog(kEndAccept);
      else if (id == kDeclineButton) EndDialog(kEndDecline);
      else return FALSE;
      result = 0;
      return TRUE;
    }
    default:
      return FALSE;
  }
}

}  // namespace kbase
