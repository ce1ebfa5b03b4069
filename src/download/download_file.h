#pragma once
// Single-transfer downloads into a file: banner images, packages, self-update builds.
#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>

#include "common/result_codes.h"
#include "common/win/held_folder.h"
#include "common/win/scoped_handle.h"
#include "download/block_file_writer.h"
#include "download/download_callback.h"

namespace kbase {

// The file sink of a transfer.
class INebrelWebFile {
 public:
  virtual ~INebrelWebFile() = default;
  virtual HRESULT Open() = 0;
  virtual HRESULT Seek(LONG offset) = 0;
  virtual HRESULT Write(const void* data, DWORD size) = 0;
  virtual int Close() = 0;
  virtual int OnProgress(double fraction) = 0;
  // Bytes received of a reply of unknown length.
  virtual int OnBytesReceived(int64_t received) = 0;
};

class CDownloadFile : public INebrelWebFile {
 public:
  CDownloadFile(const std::wstring& path, IDownloadCallback* progress, int total_length)
      : total_length_(total_length), progress_(progress), path_(path) {}

  // Creates the missing folders and the file, or empties the one there (read sharing),
  // never through a link and never into a file with other names; refusal() says why not.
  HRESULT Open() override;
  // Writes what is held first, so the new position is not overtaken by older bytes.
  HRESULT Seek(LONG offset) override;
  // Takes a copy that a writer thread puts on disk; fails once an earlier write failed.
  HRESULT Write(const void* data, DWORD size) override;
  // Writes what is held, ends the file at the file pointer and closes it. Nonzero when
  // some byte taken by Write did not reach the disk.
  int Close() override;
  // Writes what is held and ends the file at the file pointer, keeping it open. False when
  // some byte taken by Write did not reach the disk.
  bool Finish();
  // Deletes the file through the handle held and closes it: a failed transfer leaves
  // nothing, and no name is looked up again to delete it.
  void Discard();
  int OnProgress(double fraction) override;
  int OnBytesReceived(int64_t received) override;

  void set_total_length(int length) { total_length_ = length; }
  HeldRefusal refusal() const { return refusal_; }

 private:
  int total_length_;
  IDownloadCallback* progress_;
  std::wstring path_;
  ScopedHandle file_;
  HeldRefusal refusal_ = HeldRefusal::kNone;
  // After file_, so its thread ends before the file closes.
  std::unique_ptr<BlockFileWriter> writer_;
};

// The most any download takes when its caller names no smaller limit: the 32-bit
// counters of the resumable download end there too.
constexpr int64_t kMaxDownloadBytes = 0x7FFFFFFF;

// Downloads `url` into `path` in one transfer. `timeout_seconds` 0 means 300. On 250 the
// file is deleted and `error` (may be null) gets the libcurl code or the HTTP status; a
// path through a link or onto a file with other names is refused before the transfer, as
// a refused write (23); a reply longer than `max_bytes`, whether its length was announced
// or not, is refused with CURLE_FILESIZE_EXCEEDED.
int DownloadToFile(const std::wstring& url, const std::wstring& path, int* error,
                   IDownloadCallback* progress, int timeout_seconds,
                   int64_t max_bytes = kMaxDownloadBytes);

}  // namespace kbase
