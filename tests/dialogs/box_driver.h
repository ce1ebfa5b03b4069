#pragma once
// Driving the installer's modal windows from inside their own modal loops: a thread
// timer runs a script of steps, each waiting for its moment (a box up and its open
// animation over) and then acting with window messages. A step may open another modal
// window; the next steps then run inside that one's loop. A script that does not finish
// in time fails the test and ends every loop with WM_QUIT.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "ui/vw_bitmap.h"
#include "ui/vw_dialog_view.h"

namespace kbase::test {

class ModalDriver {
 public:
  // A step answers false to be asked again at the next tick, true when it is done.
  using Step = std::function<bool()>;

  explicit ModalDriver(std::vector<Step> steps, DWORD limit_ms = 20000);
  ~ModalDriver();
  ModalDriver(const ModalDriver&) = delete;
  ModalDriver& operator=(const ModalDriver&) = delete;

  // All steps ran.
  bool finished() const { return next_ >= steps_.size(); }
  // Steps that have run to their end, in order.
  size_t steps_done() const { return next_; }
  // Removes the WM_QUIT a timed-out script left; true when there was one.
  static bool TakeQuit();

 private:
  static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD);
  std::vector<Step> steps_;
  size_t next_ = 0;
  DWORD started_;
  DWORD limit_ms_;
  UINT_PTR timer_;
  bool timed_out_ = false;
};

// The innermost modal host when it differs from `not_this`, is visible and no animation
// overlay is up (its open run is over); null otherwise.
HWND SettledModalHost(HWND not_this = nullptr);

// A real click (move, press, release) in the middle of an element of a view.
void ClickElement(CVwViewImpl& view, HWND target, int id);
// A click as a popup's view reports it (notification code 1 with the element id), for
// boxes the test has no object of.
void NotifyClick(HWND popup, int id);

// The built-in skin, style and string tables, with no resource folder.
void LoadBuiltInTables();

// A window's client area as WM_PRINT shows it.
void PrintWindowInto(HWND window, CVwBitmap* bitmap);
// Writes the bitmap (opaque) as snapshots\<name> beside the test program.
void SaveSnapshot(const CVwBitmap& bitmap, const wchar_t* name);

}  // namespace kbase::test
