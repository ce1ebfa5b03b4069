#pragma once
// A thread holder: one thread at a time, started and stopped by its owner, ended by force
// when it does not stop in time.
#include <windows.h>

#include <memory>
#include <new>

#include "common/result_codes.h"
#include "common/win/critical_section.h"
#include "common/win/scoped_handle.h"
#include "common/win/scoped_thread.h"

namespace kbase {

template <typename Locker>
class kxThreadBase {
 public:
  kxThreadBase() : state_lock_(new Locker), control_lock_(new Locker) {}
  kxThreadBase(const kxThreadBase&) = delete;
  kxThreadBase& operator=(const kxThreadBase&) = delete;

  // Called on the new thread before Run, and after it with Run's result.
  virtual void OnStart() {}
  virtual void OnEnd(int result) {}

  virtual ~kxThreadBase() { kxThreadBase::Terminate(); }

  // Ends the thread by force (exit code 0). 0, or 253 when no thread runs.
  virtual int Terminate() {
    ScopedLock<Locker> control(*control_lock_);
    ScopedLock<Locker> state(*state_lock_);
    if (!running_) return kThreadNotRunning;
    thread_.Terminate(0);
    running_ = false;
    return 0;
  }

  // Waits up to `milliseconds` for the thread to end, then ends it by force. 0, or -3
  // when no thread runs.
  virtual int Stop(DWORD milliseconds) {
    ScopedHandle thread;
    {
      ScopedLock<Locker> state(*state_lock_);
      if (!running_) return kThreadStopNotRunning;
      // A start on another thread may replace the owner's handle; wait on one of our own.
      HANDLE copy = nullptr;
      if (::DuplicateHandle(::GetCurrentProcess(), thread_.handle(), ::GetCurrentProcess(), &copy,
                            SYNCHRONIZE, FALSE, 0)) {
        thread.Reset(copy);
      }
    }
    if (!thread.valid() || ::WaitForSingleObject(thread.get(), milliseconds) != WAIT_OBJECT_0) {
      Terminate();
    }
    return 0;
  }

  // The thread's work; its result is the thread's exit code.
  virtual int Run(int user_value, int reserved) = 0;

  // 0 once the thread runs; 255 when one already runs, 250 without memory for the start
  // record, 254 when the thread cannot be created.
  int Start() {
    ScopedLock<Locker> control(*control_lock_);
    if (IsRunning()) return kThreadAlreadyRunning;
    std::unique_ptr<StartRecord> record(new (std::nothrow) StartRecord);
    if (!record) return kThreadNoMemory;
    record->started.Reset(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!record->started.valid()) return kThreadNotCreated;
    // A thread that ended by itself may still be on its way out after its last step.
    thread_.Wait(kLeaveWaitMs);
    HANDLE wait_for[2];
    {
      ScopedLock<Locker> state(*state_lock_);
      const HANDLE started = record->started.get();
      if (!thread_.Start([this, started] { return ThreadMain(started); })) {
        return kThreadNotCreated;
      }
      thread_id_ = thread_.id();
      start_record_ = std::move(record);
      wait_for[0] = started;
      wait_for[1] = thread_.handle();
    }
    // The event stays set after the thread ends, and a thread that dies inside OnStart
    // ends the wait too, so nothing keeps this waiting past the thread's start.
    ::WaitForMultipleObjects(2, wait_for, FALSE, INFINITE);
    return 0;
  }

  bool IsRunning() {
    ScopedLock<Locker> state(*state_lock_);
    return running_;
  }
  DWORD thread_id() {
    ScopedLock<Locker> state(*state_lock_);
    return thread_id_;
  }

 protected:
  void set_user_value(int value) { user_value_ = value; }

 private:
  // How long a new start waits for a thread that ended by itself to leave.
  static constexpr DWORD kLeaveWaitMs = 1000;

  // What the new thread signals once OnStart is done.
  struct StartRecord {
    ScopedHandle started;
  };

  DWORD ThreadMain(HANDLE started) {
    // OnStart runs before the flag is set: whatever it makes exists once the thread
    // counts as running.
    OnStart();
    {
      ScopedLock<Locker> state(*state_lock_);
      running_ = true;
    }
    ::SetEvent(started);
    const int result = Run(user_value_, 0);
    OnEnd(result);
    ScopedLock<Locker> state(*state_lock_);
    running_ = false;
    return static_cast<DWORD>(result);
  }

  bool running_ = false;
  DWORD thread_id_ = 0;
  int user_value_ = 0;
  std::unique_ptr<Locker> state_lock_;
  std::unique_ptr<Locker> control_lock_;
  // Owned here rather than by the thread, so a thread ended by force leaks nothing.
  std::unique_ptr<StartRecord> start_record_;
  // Last, so the thread is gone before the locks and the record it uses.
  ScopedThread thread_;
};

}  // namespace kbase
