#include "dialogs/web_address.h"

#include <windows.h>
#include <shlobj.h>

#include <cwchar>

#include "common/log/install_log.h"
#include "download/user_launch.h"

namespace kbase {
namespace {

bool StartsWithNoCase(const std::wstring& text, const wchar_t* prefix) {
  const size_t length = std::wcslen(prefix);
  return text.size() > length && _wcsnicmp(text.c_str(), prefix, length) == 0;
}

}  // namespace

bool IsWebAddress(const std::wstring& address) {
  if (!StartsWithNoCase(address, L"http://") && !StartsWithNoCase(address, L"https://")) {
    return false;
  }
  for (const wchar_t c : address) {
    if (c <= L' ' || c == 0x7F || (c >= 0x80 && c < 0xA0) || c == L'"') return false;
  }
  return true;
}

bool OpenWebAddress(const std::wstring& address) {
  if (!IsWebAddress(address)) {
    KLog("web address refused: not an http or https address");
    return false;
  }
  wchar_t system[MAX_PATH] = {};
  const UINT length = ::GetSystemDirectoryW(system, MAX_PATH);
  if (length > 0 && length < MAX_PATH &&
      LaunchWithShellToken(std::wstring(system) + L"\\rundll32.exe",
                           L"url.dll,FileProtocolHandler " + address) != 0) {
    return true;
  }
  wchar_t folder[MAX_PATH] = {};
  if (::SHGetSpecialFolderPathW(nullptr, folder, CSIDL_PROGRAM_FILES, FALSE) &&
      LaunchWithShellToken(std::wstring(folder) + L"\\Internet Explorer\\iexplore.exe",
                           address) != 0) {
    return true;
  }
  KLog("web address not opened: no desktop shell to open it as");
  return false;
}

}  // namespace kbase
