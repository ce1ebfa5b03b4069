#include "dialogs/web_address.h"

#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>

#include "download/user_launch.h"

namespace kbase {
namespace {

// ShellExecute answers above 32 for success.
bool ShellOpen(const wchar_t* file, const wchar_t* parameters) {
  return reinterpret_cast<INT_PTR>(::ShellExecuteW(nullptr, L"open", file, parameters, nullptr, SW_SHOWNORMAL)) > 32;
}

}  // namespace

bool OpenWebAddress(const std::wstring& address) {
  if (ShellOpen(address.c_str(), nullptr)) return true;
  if (ShellOpen(L"IEXPLORE.EXE", address.c_str())) return true;
  wchar_t folder[MAX_PATH] = {};
  if (!::SHGetSpecialFolderPathW(nullptr, folder, CSIDL_PROGRAM_FILES, FALSE)) return false;
  return LaunchWithShellToken(std::wstring(folder) + L"\\Internet Explorer\\iexplore.exe", address) != 0;
}

}  // namespace kbase
