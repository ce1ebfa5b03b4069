#pragma once
#include <string>

namespace kbase {

// Removes the run's working folder given its install_res folder: the kinsttemp folder
// when install_res lies in one, else install_res itself. A folder that cannot be removed
// now is registered for removal at the next reboot. True when it is gone now.
bool RemoveWorkFolder(const std::wstring& install_res_folder);

// Deletes a folder tree now; true when it is gone (a missing folder counts as gone). Every
// item is opened inside the folder held above it and deleted through its own handle; a
// link goes itself, never what it names, and where the system cannot open a link itself
// the link stays (logged) and the tree is not gone.
bool DeleteFolderTree(const std::wstring& folder);

// Deletes a folder tree now, or registers it for deletion at the next reboot when that
// fails. True when it is gone now (a missing folder counts as gone).
bool DeleteFolderTreeOrLater(std::wstring folder);

// Called by the folder walk between listing a folder and opening each item of it, with
// the folder's resolved path and the item's name. Tests set it to change the tree at that
// moment; null (the default) calls nothing.
using FolderWalkHook = void (*)(const std::wstring& folder, const std::wstring& name);
void SetFolderWalkHookForTesting(FolderWalkHook hook);

}  // namespace kbase
