#include "dialogs/dialog_windows.h"

#include "common/log/install_log.h"
#include "common/result_codes.h"
#include "dialogs/headless_pipeline.h"
#include "dialogs/install_mode_choice.h"
#include "dialogs/new_msgbox.h"
#include "dialogs/recommend_popup.h"
#include "dialogs/ui_tables.h"
#include "main/run_settings.h"
#include "main/startup_sequence.h"

namespace kbase {
namespace {

constexpr int kRebootNoticeFlags = KNewMsgbox::kFlagCancel;
constexpr int kRebootNoticeIcon = 2;

}  // namespace

void KDialogWindows::LoadTables(const std::wstring& install_res, bool channel_tables) {
  LoadUiTables(install_res, channel_tables);
}

void KDialogWindows::ShowRebootNotice() {
  if (RunSettings().silent) {
    KLogW(L"%ls", kRebootNoticeText);
    return;
  }
  KNewMsgbox::Run(nullptr, kRebootNoticeText, L"", L"", kRebootNoticeButton, kRebootNoticeFlags, kRebootNoticeIcon,
                  0, 0);
}

int KDialogWindows::ShowInstallModeChoice(const std::wstring& install_res, int popup_style) {
  if (RunSettings().silent) return kModeNormal;
  return KDetectorMainDlgShell::Run(install_res, popup_style);
}

void KDialogWindows::ShowMainWindow(const KChannelId& channel, const std::wstring&) {
  KRecommendPopup popup(RunSettings().silent);
  RunHeadlessPipeline(channel, &popup);
}

}  // namespace kbase
