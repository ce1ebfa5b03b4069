#include "main/self_update.h"

#include <cstdlib>
#include <ctime>
#include <vector>

#include "build_settings.h"
#include "common/log/install_log.h"
#include "common/result_codes.h"
#include "common/win/ansi_text.h"
#include "common/win/file_facts.h"
#include "common/win/file_version.h"
#include "common/win/link_check.h"
#include "common/win/pinned_file.h"
#include "common/win/protected_folder.h"
#include "common/win/registry_keys.h"
#include "common/win/scoped_handle.h"
#include "config/path_variables.h"
#include "download/download_file.h"
#include "download/http_request.h"
#include "download/package_verify.h"
#include "download/signer_check.h"
#include "download/user_launch.h"
#include "download/verified_package.h"
#include "main/self_update_rules.h"
#include "probe/machine_identity.h"
#include "report/update_info_report.h"

namespace kbase {
namespace {

// Longest texts taken from the update information, terminator included.
constexpr DWORD kUrlChars = 1024;
constexpr DWORD kMd5Chars = 260;
constexpr DWORD kDirChars = 260;
// Longest recorded path read back from the registry.
constexpr DWORD kRecordedPathBytes = 32768 * sizeof(wchar_t);

std::wstring TempFolder() {
  wchar_t temp[MAX_PATH + 1] = {};
  const DWORD length = ::GetTempPathW(MAX_PATH + 1, temp);
  return length > 0 && length <= MAX_PATH ? std::wstring(temp, length) : std::wstring();
}

// A folder path in its long form, ending in a backslash; empty when it cannot be had.
std::wstring LongFolderPath(const std::wstring& folder) {
  std::wstring path(32768, L'\0');
  DWORD length = ::GetFullPathNameW(folder.c_str(), static_cast<DWORD>(path.size()), &path[0], nullptr);
  if (length == 0 || length >= path.size()) return {};
  path.resize(length);
  std::wstring long_path(32768, L'\0');
  length = ::GetLongPathNameW(path.c_str(), &long_path[0], static_cast<DWORD>(long_path.size()));
  if (length == 0 || length >= long_path.size()) return {};
  long_path.resize(length);
  if (long_path.back() != L'\\') long_path.push_back(L'\\');
  return long_path;
}

// Whether two folder paths name the same folder, short names and case aside.
bool IsSameFolder(const std::wstring& a, const std::wstring& b) {
  const std::wstring first = LongFolderPath(a), second = LongFolderPath(b);
  return !first.empty() && first.size() == second.size() &&
         ::CompareStringOrdinal(first.c_str(), static_cast<int>(first.size()), second.c_str(),
                                static_cast<int>(second.size()), TRUE) == CSTR_EQUAL;
}

std::wstring ProfileText(const wchar_t* key, DWORD chars, const std::wstring& file) {
  std::vector<wchar_t> buffer(chars);
  const DWORD length = ::GetPrivateProfileStringW(kUpdateInformationSection, key, L"",
                                                  buffer.data(), chars, file.c_str());
  return std::wstring(buffer.data(), length < chars ? length : 0);
}

bool WriteFileBytes(const std::wstring& path, const std::string& bytes) {
  const ScopedHandle file = CreateFileWithoutLinks(path, GENERIC_WRITE, 0);
  if (!file.valid()) return false;
  DWORD written = 0;
  return ::WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written,
                     nullptr) &&
         written == bytes.size();
}

std::wstring ReadRecordedBuild() {
  ScopedKey key;
  if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, kInstallerRecordsMachineKey, 0, KEY_QUERY_VALUE,
                      key.receive()) != ERROR_SUCCESS) {
    return {};
  }
  DWORD type = 0, size = 0;
  if (::RegQueryValueExW(key.get(), kUpdateRecordValue, nullptr, &type, nullptr, &size) !=
          ERROR_SUCCESS ||
      type != REG_SZ || size == 0 || size > kRecordedPathBytes) {
    return {};
  }
  std::vector<wchar_t> text(size / sizeof(wchar_t) + 1, L'\0');
  if (::RegQueryValueExW(key.get(), kUpdateRecordValue, nullptr, &type,
                         reinterpret_cast<BYTE*>(text.data()), &size) != ERROR_SUCCESS ||
      type != REG_SZ) {
    return {};
  }
  // Stored data need not be terminated; the buffer holds one more character.
  return std::wstring(text.data());
}

