#include "download/verified_package.h"

#include <memory>

#include "common/codec/md5.h"
#include "download/package_verify.h"

namespace kbase {
namespace {

constexpr DWORD kReadChunk = 1 << 20;

bool HandleMd5(HANDLE file, std::string* hex) {
  std::unique_ptr<unsigned char[]> buffer(new unsigned char[kReadChunk]);
  Md5 md5;
  for (;;) {
    DWORD got = 0;
    if (!ReadFile(file, buffer.get(), kReadChunk, &got, nullptr)) return false;
    if (got == 0) break;
    md5.Update(buffer.get(), got);
  }
  *hex = Md5ToHex(md5.Finish());
  return true;
}

}  // namespace

bool KVerifiedPackage::OpenAndVerify(const std::wstring& path, const std::wstring& expected) {
  Release();
  if (path.empty() || expected.empty() || !file_.Open(path)) return false;
  std::string actual;
  if (!HandleMd5(file_.handle(), &actual) || !DigestTextMatches(expected, actual)) {
    Release();
    return false;
  }
  return true;
}

}  // namespace kbase
