#include "dialogs/headless_windows.h"

#include <windows.h>
#include <shlobj.h>

#include "common/log/install_log.h"
#include "dialogs/ui_tables.h"
#include "main/kmain.h"
#include "main/startup_sequence.h"

namespace kbase {

std::wstring DefaultInstallPath() {
  wchar_t folder[MAX_PATH] = {};
  std::wstring path = SHGetSpecialFolderPathW(nullptr, folder, CSIDL_PROGRAM_FILES, FALSE)
                          ? folder
                          : L"c:\\program files";
  return path + L"\\vesmark\\vesmark antivirus\\";
}

void KHeadlessWindows::LoadTables(const std::wstring& install_res, bool channel_tables) {
  LoadUiTables(install_res, channel_tables);
}

void KHeadlessWindows::ShowRebootNotice() { KLogW(L"%ls", kRebootNoticeText); }

int KHeadlessWindows::ShowInstallModeChoice(const std::wstring&, int) { return kModeNormal; }

void KHeadlessWindows::ShowMainWindow(const KChannelId& channel, const std::wstring&) {
  RunHeadlessPipeline(channel, nullptr);
}

void RunHeadlessPipeline(const KChannelId& channel, IRecommendPopup* popup) {
  KMain pipeline(channel.kid);
  pipeline.set_popup(popup);
  if (pipeline._Init(channel.cid, channel.tid) != 0) return;  // _Init has ended the pipeline itself
  pipeline.set_install_path(DefaultInstallPath());
  const int checked = pipeline._RunDetector(kActionCheckAndDownload | kActionVerify);
  pipeline._RunDetector(checked == 0 ? kActionLoad | kActionRunList : kActionRunList);
  pipeline.Uninit();
}

}  // namespace kbase
