#include "common/win/held_folder.h"

#include <winternl.h>

#include <cwctype>
#include <utility>

#include "common/win/link_check.h"
#include "common/win/nt_file.h"
#include "common/win/resolved_path.h"

namespace kbase {

namespace {

constexpr ULONG kFileRenameInformation = 10;

// The rename request of ntdll: the new name relative to RootDirectory. The kernel32 form
// is turned into a full path from the current folder by some systems (Wine).
struct RenameRequest {
  BOOLEAN replace_if_exists;
  HANDLE root_directory;
  ULONG name_length;
  WCHAR name[1];
};


constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
constexpr DWORD kFolderAccess = FILE_LIST_DIRECTORY | FILE_TRAVERSE | FILE_READ_ATTRIBUTES | SYNCHRONIZE;

// Opens `name` relative to `folder` without following a link there. kNone and the handle,
// or why not (last error set).
HeldRefusal OpenRelative(HANDLE folder, const std::wstring& name, ACCESS_MASK access, ULONG share,
                         ULONG disposition, ULONG options, ScopedHandle* opened) {
  const NtFileFunctions& nt = NtFile();
  UNICODE_STRING text;
  if (nt.create == nullptr || !IsPlainPart(name) || !ToCountedName(name, &text)) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return HeldRefusal::kFailed;
  }
  OBJECT_ATTRIBUTES object;
  InitializeObjectAttributes(&object, &text, OBJ_CASE_INSENSITIVE, folder, nullptr);
  IO_STATUS_BLOCK io = {};
  HANDLE handle = nullptr;
  const NTSTATUS status = nt.create(&handle, access | SYNCHRONIZE, &object, &io, nullptr, FILE_ATTRIBUTE_NORMAL,
                                    share, disposition, options | kNtOpenReparsePoint | kNtSynchronousIo, nullptr, 0);
  if (status >= 0 && status != kNtStoppedOnLink) {
    opened->Reset(handle);
    return HeldRefusal::kNone;
  }
  if (status >= 0) CloseHandle(handle);
  SetLastError(nt.to_error != nullptr ? nt.to_error(status) : ERROR_GEN_FAILURE);
  if (status == kNtNameNotFound || status == kNtPathNotFound || status == kNtNoSuchFile) return HeldRefusal::kMissing;
  return status == kNtStoppedOnLink ? HeldRefusal::kLink : HeldRefusal::kFailed;
}

std::wstring WithoutLongPrefix(std::wstring path) {
  if (path.compare(0, 4, L"\\\\?\\") == 0) path.erase(0, 4);
  while (path.size() > 2 && path.back() == L'\\') path.pop_back();
  return path;
}

bool SameText(const std::wstring& a, const std::wstring& b) {
  return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()),
                              TRUE) == CSTR_EQUAL;
}

// Whether the opened item is `name` inside the folder whose resolved path is `folder`. A
// system that follows a link even when asked not to (Wine does) shows it here: the item
// resolves to what the link names, somewhere else.
bool ResolvesInside(HANDLE item, const std::wstring& folder, const std::wstring& name) {
  const std::wstring resolved = WithoutLongPrefix(ResolvedPath(item));
  const size_t cut = resolved.find_last_of(L'\\');
  if (resolved.empty() || cut == std::wstring::npos || !SameText(resolved.substr(0, cut), folder)) return false;
  // A short name ("PROGRA~1") resolves to its long one.
  return name.find(L'~') != std::wstring::npos || SameText(resolved.substr(cut + 1), name);
}

// Checks an item opened relative to `folder`: no link, and where it should be.
HeldRefusal CheckOpened(HANDLE item, const std::wstring& folder, const std::wstring& name) {
  if (IsLinkHandle(item) || !ResolvesInside(item, folder, name)) {
    SetLastError(ERROR_CANT_ACCESS_FILE);
    return HeldRefusal::kLink;
  }
  return HeldRefusal::kNone;
}

}  // namespace

const char* HeldRefusalText(HeldRefusal refusal) {
  switch (refusal) {
    case HeldRefusal::kNone: return "is usable";
    case HeldRefusal::kMissing: return "is missing";
    case HeldRefusal::kLink: return "is a link or passes through one";
    case HeldRefusal::kHardLink: return "is a file with other names (hard link)";
    case HeldRefusal::kFailed: return "cannot be opened";
  }
  return "cannot be opened";
}

bool DeleteThroughHandle(HANDLE file) {
  FILE_DISPOSITION_INFO disposition = {TRUE};
  return SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof disposition) != 0;
}

bool SplitLastPart(const std::wstring& path, std::wstring* folder, std::wstring* name) {
  const size_t cut = path.find_last_of(L"\\/");
  if (cut == std::wstring::npos || cut + 1 >= path.size()) return false;
  *folder = path.substr(0, cut);
  *name = path.substr(cut + 1);
  return true;
}

