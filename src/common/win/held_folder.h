#pragma once
// A folder held by handle, reached from its drive root one part at a time: each part is
// opened relative to the folder held before it, never through a link, and checked on
// the handle that was opened. What the elevated installer creates, writes, lists and
// deletes in folders that users may write goes through one, so every name is resolved
// once, against a folder already held: a part swapped for a link after it was checked
// changes nothing, and a link found anywhere is refused rather than followed.
#include <windows.h>

#include <string>
#include <vector>

#include "common/win/scoped_handle.h"

namespace kbase {

// Why an open or a delete was refused.
enum class HeldRefusal {
  kNone,
  kMissing,   // nothing of that name
  kLink,      // a symbolic link, junction or mount point, or an item that resolves elsewhere
  kHardLink,  // a file with more than one name, which may be a file outside
  kFailed,    // any other failure (access, sharing, a file where a folder was expected)
};

// What a refused path is, for log lines ("is a link or passes through one").
const char* HeldRefusalText(HeldRefusal refusal);

struct FolderEntry {
  std::wstring name;
  DWORD attributes = 0;
};

class KHeldFolder {
 public:
  // What the holder may do to the held folder itself.
  enum class Use { kWalk, kDelete };

  KHeldFolder() = default;
  KHeldFolder(const KHeldFolder&) = delete;
  KHeldFolder& operator=(const KHeldFolder&) = delete;
  KHeldFolder(KHeldFolder&&) = default;
  KHeldFolder& operator=(KHeldFolder&&) = default;

  // Which folders an open makes: none, the missing ones, or (kFresh) the missing ones and
  // the last one, which must not exist yet.
  enum class Make { kNothing, kMissing, kFresh };

  // Opens `path` ("X:\..." or "\\?\X:\..."), making folders as `make` says. False, with
  // nothing held and refusal() saying why, when a part is a link or cannot be opened or
  // made.
  bool Open(const std::wstring& path, Make make = Make::kNothing, Use use = Use::kWalk);
  // Opens the folder `name` inside `parent` the same way.
  bool OpenChild(const KHeldFolder& parent, const std::wstring& name, Make make = Make::kNothing,
                 Use use = Use::kWalk);
  void Release();

  bool held() const { return folder_.valid(); }
  HANDLE handle() const { return folder_.get(); }
  // The resolved path, without "\\?\" ("C:\\folder").
  const std::wstring& path() const { return path_; }
  HeldRefusal refusal() const { return refusal_; }

  // The folder's items, read through the held handle ("." and ".." left out).
  bool List(std::vector<FolderEntry>* entries) const;

  // Creates the file `name`, or opens the one there (emptied unless `keep` says so), for
  // writing: nothing, with `why` set, when it is a link, a folder, or a file with more than
  // one name.
  enum class Content { kEmptied, kKept };
  ScopedHandle CreateFileIn(const std::wstring& name, DWORD access, DWORD share, HeldRefusal* why,
                            Content content = Content::kEmptied) const;

  // Renames the item `name` to `new_name` in this folder through a handle opened inside
  // it; an item there already stays and the rename fails.
  HeldRefusal RenameItem(const std::wstring& name, const std::wstring& new_name) const;

  // Deletes the file, empty folder or link `name` through a handle opened relative to this
  // folder; a link goes, never what it names (where the system cannot open the link
  // itself, it is refused and stays). A read-only file loses the flag first. kMissing when
  // nothing is there.
  HeldRefusal DeleteItem(const std::wstring& name) const;

  // Deletes the held folder, which must be empty and held with Use::kDelete, and releases it.
  bool DeleteSelf();

 private:
  ScopedHandle folder_;
  std::wstring path_;
  HeldRefusal refusal_ = HeldRefusal::kNone;
};

// Deletes through `file`, which must be open with DELETE access; the handle stays open.
bool DeleteThroughHandle(HANDLE file);

// The parent folder and last part of "X:\...\name"; false when there is no parent.
bool SplitLastPart(const std::wstring& path, std::wstring* folder, std::wstring* name);

}  // namespace kbase
