#pragma once
// The digest check of a downloaded package against its configuration entry.
#include <string>

namespace kbase {

// True when the file's digest text equals the expected text regardless of case. The
// expected text is taken as it stands: surrounding spaces make it differ.
bool VerifyPackageMd5(const std::wstring& expected, const std::wstring& path);

// The comparison VerifyPackageMd5 makes: same length, equal regardless of ASCII case.
bool DigestTextMatches(const std::wstring& expected, const std::string& actual);

}  // namespace kbase
