#pragma once
// The start-up windows as the installer shows them: the reboot notice, the install-mode
// choice and the main window as skinned dialogs. A silent run asks nothing: the choice
// counts as a normal install, recommendations are declined and the main window runs
// the install without waiting for anyone.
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
