#include "dialogs/install_mode_choice.h"

#include <utility>

#include "build_settings.h"
#include "common/log/install_log.h"
#include "common/result_codes.h"
#include "dialogs/lite_msgbox.h"
#include "dialogs/new_msgbox.h"
#include "dialogs/stage_pictures.h"
#include "dialogs/window_border.h"
#include "report/report_helper.h"
#include "res/resource_ids.h"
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

// Posted at initialisation: handled once the window is up, to picture it.
constexpr UINT kMsgFirstShown = WM_APP + 1;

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
  icon_path_ = install_res_ + L"\\soft.ico";
  icons_.Load(icon_path_);
  icons_.Apply(hwnd_);
  PostEvent(kEventShown);
  if (kStagePictures) ::PostMessageW(hwnd_, kMsgFirstShown, 0, 0);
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

void KDetectorMainDlgShell::OnPaintOver(HDC dc) { DrawWindowBorder(hwnd_, dc); }

BOOL KDetectorMainDlgShell::ProcessWindowMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam,
                                                 LRESULT& result) {
  switch (message) {
    case WM_INITDIALOG:
      OnInit();
      result = 0;
      return TRUE;
    case kMsgFirstShown:
      SaveStagePicture(*this, "choice");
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
