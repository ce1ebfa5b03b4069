// Plays the installer's process entry around the self-update: the update check, and the
// start of the prepared build when the check says so. Writes what happened to
// "<its own path>.result" as "check=C start=S child_done=D", where child_done tells
// whether the started build had already left its record when the start returned.
// With "swap-build" in its command line it changes the prepared build between the check
// and the start, as another program of the user could.
#include <windows.h>

#include <cwchar>
#include <string>

#include "main/self_update.h"
#include "support/win_test_util.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, wchar_t* command_line, int) {
  kbase::KSelfUpdater& updater = kbase::KSelfUpdater::Instance();
  const int check = updater.CheckUpdate();
  if (check == 1 && std::wcsstr(command_line, L"swap-build") != nullptr) {
    HANDLE build = CreateFileW(updater.target_path().c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (build == INVALID_HANDLE_VALUE) return 3;
    DWORD written = 0;
    WriteFile(build, "another build", 13, &written, nullptr);
    CloseHandle(build);
  }
  const int start = check == 1 ? updater.StartUpdate(command_line) : -1;
  const bool child_done = kbase::test::FileExists(kbase::test::StartedCopy(updater.target_path()) + L".cmdline");

  wchar_t self[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, self, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return 2;
  const std::string result = "check=" + std::to_string(check) +
                             " start=" + std::to_string(start) +
                             " child_done=" + std::to_string(child_done ? 1 : 0);
  const std::wstring result_path = std::wstring(self, length) + L".result";
  HANDLE file = CreateFileW(result_path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 1;
  DWORD written = 0;
  WriteFile(file, result.data(), static_cast<DWORD>(result.size()), &written, nullptr);
  CloseHandle(file);
  return 0;
}
