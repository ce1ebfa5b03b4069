// Prints what the installer's small windows cost to the person waiting for them:
//   - from the show call of a message box to its first painted frame (the first frame of
//     its open animation) and to the box itself on screen (the animation's last frame);
//   - from a click on its button to the end of its modal loop (the close animation's
//     12 frames 15 ms apart, 165 ms, are the floor);
//   - a full repaint of the install-mode choice (602 x 402);
//   - a full repaint of the main window's installing page in its large size (602 x 402).
//   msgbox_bench [RUNS]      (default 20 boxes, 200 repaints)
// Medians; times from the performance counter.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <vector>

#include "dialogs/install_mode_choice.h"
#include "dialogs/new_msgbox.h"
#include "dialogs/ui_tables.h"
#include "res/resource_ids.h"
#include "ui/vw_dialog_view_ex.h"
#include "ui/vw_modal_host.h"
#include "ui/vw_notify.h"

namespace {

double Milliseconds(LARGE_INTEGER from, LARGE_INTEGER to) {
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  return static_cast<double>(to.QuadPart - from.QuadPart) * 1000.0 / frequency.QuadPart;
}

LARGE_INTEGER Now() {
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return now;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0.0 : values[values.size() / 2];
}

// One box's moments, noticed by a 1 ms timer that runs inside the box's modal loop.
struct Moments {
  LARGE_INTEGER shown_call{}, first_frame{}, box_visible{}, clicked{};
  bool frame_seen = false, box_seen = false;
} g_moments;

BOOL CALLBACK AnyVisible(HWND window, LPARAM found) {
  DWORD process = 0;
  ::GetWindowThreadProcessId(window, &process);
  if (process == ::GetCurrentProcessId() && ::IsWindowVisible(window)) {
    *reinterpret_cast<bool*>(found) = true;
    return FALSE;
  }
  return TRUE;
}

void CALLBACK Poll(HWND, UINT, UINT_PTR, DWORD) {
  if (!g_moments.frame_seen) {
    // The first frame is the first window of this process on screen (the animation's).
    bool found = false;
    ::EnumWindows(&AnyVisible, reinterpret_cast<LPARAM>(&found));
    if (found) {
      g_moments.first_frame = Now();
      g_moments.frame_seen = true;
    }
  }
  const HWND box = kbase::VwCurrentModalHost();
  if (g_moments.box_seen || box == nullptr || !::IsWindowVisible(box)) return;
  g_moments.box_visible = Now();
  g_moments.box_seen = true;
  // Click "确定" as the box's view reports a click.
  kbase::VwNotifyElementTag record{};
  record.header.hwndFrom = ::GetDlgItem(box, kbase::kVwViewControlId);
  record.header.idFrom = kbase::kVwViewControlId;
  record.header.code = kbase::kVwNotifyClick;
  record.id = 1008;
  record.tag = "dlgbtn";
  g_moments.clicked = Now();
  ::SendMessageW(box, WM_NOTIFY, kbase::kVwViewControlId, reinterpret_cast<LPARAM>(&record));
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const int runs = argc > 1 ? std::max(1, static_cast<int>(std::wcstol(argv[1], nullptr, 10))) : 20;
  kbase::LoadUiTables(L"", false);
  const UINT_PTR timer = ::SetTimer(nullptr, 0, 1, &Poll);
  std::vector<double> to_frame, to_box, to_end;
  for (int i = 0; i < runs; ++i) {
    g_moments = Moments();
    g_moments.shown_call = Now();
    const int code = kbase::KNewMsgbox::Run(nullptr, L"第一行\n第二行", L"", L"", L"", 3, 0, 0, 0);
    const LARGE_INTEGER ended = Now();
    if (code != 1 || !g_moments.box_seen) {
      fprintf(stderr, "run %d: the box ended with %d without being clicked\n", i, code);
      ::KillTimer(nullptr, timer);
      return 1;
    }
    to_frame.push_back(Milliseconds(g_moments.shown_call, g_moments.first_frame));
    to_box.push_back(Milliseconds(g_moments.shown_call, g_moments.box_visible));
    to_end.push_back(Milliseconds(g_moments.clicked, ended));
  }
  ::KillTimer(nullptr, timer);

  kbase::KDetectorMainDlgShell choice(L"", 1);
  if (!choice.Load(IDR_LAYOUT_INSTALL_MODE_CHOICE) || choice.Create(nullptr) == nullptr) {
    fprintf(stderr, "the install-mode choice cannot be created\n");
    return 1;
  }
  choice.RepaintAll();  // images decoded once, outside the figure
  std::vector<double> repaints;
  for (int i = 0; i < 200; ++i) {
    const LARGE_INTEGER start = Now();
    choice.RepaintAll();
    repaints.push_back(Milliseconds(start, Now()));
  }
  ::DestroyWindow(choice.hwnd());

  printf("message box, show call to first painted frame, median of %d: %8.3f ms\n", runs,
         Median(to_frame));
  printf("message box, show call to the box on screen,   median of %d: %8.3f ms\n", runs,
         Median(to_box));
  printf("message box, click to end of modal loop,       median of %d: %8.3f ms (floor 165)\n",
         runs, Median(to_end));
  printf("install-mode choice, full repaint (602x402),   median of 200: %8.3f ms\n",
         Median(repaints));
  // The main window's layout grown to its large size with the whole-window banner, on the
  // installing page.
  kbase::CVwDialogViewEx main_window(IDR_LAYOUT_MAIN_WINDOW);
  if (!main_window.Load(IDR_LAYOUT_MAIN_WINDOW) || main_window.Create(nullptr) == nullptr) {
    fprintf(stderr, "the main window's layout cannot be created\n");
    return 1;
  }
  main_window.SetElementAttribute(3, "skin", "mainbg_new");
  main_window.SetElementAttribute(3, "pos", "0,0,-0,-0");
  main_window.SetElementAttribute(200, "pos", "0,-105,-0,-15");
  main_window.ShowElement(100, false);
  main_window.ShowElement(200, true);
  ::SetWindowPos(main_window.hwnd(), nullptr, 0, 0, 602, 402, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  main_window.RepaintAll();
  std::vector<double> main_repaints;
  for (int i = 0; i < 200; ++i) {
    const LARGE_INTEGER start = Now();
    main_window.RepaintAll();
    main_repaints.push_back(Milliseconds(start, Now()));
  }
  printf("main window, full repaint (602x402),           median of 200: %8.3f ms\n", Median(main_repaints));
  ::DestroyWindow(main_window.hwnd());
  return 0;
}
