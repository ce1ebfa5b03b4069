#include "common/log/install_log.h"

#include <cstdio>
#include <algorithm>
#include <cstring>
#include <utility>

#include "common/win/ansi_text.h"
#include "common/win/held_folder.h"
#include "common/win/named_object.h"
#include "common/win/registry_keys.h"

namespace kbase {

namespace {

constexpr wchar_t kGateEventFormat[] = L"Global\\BFD88F2D-0990-4de4-AD0F-764F5894389A-%lu";

// The value is read at open; no behaviour of the log depends on it yet.
DWORD ReadLogSwitch() {
  DWORD value = 0, size = sizeof value;
  RegGetValueW(HKEY_LOCAL_MACHINE, kProductKey, L"kinstlog", RRF_RT_REG_DWORD, nullptr, &value,
               &size);
  return value;
}

void RotateIfLarge(const std::wstring& path) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return;
  const ULONGLONG size = (ULONGLONG{data.nFileSizeHigh} << 32) | data.nFileSizeLow;
  if (size <= KInstallLog::kRotateAbove) return;
  // The log's folder is the user's: the old backup goes and the log takes its name inside
  // the folder held, never through a link there.
  std::wstring folder_path, name;
  KHeldFolder folder;
  if (!SplitLastPart(path, &folder_path, &name) || !folder.Open(folder_path)) return;
  const std::wstring backup = name + L"0";
  folder.DeleteItem(backup);
  folder.RenameItem(name, backup);
}

// Manual-reset, signalled; only administrators and SYSTEM may open it to pause us. An
// event of that name made first by anyone else is not our gate: `*foreign` is set, and
// the log runs without one rather than be paused by whoever made it.
HANDLE CreateGateEvent(bool* foreign) {
  *foreign = false;
  AdminOnlySecurity security;
  if (security.attributes() == nullptr) return nullptr;
  ScopedHandle gate(CreateEventW(security.attributes(), TRUE, TRUE,
                                 KInstallLog::GateEventName(GetCurrentProcessId()).c_str()));
  if (gate.valid() && GetLastError() == ERROR_ALREADY_EXISTS && !OwnedByAdministrators(gate.get())) {
    *foreign = true;
    return nullptr;
  }
  return gate.Release();
}

}  // namespace

KInstallLog::~KInstallLog() { Close(); }

KInstallLog& KInstallLog::Instance() {
  static KInstallLog log;
  return log;
}

std::wstring KInstallLog::GateEventName(DWORD process_id) {
  wchar_t name[96];
  swprintf(name, 96, kGateEventFormat, static_cast<unsigned long>(process_id));
  return name;
}

int KInstallLog::Open(const std::wstring& path) {
  if (open_) return 1;
  ReadLogSwitch();
  path_ = path;
  RotateIfLarge(path_);

  // The gate outlives a close: a writer racing with Close may still test it.
  bool foreign_gate = false;
  if (!gate_.valid()) gate_.Reset(CreateGateEvent(&foreign_gate));
  ScopedHandle wake(CreateEventW(nullptr, FALSE, FALSE, nullptr));
  if ((!gate_.valid() && !foreign_gate) || !wake.valid()) return 0;
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  gate_interval_ = frequency.QuadPart / 1000 > 0 ? frequency.QuadPart / 1000 : 1;
  gate_open_ = !gate_.valid() || WaitForSingleObject(gate_.get(), 0) == WAIT_OBJECT_0;
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  gate_checked_at_ = now.QuadPart;
  {
    std::lock_guard<std::mutex> guard(lock_);
    wake_ = std::move(wake);
    queue_.clear();
    writer_waiting_ = false;
  }
  out_.clear();
  stamp_ms_ = ~0ull;
  if (!writer_.Start([this] {
        RunWriter();
        return DWORD{0};
      })) {
    std::lock_guard<std::mutex> guard(lock_);
    wake_.Reset();
    return 0;
  }
  open_ = true;
  if (foreign_gate) Write("install log: the gate event exists with another owner; no gate");
  return 1;
}

int KInstallLog::Write(const char* format, ...) {
  va_list args;
  va_start(args, format);
  const int written = WriteV(format, args);
  va_end(args);
  return written;
}

bool KInstallLog::GateOpen() {
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  LONGLONG checked = gate_checked_at_.load(std::memory_order_relaxed);
  // One caller refreshes; the others go by the state it last saw.
  if (now.QuadPart - checked >= gate_interval_ &&
      gate_checked_at_.compare_exchange_strong(checked, now.QuadPart,
                                               std::memory_order_relaxed)) {
    gate_open_.store(!gate_.valid() || WaitForSingleObject(gate_.get(), 0) == WAIT_OBJECT_0,
                     std::memory_order_relaxed);
  }
  return gate_open_.load(std::memory_order_relaxed);
}

