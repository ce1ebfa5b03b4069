#pragma once
// Opening a web address for the person at the desktop. The installer runs elevated and
// some addresses come from files any user can write, so only http and https addresses
// are opened, and always under the shell's token (the desktop user's account, not
// elevated): the user's default browser through the URL protocol handler, else Internet
// Explorer from Program Files. Nothing is ever opened from the installer's own process.
#include <string>

namespace kbase {

// The help page behind the failure page's "查看教程" (no room on any drive).
inline constexpr wchar_t kDiskSpaceHelpUrl[] = L"https://www.vesmark.cn/help/disk-space.html";

// "http://" or "https://" (any case) followed by at least one character, with no control
// character, space or quotation mark anywhere (they could end the address on the
// command line that opens it).
bool IsWebAddress(const std::wstring& address);

// True when one of the two ways started. Anything but a web address is refused with a
// log line, as is a run without a desktop shell to open it as.
bool OpenWebAddress(const std::wstring& address);

}  // namespace kbase
