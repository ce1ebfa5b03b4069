#include "download/archive_item_path.h"

#include <cwctype>

namespace kbase {
namespace {

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

bool SameLetters(const std::wstring& text, const wchar_t* upper) {
  size_t i = 0;
  for (; upper[i] != L'\0'; ++i) {
    if (i >= text.size() || static_cast<wchar_t>(std::towupper(text[i])) != upper[i]) return false;
  }
  return i == text.size();
}

// A device name opens the device wherever it stands and with any extension; spaces
// before the extension are dropped too ("CON .txt").
bool IsDeviceName(const std::wstring& component) {
  std::wstring base = component.substr(0, component.find(L'.'));
  while (!base.empty() && base.back() == L' ') base.pop_back();
  static const wchar_t* const kPlain[] = {L"CON", L"PRN", L"AUX", L"NUL", L"CONIN$",
                                          L"CONOUT$", L"CLOCK$"};
  for (const wchar_t* name : kPlain) {
    if (SameLetters(base, name)) return true;
  }
  if (base.size() == 4 && (base[3] >= L'0' && base[3] <= L'9')) {
    const std::wstring stem = base.substr(0, 3);
    if (SameLetters(stem, L"COM") || SameLetters(stem, L"LPT")) return true;
  }
  return false;
}

}  // namespace

bool IsSafeArchiveItemPath(const std::wstring& path) {
  if (path.empty() || IsSeparator(path.front())) return false;
  // A colon means a drive ("C:x") or a stream name ("x:stream"); neither belongs here.
  if (path.find(L':') != std::wstring::npos) return false;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = start;
    while (end < path.size() && !IsSeparator(path[end])) ++end;
    if (end == start) return false;
    const wchar_t last = path[end - 1];
    if (last == L'.' || last == L' ') return false;
    if (IsDeviceName(path.substr(start, end - start))) return false;
    start = end + 1;
  }
  return true;
}

}  // namespace kbase
