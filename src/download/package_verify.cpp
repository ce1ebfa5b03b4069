#include "download/package_verify.h"

#include "common/codec/file_md5.h"

namespace kbase {
namespace {

wchar_t AsciiLower(wchar_t c) { return (c >= L'A' && c <= L'Z') ? c - L'A' + L'a' : c; }

}  // namespace

bool VerifyPackageMd5(const std::wstring& expected, const std::wstring& path) {
  if (expected.empty() || path.empty()) return false;
  std::string actual;
  return FileMd5(path, &actual) && DigestTextMatches(expected, actual);
}

bool DigestTextMatches(const std::wstring& expected, const std::string& actual) {
  if (expected.empty() || expected.size() != actual.size()) return false;
  for (size_t i = 0; i < actual.size(); ++i) {
    if (AsciiLower(expected[i]) != AsciiLower(static_cast<wchar_t>(actual[i]))) return false;
  }
  return true;
}

}  // namespace kbase