bool KHeldFolder::Open(const std::wstring& path, Make make, Use use) {
  Release();
  std::wstring normal = WithoutLongPrefix(path);
  for (wchar_t& c : normal) {
    if (c == L'/') c = L'\\';
  }
  while (normal.size() > 3 && normal.back() == L'\\') normal.pop_back();
  const bool drive = normal.size() >= 2 && normal[1] == L':' && std::iswalpha(normal[0]) &&
                     (normal.size() == 2 || normal[2] == L'\\');
  if (!drive) {
    refusal_ = HeldRefusal::kFailed;
    SetLastError(ERROR_BAD_PATHNAME);
    return false;
  }
  // The drive root is no link; from there on every part is opened inside the one before.
  KHeldFolder at;
  const std::wstring root = normal.substr(0, 2) + L"\\";
  at.folder_.Reset(CreateFileW(root.c_str(), kFolderAccess, kShareAll, nullptr, OPEN_EXISTING,
                               FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  at.path_ = WithoutLongPrefix(ResolvedPath(at.folder_.get()));
  if (!at.folder_.valid() || at.path_.empty()) {
    refusal_ = HeldRefusal::kFailed;
    return false;
  }
  size_t start = 3;
  while (start < normal.size()) {
    size_t end = normal.find(L'\\', start);
    if (end == std::wstring::npos) end = normal.size();
    const bool last = end == normal.size();
    KHeldFolder next;
    const Make on_the_way = make == Make::kNothing ? Make::kNothing : Make::kMissing;
    if (!next.OpenChild(at, normal.substr(start, end - start), last ? make : on_the_way, last ? use : Use::kWalk)) {
      refusal_ = next.refusal_;
      return false;
    }
    at = std::move(next);
    start = end + 1;
  }
  *this = std::move(at);
  return true;
}

bool KHeldFolder::OpenChild(const KHeldFolder& parent, const std::wstring& name, Make make, Use use) {
  Release();
  const ACCESS_MASK access = kFolderAccess | (use == Use::kDelete ? DELETE : 0);
  ScopedHandle child;
  refusal_ = OpenRelative(parent.handle(), name, access, kShareAll, make == Make::kFresh ? kNtFileCreate : kNtFileOpen,
                          kNtDirectoryFile | kNtForBackup, &child);
  // Made only where nothing stands, as files are.
  if (refusal_ == HeldRefusal::kMissing && make == Make::kMissing) {
    refusal_ = OpenRelative(parent.handle(), name, access, kShareAll, kNtFileCreate, kNtDirectoryFile | kNtForBackup, &child);
  }
  if (refusal_ == HeldRefusal::kNone) refusal_ = CheckOpened(child.get(), parent.path(), name);
  if (refusal_ != HeldRefusal::kNone) return false;
  path_ = WithoutLongPrefix(ResolvedPath(child.get()));
  folder_ = std::move(child);
  return true;
}

void KHeldFolder::Release() {
  folder_.Reset();
  path_.clear();
}

bool KHeldFolder::List(std::vector<FolderEntry>* entries) const {
  entries->clear();
  if (!held()) return false;
  alignas(FILE_ID_BOTH_DIR_INFO) unsigned char buffer[16384];
  FILE_INFO_BY_HANDLE_CLASS kind = FileIdBothDirectoryRestartInfo;
  for (;;) {
    if (!GetFileInformationByHandleEx(folder_.get(), kind, buffer, sizeof buffer)) {
      return GetLastError() == ERROR_NO_MORE_FILES;
    }
    kind = FileIdBothDirectoryInfo;
    size_t offset = 0;
    for (;;) {
      const auto* entry = reinterpret_cast<const FILE_ID_BOTH_DIR_INFO*>(buffer + offset);
      std::wstring name(entry->FileName, entry->FileNameLength / sizeof(wchar_t));
      if (name != L"." && name != L"..") entries->push_back({std::move(name), entry->FileAttributes});
      if (entry->NextEntryOffset == 0) break;
      offset += entry->NextEntryOffset;
    }
  }
}

ScopedHandle KHeldFolder::CreateFileIn(const std::wstring& name, DWORD access, DWORD share,
                                       HeldRefusal* why, Content content) const {
  ScopedHandle file;
  const ACCESS_MASK wanted = access | FILE_READ_ATTRIBUTES;
  HeldRefusal refusal = held() ? OpenRelative(folder_.get(), name, wanted, share, kNtFileOpen, kNtNonDirectoryFile, &file)
                               : HeldRefusal::kFailed;
  // Made only where nothing stands: a system that follows links would create the file a
  // dangling link names, somewhere else, where "open or create" is asked.
  if (refusal == HeldRefusal::kMissing) {
    refusal = OpenRelative(folder_.get(), name, wanted, share, kNtFileCreate, kNtNonDirectoryFile, &file);
    // Missing to open yet there to create: a link to nothing.
    if (refusal == HeldRefusal::kFailed && GetLastError() == ERROR_ALREADY_EXISTS) {
      SetLastError(ERROR_CANT_ACCESS_FILE);
      refusal = HeldRefusal::kLink;
    }
  }
  if (refusal == HeldRefusal::kNone) refusal = CheckOpened(file.get(), path_, name);
  // Another name of the file may lie anywhere on the volume: writing would write there.
  BY_HANDLE_FILE_INFORMATION info = {};
  if (refusal == HeldRefusal::kNone) {
    if (!GetFileInformationByHandle(file.get(), &info)) {
      refusal = HeldRefusal::kFailed;
    } else if (info.nNumberOfLinks > 1) {
      SetLastError(ERROR_CANT_ACCESS_FILE);
      refusal = HeldRefusal::kHardLink;
    }
  }
  // Emptied only now that it is known to be ours alone.
  FILE_END_OF_FILE_INFO end = {};
  if (refusal == HeldRefusal::kNone && content == Content::kEmptied &&
      (info.nFileSizeHigh != 0 || info.nFileSizeLow != 0) &&
      !SetFileInformationByHandle(file.get(), FileEndOfFileInfo, &end, sizeof end)) {
    refusal = HeldRefusal::kFailed;
  }
  if (why != nullptr) *why = refusal;
  if (refusal != HeldRefusal::kNone) file.Reset();
  return file;
}

HeldRefusal KHeldFolder::DeleteItem(const std::wstring& name) const {
  if (!held()) return HeldRefusal::kFailed;
  ScopedHandle item;
  HeldRefusal refusal = OpenRelative(folder_.get(), name, DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES,
                                     kShareAll, kNtFileOpen, kNtForBackup, &item);
  if (refusal != HeldRefusal::kNone) return refusal;
  // A link opened as itself resolves to where it stands and goes as any item; one the
  // system followed resolves elsewhere and must stay, or its target would go.
  if (!ResolvesInside(item.get(), path_, name)) {
    SetLastError(ERROR_CANT_ACCESS_FILE);
    return HeldRefusal::kLink;
  }
  FILE_BASIC_INFO basic = {};
  if (GetFileInformationByHandleEx(item.get(), FileBasicInfo, &basic, sizeof basic) &&
      (basic.FileAttributes & FILE_ATTRIBUTE_READONLY)) {
    basic.FileAttributes &= ~FILE_ATTRIBUTE_READONLY;
    if (basic.FileAttributes == 0) basic.FileAttributes = FILE_ATTRIBUTE_NORMAL;
    SetFileInformationByHandle(item.get(), FileBasicInfo, &basic, sizeof basic);
  }
  return DeleteThroughHandle(item.get()) ? HeldRefusal::kNone : HeldRefusal::kFailed;
}

HeldRefusal KHeldFolder::RenameItem(const std::wstring& name, const std::wstring& new_name) const {
  if (!held() || !IsPlainPart(new_name)) return HeldRefusal::kFailed;
  ScopedHandle item;
  HeldRefusal refusal = OpenRelative(folder_.get(), name, DELETE | FILE_READ_ATTRIBUTES, kShareAll, kNtFileOpen,
                                     kNtForBackup, &item);
  if (refusal != HeldRefusal::kNone) return refusal;
  if (!ResolvesInside(item.get(), path_, name)) {
    SetLastError(ERROR_CANT_ACCESS_FILE);
    return HeldRefusal::kLink;
  }
  // The new name is looked up in the folder held, not by a path.
  const NtFileFunctions& nt = NtFile();
  if (nt.set_information == nullptr) return HeldRefusal::kFailed;
  std::vector<unsigned char> buffer(sizeof(RenameRequest) + new_name.size() * sizeof(wchar_t));
  auto* rename = reinterpret_cast<RenameRequest*>(buffer.data());
  rename->replace_if_exists = FALSE;
  rename->root_directory = folder_.get();
  rename->name_length = static_cast<ULONG>(new_name.size() * sizeof(wchar_t));
  new_name.copy(rename->name, new_name.size());
  IO_STATUS_BLOCK io = {};
  const NTSTATUS status = nt.set_information(item.get(), &io, rename, static_cast<ULONG>(buffer.size()),
                                             kFileRenameInformation);
  if (status >= 0) return HeldRefusal::kNone;
  SetLastError(nt.to_error != nullptr ? nt.to_error(status) : ERROR_GEN_FAILURE);
  return HeldRefusal::kFailed;
}

bool KHeldFolder::DeleteSelf() {
  const bool deleted = held() && DeleteThroughHandle(folder_.get());
  Release();
  return deleted;
}

}  // namespace kbase
