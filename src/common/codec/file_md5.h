#pragma once
// The MD5 digest of a whole file, as the package check and the anti-cheat image check
// both take it.
#include <cstddef>
#include <string>

namespace kbase {

// Files are fed to the digest in blocks of this many bytes.
constexpr size_t kFileMd5ReadBlock = 255;

// Upper-case hexadecimal MD5 digest of a file ("%02X" a byte). False when the path is
// empty or the file cannot be opened or read.
bool FileMd5(const std::wstring& path, std::string* hex);

}  // namespace kbase
