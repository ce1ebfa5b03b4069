#pragma once
// The start-up windows for a run without dialogs: nothing is asked, the reboot notice
// goes to the log, the install-mode choice counts as a normal install, and the main
// window's work (the install pipeline, driven as its worker drives it) runs on the
// calling thread with the default install folder.
#include "main/detector.h"
#include "main/startup_windows.h"

namespace kbase {

class KHeadlessWindows : public IStartupWindows {
 public:
  void LoadTables(const std::wstring& install_res, bool channel_tables) override;
  void ShowRebootNotice() override;
  int ShowInstallModeChoice(const std::wstring& install_res, int popup_style) override;
  void ShowMainWindow(const KChannelId& channel, const std::wstring& install_res) override;
};

// The main window's work without the window: the install pipeline on the calling thread
// with the default install folder; `popup` (may be null: recommendations declined)
// answers the load phase's recommendations.
void RunHeadlessPipeline(const KChannelId& channel, IRecommendPopup* popup);

// The Program Files folder, or "c:\program files" when it cannot be read, followed by
// "\vesmark\vesmark antivirus\".
std::wstring DefaultInstallPath();

}  // namespace kbase
