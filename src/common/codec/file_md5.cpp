#include "common/codec/file_md5.h"

#include <cstdio>
#include <memory>

#include "common/codec/md5.h"

namespace kbase {
namespace {

// The digest is fed in small blocks; a large stream buffer keeps the number of system
// reads low without changing what the digest sees.
constexpr size_t kStreamBuffer = 1 << 20;

struct FileCloser {
  void operator()(FILE* file) const { fclose(file); }
};

}  // namespace

bool FileMd5(const std::wstring& path, std::string* hex) {
  if (path.empty()) return false;
  // Declared before the stream, which uses it until it is closed.
  std::unique_ptr<char[]> stream_buffer(new char[kStreamBuffer]);
  std::unique_ptr<FILE, FileCloser> file(_wfopen(path.c_str(), L"rb"));
  if (!file) return false;
  setvbuf(file.get(), stream_buffer.get(), _IOFBF, kStreamBuffer);

  Md5 md5;
  unsigned char block[kFileMd5ReadBlock];
  size_t got;
  while ((got = fread(block, 1, sizeof block, file.get())) > 0) md5.Update(block, got);
  if (ferror(file.get())) return false;
  *hex = Md5ToHex(md5.Finish());
  return true;
}

}  // namespace kbase
