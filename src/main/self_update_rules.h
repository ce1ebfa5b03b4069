#pragma once
// Text rules of the self-update, free of Win32 calls.
#include <string>

namespace kbase {

// Path of the update information on its server.
inline constexpr char kUpdateInformationPath[] = "/defend/o1/jcqgx.ini";

// The update information's address from the build's update host: a bare "host" or
// "host:port" is reached over "http://"; a setting that already names its scheme
// ("https://host", "http://host:port/", any case) is used as it stands, without its
// trailing slashes. Empty for an empty setting.
std::string UpdateInformationUrl(const std::string& host);

// The file name a newer build is stored under: ".bak" inserted before the extension
// (the last dot), so "setup.exe" becomes "setup.bak.exe". A name without a dot gives an
// empty name.
std::wstring BackupProgramName(const std::wstring& program_name);

// Whether an expanded "dir" of the update information names a folder on a local drive:
// "X:\" followed by plain components. A network path ("\\server\share", which would
// hand the user's credentials to that server), a device path ("\\?\", "\\.\"), a
// relative path, a stream name or a "." or ".." component is refused.
bool IsLocalFolderPath(const std::wstring& folder);

// Longest backup name taken, in characters.
constexpr size_t kBackupNameMaxChars = 128;

// Whether `name` can only name a file directly in a folder: not empty, at most
// kBackupNameMaxChars characters, no separator, drive or stream colon, wildcard, quote,
// angle bracket, bar or control character, not "." or "..", and no trailing dot or space
// (which Windows drops, so that two names would reach one file).
bool IsPlainFileName(const std::wstring& name);

// The file name part of a path: after its last backslash or slash.
std::wstring PathFileName(const std::wstring& path);

}  // namespace kbase
