#include "main/self_update_rules.h"

#include <cwchar>

namespace kbase {
namespace {

bool StartsWithNoCase(const std::string& text, const char* prefix) {
  size_t i = 0;
  for (; prefix[i] != '\0'; ++i) {
    if (i >= text.size()) return false;
    const char c = text[i];
    const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    if (lower != prefix[i]) return false;
  }
  return true;
}

}  // namespace

std::string UpdateInformationUrl(const std::string& host) {
  std::string base = host;
  while (!base.empty() && base.back() == '/') base.pop_back();
  if (base.empty()) return {};
  if (!StartsWithNoCase(base, "http://") && !StartsWithNoCase(base, "https://")) {
    base = "http://" + base;
  }
  return base + kUpdateInformationPath;
}

std::wstring BackupProgramName(const std::wstring& program_name) {
  const size_t dot = program_name.find_last_of(L'.');
  if (dot == std::wstring::npos) return {};
  return program_name.substr(0, dot) + L".bak" + program_name.substr(dot);
}

std::wstring PathFileName(const std::wstring& path) {
  const size_t separator = path.find_last_of(L"\\/");
  return separator == std::wstring::npos ? path : path.substr(separator + 1);
}

bool IsPlainFileName(const std::wstring& name) {
  if (name.empty() || name.size() > kBackupNameMaxChars || name == L"." || name == L"..") {
    return false;
  }
  if (name.back() == L'.' || name.back() == L' ') return false;
  for (const wchar_t c : name) {
    if (c < 0x20 || c == 0x7F || std::wcschr(L"\\/:*?\"<>|", c) != nullptr) return false;
  }
  return true;
}

bool IsLocalFolderPath(const std::wstring& folder) {
  const auto is_separator = [](wchar_t c) { return c == L'\\' || c == L'/'; };
  if (folder.size() < 3 || folder[1] != L':' || !is_separator(folder[2])) return false;
  const wchar_t drive = folder[0];
  if (!((drive >= L'A' && drive <= L'Z') || (drive >= L'a' && drive <= L'z'))) return false;
  size_t start = 3;
  while (start < folder.size()) {
    size_t end = start;
    while (end < folder.size() && !is_separator(folder[end])) ++end;
    const std::wstring part = folder.substr(start, end - start);
    if (part.empty() && end < folder.size()) return false;  // "\\" inside the path
    if (part == L"." || part == L".." || part.find(L':') != std::wstring::npos) return false;
    start = end + 1;
  }
  return true;
}

}  // namespace kbase
