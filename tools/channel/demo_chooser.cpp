// Stands in for the person at the install-mode choice when the demo runs without a
// display: waits for the choice window, leaves it up long enough to be seen in its
// picture, then clicks its safe-install button as a mouse would. Ends with 0 after the
// click, 1 when no choice window showed within the time limit.
//   demo-chooser [LIMIT_MS]
#include <windows.h>

#include <cwchar>
#include <cstdlib>

namespace {

// The choice: a top-level window titled "Tovel" with a 602 x 402 client area.
constexpr wchar_t kTitle[] = L"Tovel";
constexpr LONG kWidth = 602;
constexpr LONG kHeight = 402;
// The middle of button 104 in layout 11006 (src/res/layouts/install_mode_choice.xml):
// page 100 starts at y 297, the button spans x 201..401 and y 12..62 of the page.
constexpr int kButtonX = 301;
constexpr int kButtonY = 297 + 37;
constexpr DWORD kSettleMs = 1500;

BOOL CALLBACK FindChoice(HWND window, LPARAM found) {
  wchar_t title[32] = {};
  RECT client{};
  if (::IsWindowVisible(window) && ::GetWindowTextW(window, title, 32) > 0 && std::wcscmp(title, kTitle) == 0 &&
      ::GetClientRect(window, &client) && client.right == kWidth && client.bottom == kHeight) {
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
  }
  return TRUE;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const DWORD limit = argc > 1 ? static_cast<DWORD>(std::wcstoul(argv[1], nullptr, 10)) : 120000;
  const DWORD started = ::GetTickCount();
  HWND choice = nullptr;
  while (choice == nullptr) {
    if (::GetTickCount() - started > limit) return 1;
    ::Sleep(100);
    ::EnumWindows(FindChoice, reinterpret_cast<LPARAM>(&choice));
  }
  ::Sleep(kSettleMs);
  const LPARAM point = MAKELPARAM(kButtonX, kButtonY);
  ::PostMessageW(choice, WM_MOUSEMOVE, 0, point);
  ::PostMessageW(choice, WM_LBUTTONDOWN, MK_LBUTTON, point);
  ::PostMessageW(choice, WM_LBUTTONUP, 0, point);
  return 0;
}
