#pragma once
// What both host forms share as top-level windows: the modal run with its owner rules,
// the result code and EndDialog, centring, the shadow window, and the dialog's own
// message dispatch that sees every message of the host window first.
#include <windows.h>

#include <set>

#include "ui/shadow_wnd.h"

namespace kbase {

// The innermost running modal host of the calling thread (null when none runs there, or
// when its window is gone). Each thread keeps its own chain of modal runs.
HWND VwCurrentModalHost();

// Centres a window: a child in its parent's client area, else over its owner when that
// is visible and not minimized, else in the primary monitor's work area. With `clamp`
// the result is moved inside that reference rectangle.
void VwCenterWindow(HWND window, bool clamp);

class CVwModalHost {
 public:
  CVwModalHost() = default;
  virtual ~CVwModalHost() = default;
  CVwModalHost(const CVwModalHost&) = delete;
  CVwModalHost& operator=(const CVwModalHost&) = delete;

  // Stores the code, sets the end flag and wakes the modal loop (UI thread only).
  void EndDialog(int code);
  int result_code() const { return result_; }
  HWND hwnd() const { return hwnd_; }

  CShadowWnd& shadow() { return shadow_; }

  // The modal run neither shows the window nor brings it to the front; the dialog shows
  // itself later (e.g. when its open animation reaches its last frame). Set before the run.
  void set_initially_hidden(bool hidden) { initially_hidden_ = hidden; }
  bool initially_hidden() const { return initially_hidden_; }
  // The window is shown with SW_SHOWNOACTIVATE and never made foreground or given focus
  // by the host. Set before the run.
  void set_show_without_activation(bool no_activate) { show_without_activation_ = no_activate; }
  bool show_without_activation() const { return show_without_activation_; }

  // Timers of the host window: WM_TIMER with one of these ids reaches OnTimer (after
  // ProcessWindowMessage has passed on it). The window must exist; every timer ends with
  // the window. Same thread as the window only.
  bool SetTimer(UINT_PTR id, UINT milliseconds);
  void KillTimer(UINT_PTR id);
  virtual void OnTimer(UINT_PTR id) {}
  // On by default; a dialog may switch its shadow off before Create.
  void EnableShadow(bool enabled);

  // The dialog's own message handling, offered every message of the host window before
  // the host's; return TRUE (and set result) to take it.
  virtual BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result) {
    return FALSE;
  }

 protected:
  // The modal run: owner, create, centre, bring to front, loop, clean up; the result code.
  int RunModal(HWND owner);
  // Creates the host window; null on failure.
  virtual HWND CreateForModal(HWND owner) = 0;
  // Called after the window was shown by the modal run (not with set_initially_hidden).
  virtual void AfterBringToFront() {}
  // Shows the window as the options ask: without activation, or shown and made the
  // foreground window.
  void ShowAsAsked(HWND window);
  // Pumps until the end flag, WM_QUIT waiting, or the window gone.
  virtual void ModalLoop();
  // Keyboard and mouse messages offered to the focused child chain, then IsDialogMessage.
  bool PreTranslate(MSG* message);
  // Top-level messages both forms answer the same way; false leaves the message.
  bool HandleTopLevelMessage(UINT message, WPARAM wparam, LPARAM lparam, LRESULT* result);
  // Creates the shadow for a top-level (not child) host window.
  void CreateShadow();

  HWND hwnd_ = nullptr;
  bool end_ = false;
  int result_ = 0;
  bool bring_to_front_ = false;
  bool shadow_enabled_ = true;
  bool initially_hidden_ = false;
  bool show_without_activation_ = false;
  std::set<UINT_PTR> timers_;
  CShadowWnd shadow_;
};

}  // namespace kbase
