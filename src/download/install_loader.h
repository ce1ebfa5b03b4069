#pragma once
// Runs a downloaded and verified package as its module type. A "dll" package is loaded
// into this process and one export is called with the entry's param; an "exe" package
// is started as its own process, on the interactive user's desktop when possible. The
// load never waits for a started process.
#include <windows.h>

#include <string>

#include "common/result_codes.h"
#include "common/win/pinned_file.h"
#include "download/download_entry.h"
#include "download/install_tool_report.h"

namespace kbase {

// Detail report of a "dll" load: step 1 before the library is loaded, step 2 after it
// loaded; the value is the entry number.
constexpr int kLoadReportEvent = 60;

// The ways an "exe" package is started, tried in this order until one starts it.
// Each is given the pinned package file the path names (see user_launch.h).
struct KLaunchMethods {
  int (*in_user_session)(const std::wstring& path, const std::wstring& arguments, int show,
                         const KPinnedFile* image);
  int (*with_session_token)(const std::wstring& path, const std::wstring& arguments, int show,
                            const KPinnedFile* image);
  int (*process)(int show, const std::wstring& path, const std::wstring& arguments,
                 DWORD wait_ms, const KPinnedFile* image);
};

// LaunchInUserSession, LaunchWithSessionToken, LaunchProcess.
const KLaunchMethods& DefaultLaunchMethods();

// Made for one load and destroyed when it ends.
class KInstallLoader {
 public:
  explicit KInstallLoader(IInstallToolReport* report,
                          const KLaunchMethods& launch = DefaultLaunchMethods());
  virtual ~KInstallLoader();
  KInstallLoader(const KInstallLoader&) = delete;
  KInstallLoader& operator=(const KInstallLoader&) = delete;

  // Takes copies of the entry's texts. False when the module type or the module path is
  // empty, or a "dll" has no function name. `package`, when given, is the pinned file the
  // entry's path names: only that file is started or loaded.
  bool Init(const KDownloadEntry& entry, const KPinnedFile* package = nullptr);
  // Runs the package; kLoadDone or a failure code. entry_number counts from 1.
  int Load(int entry_number);

  const std::wstring& module_path() const { return module_path_; }

 private:
  int LoadLibraryPackage(int entry_number);
  int StartProgramPackage();

  IInstallToolReport* report_;
  std::wstring module_type_;
  std::wstring module_path_;
  std::wstring param_;
  std::wstring function_name_;
  std::wstring init_function_name_;    // carried, never called
  std::wstring uninit_function_name_;  // carried, never called
  int32_t show_ = 0;
  const KPinnedFile* package_ = nullptr;
  KLaunchMethods launch_;
};

// The run controller's load of one entry: kLoadInvalidEntry for no entry or an invalid
// one; kLoadInitFailed, with the package file deleted, when the loader cannot take the
// entry; else the loader's result. report receives the "dll" steps; `package` is the
// pinned file the entry's path names, when there is one.
int LoadDownloadEntry(const KDownloadEntry* entry, IInstallToolReport* report,
                      int entry_number, const KLaunchMethods& launch = DefaultLaunchMethods(),
                      const KPinnedFile* package = nullptr);

}  // namespace kbase
