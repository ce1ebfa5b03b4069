#include "common/win/named_object.h"

#include <aclapi.h>
#include <sddl.h>

#include <vector>

#include "common/win/scoped_handle.h"

namespace kbase {
namespace {

// Protected DACL: Administrators and SYSTEM, all access; no other entry.
constexpr wchar_t kAdminOnly[] = L"D:P(A;;GA;;;BA)(A;;GA;;;SY)";

// The default owner of this process's new objects, copied; empty when unreadable.
std::vector<BYTE> DefaultOwner() {
  ScopedHandle token;
  HANDLE raw = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &raw)) return {};
  token.Reset(raw);
  DWORD size = 0;
  GetTokenInformation(token.get(), TokenOwner, nullptr, 0, &size);
  std::vector<BYTE> buffer(size);
  if (size == 0 || !GetTokenInformation(token.get(), TokenOwner, buffer.data(), size, &size)) return {};
  PSID owner = reinterpret_cast<TOKEN_OWNER*>(buffer.data())->Owner;
  if (owner == nullptr || !IsValidSid(owner)) return {};
  const DWORD length = GetLengthSid(owner);
  const BYTE* bytes = static_cast<const BYTE*>(owner);
  return std::vector<BYTE>(bytes, bytes + length);
}

}  // namespace

AdminOnlySecurity::AdminOnlySecurity() {
  if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(kAdminOnly, SDDL_REVISION_1, &descriptor_,
                                                            nullptr)) {
    descriptor_ = nullptr;
    return;
  }
  attributes_ = {sizeof attributes_, descriptor_, FALSE};
}

AdminOnlySecurity::~AdminOnlySecurity() {
  if (descriptor_ != nullptr) LocalFree(descriptor_);
}

bool OwnedByAdministrators(HANDLE object) {
  PSID owner = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (GetSecurityInfo(object, SE_KERNEL_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr, nullptr,
                      nullptr, &descriptor) != ERROR_SUCCESS) {
    return false;
  }
  bool ours = false;
  if (owner != nullptr && IsValidSid(owner)) {
    ours = IsWellKnownSid(owner, WinBuiltinAdministratorsSid) || IsWellKnownSid(owner, WinLocalSystemSid);
    if (!ours) {
      std::vector<BYTE> own = DefaultOwner();
      ours = !own.empty() && EqualSid(owner, own.data());
    }
  }
  LocalFree(descriptor);
  return ours;
}

}  // namespace kbase
