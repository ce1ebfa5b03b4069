#include "dialogs/main_window_tray.h"

#include <cwchar>

namespace kbase {
namespace {

void CopyText(wchar_t* target, size_t capacity, const std::wstring& text) {
  std::wcsncpy(target, text.c_str(), capacity - 1);
  target[capacity - 1] = L'\0';
}

}  // namespace

KMainTray::~KMainTray() { Remove(); }

NOTIFYICONDATAW KMainTray::Data(UINT flags) const {
  NOTIFYICONDATAW data{};
  data.cbSize = sizeof data;
  data.hWnd = window_;
  data.uID = kIconId;
  data.uFlags = flags;
  data.uCallbackMessage = kCallbackMessage;
  data.hIcon = icon_;
  CopyText(data.szTip, sizeof data.szTip / sizeof data.szTip[0], tip_);
  return data;
}

bool KMainTray::Add(HWND window, HICON icon, const std::wstring& tip) {
  window_ = window;
  icon_ = icon;
  tip_ = tip;
  NOTIFYICONDATAW data = Data(NIF_MESSAGE | NIF_ICON | NIF_TIP);
  added_ = ::Shell_NotifyIconW(NIM_ADD, &data) != FALSE;
  return added_;
}

void KMainTray::Remove() {
  if (!added_) return;
  NOTIFYICONDATAW data = Data(0);
  ::Shell_NotifyIconW(NIM_DELETE, &data);
  added_ = false;
}

std::wstring KMainTray::StatusTip(int status, int value, bool downloader) {
  wchar_t text[64];
  switch (status) {
    case kDownloading:
    case kInstalling:
      std::swprintf(text, sizeof text / sizeof text[0], L"正在安装，已完成：%d%%", value);
      return text;
    case kDownloaded:
      return L"下载完成，准备安装";
    case kDownloadFailed:
      return L"下载失败";
    case kInstalled:
      return L"安装成功";
    case kInstallFailed:
      return L"安装失败";
    case kNoRoom:
      return downloader ? L"安装失败" : L"空间不足，软件安装失败";
    default:
      return std::wstring();
  }
}

bool KMainTray::SetStatus(int status, int value, bool downloader) {
  if (status < stage_) return false;
  const std::wstring tip = StatusTip(status, value, downloader);
  if (tip.empty()) return false;
  stage_ = status;
  tip_ = tip;
  if (added_) {
    NOTIFYICONDATAW data = Data(NIF_TIP);
    ::Shell_NotifyIconW(NIM_MODIFY, &data);
  }
  if (status == kNoRoom) ShowBalloon(tip);
  return true;
}

void KMainTray::ShowBalloon(const std::wstring& text) {
  if (!added_) return;
  NOTIFYICONDATAW data = Data(NIF_INFO);
  CopyText(data.szInfo, sizeof data.szInfo / sizeof data.szInfo[0], text);
  CopyText(data.szInfoTitle, sizeof data.szInfoTitle / sizeof data.szInfoTitle[0], kBalloonTitle);
  data.dwInfoFlags = NIIF_INFO;
  data.uTimeout = kBalloonTimeoutMs;
  ::Shell_NotifyIconW(NIM_MODIFY, &data);
}

}  // namespace kbase