bool RecordBuild(const std::wstring& path) {
  ScopedKey key;
  if (::RegCreateKeyExW(HKEY_LOCAL_MACHINE, kInstallerRecordsMachineKey, 0, nullptr, 0, KEY_SET_VALUE,
                        nullptr, key.receive(), nullptr) != ERROR_SUCCESS) {
    return false;
  }
  return ::RegSetValueExW(key.get(), kUpdateRecordValue, 0, REG_SZ,
                          reinterpret_cast<const BYTE*>(path.c_str()),
                          static_cast<DWORD>((path.size() + 1) * sizeof(wchar_t))) ==
         ERROR_SUCCESS;
}

}  // namespace

KSelfUpdater& KSelfUpdater::Instance() {
  static KSelfUpdater updater;
  return updater;
}

KSelfUpdater::KSelfUpdater() : program_path_(ModuleFileName(nullptr)) {
  std::srand(static_cast<unsigned>(std::time(nullptr)));
  own_signer_ = ReadSignerCertificate(program_path_);
  if (own_signer_.empty()) {
    KLog("SelfUpdate -- this installer is unsigned: builds are checked by their digest alone");
  }
}

std::wstring KSelfUpdater::target_path() const {
  ScopedLock<CriticalSection> hold(lock_);
  return target_path_;
}

bool KSelfUpdater::FetchUpdateInformation(int* result, ResultDomain* domain) {
  const std::string url = UpdateInformationUrl(kUpdateHost);
  std::string body;
  const int fetched = GetUrlContent(FromAnsi(url), &body);
  if (fetched != 0 || body.empty()) {
    KLog("SelfUpdate -- update information not fetched, result = %s",
         ResultText(ResultDomain::kHttpGet, fetched).c_str());
    *result = fetched;  // 0 for an empty reply
    *domain = ResultDomain::kHttpGet;
    return false;
  }

  const std::wstring information_path = TempFolder() + kUpdateInformationFile;
  WriteFileBytes(information_path, body);
  url_ = ProfileText(L"url", kUrlChars, information_path);
  md5_ = ProfileText(L"md5", kMd5Chars, information_path);
  std::wstring folder = ProfileText(L"dir", kDirChars, information_path);
  probability_ = static_cast<int>(::GetPrivateProfileIntW(
      kUpdateInformationSection, L"probability", 0, information_path.c_str()));
  DeleteFileWithoutLinks(information_path);

  *result = kUpdateInformationRead;
  *domain = ResultDomain::kUpdateInformation;
  if (url_.empty()) {
    *result = kUpdateInformationNoUrl;
  } else if (md5_.empty()) {
    *result = kUpdateInformationNoMd5;
  } else if (folder.empty()) {
    *result = kUpdateInformationNoDir;
  }
  if (*result != kUpdateInformationRead) {
    KLog("SelfUpdate -- update information incomplete, result = %s",
         ResultText(ResultDomain::kUpdateInformation, *result).c_str());
    return false;
  }
  ExpandPathVariables(&folder);
  // The build is written there and started elevated: only a folder of this machine.
  if (!IsLocalFolderPath(folder)) {
    *result = kUpdateInformationDirNotLocal;
    KLog("SelfUpdate -- update information refused, result = %s",
         ResultText(ResultDomain::kUpdateInformation, *result).c_str());
    return false;
  }
  if (folder.empty() || folder.back() != L'\\') folder.push_back(L'\\');
  // The information travels unsigned: it may only put the build beside the installer,
  // under the installer's own name with ".bak", and nowhere else.
  const std::wstring name = PathFileName(program_path_);
  const std::wstring own_folder = program_path_.substr(0, program_path_.size() - name.size());
  if (!IsSameFolder(folder, own_folder)) {
    *result = kUpdateInformationDirNotOwn;
    KLog("SelfUpdate -- update information refused: dir is not the installer's folder, result = %s",
         ResultText(ResultDomain::kUpdateInformation, *result).c_str());
    return false;
  }
  const std::wstring backup = BackupProgramName(name);
  if (!IsPlainFileName(backup)) {
    *result = kUpdateInformationBadBackupName;
    KLog("SelfUpdate -- update information refused: backup name is not a plain file name, result = %s",
         ResultText(ResultDomain::kUpdateInformation, *result).c_str());
    return false;
  }
  target_path_ = own_folder + backup;
  return true;
}

bool KSelfUpdater::HasOwnSigner(const std::wstring& path, HANDLE file) {
  if (own_signer_.empty()) return true;
  LONG trust = 0;
  const SignerCheckResult signer = CheckFileSigner(path, file, own_signer_, &trust);
  if (signer != kSignerSame) {
    KLog("SelfUpdate -- build refused, signer check = %s, trust = 0x%08lX",
         ResultText(ResultDomain::kSignerCheck, signer).c_str(),
         static_cast<unsigned long>(trust));
  }
  return signer == kSignerSame;
}

