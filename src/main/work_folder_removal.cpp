#include "main/work_folder_removal.h"

#include <windows.h>

#include <vector>

#include "common/log/install_log.h"
#include "common/win/held_folder.h"

namespace kbase {

namespace {

constexpr size_t kMaxPath = 260;
// Deeper than any tree the installer makes; a planted tree cannot exhaust the stack.
constexpr int kMaxTreeDepth = 64;

FolderWalkHook g_walk_hook = nullptr;

bool IsGone(DWORD error) { return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND; }

void LogLeftLink(const std::wstring& folder, const std::wstring& name) {
  KLog("folder removal: %ws\\%ws is a link that cannot be removed without following it, left in place",
       folder.c_str(), name.c_str());
}

// Empties the held folder and deletes it. The listing only says what to try: every item
// is opened inside the folder held and checked on its own handle, so an item swapped for
// a link after the listing is refused there, never followed.
bool EmptyAndDelete(KHeldFolder* folder, int depth) {
  std::vector<FolderEntry> entries;
  if (depth > kMaxTreeDepth || !folder->List(&entries)) return false;
  bool all = true;
  for (const FolderEntry& entry : entries) {
    if (g_walk_hook != nullptr) g_walk_hook(folder->path(), entry.name);
    const bool plain_folder = (entry.attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 &&
                              (entry.attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0;
    if (plain_folder) {
      KHeldFolder child;
      if (child.OpenChild(*folder, entry.name, KHeldFolder::Make::kNothing, KHeldFolder::Use::kDelete)) {
        all = EmptyAndDelete(&child, depth + 1) && all;
        continue;
      }
      // A link now: it goes below as any link does. Anything else stays.
      if (child.refusal() != HeldRefusal::kLink) {
        all = child.refusal() == HeldRefusal::kMissing && all;
        continue;
      }
    }
    const HeldRefusal refusal = folder->DeleteItem(entry.name);
    if (refusal == HeldRefusal::kLink) LogLeftLink(folder->path(), entry.name);
    all = (refusal == HeldRefusal::kNone || refusal == HeldRefusal::kMissing) && all;
  }
  return all && folder->DeleteSelf();
}

}  // namespace

void SetFolderWalkHookForTesting(FolderWalkHook hook) { g_walk_hook = hook; }

bool DeleteFolderTree(const std::wstring& folder) {
  if (folder.size() >= kMaxPath) return false;
  // The elevated installer empties folders any user may have written to: the walk never
  // follows a link, where the shell's delete would empty the folder a junction names.
  KHeldFolder held;
  if (held.Open(folder, KHeldFolder::Make::kNothing, KHeldFolder::Use::kDelete)) {
    EmptyAndDelete(&held, 0);
  } else if (held.refusal() == HeldRefusal::kMissing) {
    return true;
  } else {
    // A link or a file in the folder's place goes itself, from the folder above.
    std::wstring parent_path, name;
    KHeldFolder parent;
    if (SplitLastPart(folder, &parent_path, &name) && parent.Open(parent_path) &&
        parent.DeleteItem(name) == HeldRefusal::kLink) {
      LogLeftLink(parent.path(), name);
    }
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
