#pragma once
// Opening a web address for the person at the desktop: the shell's default browser,
// else Internet Explorer by name, else Internet Explorer from Program Files started with
// the shell's token (the installer may run elevated as another account).
#include <string>

namespace kbase {

// The help page behind the failure page's "查看教程" (no room on any drive).
inline constexpr wchar_t kDiskSpaceHelpUrl[] = L"https://www.vesmark.cn/help/disk-space.html";

// True when one of the three ways started.
bool OpenWebAddress(const std::wstring& address);

}  // namespace kbase
