#pragma once
// Every result code of the installer, by domain. Operations return an int: 0 for success,
// else a code of their own domain. One number can mean different things in different
// domains (253 is an invalid download entry to the run controller, a failed wait to the
// report queue), so a code is named only together with its domain, and the enumerator
// names differ wherever the meaning does.
//
// Each domain is one list of X(enumerator, value, name). The list makes both the enum
// that callers use and the names that log lines print, so a code cannot exist without a
// name. Names are short lower-case English.
#include <cstddef>
#include <string>

#define KINST_RESULT_ENUMERATOR(enumerator, value, name) enumerator = value,

// Loading the channel configuration.
#define KINST_CONFIG_LOAD_RESULTS(X)                     \
  X(kConfigLoaded, 0, "ok")                              \
  X(kConfigDownloadFailed, 50, "config download failed") \
  X(kConfigInvalid, 100, "config invalid")               \
  X(kConfigUndecodable, 101, "config undecodable")                        \
  X(kConfigSealMissing, 102, "config whole-document signature missing")   \
  X(kConfigSealMismatch, 103, "config whole-document signature mismatch")

// Opening a signed document (configuration, alternative-package list): the blocks, then
// the whole-document signature that follows them. The codes match the configuration's.
#define KINST_SIGNED_DOCUMENT_RESULTS(X)                                  \
  X(kDocumentOpened, 0, "ok")                                             \
  X(kDocumentUndecodable, 101, "document undecodable")                    \
  X(kDocumentSealMissing, 102, "whole-document signature missing")        \
  X(kDocumentSealMismatch, 103, "whole-document signature mismatch")

// Single-transfer downloads into a file (DownloadToFile).
#define KINST_DOWNLOAD_TO_FILE_RESULTS(X)                \
  X(kDownloadOk, 0, "ok")                                \
  X(kDownloadBadArguments, 51, "url or path empty")      \
  X(kDownloadFileMissing, 53, "downloaded file missing") \
  X(kDownloadFailed, 250, "download failed")

// Whole-reply GET (GetUrlContent). Its other results are the transfer library's codes
// and HTTP statuses, passed through and not named here.
#define KINST_HTTP_GET_RESULTS(X) \
  X(kHttpGetOk, 0, "ok")          \
  X(kHttpGetNoTransferHandle, 2, "transfer not set up")    \
  X(kHttpGetReplyTooLarge, 1000, "reply over the size limit")

// The HTTP engine's resumable downloader (KCurlDownloader, GetDownloadFileLength).
#define KINST_CURL_DOWNLOADER_RESULTS(X)                           \
  X(kCurlDownloadOk, 0, "ok")                                      \
  X(kCurlDownloadNoHandle, 255, "no transfer handle")              \
  X(kCurlDownloadInvalid, 256, "download record invalid")          \
  X(kCurlDownloadProbeFailed, 257, "header probe failed")          \
  X(kCurlDownloadCreateFileFailed, 258, "target file not created") \
  X(kCurlDownloadAttemptsExhausted, 259, "attempts exhausted")     \
  X(kCurlDownloadNoContentLength, 260, "no content length")        \
  X(kCurlDownloadTooLarge, 262, "file of two gigabytes or more")  \
  X(kCurlDownloadStalled, 263, "no bytes within the stall limit")

// Condition evaluation.
#define KINST_CONDITION_RESULTS(X)                      \
  X(kConditionHolds, 0, "ok")                           \
  X(kConditionFails, 200, "condition false")            \
  X(kConditionNoConfig, 201, "no configuration loaded") \
  X(kConditionMalformed, 202, "condition malformed")    \
  X(kConditionBadCharacter, 204, "bad character in condition")

