#pragma once
// Sole owner of one thread at a time, and of the stop event its body may wait on. The
// owner starts, stops and waits; the destructor asks the thread to stop and waits for
// its end, so no thread outlives its owner.
//
// Start, Wait and Terminate belong to the owner; RequestStop, stop_requested and
// stop_event may be used from any thread, the body's own included.
#include <windows.h>

#include <atomic>
#include <functional>

#include "common/win/scoped_handle.h"

namespace kbase {

class ScopedThread {
 public:
  // The thread's work; its result is the thread's exit code.
  using Body = std::function<DWORD()>;

  // How long Terminate waits for the forced end to land.
  static constexpr DWORD kTerminateWaitMs = 1000;

  ScopedThread();
  // Requests a stop and waits, without limit, for the thread to end.
  ~ScopedThread();
  ScopedThread(const ScopedThread&) = delete;
  ScopedThread& operator=(const ScopedThread&) = delete;

  // Runs `body` on a new thread, with the stop request cleared. False when a thread
  // still runs or none can be made.
  bool Start(Body body);

  // Sets the stop event; the body decides when to honour it.
  void RequestStop();
  bool stop_requested() const;
  // Manual-reset event set by RequestStop, for a body that waits on it among others.
  HANDLE stop_event() const { return stop_.get(); }

  // True when the thread has ended (or none was started) within `milliseconds`.
  bool Wait(DWORD milliseconds) const;

  // Ends the thread by force with `exit_code`, then waits up to kTerminateWaitMs for the
  // end to land; true when it ended. Only for owners that must not wait longer than a
  // set time: the install log's close, the report queue's forced stop and the launch
  // survey at the pipeline's end. Whatever the body held (locks, memory) stays held.
  bool Terminate(DWORD exit_code);

  bool running() const;
  // The exit code of the thread that ended; false while it runs or when none was started.
  bool GetExitCode(DWORD* code) const;
  // For waits on the thread together with other objects; null when none was started.
  HANDLE handle() const { return thread_.get(); }
  DWORD id() const { return id_; }

 private:
  static unsigned __stdcall Main(void* self);

  ScopedHandle stop_;
  // Mirrors the stop event, so a body can poll it without a kernel call.
  std::atomic<bool> stop_requested_{false};
  ScopedHandle thread_;
  DWORD id_ = 0;
  // Kept until the next start: a thread ended by force never frees what it was given.
  Body body_;
};

}  // namespace kbase
