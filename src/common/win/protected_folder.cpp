#include "common/win/protected_folder.h"

#include <aclapi.h>
#include <winternl.h>
#include <sddl.h>

#include <cwchar>
#include <memory>

#include "common/win/held_folder.h"
#include "common/win/nt_file.h"
#include "common/win/scoped_handle.h"

namespace kbase {
namespace {

constexpr int kNameAttempts = 16;
constexpr DWORD kCopyChunk = 1 << 20;

// Rights that let a holder change what the folder holds or who may.
constexpr ACCESS_MASK kWriteRights = FILE_WRITE_DATA | FILE_APPEND_DATA | FILE_WRITE_EA |
                                     FILE_WRITE_ATTRIBUTES | FILE_DELETE_CHILD | DELETE |
                                     WRITE_DAC | WRITE_OWNER | GENERIC_WRITE | GENERIC_ALL;

struct LocalFreer {
  void operator()(void* memory) const { ::LocalFree(memory); }
};

bool IsSystemOrAdministrators(PSID sid) {
  return ::IsWellKnownSid(sid, WinLocalSystemSid) ||
         ::IsWellKnownSid(sid, WinBuiltinAdministratorsSid);
}

}  // namespace

bool IsProtectedFolderHandle(HANDLE folder) {
  PSECURITY_DESCRIPTOR raw = nullptr;
  PACL dacl = nullptr;
  if (::GetSecurityInfo(folder, SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr,
                        &dacl, nullptr, &raw) != ERROR_SUCCESS) {
    return false;
  }
  const std::unique_ptr<void, LocalFreer> descriptor(raw);
  SECURITY_DESCRIPTOR_CONTROL control = 0;
  DWORD revision = 0;
  if (dacl == nullptr || !::GetSecurityDescriptorControl(raw, &control, &revision) ||
      (control & SE_DACL_PROTECTED) == 0) {
    return false;
  }
  for (DWORD i = 0; i < dacl->AceCount; ++i) {
    void* ace = nullptr;
    if (!::GetAce(dacl, i, &ace)) return false;
    const auto* header = static_cast<ACE_HEADER*>(ace);
    if (header->AceType == ACCESS_DENIED_ACE_TYPE) continue;
    if (header->AceType != ACCESS_ALLOWED_ACE_TYPE) return false;
    const auto* allowed = static_cast<ACCESS_ALLOWED_ACE*>(ace);
    const PSID sid = const_cast<DWORD*>(&allowed->SidStart);
    if ((allowed->Mask & kWriteRights) != 0 && !IsSystemOrAdministrators(sid)) return false;
  }
  return true;
}

KProtectedFolder::~KProtectedFolder() { Remove(); }

std::wstring KProtectedFolder::path() const {
  return folder_.held() ? folder_.path() + L"\\" : std::wstring();
}

bool KProtectedFolder::Create(const std::wstring& parent) {
  Remove();
  if (parent.empty()) return false;
  const auto create_file = NtFile().create;
  if (create_file == nullptr) return false;
  PSECURITY_DESCRIPTOR raw = nullptr;
  if (!::ConvertStringSecurityDescriptorToSecurityDescriptorW(kProtectedFolderSddl,
                                                              SDDL_REVISION_1, &raw, nullptr)) {
    return false;
  }
  const std::unique_ptr<void, LocalFreer> descriptor(raw);

  std::wstring base = parent;
  if (base.back() != L'\\') base.push_back(L'\\');
  LARGE_INTEGER counter = {};
  ::QueryPerformanceCounter(&counter);
  uint64_t seed = static_cast<uint64_t>(counter.QuadPart) ^ (uint64_t{::GetCurrentProcessId()} << 32);
  std::wstring made;
  ScopedHandle created;
  for (int attempt = 0; attempt < kNameAttempts && made.empty(); ++attempt) {
    seed = seed * 6364136223846793005ull + 1442695040888963407ull;
    wchar_t name[32];
    std::swprintf(name, 32, L"kinst.%08x", static_cast<unsigned>(seed >> 32));
    const std::wstring candidate = base + name;
    // Made and opened in one call, with its access list: the handle is the new folder
    // whatever happens to its name afterwards, and without delete sharing nobody can
    // rename it away while it is held.
    // A long path's "\\?\" prefix and "\??\" name the same drives.
    std::wstring nt_path =
        L"\\??\\" + (candidate.compare(0, 4, L"\\\\?\\") == 0 ? candidate.substr(4) : candidate);
    UNICODE_STRING nt_name;
    if (!ToCountedName(nt_path, &nt_name)) return false;
    OBJECT_ATTRIBUTES object;
    InitializeObjectAttributes(&object, &nt_name, OBJ_CASE_INSENSITIVE, nullptr, raw);
    IO_STATUS_BLOCK io = {};
    HANDLE handle = nullptr;
    const NTSTATUS status = create_file(
        &handle, FILE_LIST_DIRECTORY | FILE_TRAVERSE | FILE_READ_ATTRIBUTES | READ_CONTROL | SYNCHRONIZE,
        &object, &io, nullptr, FILE_ATTRIBUTE_DIRECTORY, FILE_SHARE_READ | FILE_SHARE_WRITE, kNtFileCreate,
        kNtDirectoryFile | kNtSynchronousIo | kNtOpenReparsePoint, nullptr, 0);
    if (status >= 0) {
      created.Reset(handle);
      made = candidate;
    } else if (status != kNtNameCollision) {
      return false;
    }
  }
  if (made.empty()) return false;

  // Held by path as well, which refuses a link on the way; it must be the folder made.
  BY_HANDLE_FILE_INFORMATION mine = {}, held = {};
  if (!folder_.Open(made) || !::GetFileInformationByHandle(created.get(), &mine) ||
      !::GetFileInformationByHandle(folder_.handle(), &held) ||
      mine.dwVolumeSerialNumber != held.dwVolumeSerialNumber ||
      mine.nFileIndexHigh != held.nFileIndexHigh || mine.nFileIndexLow != held.nFileIndexLow) {
    folder_.Release();
    return false;
  }
  created_ = std::move(created);
  return true;
}

bool KProtectedFolder::CreateBeside(const KPinnedFile& file) {
  // Cut after the last backslash, so that a download at a drive's root keeps it ("C:\").
  const std::wstring& path = file.path();
  const size_t cut = path.rfind(L'\\');
  return cut != std::wstring::npos && Create(path.substr(0, cut + 1));
}

bool KProtectedFolder::CopyIn(const KPinnedFile& file, std::wstring* path) {
  std::wstring parent, name;
  return SplitLastPart(file.path(), &parent, &name) && CopyIn(file.handle(), name, path);
}

bool KProtectedFolder::CopyIn(HANDLE source, const std::wstring& name, std::wstring* path) {
  if (!held() || !IsPlainPart(name)) return false;
  const std::wstring target = this->path() + name;
  LARGE_INTEGER start = {};
  if (!::SetFilePointerEx(source, start, nullptr, FILE_BEGIN)) return false;
  bool copied = false;
  {
    ScopedHandle file(::CreateFileW(target.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) return false;
    files_.push_back(name);
    std::unique_ptr<BYTE[]> buffer(new BYTE[kCopyChunk]);
    for (;;) {
      DWORD got = 0;
      if (!::ReadFile(source, buffer.get(), kCopyChunk, &got, nullptr)) break;
      if (got == 0) {
        copied = true;
        break;
      }
      DWORD written = 0;
      if (!::WriteFile(file.get(), buffer.get(), got, &written, nullptr) || written != got) break;
    }
  }
  if (!copied) {
    ::DeleteFileW(target.c_str());
    return false;
  }
  *path = target;
  return true;
}

void KProtectedFolder::Remove() {
  if (!held()) return;
  const std::wstring folder = folder_.path();
  folder_.Release();
  created_.Reset();
  for (const std::wstring& name : files_) {
    const std::wstring file = folder + L"\\" + name;
    if (!::DeleteFileW(file.c_str()) && ::GetLastError() != ERROR_FILE_NOT_FOUND) {
      ::MoveFileExW(file.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
    }
  }
  files_.clear();
  if (!::RemoveDirectoryW(folder.c_str())) {
    ::MoveFileExW(folder.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
  }
}

void KProtectedFolder::RemoveAtRestart() {
  if (!held()) return;
  const std::wstring folder = folder_.path();
  folder_.Release();
  created_.Reset();
  for (const std::wstring& name : files_) {
    ::MoveFileExW((folder + L"\\" + name).c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
  }
  files_.clear();
  ::MoveFileExW(folder.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
}

}  // namespace kbase
