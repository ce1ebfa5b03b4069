#include "common/win/scoped_thread.h"

#include <process.h>

#include <utility>

namespace kbase {

ScopedThread::ScopedThread() : stop_(::CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}

ScopedThread::~ScopedThread() {
  RequestStop();
  Wait(INFINITE);
}

bool ScopedThread::Start(Body body) {
  if (running() || !stop_.valid() || !body) return false;
  ::ResetEvent(stop_.get());
  stop_requested_ = false;
  thread_.Reset();
  body_ = std::move(body);
  unsigned id = 0;
  // The C runtime's own start, so its per-thread data is set up and freed with the thread.
  HANDLE handle =
      reinterpret_cast<HANDLE>(::_beginthreadex(nullptr, 0, &ScopedThread::Main, this, 0, &id));
  if (handle == nullptr) return false;
  thread_.Reset(handle);
  id_ = id;
  return true;
}

void ScopedThread::RequestStop() {
  stop_requested_ = true;
  if (stop_.valid()) ::SetEvent(stop_.get());
}

bool ScopedThread::stop_requested() const { return stop_requested_; }

bool ScopedThread::Wait(DWORD milliseconds) const {
  return !thread_.valid() || ::WaitForSingleObject(thread_.get(), milliseconds) == WAIT_OBJECT_0;
}

bool ScopedThread::Terminate(DWORD exit_code) {
  if (!running()) return true;
  ::TerminateThread(thread_.get(), exit_code);
  // The kill is asynchronous; let it land before anyone counts the thread as gone.
  return Wait(kTerminateWaitMs);
}

bool ScopedThread::running() const { return !Wait(0); }

bool ScopedThread::GetExitCode(DWORD* code) const {
  DWORD value = 0;
  if (running() || !thread_.valid() || !::GetExitCodeThread(thread_.get(), &value)) return false;
  *code = value;
  return true;
}

unsigned __stdcall ScopedThread::Main(void* self) {
  return static_cast<unsigned>(static_cast<ScopedThread*>(self)->body_());
}

}  // namespace kbase
