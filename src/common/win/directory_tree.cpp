#include "common/win/directory_tree.h"

#include <windows.h>

#include "common/win/held_folder.h"

namespace kbase {

bool IsDirectoryWritable(const std::wstring& dir) {
  // Made and removed inside the folder held, so the probe never lands behind a link.
  KHeldFolder folder, probe;
  if (folder.Open(dir) && probe.OpenChild(folder, L"access", KHeldFolder::Make::kFresh, KHeldFolder::Use::kDelete)) {
    probe.DeleteSelf();
    return true;
  }
  return GetLastError() != ERROR_ACCESS_DENIED;
}

}  // namespace kbase
