#pragma once
// Named kernel objects of the elevated installer (the single-instance mapping, the log's
// gate): made reachable by administrators and SYSTEM only, and judged by their owner when
// the name was taken first, since any user may create an object of a guessed name.
#include <windows.h>

namespace kbase {

// A security descriptor whose DACL (protected from inheritance) grants full access to
// Administrators and SYSTEM and nothing to anyone else.
class AdminOnlySecurity {
 public:
  AdminOnlySecurity();
  ~AdminOnlySecurity();
  AdminOnlySecurity(const AdminOnlySecurity&) = delete;
  AdminOnlySecurity& operator=(const AdminOnlySecurity&) = delete;

  // Null when the descriptor could not be made; callers then make no object.
  SECURITY_ATTRIBUTES* attributes() { return descriptor_ != nullptr ? &attributes_ : nullptr; }

 private:
  PSECURITY_DESCRIPTOR descriptor_ = nullptr;
  SECURITY_ATTRIBUTES attributes_{};
};

// True when the object's owner is Administrators, SYSTEM or this process's default owner
// (an elevated process's objects belong to Administrators; an object a user made beside
// it belongs to that user). False when the owner cannot be read.
bool OwnedByAdministrators(HANDLE object);

}  // namespace kbase
