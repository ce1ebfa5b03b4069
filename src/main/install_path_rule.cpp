#include "main/install_path_rule.h"

#include <cwchar>

namespace kbase {
namespace {

constexpr size_t kMaxPath = 260;

bool IsDriveLetter(wchar_t c) { return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z'); }

bool IsRefused(wchar_t c) { return c < 0x20 || std::wcschr(L"<>:\"/|?*", c) != nullptr; }

}  // namespace

bool IsUsableInstallPath(const std::wstring& path) {
  if (path.size() < 3 || path.size() >= kMaxPath || !IsDriveLetter(path[0]) || path[1] != L':' ||
      path[2] != L'\\') {
    return false;
  }
  size_t name_start = 3;
  for (size_t i = 3; i <= path.size(); ++i) {
    if (i == path.size() || path[i] == L'\\') {
      // An empty name is a doubled separator, allowed only as the closing one.
      if (i == name_start && i != path.size() && i + 1 != path.size()) return false;
      if (i > name_start && (path[i - 1] == L'.' || path[i - 1] == L' ')) return false;
      name_start = i + 1;
    } else if (IsRefused(path[i])) {
      return false;
    }
  }
  return true;
}

}  // namespace kbase
