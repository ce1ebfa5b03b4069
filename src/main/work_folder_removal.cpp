#include "main/work_folder_removal.h"

#include <windows.h>

#include "common/win/link_check.h"

namespace kbase {

namespace {

constexpr size_t kMaxPath = 260;
// Deeper than any tree the installer makes; a planted tree cannot exhaust the stack.
constexpr int kMaxTreeDepth = 64;

bool IsGone(DWORD error) { return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND; }

bool IsDots(const wchar_t* name) {
  return name[0] == L'.' && (name[1] == L'\0' || (name[1] == L'.' && name[2] == L'\0'));
}

// Removes one item without following it: a link goes, never what it points to; a
// read-only file loses the flag first.
bool RemoveItem(const std::wstring& path, DWORD attributes, int depth);

// Empties `folder`, which is no link, and removes it.
bool RemoveTree(const std::wstring& folder, int depth) {
  if (depth > kMaxTreeDepth) return false;
  WIN32_FIND_DATAW found = {};
  HANDLE find = FindFirstFileExW((folder + L"\\*").c_str(), FindExInfoBasic, &found, FindExSearchNameMatch,
                                 nullptr, 0);
  if (find != INVALID_HANDLE_VALUE) {
    bool all = true;
    do {
      if (!IsDots(found.cFileName)) {
        all = RemoveItem(folder + L"\\" + found.cFileName, found.dwFileAttributes, depth) && all;
      }
    } while (FindNextFileW(find, &found));
    FindClose(find);
    if (!all) return false;
  }
  return RemoveDirectoryW(folder.c_str()) != 0;
}

bool RemoveItem(const std::wstring& path, DWORD attributes, int depth) {
  if (attributes & FILE_ATTRIBUTE_READONLY) SetFileAttributesW(path.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
  if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? RemoveDirectoryW(path.c_str()) != 0
                                                   : DeleteFileW(path.c_str()) != 0;
  }
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return RemoveTree(path, depth + 1);
  return DeleteFileW(path.c_str()) != 0;
}

}  // namespace

bool DeleteFolderTree(const std::wstring& folder) {
  if (folder.size() >= kMaxPath) return false;
  // The elevated installer empties folders any user may have written to: the walk never
  // follows a link, where the shell's delete would empty the folder a junction names.
  const LinkCheck check = CheckForLink(folder);
  if (check == LinkCheck::kMissing) return true;
  const DWORD attributes = GetFileAttributesW(folder.c_str());
  if (check == LinkCheck::kLink || attributes == INVALID_FILE_ATTRIBUTES) {
    if (!RemoveDirectoryW(folder.c_str())) DeleteFileW(folder.c_str());
  } else if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
    RemoveTree(folder, 0);
  } else {
    RemoveItem(folder, attributes, 0);
  }
  return GetFileAttributesW(folder.c_str()) == INVALID_FILE_ATTRIBUTES && IsGone(GetLastError());
}

bool RemoveWorkFolder(const std::wstring& install_res_folder) {
  std::wstring folder = install_res_folder;
  const size_t at = folder.find(L"kinsttemp\\install_res");
  if (at != std::wstring::npos) folder = folder.substr(0, at + 9);  // "...\kinsttemp"
  return DeleteFolderTreeOrLater(folder);
}

bool DeleteFolderTreeOrLater(std::wstring folder) {
  while (folder.size() > 3 && folder.back() == L'\\') folder.pop_back();
  if (DeleteFolderTree(folder)) return true;
  if (folder.size() < kMaxPath) {
    MoveFileExW(folder.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT | MOVEFILE_REPLACE_EXISTING);
  }
  return false;
}

}  // namespace kbase
