#include "dialogs/reboot_notice.h"

#include "common/log/install_log.h"
#include "dialogs/new_msgbox.h"
#include "main/run_settings.h"
#include "main/startup_sequence.h"

namespace kbase {
namespace {

constexpr int kRebootNoticeFlags = KNewMsgbox::kFlagCancel;
constexpr int kRebootNoticeIcon = 2;

}  // namespace

void ShowRebootNotice(HWND owner, int install_logo) {
  if (RunSettings().silent) {
    KLogW(L"%ls", kRebootNoticeText);
    return;
  }
  KNewMsgbox::Run(owner, kRebootNoticeText, L"", L"", kRebootNoticeButton, kRebootNoticeFlags, kRebootNoticeIcon, 0,
                  install_logo);
}

}  // namespace kbase
