// Prints what a log line costs its caller and how fast lines reach the disk, from one
// thread and then from several, and how many lines the file holds after each run.
//   install_log_bench [LINES]
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "common/log/install_log.h"

namespace {

double Seconds(LARGE_INTEGER from, LARGE_INTEGER to) {
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  return static_cast<double>(to.QuadPart - from.QuadPart) / frequency.QuadPart;
}

// Lines (CR LF ends) in the file, or -1 when it cannot be read.
long long CountLines(const std::wstring& path) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return -1;
  static char buffer[1 << 16];
  long long count = 0;
  DWORD got = 0;
  while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) {
    for (DWORD i = 0; i < got; ++i) count += buffer[i] == '\n';
  }
  CloseHandle(file);
  return count;
}

}  // namespace

int main(int argc, char** argv) {
  const int lines = argc > 1 ? atoi(argv[1]) : 200000;
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  const std::wstring path = std::wstring(temp) + L"kinst-bench.log";
  DeleteFileW(path.c_str());
  DeleteFileW((path + L"0").c_str());

  kbase::KInstallLog log;
  log.Open(path);
  LARGE_INTEGER start, written, closed;
  QueryPerformanceCounter(&start);
  for (int i = 0; i < lines; ++i) {
    log.Write("DownloadControl -- End HRESULT = %d, Count = %d", i, i % 605);
  }
  QueryPerformanceCounter(&written);
  log.Close();
  QueryPerformanceCounter(&closed);

  const double caller = Seconds(start, written), total = Seconds(start, closed);
  printf("lines: %d\n", lines);
  printf("caller cost per line: %.3f us\n", caller * 1e6 / lines);
  printf("lines on disk per second: %.0f\n", lines / total);
  printf("lines in file: %lld\n", CountLines(path));
  DeleteFileW(path.c_str());

  constexpr int kThreads = 4;
  const int each = lines / kThreads;
  kbase::KInstallLog shared;
  shared.Open(path);
  QueryPerformanceCounter(&start);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&shared, each, t] {
      for (int i = 0; i < each; ++i) {
        shared.Write("DownloadControl -- End HRESULT = %d, Count = %d", i, t);
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  QueryPerformanceCounter(&written);
  shared.Close();
  QueryPerformanceCounter(&closed);
  const double threaded = Seconds(start, written), threaded_total = Seconds(start, closed);
  printf("threads: %d, lines: %d\n", kThreads, each * kThreads);
  printf("wall time per line, %d threads: %.3f us\n", kThreads,
         threaded * 1e6 / (each * kThreads));
  printf("lines on disk per second, %d threads: %.0f\n", kThreads,
         each * kThreads / threaded_total);
  printf("lines in file: %lld\n", CountLines(path));
  DeleteFileW(path.c_str());
  return 0;
}
