#pragma once
// The install-mode choice shown before the main window (layout 11006): safe install,
// normal install after a confirmation, or closing after the close confirmation. Every
// step is queued as an interface event for telemetry. End codes: 5 closed, 6 safe
// install, 8 normal install turned into safe install, 9 normal install confirmed.
#include <windows.h>

#include <string>

#include "dialogs/window_icons.h"
#include "ui/vw_dialog_view_ex.h"

namespace kbase {

class KDetectorMainDlgShell : public CVwDialogViewEx {
 public:
  // Interface events of the choice (all queued with kUiEventValue).
  enum : int {
    kEventShown = 4,
    kEventClosed = 5,
    kEventSafeInstall = 6,
    kEventNormalInstall = 7,
    kEventNormalThenSafe = 8,
    kEventNormalConfirmed = 9,
  };
  static constexpr int kUiEventValue = 2;
  // The confirmation of a normal install, by pop-up style (2, and every other).
  static constexpr wchar_t kNormalInstallTextStyle2[] =
      L"您正在使用普通安装方式安装软件\n(此方法可能存在安全隐患，建议选择安\n全安装)";
  static constexpr wchar_t kNormalInstallText[] = L"您正在使用普通安装方式安装软件\n(建议选择安全安装，纯净安全无插件)";

  KDetectorMainDlgShell(std::wstring install_res, int popup_style = 1);
  ~KDetectorMainDlgShell() override;

  // Runs the choice modally; its end code, or 0 (with one log line) when the layout is
  // missing or the window cannot be made.
  int Show();
  static int Run(const std::wstring& install_res, int popup_style);

  // Whether the window's icons came from install_res\soft.ico.
  bool icon_from_file() const { return icons_.from_file(); }
  const std::wstring& icon_path() const { return icon_path_; }

  BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result) override;

 protected:
  void OnPaintOver(HDC dc) override;

 private:
  void OnInit();
  void OnClick(int element_id);
  void AskNormalInstall();
  void AskClose();
  static void PostEvent(int event);

  std::wstring install_res_;
  int popup_style_;
  std::wstring icon_path_;
  bool created_ = false;
  // Kept until the object goes, after the window that shows them.
  KWindowIcons icons_;
};

}  // namespace kbase
