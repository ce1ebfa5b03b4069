#include "ui/vw_modal_host.h"

#include "ui/vw_dialog_view.h"

namespace kbase {
namespace {

// Each thread that runs windows has its own chain of modal runs; the innermost one is
// the default owner of the next box opened on that thread.
thread_local HWND t_current_modal_host = nullptr;

// A remembered window is used only while it still exists and is still this thread's (a
// destroyed window's handle may come back for another window).
bool IsOwnLiveWindow(HWND window) {
  return window != nullptr && ::IsWindow(window) &&
         ::GetWindowThreadProcessId(window, nullptr) == ::GetCurrentThreadId();
}

constexpr UINT kSetForegroundLockTimeout = 0x2001;  // SPI_SETFOREGROUNDLOCKTIMEOUT

bool IsKeyboardOrMouse(UINT message) {
  return (message >= WM_KEYFIRST && message <= 0x109) || (message >= WM_MOUSEFIRST && message <= 0x20D);
}

}  // namespace

HWND VwCurrentModalHost() {
  return IsOwnLiveWindow(t_current_modal_host) ? t_current_modal_host : nullptr;
}

void VwCenterWindow(HWND window, bool clamp) {
  if (!::IsWindow(window)) return;
  RECT bounds{};
  ::GetWindowRect(window, &bounds);
  const int width = bounds.right - bounds.left;
  const int height = bounds.bottom - bounds.top;
  RECT reference{};
  if ((::GetWindowLongPtrW(window, GWL_STYLE) & WS_CHILD) != 0) {
    ::GetClientRect(::GetParent(window), &reference);
  } else {
    HWND owner = ::GetWindow(window, GW_OWNER);
    if (owner != nullptr && ::IsWindowVisible(owner) && !::IsIconic(owner)) {
      ::GetWindowRect(owner, &reference);
    } else {
      ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &reference, 0);
    }
  }
  int left = (reference.left + reference.right) / 2 - width / 2;
  int top = (reference.top + reference.bottom) / 2 - height / 2;
  if (clamp) {
    if (left + width > reference.right) left = reference.right - width;
    if (top + height > reference.bottom) top = reference.bottom - height;
    if (left < reference.left) left = reference.left;
    if (top < reference.top) top = reference.top;
  }
  ::SetWindowPos(window, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CVwModalHost::EndDialog(int code) {
  result_ = code;
  end_ = true;
  ::PostThreadMessageW(::GetCurrentThreadId(), WM_NULL, 0, 0);
}

void CVwModalHost::EnableShadow(bool enabled) {
  shadow_enabled_ = enabled;
  shadow_.SetEnabled(enabled);
  shadow_.Refresh();
}

void CVwModalHost::CreateShadow() {
  if (hwnd_ == nullptr || (::GetWindowLongPtrW(hwnd_, GWL_STYLE) & WS_CHILD) != 0) return;
  shadow_.SetEnabled(shadow_enabled_);
  shadow_.Create(hwnd_);
}

bool CVwModalHost::SetTimer(UINT_PTR id, UINT milliseconds) {
  if (hwnd_ == nullptr || !::IsWindow(hwnd_)) return false;
  if (::SetTimer(hwnd_, id, milliseconds, nullptr) == 0) return false;
  timers_.insert(id);
  return true;
}

void CVwModalHost::KillTimer(UINT_PTR id) {
  if (timers_.erase(id) != 0 && hwnd_ != nullptr && ::IsWindow(hwnd_)) ::KillTimer(hwnd_, id);
}

void CVwModalHost::ShowAsAsked(HWND window) {
  if (show_without_activation_) {
    ::ShowWindow(window, SW_SHOWNOACTIVATE);
    return;
  }
  ::SystemParametersInfoW(kSetForegroundLockTimeout, 0, nullptr, 0);
  ::SetWindowPos(window, nullptr, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE);
  HWND foreground = ::GetForegroundWindow();
  const DWORD this_thread = ::GetCurrentThreadId();
  const DWORD foreground_thread = foreground != nullptr ? ::GetWindowThreadProcessId(foreground, nullptr) : 0;
  const bool attach = foreground_thread != 0 && foreground_thread != this_thread;
  if (attach) ::AttachThreadInput(this_thread, foreground_thread, TRUE);
  ::SetForegroundWindow(window);
  if (attach) ::AttachThreadInput(this_thread, foreground_thread, FALSE);
}

int CVwModalHost::RunModal(HWND owner) {
  if (owner == nullptr) owner = VwCurrentModalHost();
  if (owner == nullptr) owner = ::GetActiveWindow();
  if (owner == ::GetDesktopWindow()) owner = nullptr;
  bool owner_disabled = false;
  if (owner != nullptr && ::IsWindowEnabled(owner)) {
    ::EnableWindow(owner, FALSE);
    owner_disabled = true;
  }
  auto release_owner = [&](bool activate) {
    if (!owner_disabled || !::IsWindow(owner)) return;
    ::EnableWindow(owner, TRUE);
    if (activate) ::SetActiveWindow(owner);
  };
  end_ = false;
  result_ = 0;
  if (CreateForModal(owner) == nullptr) {
    release_owner(false);
    return 0;
  }
  HWND window = hwnd_;
  const HWND previous_host = t_current_modal_host;
  t_current_modal_host = window;
  VwCenterWindow(window, false);

  if (bring_to_front_ && !initially_hidden_) {
    ShowAsAsked(window);
    AfterBringToFront();
  }

  ModalLoop();

  end_ = false;
  if (::IsWindow(window)) {
    const bool was_active = ::GetActiveWindow() == window;
    ::SetWindowPos(window, nullptr, 0, 0, 0, 0,
                   SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE);
    release_owner(was_active);
  } else {
    release_owner(false);
  }
  // The outer run may have ended its window meanwhile; VwCurrentModalHost checks it.
  t_current_modal_host = previous_host;
  if (::IsWindow(window)) ::DestroyWindow(window);
  return result_;
}

void CVwModalHost::ModalLoop() {
  MSG message;
  while (!end_ && hwnd_ != nullptr && ::IsWindow(hwnd_)) {
    // WM_QUIT stays queued for the application's own loop.
    if (::PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE)) break;
    const BOOL got = ::GetMessageW(&message, nullptr, 0, 0);
    if (got == -1) continue;
    if (got == 0) {
      ::PostQuitMessage(static_cast<int>(message.wParam));
      break;
    }
    if (!PreTranslate(&message)) {
      ::TranslateMessage(&message);
      ::DispatchMessageW(&message);
    }
  }
}

bool CVwModalHost::PreTranslate(MSG* message) {
  if (hwnd_ == nullptr || !IsKeyboardOrMouse(message->message)) return false;
  HWND focus = ::GetFocus();
  if (focus != nullptr && focus != hwnd_ && ::IsChild(hwnd_, focus)) {
    HWND top = focus;
    while (top != nullptr && ::GetParent(top) != hwnd_) top = ::GetParent(top);
    if (top != nullptr &&
        ::SendMessageW(top, kVwMsgPreTranslate, 0, reinterpret_cast<LPARAM>(message)) == 1)
      return true;
  }
  return ::IsDialogMessageW(hwnd_, message) != FALSE;
}

bool CVwModalHost::HandleTopLevelMessage(UINT message, WPARAM wparam, LPARAM lparam, LRESULT* result) {
  switch (message) {
    case WM_NCPAINT:
      *result = 0;
      return true;
    case WM_NCACTIVATE:
    case WM_MOVE:
      *result = 1;
      return true;
    case WM_TIMER:
      if (lparam == 0 && timers_.count(static_cast<UINT_PTR>(wparam)) != 0) {
        OnTimer(static_cast<UINT_PTR>(wparam));
        *result = 0;
        return true;
      }
      return false;
    case WM_WINDOWPOSCHANGED:
      // The shadow follows every move, resize, show and hide of the dialog.
      if (shadow_.window() != nullptr) shadow_.Refresh();
      return false;
    default:
      return false;
  }
}

}  // namespace kbase
