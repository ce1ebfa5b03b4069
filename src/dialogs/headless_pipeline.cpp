#include "dialogs/headless_pipeline.h"

#include <windows.h>
#include <shlobj.h>

#include "main/kmain.h"

namespace kbase {

std::wstring DefaultInstallPath() {
  wchar_t folder[MAX_PATH] = {};
  std::wstring path = SHGetSpecialFolderPathW(nullptr, folder, CSIDL_PROGRAM_FILES, FALSE)
                          ? folder
                          : L"c:\\program files";
  return path + L"\\vesmark\\vesmark antivirus\\";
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