bool KSelfUpdater::IsAcceptableBuild(const std::wstring& path) {
  if (!VerifyPackageMd5(md5_, path)) {
    KLog("SelfUpdate -- digest mismatch: %ws", path.c_str());
    return false;
  }
  // The update information comes over plain HTTP: whoever can answer for the server could
  // hand out an older build of ours, signed and all, to bring back what a newer one fixed.
  uint64_t running = 0, offered = 0;
  if (GetFileVersion(program_path_, &running) && GetFileVersion(path, &offered) && offered < running) {
    KLog("SelfUpdate -- build refused: version %llx is older than the running %llx",
         static_cast<unsigned long long>(offered), static_cast<unsigned long long>(running));
    return false;
  }
  return HasOwnSigner(path, nullptr);
}

int KSelfUpdater::CheckUpdate() {
  ScopedLock<CriticalSection> hold(lock_);
  int state = kUpdateSwitchedOff;
  int result = 0;
  // Which operation `result` came from, to name it in the log.
  ResultDomain result_domain = ResultDomain::kUpdateInformation;
  int download_error = 0;
  do {
    const std::wstring program_folder =
        program_path_.substr(0, program_path_.size() - PathFileName(program_path_).size());
    const std::wstring switch_path = program_folder + kUpdateSwitchFile;
    if (::GetPrivateProfileIntW(kUpdateSwitchSection, L"switch", 1, switch_path.c_str()) != 1) {
      break;
    }

    state = kUpdateNoInformation;
    if (!FetchUpdateInformation(&result, &result_domain)) break;

    if (std::rand() % kUpdateProbabilityScale >= probability_) {
      state = kUpdateNotSelected;
      break;
    }

    state = kUpdateDownloadFailed;
    // The build verified in an earlier run is started from where it was verified.
    const std::wstring recorded = ReadRecordedBuild();
    if (!recorded.empty() && IsAcceptableBuild(recorded)) {
      target_path_ = recorded;
      state = kUpdateReady;
      break;
    }

    std::wstring target = target_path_;
    ExpandPathVariables(&target);
    DeleteFileWithoutLinks(target);
    result = DownloadToFile(url_, target, &download_error, nullptr, kUpdateDownloadTimeoutSeconds);
    result_domain = ResultDomain::kDownloadToFile;
    if (result != kDownloadOk) {
      KLog("SelfUpdate -- download failed, result = %s, error = %d",
           ResultText(ResultDomain::kDownloadToFile, result).c_str(), download_error);
      break;
    }
    state = kUpdateBuildRefused;
    if (!IsAcceptableBuild(target)) {
      // Nothing refused stays behind to be found and started later.
      DeleteFileWithoutLinks(target);
      break;
    }
    RecordBuild(target);
    state = kUpdateReady;
  } while (false);

  KInstallTool::KUpdateInfoReport report;
  report.set_outcome(state);
  report.set_detail(result);
  report.set_download_error(download_error);
  report.set_install_id(GetInstallId());
  report.Send();
  KLog("SelfUpdate -- state = %s, result = %s",
       ResultText(ResultDomain::kSelfUpdateState, state).c_str(),
       ResultText(result_domain, result).c_str());
  return state == kUpdateReady ? 1 : 0;
}

int KSelfUpdater::StartUpdate(const std::wstring& command_line) {
  ScopedLock<CriticalSection> hold(lock_);
  std::wstring path = target_path_;
  ExpandPathVariables(&path);
  if (path.empty() || !FileExists(path)) return 0;
  // The build's folder is the installer's, which any user may write (a downloads folder):
  // a library planted there would be loaded into the elevated build. So it is copied into
  // a folder made for this run that only administrators and SYSTEM can write, and
  // checked there again, pinned, right before the start: what is checked is what runs.
  KProtectedFolder folder;
  std::wstring copy;
  {
    KPinnedFile downloaded;
    if (!downloaded.Open(path)) {
      KLog("SelfUpdate -- build cannot be held: %ws", path.c_str());
      return 0;
    }
    if (!folder.CreateBeside(downloaded) || !folder.CopyIn(downloaded, &copy)) {
      KLog("SelfUpdate -- build not started: no protected folder could be made beside %ws",
           downloaded.path().c_str());
      return 0;
    }
  }
  KVerifiedPackage build;
  if (!build.OpenAndVerify(copy, md5_)) {
    KLog("SelfUpdate -- digest mismatch at start: %ws", path.c_str());
    return 0;
  }
  if (!HasOwnSigner(build.path(), build.file().handle())) return 0;
  const int started = LaunchProcess(0, build.path(), command_line + L" -update:0", INFINITE, &build.file());
  KLog("SelfUpdate -- started %ws, result = %d", build.path().c_str(), started);
  build.Release();
  return started;
}

}  // namespace kbase
