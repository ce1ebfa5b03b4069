#pragma once
// Links (symbolic links, junctions, mount points) in paths the installer writes to or
// starts programs from. A user who can write a folder can put a link where the elevated
// installer expects a folder of its own, and send its writes, deletes and starts
// elsewhere.
#include <windows.h>

#include <string>

#include "common/win/held_folder.h"
#include "common/win/scoped_handle.h"

namespace kbase {

// Whether the open file or folder is a link; true also when that cannot be told.
// Reparse points that hold their own data (cloud placeholders, deduplicated files) are
// no links.
bool IsLinkHandle(HANDLE file);

// What stands at a path, the last part not followed: nothing, a plain file or folder, or a
// link (also when that cannot be told).
enum class LinkCheck { kMissing, kPlain, kLink };
LinkCheck CheckForLink(const std::wstring& path);

// Whether some existing part of `path` ("X:\..." or "\\?\X:\...") after the drive root is
// a link, or cannot be checked; the parts from the first missing one on are not looked at.
bool PathHasLink(const std::wstring& path);

// Creates or empties a file the installer writes where users may write, making its
// missing folders: every part of the path is opened inside the one before, never through
// a link. Nothing (last error ERROR_CANT_ACCESS_FILE for a link or a hard-linked file, and
// `why` set) when something on the way is a link, or the file there has other names.
ScopedHandle CreateFileWithoutLinks(const std::wstring& path, DWORD access, DWORD share,
                                    HeldRefusal* why = nullptr);

// Deletes the file (or empty folder, or link itself) at `path` through a handle opened
// inside its folder, which is reached part by part without following a link. kMissing
// when nothing is there; kLink, with nothing deleted, when a link is on the way or the
// system would follow the one there.
HeldRefusal DeleteFileWithoutLinks(const std::wstring& path);

}  // namespace kbase
