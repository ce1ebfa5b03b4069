#pragma once
// The process-wide install log, "kinst.log" in the temporary folder. Callers format a
// line and queue it; a writer thread stamps and appends queued lines in batches, keeping
// the file open while lines keep coming, so logging never waits for the disk. Another
// process may pause this process's log through the named gate event; a change of the
// gate takes effect within about a millisecond.
#include <windows.h>

#include <atomic>
#include <cstdarg>
#include <mutex>
#include <string>

#include "common/win/scoped_handle.h"
#include "common/win/scoped_thread.h"

namespace kbase {

class KInstallLog {
 public:
  // Lines above this size rotate to "<path>0" at the next open.
  static constexpr DWORD kRotateAbove = 0x7FFFF;
  // Formatting buffer: a message keeps at most kMessageBuffer - 1 characters.
  static constexpr int kMessageBuffer = 500;
  static constexpr DWORD kCloseWaitMs = 60000;

  KInstallLog() = default;
  ~KInstallLog();
  KInstallLog(const KInstallLog&) = delete;
  KInstallLog& operator=(const KInstallLog&) = delete;

  // The log of this process.
  static KInstallLog& Instance();

  // 1 when open (or already open), 0 when an event or the writer cannot be made.
  int Open(const std::wstring& path);
  // Number of characters of the formatted message; 0 while closed or paused.
  int Write(const char* format, ...);
  int WriteV(const char* format, va_list args);
  void Close();

  bool is_open() const { return open_; }
  // "Global\...-<pid>": the event another process resets to pause this log.
  static std::wstring GateEventName(DWORD process_id);

 private:
  void RunWriter();
  // Adds the queued records of `records` to out_ as finished lines.
  void FormatRecords(const std::string& records);
  // Appends out_ to the file, opening it when needed; false when it cannot be opened or
  // written (what is left of out_ is kept for a later try).
  bool Flush();
  // True (gate open) or false, refreshed from the gate event at most once a millisecond:
  // waiting on the event is a kernel round trip too dear for every line.
  bool GateOpen();

  std::atomic<bool> open_{false};
  ScopedHandle gate_;
  // Performance-counter time of the last gate refresh, and the counter's ticks per ms.
  std::atomic<LONGLONG> gate_checked_at_{0};
  LONGLONG gate_interval_ = 1;
  std::atomic<bool> gate_open_{true};
  // Auto-reset; set by a caller only when the writer said it is about to sleep on it.
  ScopedHandle wake_;
  std::wstring path_;
  std::mutex lock_;  // guards queue_, writer_waiting_ and the wake event's lifetime
  // Records: UTC FILETIME (8 bytes), message length (2 bytes), message characters.
  std::string queue_;
  bool writer_waiting_ = false;
  // The writer's alone while it runs; kept here so a writer ended by force leaks nothing.
  ScopedHandle file_;
  std::string out_;
  // Cache of the last time prefix: lines of one millisecond share it.
  ULONGLONG stamp_ms_ = ~0ull;
  std::string stamp_;
  // Last, so the writer is gone before anything it uses; its stop request tells it to
  // write what is left and end.
  ScopedThread writer_;
};

// Writes a line to the process-wide log.
int KLog(const char* format, ...);
// The same from a wide format (lines in Chinese): formatted wide, then converted to the
// ANSI code page.
int KLogW(const wchar_t* format, ...);

}  // namespace kbase
