// The thread owner under Wine: exit codes, the stop request, bounded waits, the forced
// end and the destructor's wait.
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>

#include "common/win/scoped_handle.h"
#include "common/win/scoped_thread.h"

namespace kbase {
namespace {

TEST(ScopedThread, AThreadThatEndsByItselfReportsItsExitCode) {
  ScopedThread thread;
  DWORD code = 0;
  EXPECT_FALSE(thread.GetExitCode(&code));  // none started
  EXPECT_TRUE(thread.Wait(0));
  ASSERT_TRUE(thread.Start([] { return DWORD{42}; }));
  EXPECT_NE(thread.id(), 0u);
  ASSERT_TRUE(thread.Wait(5000));
  EXPECT_FALSE(thread.running());
  ASSERT_TRUE(thread.GetExitCode(&code));
  EXPECT_EQ(code, 42u);
}

TEST(ScopedThread, AStopRequestWakesABodyWaitingOnIt) {
  ScopedThread thread;
  ASSERT_TRUE(thread.Start([&thread] {
    WaitForSingleObject(thread.stop_event(), INFINITE);
    return thread.stop_requested() ? DWORD{7} : DWORD{8};
  }));
  EXPECT_FALSE(thread.Wait(50));  // still waiting for the request
  EXPECT_FALSE(thread.stop_requested());
  thread.RequestStop();
  ASSERT_TRUE(thread.Wait(5000));
  DWORD code = 0;
  ASSERT_TRUE(thread.GetExitCode(&code));
  EXPECT_EQ(code, 7u);
}

TEST(ScopedThread, ABodyThatIgnoresStopEndsOnlyByForceAndHoldsTheOwner) {
  ScopedHandle never(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  ASSERT_TRUE(never.valid());
  ScopedThread thread;
  const HANDLE wait_on = never.get();
  ASSERT_TRUE(thread.Start([wait_on] { return WaitForSingleObject(wait_on, INFINITE); }));
  EXPECT_FALSE(thread.Start([] { return DWORD{0}; }));  // one at a time
  thread.RequestStop();
  EXPECT_FALSE(thread.Wait(100));
  EXPECT_TRUE(thread.running());
  DWORD code = 0;
  EXPECT_FALSE(thread.GetExitCode(&code));

  EXPECT_TRUE(thread.Terminate(5));
  EXPECT_FALSE(thread.running());
  ASSERT_TRUE(thread.GetExitCode(&code));
  EXPECT_EQ(code, 5u);

  // The next thread starts without the old stop request.
  ASSERT_TRUE(thread.Start([&thread] { return thread.stop_requested() ? DWORD{1} : DWORD{0}; }));
  ASSERT_TRUE(thread.Wait(5000));
  ASSERT_TRUE(thread.GetExitCode(&code));
  EXPECT_EQ(code, 0u);
}

TEST(ScopedThread, TheDestructorStopsAndWaitsForTheThread) {
  std::atomic<bool> ended{false};
  {
    ScopedThread thread;
    ASSERT_TRUE(thread.Start([&thread, &ended] {
      WaitForSingleObject(thread.stop_event(), INFINITE);
      Sleep(100);  // a destructor that does not wait is gone by now
      ended = true;
      return DWORD{0};
    }));
  }
  EXPECT_TRUE(ended);
}

}  // namespace
}  // namespace kbase
