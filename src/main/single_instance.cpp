#include "main/single_instance.h"

#include "common/log/install_log.h"
#include "common/win/named_object.h"

namespace kbase {

KSingleInstance::~KSingleInstance() {
  if (view_ != nullptr) UnmapViewOfFile(view_);
}

bool KSingleInstance::Acquire() {
  AdminOnlySecurity security;
  mapping_.Reset(CreateFileMappingW(INVALID_HANDLE_VALUE, security.attributes(), PAGE_READWRITE, 0, 4,
                                    kSingleInstanceMapping));
  const bool existed = GetLastError() == ERROR_ALREADY_EXISTS;
  if (!mapping_.valid()) return true;
  if (existed) {
    if (OwnedByAdministrators(mapping_.get())) return false;
    KLog("single instance: %ws exists with another owner; not an installer's", kSingleInstanceMapping);
    mapping_.Reset();
    return true;
  }
  view_ = MapViewOfFile(mapping_.get(), FILE_MAP_ALL_ACCESS, 0, 0, 4);
  return true;
}

}  // namespace kbase
