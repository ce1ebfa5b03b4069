#pragma once
// A package file held from its digest check until it has been started or loaded.
// The package lives in a folder that unelevated programs can write; pinning it makes
// what runs the bytes that were checked.
#include <windows.h>

#include <string>

#include "common/win/pinned_file.h"

namespace kbase {

class KVerifiedPackage {
 public:
  KVerifiedPackage() = default;
  KVerifiedPackage(const KVerifiedPackage&) = delete;
  KVerifiedPackage& operator=(const KVerifiedPackage&) = delete;

  // Pins the file (see KPinnedFile) and compares the MD5 digest of what it reads with
  // `expected` (hexadecimal, any case), or its SHA-256 digest with `sha256` when that is
  // not empty (MD5 is then not consulted). True when it matches; the file then stays held
  // until Release or destruction, and is to be started or loaded by `path()`. On a
  // mismatch or any failure nothing is held.
  bool OpenAndVerify(const std::wstring& path, const std::wstring& expected,
                     const std::wstring& sha256 = std::wstring());

  void Release() { file_.Release(); }
  bool held() const { return file_.held(); }
  const KPinnedFile& file() const { return file_; }
  const std::wstring& path() const { return file_.path(); }

 private:
  KPinnedFile file_;
};

// The package check without holding the file: SHA-256 when `sha256` is given, else MD5.
bool VerifyPackageDigest(const std::wstring& md5, const std::wstring& sha256,
                         const std::wstring& path);

}  // namespace kbase
