#pragma once
// The resumable download: attempts of at most 10 seconds, each resumed from the bytes
// already written, up to 605 attempts, ended early when no byte reached the disk for the
// stall limit. Used as the fallback after a timed-out package download.
#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>

#include "common/result_codes.h"
#include "common/win/scoped_handle.h"
#include "download/block_file_writer.h"
#include "download/curl_handle.h"
#include "download/download_callback.h"

namespace kbase {

// The attempt schedule. Tests shorten it; the installer always uses the defaults.
struct KCurlDownloadSchedule {
  int attempts = 605;
  DWORD pause_ms = 500;  // after a failed attempt, except one that timed out
  long attempt_timeout_s = 10;
  // Attempts that bring nothing for this long in all end the download (263): a server
  // that accepts and stays silent would otherwise hold it for 605 attempts.
  DWORD stall_ms = kFileStallSeconds * 1000;
};

class KCurlDownloader {
 public:
  using Schedule = KCurlDownloadSchedule;

  KCurlDownloader(const std::wstring& url, const std::wstring& path,
                  IDownloadCallback* progress, Schedule schedule = Schedule());
  virtual ~KCurlDownloader() = default;
  KCurlDownloader(const KCurlDownloader&) = delete;
  KCurlDownloader& operator=(const KCurlDownloader&) = delete;

  // The entry point: 255 when no transfer handle can be made, else DownloadControl.
  static int Download(const std::wstring& url, const std::wstring& path, int* error,
                      IDownloadCallback* progress, Schedule schedule = Schedule());

  int DownloadControl(int* error);

  bool IsValid() const { return !url_.empty() && !path_.empty() && transfer_; }
  const std::wstring& url() const { return url_; }
  int32_t file_length() const { return file_length_; }
  void set_file_length(int32_t length) { file_length_ = length; }
  int32_t current_size() const { return current_size_; }

 private:
  // One attempt on the record's own handle: 0 or the first failing libcurl code. Ends
  // with every byte taken on disk, and current_size_ counting only those.
  int ExecuteDownload(long* status);
  static size_t WriteBlock(char* data, size_t size, size_t count, void* self);
  static int ReportProgress(void* self, curl_off_t total, curl_off_t now, curl_off_t,
                            curl_off_t);

  std::wstring url_;
  std::wstring path_;
  int32_t file_length_ = 0;
  int32_t current_size_ = 0;  // bytes on disk; the next attempt resumes there
  int32_t attempt_taken_ = 0;  // bytes the current attempt handed to writer_
  ScopedHandle file_;
  // After file_, so its thread ends before the file closes.
  std::unique_ptr<BlockFileWriter> writer_;
  ScopedCurl transfer_;
  IDownloadCallback* progress_;
  Schedule schedule_;
};

// Learns the Content-Length of the record's URL with a header-only request on a handle
// of its own. 0 with the length set; 257 (the transfer's code goes to `error`, which may
// be null) or 260. The probe ends at the reply stall limit.
int GetDownloadFileLength(KCurlDownloader& record, int* error);

}  // namespace kbase