// The run controller's own steps: channel matching (150, 252, 253, 261) and the pipeline
// phases. The phases also pass on the codes of the domains they call.
#define KINST_MAIN_RESULTS(X)                                         \
  X(kMainEntryWithoutUrl, 54, "download entry without url or path")   \
  X(kMainNoChannel, 150, "no valid channel")                          \
  X(kMainNoMatchedEntry, 206, "environment check without channel")    \
  X(kMainCheckItemUnfilled, 207, "check item not found")              \
  X(kMainDigestMismatch, 251, "no package matched its digest")        \
  X(kMainPathNotExpanded, 252, "package path not expanded")           \
  X(kMainEntryInvalid, 253, "download entry invalid")                 \
  X(kMainNotMatched, 254, "download or digest check without channel") \
  X(kMainNoRoomForPackage, 261, "no drive with room for package")     \
  X(kMainLoadDigestMismatch, 305, "package digest mismatch at load")  \
  X(kMainLoadNotMatched, 306, "load without channel")                 \
  X(kMainLoadNoProtectedFolder, 307, "no protected folder for the package")

// The package loader. 0: the export was called, or the process was started; 303: the
// loader could not take the entry, and the package file is deleted.
#define KINST_PACKAGE_LOAD_RESULTS(X)                       \
  X(kLoadDone, 0, "ok")                                     \
  X(kLoadUnknownModuleType, 302, "unsupported module type") \
  X(kLoadInitFailed, 303, "loader refused entry")           \
  X(kLoadInvalidEntry, 304, "load entry invalid")           \
  X(kLoadLibraryFailed, 311, "library not loaded")          \
  X(kLoadExportMissing, 312, "export missing")              \
  X(kLoadNotStarted, 313, "process not started")            \
  X(kLoadEmptyModulePath, 314, "module path empty")         \
  X(kLoadModuleMissing, 315, "module file missing")

// Uninstall rules: the channel's interval test (by the product key's record, 352, or by
// its second copy, 358) and the history leaves of the condition items ("uninstcounts":
// too soon after the last uninstall, 357; "uninstcountandtime": recent and repeated, 359).
#define KINST_UNINSTALL_INTERVAL_RESULTS(X)               \
  X(kUninstallIntervalPassed, 0, "ok")                    \
  X(kUninstallTooRecent, 352, "uninstalled too recently") \
  X(kUninstallTooRecentCopy, 358, "uninstalled too recently by copy record")

#define KINST_UNINSTALL_LEAF_RESULTS(X)                    \
  X(kUninstallLeafPassed, 0, "ok")                         \
  X(kUninstallWaitNotOver, 357, "uninstall wait not over") \
  X(kUninstallRecentRepeat, 359, "recent repeated uninstalls")

// Self-update: reading the update information, and the state its report sends.
#define KINST_UPDATE_INFORMATION_RESULTS(X)             \
  X(kUpdateInformationRead, 0, "ok")                    \
  X(kUpdateInformationNoUrl, 354, "update url missing") \
  X(kUpdateInformationNoDir, 355, "update dir missing") \
  X(kUpdateInformationNoMd5, 356, "update md5 missing")   \
  X(kUpdateInformationDirNotLocal, 357, "update dir not a local folder") \
  X(kUpdateInformationDirNotOwn, 358, "update dir not the installer's folder") \
  X(kUpdateInformationBadBackupName, 359, "update backup name not a plain file name")

// States: 0 a verified build is ready to start; 1 the switch file turns the update off;
// 2 the information cannot be fetched or is incomplete; 3 this run was not selected by the
// probability; 4 the download failed; 5 the download does not match the digest or the
// signer.
#define KINST_SELF_UPDATE_STATES(X)                    \
  X(kUpdateReady, 0, "build ready")                    \
  X(kUpdateSwitchedOff, 1, "switched off")             \
  X(kUpdateNoInformation, 2, "no update information")  \
  X(kUpdateNotSelected, 3, "not selected")             \
  X(kUpdateDownloadFailed, 4, "build download failed") \
  X(kUpdateBuildRefused, 5, "build refused")

// The Authenticode signer of a downloaded program against the running installer's.
// Same: the signature verifies and its signer is the expected certificate. Invalid: the
// image digest or the signature does not verify. Other: it verifies, but another
// certificate made it.
#define KINST_SIGNER_CHECK_RESULTS(X)       \
  X(kSignerSame, 0, "same signer")          \
  X(kSignerUnsigned, 1, "unsigned")         \
  X(kSignerInvalid, 2, "signature invalid") \
  X(kSignerOther, 3, "other signer")

