#include "dialogs/install_mode_choice.h"

#include <utility>

#include "common/log/install_log.h"
#include "common/result_codes.h"
#include "dialogs/lite_msgbox.h"
#include "dialogs/new_msgbox.h"
#include "report/report_helper.h"
#include "res/resource_ids.h"
#include "ui/vw_gdi_canvas.h"
#include "ui/vw_notify.h"

namespace kbase {
namespace {

// Element ids of layout 11006.
enum : int {
  kClose = 101,
  kMinimize = 102,
  kSafeInstall = 104,
  kNormalInstall = 105,
};

// The normal-install confirmation's title and buttons.
constexpr wchar_t kConfirmTitle[] = L"test";
constexpr wchar_t kConfirmButton[] = L"确认";
constexpr wchar_t kSafeInstallButton[] = L"安全安装";
constexpr int kConfirmFlags = KNewMsgbox::kFlagOk | KNewMsgbox::kFlagCancel;
constexpr int kConfirmIcon = 3;

}  // namespace

KDetectorMainDlgShell::KDetectorMainDlgShell(std::wstring install_res, int popup_style)
    : CVwDialogViewEx(IDR_LAYOUT_INSTALL_MODE_CHOICE), install_res_(std::move(install_res)), popup_style_(popup_style) {}

// The window goes before the icons it shows.
KDetectorMainDlgShell::~KDetectorMainDlgShell() {
  if (hwnd_ != nullptr && ::IsWindow(hwnd_)) ::DestroyWindow(hwnd_);
}

int KDetectorMainDlgShell::Run(const std::wstring& install_res, int popup_style) {
  KDetectorMainDlgShell choice(install_res, popup_style);
  return choice.Show();
}

int KDetectorMainDlgShell::Show() {
  if (!loaded() && Load(IDR_LAYOUT_INSTALL_MODE_CHOICE) == 0) {
    KLog("KDetectorMainDlgShell: layout %d is missing or not a layer document", IDR_LAYOUT_INSTALL_MODE_CHOICE);
    return 0;
  }
  created_ = false;
  const int code = DoModal();
  if (!created_) {
    KLog("KDetectorMainDlgShell: the window of layout %d could not be created", IDR_LAYOUT_INSTALL_MODE_CHOICE);
  }
  return code;
}

void KDetectorMainDlgShell::PostEvent(int event) {
  KSemReport::GetReportHelper()->PostUiEvent(event, kUiEventValue);
}

void KDetectorMainDlgShell::OnInit() {
  created_ = true;
  SetIcons();
  PostEvent(kEventShown);
}

void KDetectorMainDlgShell::SetIcons() {
  icon_path_ = install_res_ + L"\\soft.ico";
  const int big = ::GetSystemMetrics(SM_CXICON);
  const int small_size = ::GetSystemMetrics(SM_CXSMICON);
  icon_from_file_ = ::GetFileAttributesW(icon_path_.c_str()) != INVALID_FILE_ATTRIBUTES;
  if (icon_from_file_) {
    big_icon_.reset(static_cast<HICON>(
        ::LoadImageW(nullptr, icon_path_.c_str(), IMAGE_ICON, big, big, LR_LOADFROMFILE)));
    small_icon_.reset(static_cast<HICON>(
        ::LoadImageW(nullptr, icon_path_.c_str(), IMAGE_ICON, small_size, small_size, LR_LOADFROMFILE)));
  } else {
    HINSTANCE module = ::GetModuleHandleW(nullptr);
    big_icon_.reset(static_cast<HICON>(
        ::LoadImageW(module, MAKEINTRESOURCEW(kWindowIconResource), IMAGE_ICON, big, big, 0)));
    small_icon_.reset(static_cast<HICON>(
        ::LoadImageW(module, MAKEINTRESOURCEW(kWindowIconResource), IMAGE_ICON, small_size, small_size, 0)));
  }
  if (big_icon_) ::SendMessageW(hwnd_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big_icon_.get()));
  if (small_icon_) ::SendMessageW(hwnd_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small_icon_.get()));
}

void KDetectorMainDlgShell::OnClick(int element_id) {
  switch (element_id) {
    case kSafeInstall:
      PostEvent(kEventSafeInstall);
      EndDialog(kModeSafeInstall);
      break;
    case kNormalInstall:
      AskNormalInstall();
      break;
    case kClose:
      AskClose();
      break;
    case kMinimize:
      ::SendMessageW(hwnd_, WM_SYSCOMMAND, SC_MINIMIZE, 0);
      break;
    default:
      break;
  }
}

void KDetectorMainDlgShell::AskNormalInstall() {
  PostEvent(kEventNormalInstall);
  const wchar_t* text = popup_style_ == 2 ? kNormalInstallTextStyle2 : kNormalInstallText;
  const int answer = KNewMsgbox::Run(hwnd_, text, kConfirmTitle, kConfirmButton, kSafeInstallButton, kConfirmFlags,
                                     kConfirmIcon, popup_style_, 0);
  if (answer == KNewMsgbox::kEndOk) {
    PostEvent(kEventNormalConfirmed);
    EndDialog(kModeNormalConfirmed);
  } else if (answer == KNewMsgbox::kEndCancel) {
    PostEvent(kEventNormalThenSafe);
    EndDialog(kModeNormalThenSafe);
  }
}

void KDetectorMainDlgShell::AskClose() {
  if (!KLiteMsgbox::Confirmed(KLiteMsgbox::Run(hwnd_, 0))) return;
  PostEvent(kEventClosed);
  EndDialog(kModeClosed);
}

void KDetectorMainDlgShell::OnPaintOver(HDC dc) {
  RECT client{};
  ::GetClientRect(hwnd_, &client);
  VwGdiCanvas canvas(dc, nullptr);
  canvas.DrawArgbOutline(VwRect{0, 0, client.right, client.bottom}, kBorderArgb, kBorderWidth);
}

BOOL KDetectorMainDlgShell::ProcessWindowMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam,
                                                 LRESULT& result) {
  switch (message) {
    case WM_INITDIALOG:
      OnInit();
      result = 0;
      return TRUE;
    case WM_SYSCOMMAND:
      if ((wparam & 0xFFF0) != SC_CLOSE) return FALSE;
      AskClose();
      result = 0;
      return TRUE;
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lparam);
      if (header == nullptr || header->code != kVwNotifyClick) return FALSE;
      OnClick(reinterpret_cast<const VwNotifyElementTag*>(lparam)->id);
      result = 0;
      return TRUE;
    }
    default:
      return FALSE;
  }
}

}  // namespace kbase
