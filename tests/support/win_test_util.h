#pragma once
// Small helpers for tests of the Windows build.
#include <windows.h>

#include <string>

#include "common/win/scoped_handle.h"

namespace kbase::test {

// A fresh, empty folder under the temporary folder, with a trailing backslash; removed
// with its files by the destructor.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::wstring& path() const { return path_; }
  std::wstring File(const wchar_t* name) const { return path_ + name; }

 private:
  std::wstring path_;
};

// Sets an environment variable for the life of the object, then restores it.
class EnvironmentValue {
 public:
  EnvironmentValue(const wchar_t* name, const wchar_t* value);
  ~EnvironmentValue();
  EnvironmentValue(const EnvironmentValue&) = delete;
  EnvironmentValue& operator=(const EnvironmentValue&) = delete;

 private:
  const wchar_t* name_;
  bool had_ = false;
  std::wstring old_;
};

bool ReadWholeFile(const std::wstring& path, std::string* bytes);
bool WriteWholeFile(const std::wstring& path, const std::string& bytes);
bool FileExists(const std::wstring& path);
// Where the installer starts `downloaded` from: its copy in the folder the run made beside
// it ("kinst.<hex>"); `downloaded` itself when there is no such folder.
std::wstring StartedCopy(const std::wstring& downloaded);
// Full path of a file beside the running test program.
std::wstring BesideThisProgram(const wchar_t* name);
// Runs a program to its end; its exit code, or -1 when it cannot start.
int RunProgram(const std::wstring& program, const std::wstring& arguments);
// Under Wine only: makes `link` a Unix symbolic link to the folder or file `target` (both
// Windows paths), moving what stood at `link` to `link` + ".before". Wine shows such a link
// as a reparse point and follows it; its own CreateSymbolicLinkW makes nothing.
bool PlaceUnixLink(const std::wstring& link, const std::wstring& target);
// Under Wine only: removes the Unix symbolic link `link` itself.
bool RemoveUnixLink(const std::wstring& link);

// A named kernel object made first by someone else, with the owner and DACL of `sddl`
// (a security descriptor string, e.g. "O:S-1-5-21-1-2-3-1001D:(A;;GA;;;WD)").
enum class PlantedKind { kEvent, kMapping };
ScopedHandle PlantNamedObject(PlantedKind kind, const std::wstring& name, const wchar_t* sddl);
// Whether the object's DACL is protected and allows exactly Administrators and SYSTEM.
bool HasAdminOnlyDacl(HANDLE object);

}  // namespace kbase::test
