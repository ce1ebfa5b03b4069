#pragma once
// The main window's icon in the notification area: id 2, reporting mouse events with
// message 1128. Its tip follows the install's status, and a status never gives way to a
// lower one; the highest (no room on any drive) also shows as a balloon.
#include <windows.h>
#include <shellapi.h>

#include <string>

namespace kbase {

class KMainTray {
 public:
  static constexpr UINT kIconId = 2;
  static constexpr UINT kCallbackMessage = 1128;
  static constexpr UINT kBalloonTimeoutMs = 30000;
  static constexpr wchar_t kBalloonTitle[] = L"安装";

  // Statuses, lowest first.
  enum Status : int {
    kDownloading = 1,
    kDownloaded = 2,
    kDownloadFailed = 3,
    kInstalling = 4,
    kInstalled = 5,
    kInstallFailed = 6,
    kNoRoom = 7,
  };

  KMainTray() = default;
  ~KMainTray();
  KMainTray(const KMainTray&) = delete;
  KMainTray& operator=(const KMainTray&) = delete;

  // Adds the icon with its first tip; false when the shell refused it.
  bool Add(HWND window, HICON icon, const std::wstring& tip);
  void Remove();

  // Shows a status's tip unless a higher status was shown before; `value` is the percent
  // of statuses 1 and 4, `downloader` picks the shorter text of status 7. True when shown.
  bool SetStatus(int status, int value, bool downloader);
  // An information balloon titled "安装" for 30 seconds.
  void ShowBalloon(const std::wstring& text);

  // The tip text of a status (empty for an unknown one).
  static std::wstring StatusTip(int status, int value, bool downloader);

  const std::wstring& tip() const { return tip_; }
  int stage() const { return stage_; }
  bool added() const { return added_; }

 private:
  NOTIFYICONDATAW Data(UINT flags) const;

  HWND window_ = nullptr;
  HICON icon_ = nullptr;
  bool added_ = false;
  int stage_ = 0;
  std::wstring tip_;
};

}  // namespace kbase
