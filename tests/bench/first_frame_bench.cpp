// Times a program from its process start to its first window on screen and answering:
//   first_frame_bench RUNS PROGRAM [ARGUMENTS]
// Each run starts the program, polls every millisecond for a visible top-level window of
// the new process, then waits for that window's thread to answer a message (it has
// painted by then: painting comes before an idle queue), notes the time and closes the
// window with WM_CLOSE (the process is ended by force when it does not go). Prints the
// median, minimum and maximum in milliseconds.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

namespace {

LARGE_INTEGER Now() {
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return now;
}

double Milliseconds(LARGE_INTEGER from, LARGE_INTEGER to) {
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  return static_cast<double>(to.QuadPart - from.QuadPart) * 1000.0 / frequency.QuadPart;
}

struct Search {
  DWORD process;
  HWND found;
};

BOOL CALLBACK FindVisible(HWND window, LPARAM param) {
  auto* search = reinterpret_cast<Search*>(param);
  DWORD process = 0;
  ::GetWindowThreadProcessId(window, &process);
  if (process != search->process || !::IsWindowVisible(window)) return TRUE;
  search->found = window;
  return FALSE;
}

// One run; a negative time when no window came within 60 s.
double OneRun(const std::wstring& command_line) {
  std::wstring line = command_line;
  STARTUPINFOW startup{sizeof startup};
  PROCESS_INFORMATION process{};
  const LARGE_INTEGER start = Now();
  if (!::CreateProcessW(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
    std::fprintf(stderr, "cannot start the program (%lu)\n", ::GetLastError());
    return -1.0;
  }
  double elapsed = -1.0;
  Search search{process.dwProcessId, nullptr};
  for (int i = 0; i < 60000 && search.found == nullptr; ++i) {
    ::EnumWindows(&FindVisible, reinterpret_cast<LPARAM>(&search));
    if (search.found == nullptr) {
      if (::WaitForSingleObject(process.hProcess, 1) == WAIT_OBJECT_0) break;
    }
  }
  if (search.found != nullptr) {
    DWORD_PTR answer = 0;
    ::SendMessageTimeoutW(search.found, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &answer);
    elapsed = Milliseconds(start, Now());
    ::PostMessageW(search.found, WM_CLOSE, 0, 0);
  }
  if (::WaitForSingleObject(process.hProcess, 15000) != WAIT_OBJECT_0) {
    ::TerminateProcess(process.hProcess, 1);
    ::WaitForSingleObject(process.hProcess, 5000);
  }
  ::CloseHandle(process.hThread);
  ::CloseHandle(process.hProcess);
  return elapsed;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: first_frame_bench RUNS PROGRAM [ARGUMENTS]\n");
    return 2;
  }
  const int runs = std::max(1, static_cast<int>(std::wcstol(argv[1], nullptr, 10)));
  std::wstring command_line = L"\"" + std::wstring(argv[2]) + L"\"";
  for (int i = 3; i < argc; ++i) command_line += L" " + std::wstring(argv[i]);
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    const double time = OneRun(command_line);
    if (time < 0) {
      std::fprintf(stderr, "run %d: no window\n", i);
      return 1;
    }
    times.push_back(time);
  }
  std::sort(times.begin(), times.end());
  std::printf("%.1f %.1f %.1f\n", times[times.size() / 2], times.front(), times.back());
  return 0;
}
