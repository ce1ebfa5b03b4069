#include "download/verified_package.h"

#include <memory>

#include "common/codec/md5.h"
#include "common/codec/sha256.h"
#include "common/log/install_log.h"
#include "download/package_verify.h"

namespace kbase {
namespace {

constexpr DWORD kReadChunk = 1 << 20;

// Upper-case hexadecimal digest of the whole file behind `file`, read from its start.
template <typename Digest, typename ToHex>
bool HandleDigest(HANDLE file, ToHex to_hex, std::string* hex) {
  std::unique_ptr<unsigned char[]> buffer(new unsigned char[kReadChunk]);
  Digest digest;
  for (;;) {
    DWORD got = 0;
    if (!ReadFile(file, buffer.get(), kReadChunk, &got, nullptr)) return false;
    if (got == 0) break;
    digest.Update(buffer.get(), got);
  }
  *hex = to_hex(digest.Finish());
  return true;
}

}  // namespace

bool KVerifiedPackage::OpenAndVerify(const std::wstring& path, const std::wstring& expected,
                                     const std::wstring& sha256) {
  Release();
  if (path.empty() || (expected.empty() && sha256.empty()) || !file_.Open(path)) return false;
  std::string actual;
  bool matches = false;
  if (!sha256.empty()) {
    matches = HandleDigest<Sha256>(file_.handle(), Sha256ToHex, &actual) &&
              DigestTextMatches(sha256, actual);
    if (!matches) KLogW(L"VerifyPackage -- SHA-256 digest mismatch: %ls", path.c_str());
  } else {
    matches = HandleDigest<Md5>(file_.handle(), Md5ToHex, &actual) &&
              DigestTextMatches(expected, actual);
  }
  if (!matches) Release();
  return matches;
}

bool VerifyPackageDigest(const std::wstring& md5, const std::wstring& sha256,
                         const std::wstring& path) {
  if (sha256.empty()) return VerifyPackageMd5(md5, path);
  KVerifiedPackage package;
  return package.OpenAndVerify(path, md5, sha256);
}

}  // namespace kbase
