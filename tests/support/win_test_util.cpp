#include "support/win_test_util.h"

#include <aclapi.h>
#include <sddl.h>
#include <shellapi.h>

#include <cstdio>

#include "common/win/scoped_handle.h"

namespace kbase::test {

TempFolder::TempFolder() {
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  static LONG counter = 0;
  wchar_t name[64];
  swprintf(name, 64, L"kinst-test-%lu-%ld-%lu\\", GetCurrentProcessId(),
           InterlockedIncrement(&counter), GetTickCount());
  path_ = std::wstring(temp) + name;
  CreateDirectoryW(path_.c_str(), nullptr);
}

TempFolder::~TempFolder() {
  // SHFileOperation wants a double-terminated list without the trailing backslash.
  std::wstring from = path_.substr(0, path_.size() - 1);
  from.push_back(L'\0');
  SHFILEOPSTRUCTW op = {};
  op.wFunc = FO_DELETE;
  op.pFrom = from.c_str();
  op.fFlags = FOF_NO_UI;
  SHFileOperationW(&op);
}

bool ReadWholeFile(const std::wstring& path, std::string* bytes) {
  FILE* file = _wfopen(path.c_str(), L"rb");
  if (file == nullptr) return false;
  bytes->clear();
  char buffer[65536];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, file)) > 0) bytes->append(buffer, n);
  fclose(file);
  return true;
}

bool WriteWholeFile(const std::wstring& path, const std::string& bytes) {
  FILE* file = _wfopen(path.c_str(), L"wb");
  if (file == nullptr) return false;
  const bool ok = fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  return fclose(file) == 0 && ok;
}

bool FileExists(const std::wstring& path) {
  return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::wstring StartedCopy(const std::wstring& downloaded) {
  const size_t slash = downloaded.rfind(L'\\');
  if (slash == std::wstring::npos) return downloaded;
  const std::wstring folder = downloaded.substr(0, slash + 1);
  WIN32_FIND_DATAW data;
  HANDLE find = FindFirstFileW((folder + L"kinst.*").c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return downloaded;
  FindClose(find);
  return folder + data.cFileName + downloaded.substr(slash);
}

std::wstring BesideThisProgram(const wchar_t* name) {
  wchar_t self[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring path(self, length);
  return path.substr(0, path.find_last_of(L"\\/") + 1) + name;
}

int RunProgram(const std::wstring& program, const std::wstring& arguments) {
  std::wstring command_line = L"\"" + program + L"\" " + arguments;
  STARTUPINFOW startup = {sizeof startup};
  PROCESS_INFORMATION info = {};
  if (!CreateProcessW(program.c_str(), &command_line[0], nullptr, nullptr, FALSE, 0, nullptr,
                      nullptr, &startup, &info)) {
    return -1;
  }
  ScopedHandle process(info.hProcess), thread(info.hThread);
  WaitForSingleObject(process.get(), INFINITE);
  DWORD code = 0;
  GetExitCodeProcess(process.get(), &code);
  return static_cast<int>(code);
}

// The links are made by a helper program: Wine starts a Unix program by forking the
// process that asks, and a socket that process is blocked on (a test's server) stops
// accepting afterwards.
namespace {

// Quoted for the command line; a trailing backslash would escape the closing quote.
std::wstring Quoted(std::wstring path) {
  while (!path.empty() && path.back() == L'\\') path.pop_back();
  return L"\"" + path + L"\"";
}

}  // namespace

bool PlaceUnixLink(const std::wstring& link, const std::wstring& target) {
  return RunProgram(BesideThisProgram(L"..\\unix_link.exe"), L"place " + Quoted(link) + L" " + Quoted(target)) == 0;
}

bool RemoveUnixLink(const std::wstring& link) {
  return RunProgram(BesideThisProgram(L"..\\unix_link.exe"), L"remove " + Quoted(link)) == 0;
}

ScopedHandle PlantNamedObject(PlantedKind kind, const std::wstring& name, const wchar_t* sddl) {
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl, SDDL_REVISION_1, &descriptor, nullptr)) {
    return ScopedHandle();
  }
  SECURITY_ATTRIBUTES attributes = {sizeof attributes, descriptor, FALSE};
  ScopedHandle object(kind == PlantedKind::kEvent
                          ? CreateEventW(&attributes, TRUE, FALSE, name.c_str())
                          : CreateFileMappingW(INVALID_HANDLE_VALUE, &attributes, PAGE_READWRITE, 0, 4, name.c_str()));
  LocalFree(descriptor);
  return object;
}

bool HasAdminOnlyDacl(HANDLE object) {
  PACL dacl = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (GetSecurityInfo(object, SE_KERNEL_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &dacl, nullptr,
                      &descriptor) != ERROR_SUCCESS) {
    return false;
  }
  SECURITY_DESCRIPTOR_CONTROL control = 0;
  DWORD revision = 0;
  bool admin = false, system = false, other = false;
  if (dacl != nullptr && GetSecurityDescriptorControl(descriptor, &control, &revision)) {
    for (DWORD i = 0; i < dacl->AceCount; ++i) {
      ACE_HEADER* header = nullptr;
      if (!GetAce(dacl, i, reinterpret_cast<void**>(&header))) {
        other = true;
        continue;
      }
      if (header->AceType != ACCESS_ALLOWED_ACE_TYPE) {
        other = true;
        continue;
      }
      PSID sid = &reinterpret_cast<ACCESS_ALLOWED_ACE*>(header)->SidStart;
      if (IsWellKnownSid(sid, WinBuiltinAdministratorsSid)) {
        admin = true;
      } else if (IsWellKnownSid(sid, WinLocalSystemSid)) {
        system = true;
      } else {
        other = true;
      }
    }
  }
  LocalFree(descriptor);
  return (control & SE_DACL_PROTECTED) != 0 && admin && system && !other;
}

EnvironmentValue::EnvironmentValue(const wchar_t* name, const wchar_t* value) : name_(name) {
  wchar_t old[MAX_PATH];
  const DWORD length = GetEnvironmentVariableW(name, old, MAX_PATH);
  had_ = length > 0 && length < MAX_PATH;
  if (had_) old_ = old;
  SetEnvironmentVariableW(name, value);
}

EnvironmentValue::~EnvironmentValue() {
  SetEnvironmentVariableW(name_, had_ ? old_.c_str() : nullptr);
}

}  // namespace kbase::test
