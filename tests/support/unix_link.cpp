// Makes or removes a Unix symbolic link for the link tests, under Wine only, whose own
// CreateSymbolicLinkW makes nothing. Run as a program of its own: Wine starts a Unix
// program by forking the process that asks, which leaves a socket that process is
// blocked on unable to accept.
//   unix_link place LINK TARGET   moves what stands at LINK to LINK.before, then links
//   unix_link remove LINK         removes the link itself
// Exit code 0 when done.
#include <windows.h>
#include <shellapi.h>

#include <string>

#include "common/win/scoped_handle.h"

namespace {

using kbase::ScopedHandle;

// The Unix path of a Windows one, quoted for the shell; empty when not under Wine.
std::string QuotedUnixName(const std::wstring& path) {
  using UnixName = char*(CDECL*)(const wchar_t*);
  static const auto unix_name = reinterpret_cast<UnixName>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
  char* name = unix_name != nullptr ? unix_name(path.c_str()) : nullptr;
  if (name == nullptr) return {};
  const std::string quoted = "'" + std::string(name) + "'";
  HeapFree(GetProcessHeap(), 0, name);
  return quoted;
}

// Runs a shell script on the Unix side to its end. Wine starts a Unix program without a
// handle to wait on, so the script touches a marker when it succeeds.
bool RunUnixScript(const std::string& script) {
  static int count = 0;
  wchar_t temp[MAX_PATH];
  if (GetTempPathW(MAX_PATH, temp) == 0) return false;
  const std::wstring marker = std::wstring(temp) + L"kinst-unix-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                              std::to_wstring(++count) + L".done";
  const std::string unix_marker = QuotedUnixName(marker);
  if (unix_marker.empty()) return false;
  std::string command = "/bin/sh -c \"" + script + " && touch " + unix_marker + "\"";
  STARTUPINFOA startup = {sizeof startup};
  PROCESS_INFORMATION info = {};
  if (!CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info)) {
    return false;
  }
  ScopedHandle process(info.hProcess), thread(info.hThread);
  for (int waited = 0; waited < 10000; waited += 10) {
    if (GetFileAttributesW(marker.c_str()) != INVALID_FILE_ATTRIBUTES) return DeleteFileW(marker.c_str()) != 0;
    Sleep(10);
  }
  return false;
}

}  // namespace

int main() {
  int count = 0;
  wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  if (arguments == nullptr) return 2;
  const std::wstring action = count > 2 ? arguments[1] : L"";
  std::string link = count > 2 ? QuotedUnixName(arguments[2]) : "";
  std::string target = count > 3 ? QuotedUnixName(arguments[3]) : "";
  LocalFree(arguments);
  if (link.empty()) return 2;
  if (action == L"place" && !target.empty()) {
    return RunUnixScript("if [ -e " + link + " ] || [ -L " + link + " ]; then mv " + link + " " + link +
                         ".before; fi; ln -s " + target + " " + link) ? 0 : 1;
  }
  if (action == L"remove") return RunUnixScript("rm -f " + link) ? 0 : 1;
  return 2;
}