// End codes of the install-mode choice window: 5 the user closed the choice and
// confirmed; 6 "软件安全安装"; 7 normal install, without asking; 8 normal chosen, then
// "安全安装" in its confirmation; 9 normal chosen and confirmed.
#define KINST_INSTALL_MODE_ENDS(X)                      \
  X(kModeClosed, 5, "closed")                           \
  X(kModeSafeInstall, 6, "safe install")                \
  X(kModeNormal, 7, "normal install")                   \
  X(kModeNormalThenSafe, 8, "normal then safe install") \
  X(kModeNormalConfirmed, 9, "normal install confirmed")

// The check of a file the 7z extraction wrote: the step that failed.
#define KINST_EXTRACT_CHECK_RESULTS(X)                        \
  X(kExtractCheckSame, 0, "ok")                               \
  X(kExtractCheckOpenFailed, 1, "written file not opened")    \
  X(kExtractCheckMappingFailed, 2, "written file not mapped") \
  X(kExtractCheckViewFailed, 3, "written file not viewed")    \
  X(kExtractCheckDifferent, 4, "written file differs")

// The report queue's thread holder: Start, Terminate and Stop.
#define KINST_THREAD_RESULTS(X)                           \
  X(kThreadOk, 0, "ok")                                   \
  X(kThreadNoMemory, 250, "no memory for start record")   \
  X(kThreadNotRunning, 253, "no thread to terminate")     \
  X(kThreadNotCreated, 254, "thread not created")         \
  X(kThreadAlreadyRunning, 255, "thread already running") \
  X(kThreadStopNotRunning, -3, "no thread to stop")

// The report queue thread's Run: why its wait ended.
#define KINST_QUEUE_RUN_RESULTS(X)                  \
  X(kQueueRunWaitFailed, 253, "queue wait failed")  \
  X(kQueueRunTimedOut, 254, "queue wait timed out") \
  X(kQueueRunStopped, 255, "queue stopped")

// End codes of the main installer window.
#define KINST_MAIN_WINDOW_ENDS(X)                    \
  X(kMainWindowClosed, 0, "closed or finished")      \
  X(kMainWindowEndedByWorker, 2, "ended by the worker")

// X(domain, name, codes) for every domain above.
#define KINST_RESULT_DOMAINS(X)                                                 \
  X(kConfigLoad, "configuration load", KINST_CONFIG_LOAD_RESULTS)               \
  X(kSignedDocument, "signed document", KINST_SIGNED_DOCUMENT_RESULTS)          \
  X(kDownloadToFile, "download to file", KINST_DOWNLOAD_TO_FILE_RESULTS)        \
  X(kHttpGet, "http get", KINST_HTTP_GET_RESULTS)                               \
  X(kCurlDownloader, "resumable download", KINST_CURL_DOWNLOADER_RESULTS)       \
  X(kCondition, "condition", KINST_CONDITION_RESULTS)                           \
  X(kMain, "run controller", KINST_MAIN_RESULTS)                                \
  X(kPackageLoad, "package load", KINST_PACKAGE_LOAD_RESULTS)                   \
  X(kUninstallInterval, "uninstall interval", KINST_UNINSTALL_INTERVAL_RESULTS) \
  X(kUninstallLeaf, "uninstall leaf", KINST_UNINSTALL_LEAF_RESULTS)             \
  X(kUpdateInformation, "update information", KINST_UPDATE_INFORMATION_RESULTS) \
  X(kSelfUpdateState, "self-update state", KINST_SELF_UPDATE_STATES)            \
  X(kSignerCheck, "signer check", KINST_SIGNER_CHECK_RESULTS)                   \
  X(kInstallModeEnd, "install-mode choice", KINST_INSTALL_MODE_ENDS)            \
  X(kMainWindowEnd, "main window", KINST_MAIN_WINDOW_ENDS)                      \
  X(kExtractCheck, "extracted file check", KINST_EXTRACT_CHECK_RESULTS)         \
  X(kThread, "thread", KINST_THREAD_RESULTS)                                    \
  X(kQueueRun, "queue run", KINST_QUEUE_RUN_RESULTS)

