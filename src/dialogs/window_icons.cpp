#include "dialogs/window_icons.h"

namespace kbase {
namespace {

HICON LoadIconOfSize(HINSTANCE module, const wchar_t* name, int size, UINT flags) {
  return static_cast<HICON>(::LoadImageW(module, name, IMAGE_ICON, size, size, flags));
}

}  // namespace

void KWindowIcons::Load(const std::wstring& file) {
  const int big = ::GetSystemMetrics(SM_CXICON);
  const int small_size = ::GetSystemMetrics(SM_CXSMICON);
  from_file_ = false;
  if (!file.empty()) {
    big_.reset(LoadIconOfSize(nullptr, file.c_str(), big, LR_LOADFROMFILE));
    small_.reset(LoadIconOfSize(nullptr, file.c_str(), small_size, LR_LOADFROMFILE));
    from_file_ = big_ != nullptr && small_ != nullptr;
  }
  if (!from_file_) {
    HINSTANCE module = ::GetModuleHandleW(nullptr);
    big_.reset(LoadIconOfSize(module, MAKEINTRESOURCEW(kWindowIconResource), big, 0));
    small_.reset(LoadIconOfSize(module, MAKEINTRESOURCEW(kWindowIconResource), small_size, 0));
  }
}

void KWindowIcons::Apply(HWND window) const {
  if (big_) ::SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big_.get()));
  if (small_) ::SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small_.get()));
}

}  // namespace kbase
