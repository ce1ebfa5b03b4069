#include "dialogs/dialog_windows.h"

#include "common/log/install_log.h"
#include "common/result_codes.h"
#include "dialogs/install_mode_choice.h"
#include "dialogs/main_window.h"
#include "dialogs/reboot_notice.h"
#include "dialogs/ui_tables.h"
#include "dialogs/web_address.h"
#include "main/run_settings.h"
#include "ui/vw_platform.h"

namespace kbase {

void KDialogWindows::LoadTables(const std::wstring& install_res, bool channel_tables) {
  // Links in the channel's tables open like every other web address.
  SetVwAddressOpener([](const std::wstring& address) { OpenWebAddress(address); });
  LoadUiTables(install_res, channel_tables);
}

void KDialogWindows::ShowRebootNotice() { kbase::ShowRebootNotice(nullptr, 0); }

int KDialogWindows::ShowInstallModeChoice(const std::wstring& install_res, int popup_style) {
  if (RunSettings().silent) return kModeNormal;
  return KDetectorMainDlgShell::Run(install_res, popup_style);
}

void KDialogWindows::ShowMainWindow(const KChannelId& channel, const std::wstring& install_res) {
  KDetectorMainDlg window(channel.cid, channel.tid, channel.kid, install_res);
  const int code = window.Show();
  KLog("main window ended with %s", ResultText(ResultDomain::kMainWindowEnd, code).c_str());
}

}  // namespace kbase