int KInstallLog::WriteV(const char* format, va_list args) {
  if (!open_ || !GateOpen()) return 0;

  // A record: the time, the length, then the message, formatted in place.
  constexpr size_t kHeader = sizeof(FILETIME) + sizeof(WORD);
  char record[kHeader + kMessageBuffer];
  // The C runtime's own formatter: it knows "%ws" for wide arguments.
  char* message = record + kHeader;
  int length = _vsnprintf(message, kMessageBuffer - 1, format, args);
  if (length < 0 || length > kMessageBuffer - 1) length = kMessageBuffer - 1;
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  const WORD stored_length = static_cast<WORD>(length);
  memcpy(record, &now, sizeof now);
  memcpy(record + sizeof now, &stored_length, sizeof stored_length);

  bool wake = false;
  {
    std::lock_guard<std::mutex> guard(lock_);
    if (!open_ || !wake_.valid()) return 0;
    queue_.append(record, kHeader + length);
    wake = std::exchange(writer_waiting_, false);
    // Set under the lock: Close may release the event once the lock is free.
    if (wake) SetEvent(wake_.get());
  }
  return length;
}

void KInstallLog::Close() {
  if (!open_) return;
  {
    // Refuse lines before the stop request: every line a Write accepted is then queued
    // before the writer's last look at the queue.
    std::lock_guard<std::mutex> guard(lock_);
    open_ = false;
  }
  writer_.RequestStop();
  SetEvent(wake_.get());
  if (!writer_.Wait(kCloseWaitMs)) writer_.Terminate(1);
  file_.Reset();
  std::lock_guard<std::mutex> guard(lock_);
  wake_.Reset();
}

void KInstallLog::RunWriter() {
  // While lines keep coming the writer polls once a millisecond with the file open;
  // after this many empty polls it closes the file and sleeps until a caller wakes it.
  constexpr int kIdlePolls = 20;
  std::string taken;
  int idle_polls = 0;
  bool unwritable = false;
  for (;;) {
    // Read before taking the queue: lines queued before the stop request are in this take.
    const bool stopping = writer_.stop_requested();
    {
      std::lock_guard<std::mutex> guard(lock_);
      taken.swap(queue_);
    }
    if (!taken.empty()) {
      FormatRecords(taken);
      taken.clear();
      idle_polls = 0;
    }
    if (!out_.empty()) {
      unwritable = !Flush();
      if (!unwritable) continue;
      if (stopping) return;  // the file stays unwritable; nothing more can be done at close
    } else if (stopping) {
      file_.Reset();
      return;
    } else if (idle_polls < kIdlePolls) {
      ++idle_polls;
      Sleep(1);
      continue;
    }
    // Idle, or the file cannot be opened: sleep until the next line or the stop request.
    file_.Reset();
    {
      std::lock_guard<std::mutex> guard(lock_);
      if (!queue_.empty() && !unwritable) continue;
      writer_waiting_ = true;
    }
    WaitForSingleObject(wake_.get(), INFINITE);
    idle_polls = 0;
  }
}

void KInstallLog::FormatRecords(const std::string& records) {
  size_t at = 0;
  while (at < records.size()) {
    FILETIME time;
    WORD length;
    memcpy(&time, records.data() + at, sizeof time);
    memcpy(&length, records.data() + at + sizeof time, sizeof length);
    at += sizeof time + sizeof length;
    const ULONGLONG ms =
        ((ULONGLONG{time.dwHighDateTime} << 32) | time.dwLowDateTime) / 10000;
    if (ms != stamp_ms_) {
      FILETIME local;
      SYSTEMTIME now;
      char stamp[64];
      int stamp_length = 0;
      if (FileTimeToLocalFileTime(&time, &local) && FileTimeToSystemTime(&local, &now)) {
        stamp_length = snprintf(stamp, sizeof stamp, "%d-%d-%d %02d:%02d:%02d %03d  ",
                                now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute,
                                now.wSecond, now.wMilliseconds);
      }
      stamp_.assign(stamp, stamp_length > 0 ? stamp_length : 0);
      stamp_ms_ = ms;
    }
    out_.append(stamp_).append(records.data() + at, length).append("\r\n", 2);
    at += length;
  }
}

bool KInstallLog::Flush() {
  if (!file_.valid()) {
    // The log lives in the user's temporary folder and is appended to elevated: a link
    // planted in its place or on its way, or another name for an outside file, would take
    // the lines elsewhere.
    std::wstring folder_path, name;
    KHeldFolder folder;
    if (!SplitLastPart(path_, &folder_path, &name) || !folder.Open(folder_path)) return false;
    file_ = folder.CreateFileIn(name, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                KHeldFolder::Content::kKept);
    if (!file_.valid()) return false;
  }
  size_t done = 0;
  while (done < out_.size()) {
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(out_.size() - done, 1u << 30));
    DWORD written = 0;
    if (!WriteFile(file_.get(), out_.data() + done, chunk, &written, nullptr) || written == 0) {
      out_.erase(0, done);
      file_.Reset();
      return false;
    }
    done += written;
  }
  out_.clear();
  return true;
}

int KLog(const char* format, ...) {
  va_list args;
  va_start(args, format);
  const int written = KInstallLog::Instance().WriteV(format, args);
  va_end(args);
  return written;
}

int KLogW(const wchar_t* format, ...) {
  wchar_t message[KInstallLog::kMessageBuffer];
  va_list args;
  va_start(args, format);
  int length = _vsnwprintf(message, KInstallLog::kMessageBuffer - 1, format, args);
  va_end(args);
  if (length < 0 || length > KInstallLog::kMessageBuffer - 1) length = KInstallLog::kMessageBuffer - 1;
  message[length] = L'\0';
  return KLog("%s", ToAnsi(message).c_str());
}

}  // namespace kbase
