#pragma once
// The start-up windows as the installer shows them: the reboot notice and the install-mode
// choice as skinned dialogs; the main window's work is still the headless pipeline, which
// asks its recommendations through the pop-up. A silent run opens no window: the choice
// counts as a normal install and recommendations are declined.
#include "main/startup_windows.h"

namespace kbase {

class KDialogWindows : public IStartupWindows {
 public:
  void LoadTables(const std::wstring& install_res, bool channel_tables) override;
  void ShowRebootNotice() override;
  int ShowInstallModeChoice(const std::wstring& install_res, int popup_style) override;
  void ShowMainWindow(const KChannelId& channel, const std::wstring& install_res) override;
};

}  // namespace kbase
