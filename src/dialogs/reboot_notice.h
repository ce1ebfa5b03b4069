#pragma once
// The notice that an earlier product installation still waits for a reboot: a message
// box with one button, or a log line in a silent run.
#include <windows.h>

namespace kbase {

// `install_logo` non-zero shows the install logo in the box's corner.
void ShowRebootNotice(HWND owner, int install_logo);

}  // namespace kbase
