#pragma once
// A folder made fresh for one run, for programs the installer starts elevated. Only
// administrators and SYSTEM may write in it: its access list is set explicitly when it
// is made and inherits nothing, so no other user can plant a library beside a program
// started from it (the loader looks beside the program first). Everyone else may read
// and run what it holds, which a setup started on the desktop user's token needs.
//
// The folder may be made where any user can write. It is made and opened in one step,
// and held without delete sharing from then on, so that no user can rename it away and
// put a folder of their own in its place.
#include <windows.h>

#include <string>
#include <vector>

#include "common/win/pinned_file.h"
#include "common/win/scoped_handle.h"

namespace kbase {

class KProtectedFolder {
 public:
  KProtectedFolder() = default;
  ~KProtectedFolder();
  KProtectedFolder(const KProtectedFolder&) = delete;
  KProtectedFolder& operator=(const KProtectedFolder&) = delete;

  // Makes and holds a new folder "kinst.<hex>" in `parent` (a folder path, with or
  // without its closing backslash). False, with nothing made or held, when it cannot be
  // made, held or checked.
  bool Create(const std::wstring& parent);

  // Copies `size` bytes of `source` (read from its start) to a new file `name` in the
  // folder and gives its path. False when the name is not a plain file name, a file of that
  // name exists or the copy fails (a partial copy is deleted).
  bool CopyIn(HANDLE source, const std::wstring& name, std::wstring* path);
  // The same for a held download: made beside it, copied in under its own name.
  bool CreateBeside(const KPinnedFile& file);
  bool CopyIn(const KPinnedFile& file, std::wstring* path);

  // Deletes the files copied in and the folder; what is in use (a program still running)
  // is left to be deleted at the next restart.
  void Remove();
  // Lets the folder go and leaves it and the files copied in to be deleted at the next
  // restart: for a folder whose programs may still be running.
  void RemoveAtRestart();

  bool held() const { return folder_.held(); }
  // The folder's resolved path with its closing backslash; empty when none is held.
  std::wstring path() const;

 private:
  ScopedHandle created_;  // the handle it was made with
  KPinnedFile folder_;
  std::vector<std::wstring> files_;
};

// The security descriptor every protected folder is made with (SDDL): full access for
// SYSTEM and the Administrators group, read and run for Users; protected from
// inheritance.
inline constexpr wchar_t kProtectedFolderSddl[] =
    L"D:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICI;GRGX;;;BU)";

// Whether the folder's access list, read back, is protected and lets no one but SYSTEM
// and the Administrators group write, create, delete or change it. (Wine keeps no access
// lists on files: it answers with one made from the Unix mode, never protected.)
bool IsProtectedFolderHandle(HANDLE folder);

}  // namespace kbase
