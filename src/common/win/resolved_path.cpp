#include "common/win/resolved_path.h"

namespace kbase {

namespace {

constexpr wchar_t kLongPrefix[] = L"\\\\?\\";
constexpr size_t kLongPrefixChars = 4;

}  // namespace

std::wstring ResolvedPath(HANDLE file) {
  std::wstring path(MAX_PATH, L'\0');
  for (int attempt = 0; attempt < 2; ++attempt) {
    const DWORD length = GetFinalPathNameByHandleW(file, &path[0], static_cast<DWORD>(path.size()),
                                                   FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (length == 0) return {};
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.assign(length + 1, L'\0');
    if (attempt == 1) return {};
  }
  if (path.compare(0, kLongPrefixChars, kLongPrefix) == 0) path.erase(0, kLongPrefixChars);
  // "X:\..." only: "UNC\server\share\..." is a file whose bytes a server decides at every
  // read, and a volume name is not a path a program can be started from.
  const bool drive = path.size() >= 3 && path[1] == L':' && path[2] == L'\\' &&
                     ((path[0] >= L'A' && path[0] <= L'Z') || (path[0] >= L'a' && path[0] <= L'z'));
  if (!drive) return {};
  if (path.size() >= MAX_PATH) path.insert(0, kLongPrefix);
  return path;
}

}  // namespace kbase
