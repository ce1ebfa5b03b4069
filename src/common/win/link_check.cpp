#include "common/win/link_check.h"

#include "common/win/held_folder.h"

namespace kbase {

bool IsLinkHandle(HANDLE file) {
  FILE_ATTRIBUTE_TAG_INFO tag = {};
  if (!GetFileInformationByHandleEx(file, FileAttributeTagInfo, &tag, sizeof tag)) return true;
  return (tag.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 && IsReparseTagNameSurrogate(tag.ReparseTag);
}

LinkCheck CheckForLink(const std::wstring& path) {
  // The item itself is opened, not what a link there points to.
  ScopedHandle handle(CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                  FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  if (!handle.valid()) {
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? LinkCheck::kMissing : LinkCheck::kLink;
  }
  if (IsLinkHandle(handle.get())) return LinkCheck::kLink;
  // The attributes by name must agree: an item that opens but cannot be read by name, or
  // that is a reparse point by name and none by handle, cannot be told safe.
  const DWORD by_name = GetFileAttributesW(path.c_str());
  if (by_name == INVALID_FILE_ATTRIBUTES) return LinkCheck::kLink;
  FILE_ATTRIBUTE_TAG_INFO tag = {};
  if ((by_name & FILE_ATTRIBUTE_REPARSE_POINT) &&
      (!GetFileInformationByHandleEx(handle.get(), FileAttributeTagInfo, &tag, sizeof tag) ||
       !(tag.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))) {
    return LinkCheck::kLink;
  }
  return LinkCheck::kPlain;
}

bool PathHasLink(const std::wstring& path) {
  const size_t root = path.compare(0, 4, L"\\\\?\\") == 0 ? 7 : 3;
  if (path.size() <= root) return false;
  size_t end = root;
  do {
    end = path.find_first_of(L"\\/", end + 1);
    const std::wstring part = path.substr(0, end);
    if (part.size() <= root) continue;  // "C:\\\\..." has an empty part
    const LinkCheck check = CheckForLink(part);
    if (check != LinkCheck::kPlain) return check == LinkCheck::kLink;
  } while (end != std::wstring::npos);
  return false;
}

ScopedHandle CreateFileWithoutLinks(const std::wstring& path, DWORD access, DWORD share, HeldRefusal* why) {
  std::wstring folder_path, name;
  KHeldFolder folder;
  HeldRefusal refusal = HeldRefusal::kFailed;
  ScopedHandle file;
  if (SplitLastPart(path, &folder_path, &name)) {
    refusal = folder.Open(folder_path, KHeldFolder::Make::kMissing) ? HeldRefusal::kNone : folder.refusal();
    if (refusal == HeldRefusal::kNone) file = folder.CreateFileIn(name, access, share, &refusal);
  }
  if (refusal == HeldRefusal::kLink || refusal == HeldRefusal::kHardLink) SetLastError(ERROR_CANT_ACCESS_FILE);
  if (why != nullptr) *why = refusal;
  return file;
}

HeldRefusal DeleteFileWithoutLinks(const std::wstring& path) {
  std::wstring folder_path, name;
  if (!SplitLastPart(path, &folder_path, &name)) return HeldRefusal::kFailed;
  KHeldFolder folder;
  if (!folder.Open(folder_path)) return folder.refusal();
  return folder.DeleteItem(name);
}

}  // namespace kbase
