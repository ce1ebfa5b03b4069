#include "common/win/pinned_file.h"

#include <utility>

#include "common/win/link_check.h"
#include "common/win/resolved_path.h"

namespace kbase {
namespace {

constexpr wchar_t kLongPrefix[] = L"\\\\?\\";
constexpr size_t kLongPrefixChars = 4;

struct FileIdentity {
  DWORD volume = 0, high = 0, low = 0;
  bool operator==(const FileIdentity& other) const {
    return volume == other.volume && high == other.high && low == other.low;
  }
};

bool IdentityOf(HANDLE file, FileIdentity* identity) {
  BY_HANDLE_FILE_INFORMATION info = {};
  if (!GetFileInformationByHandle(file, &info)) return false;
  *identity = {info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow};
  return true;
}

}  // namespace

bool KPinnedFile::Open(const std::wstring& path) {
  Release();
  if (path.empty()) return false;
  // The link itself is opened, not what it points to, so that it can be refused. Process
  // creation and library loading only read (executing counts as reading for sharing), so
  // they still succeed while the file is held.
  ScopedHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_FLAG_SEQUENTIAL_SCAN | FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS,
                                nullptr));
  if (!file.valid() || IsLinkHandle(file.get())) return false;
  // A file with other names is not reused: another name may be anywhere on the volume,
  // in a folder someone else controls.
  BY_HANDLE_FILE_INFORMATION facts = {};
  if (!GetFileInformationByHandle(file.get(), &facts)) return false;
  if (!(facts.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && facts.nNumberOfLinks > 1) return false;
  const std::wstring resolved = ResolvedPath(file.get());
  if (resolved.empty()) return false;

  // Every folder on the way is held too, with reading (a handle that may only read
  // attributes takes no part in sharing) and without delete sharing, which renaming needs.
  const size_t root = resolved.compare(0, kLongPrefixChars, kLongPrefix) == 0 ? kLongPrefixChars + 3 : 3;
  std::vector<ScopedHandle> folders;
  for (size_t end = resolved.find(L'\\', root); end != std::wstring::npos; end = resolved.find(L'\\', end + 1)) {
    const std::wstring folder = resolved.substr(0, end);
    ScopedHandle held(CreateFileW(folder.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT,
                                  nullptr));
    if (!held.valid() || IsLinkHandle(held.get())) return false;
    folders.push_back(std::move(held));
  }
  // A folder that moved between resolving and holding shows as a new resolved path.
  if (ResolvedPath(file.get()) != resolved) return false;

  file_ = std::move(file);
  folders_ = std::move(folders);
  path_ = resolved;
  return true;
}

void KPinnedFile::Release() {
  file_.Reset();
  folders_.clear();
  path_.clear();
}

bool KPinnedFile::IsAt(const std::wstring& path) const {
  if (!held() || path.empty()) return false;
  ScopedHandle there(CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                 FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  FileIdentity mine, theirs;
  return there.valid() && IdentityOf(file_.get(), &mine) && IdentityOf(there.get(), &theirs) && mine == theirs;
}

bool KPinnedFile::IsImageOf(HANDLE process) const {
  std::wstring image(32768, L'\0');
  DWORD length = static_cast<DWORD>(image.size());
  if (!QueryFullProcessImageNameW(process, 0, &image[0], &length)) return false;
  image.resize(length);
  return IsAt(image);
}

}  // namespace kbase
