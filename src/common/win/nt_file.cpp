#include "common/win/nt_file.h"

namespace kbase {

const NtFileFunctions& NtFile() {
  static const NtFileFunctions functions = [] {
    NtFileFunctions found;
    if (HMODULE ntdll = GetModuleHandleW(L"ntdll.dll")) {
      found.create = reinterpret_cast<NtFileFunctions::Create>(
          reinterpret_cast<void*>(GetProcAddress(ntdll, "NtCreateFile")));
      found.to_error = reinterpret_cast<NtFileFunctions::StatusToError>(
          reinterpret_cast<void*>(GetProcAddress(ntdll, "RtlNtStatusToDosError")));
      found.set_information = reinterpret_cast<NtFileFunctions::SetInformation>(
          reinterpret_cast<void*>(GetProcAddress(ntdll, "NtSetInformationFile")));
    }
    return found;
  }();
  return functions;
}

bool ToCountedName(const std::wstring& text, UNICODE_STRING* name) {
  if (text.size() > 32767) return false;
  name->Buffer = const_cast<PWSTR>(text.c_str());
  name->Length = static_cast<USHORT>(text.size() * sizeof(wchar_t));
  name->MaximumLength = name->Length;
  return true;
}

bool IsPlainPart(const std::wstring& name) {
  if (name.empty() || name == L"." || name == L"..") return false;
  return name.find_first_of(L"\\/:") == std::wstring::npos;
}

}  // namespace kbase