namespace kbase {

enum ConfigLoadResult { KINST_CONFIG_LOAD_RESULTS(KINST_RESULT_ENUMERATOR) };
enum SignedDocumentResult { KINST_SIGNED_DOCUMENT_RESULTS(KINST_RESULT_ENUMERATOR) };
enum DownloadToFileResult { KINST_DOWNLOAD_TO_FILE_RESULTS(KINST_RESULT_ENUMERATOR) };
enum HttpGetResult { KINST_HTTP_GET_RESULTS(KINST_RESULT_ENUMERATOR) };
enum CurlDownloaderResult { KINST_CURL_DOWNLOADER_RESULTS(KINST_RESULT_ENUMERATOR) };
enum ConditionResult { KINST_CONDITION_RESULTS(KINST_RESULT_ENUMERATOR) };
enum KMainResult { KINST_MAIN_RESULTS(KINST_RESULT_ENUMERATOR) };
enum KLoadResult : int { KINST_PACKAGE_LOAD_RESULTS(KINST_RESULT_ENUMERATOR) };
enum UninstallIntervalResult { KINST_UNINSTALL_INTERVAL_RESULTS(KINST_RESULT_ENUMERATOR) };
enum UninstallLeafCode { KINST_UNINSTALL_LEAF_RESULTS(KINST_RESULT_ENUMERATOR) };
enum UpdateInformationResult { KINST_UPDATE_INFORMATION_RESULTS(KINST_RESULT_ENUMERATOR) };
enum SelfUpdateState { KINST_SELF_UPDATE_STATES(KINST_RESULT_ENUMERATOR) };
enum SignerCheckResult { KINST_SIGNER_CHECK_RESULTS(KINST_RESULT_ENUMERATOR) };
enum KInstallModeEnd { KINST_INSTALL_MODE_ENDS(KINST_RESULT_ENUMERATOR) };
enum KMainWindowEnd { KINST_MAIN_WINDOW_ENDS(KINST_RESULT_ENUMERATOR) };
enum ExtractCheckResult { KINST_EXTRACT_CHECK_RESULTS(KINST_RESULT_ENUMERATOR) };
enum ThreadResult { KINST_THREAD_RESULTS(KINST_RESULT_ENUMERATOR) };
enum QueueRunResult { KINST_QUEUE_RUN_RESULTS(KINST_RESULT_ENUMERATOR) };

#define KINST_RESULT_DOMAIN_ENUMERATOR(domain, name, codes) domain,
enum class ResultDomain { KINST_RESULT_DOMAINS(KINST_RESULT_DOMAIN_ENUMERATOR) };
#undef KINST_RESULT_DOMAIN_ENUMERATOR

#define KINST_RESULT_DOMAIN_ITEM(domain, name, codes) ResultDomain::domain,
inline constexpr ResultDomain kResultDomains[] = {KINST_RESULT_DOMAINS(KINST_RESULT_DOMAIN_ITEM)};
#undef KINST_RESULT_DOMAIN_ITEM

struct ResultCodeEntry {
  int code;
  const char* name;
};

// The codes a domain declares, in declaration order.
struct ResultCodeList {
  const ResultCodeEntry* entries;
  size_t count;
  const ResultCodeEntry* begin() const { return entries; }
  const ResultCodeEntry* end() const { return entries + count; }
};
ResultCodeList ResultCodes(ResultDomain domain);

// "configuration load", "thread", ...
const char* ResultDomainName(ResultDomain domain);

// The code's name in its domain; "ok" for 0 where the domain gives 0 no name of its own;
// "unknown" for a code the domain does not declare.
const char* ResultCodeName(ResultDomain domain, int code);

// "50: config download failed", as log lines print a result.
std::string ResultText(ResultDomain domain, int code);

}  // namespace kbase
