#pragma once
// A file held so that its path keeps naming the bytes read through it: the file is open
// without write or delete sharing, and so is every folder on its resolved path, which
// stops the file or a folder above it from being renamed, replaced or re-pointed while it
// is held. Programs the installer starts from folders that unelevated users can write
// are started through one, so that what runs is what was checked. A folder can be pinned
// the same way, for as long as the installer writes into it.
#include <windows.h>

#include <string>
#include <vector>

#include "common/win/scoped_handle.h"

namespace kbase {

class KPinnedFile {
 public:
  KPinnedFile() = default;
  KPinnedFile(const KPinnedFile&) = delete;
  KPinnedFile& operator=(const KPinnedFile&) = delete;

  // Opens `path` for reading and pins it. False, with nothing held, when it cannot be
  // opened, is a link (symbolic link, junction), has one on the way to it, is a file with
  // other names (hard link), lies on a network share, or moved while it was being pinned.
  bool Open(const std::wstring& path);
  void Release();

  bool held() const { return file_.valid(); }
  HANDLE handle() const { return file_.get(); }
  // The resolved path ("C:\\folder\\setup.exe"): no link, no short name, no "\\?\" unless
  // the path needs it.
  const std::wstring& path() const { return path_; }

  // Whether `path` names the held file now.
  bool IsAt(const std::wstring& path) const;
  // Whether the program `process` was started from is the held file.
  bool IsImageOf(HANDLE process) const;

 private:
  ScopedHandle file_;
  std::vector<ScopedHandle> folders_;
  std::wstring path_;
};

}  // namespace kbase
