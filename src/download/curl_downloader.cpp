#include "download/curl_downloader.h"

#include <limits>

#include "common/log/install_log.h"
#include "common/win/ansi_text.h"
#include "common/win/link_check.h"
#include "download/content_length.h"

namespace kbase {

KCurlDownloader::KCurlDownloader(const std::wstring& url, const std::wstring& path,
                                 IDownloadCallback* progress, Schedule schedule)
    : url_(url), path_(path), transfer_(NewCurl()), progress_(progress), schedule_(schedule) {}

int KCurlDownloader::Download(const std::wstring& url, const std::wstring& path, int* error,
                              IDownloadCallback* progress, Schedule schedule) {
  KCurlDownloader record(url, path, progress, schedule);
  if (!record.transfer_) return kCurlDownloadNoHandle;
  return record.DownloadControl(error);
}

int KCurlDownloader::DownloadControl(int* error) {
  KLog("DownloadControl -- Start");
  if (!IsValid()) {
    KLog("DownloadControl curlExecuter Invalid");
    return kCurlDownloadInvalid;
  }
  const int probe = GetDownloadFileLength(*this, error);
  if (probe != 0) {
    KLog("DownloadControl GetDownloadFileLength Failure");
    return probe;
  }

  file_.Reset();
  // Emptied in place rather than deleted by name first: nothing goes into a folder that is
  // a link, and no file with other names is written.
  HeldRefusal refusal = HeldRefusal::kNone;
  file_ = CreateFileWithoutLinks(path_, GENERIC_ALL, FILE_SHARE_READ, &refusal);
  if (!file_.valid()) {
    KLog("DownloadControl CreateFile Failure");
    if (refusal != HeldRefusal::kFailed) KLog("download refused: %ws %s", path_.c_str(), HeldRefusalText(refusal));
    return kCurlDownloadCreateFileFailed;
  }
  writer_ = std::make_unique<BlockFileWriter>(file_.get());

  int result = kCurlDownloadAttemptsExhausted;
  long status = 0;
  int code = 0;
  int count = 1;
  ULONGLONG progress_at = GetTickCount64();
  int32_t progress_size = current_size_;
  for (; count <= schedule_.attempts; ++count) {
    code = ExecuteDownload(&status);
    KLog("DownloadControl -- ExE CurlCode = %d, Count = %d, CurrentSize = %d, ResCode = %d", code,
         count, current_size_, static_cast<int>(status));
    if (code == 0 && (status == 206 || status == 200)) {
      result = kCurlDownloadOk;
      break;
    }
    const ULONGLONG now = GetTickCount64();
    if (current_size_ != progress_size) {
      progress_size = current_size_;
      progress_at = now;
    } else if (now - progress_at >= schedule_.stall_ms) {
      KLog("DownloadControl -- stalled: no bytes for %lu ms, Count = %d",
           static_cast<unsigned long>(now - progress_at), count);
      result = kCurlDownloadStalled;
      break;
    }
    // A timed-out attempt ends with fresh bytes; resume from them at once.
    if (code != CURLE_OPERATION_TIMEDOUT) Sleep(schedule_.pause_ms);
  }

  // Each attempt ended with its bytes on disk, so the end of file lands behind them.
  writer_.reset();
  SetEndOfFile(file_.get());
  file_.Reset();
  if (error != nullptr) *error = code != 0 ? code : static_cast<int>(status);
  KLog("DownloadControl -- End HRESULT = %d, Count = %d", result, count);
  return result;
}

int KCurlDownloader::ExecuteDownload(long* status) {
  const std::string ansi_url = ToAnsi(url_);
  if (!IsValid() || ansi_url.empty() || !writer_) return CURLE_FAILED_INIT;
  attempt_taken_ = 0;
  CurlChain chain(transfer_.get());
  chain.Set(CURLOPT_URL, ansi_url.c_str())
      .Set(CURLOPT_HEADER, 0L)
      .Set(CURLOPT_TIMEOUT, schedule_.attempt_timeout_s)
      .Set(CURLOPT_NOSIGNAL, 1L)
      .Set(CURLOPT_BUFFERSIZE, kFileReceiveBuffer)
      .Set(CURLOPT_WRITEFUNCTION, &KCurlDownloader::WriteBlock)
      .Set(CURLOPT_WRITEDATA, this)
      .Set(CURLOPT_NOPROGRESS, 0L)
      .Set(CURLOPT_XFERINFOFUNCTION, &KCurlDownloader::ReportProgress)
      .Set(CURLOPT_XFERINFODATA, this)
      .Set(CURLOPT_RESUME_FROM, static_cast<long>(current_size_))
      .Perform();
  // The next attempt resumes from what is really on disk: a failed background write
  // drops the bytes behind it, which the server sends again.
  const bool on_disk = writer_->Finish();
  current_size_ = static_cast<int32_t>(writer_->written());
  if (chain.code() == CURLE_OK) {
    long response = 0;
    chain.ResponseCode(&response);
    KLog("ExecuteDownload ResponseCode = %d", static_cast<int>(response));
    *status = response;
  }
  // The bytes of the last block were refused: the attempt fails as a refused write does.
  if (chain.code() == CURLE_OK && !on_disk) return CURLE_WRITE_ERROR;
  return chain.code();
}

size_t KCurlDownloader::WriteBlock(char* data, size_t size, size_t count, void* self) {
  auto* record = static_cast<KCurlDownloader*>(self);
  const size_t bytes = size * count;
  // Past the 32-bit counter the resume offset would wrap: the attempt ends instead.
  if (bytes > static_cast<size_t>(std::numeric_limits<int32_t>::max() - record->current_size_ -
                                  record->attempt_taken_)) {
    return 0;
  }
  // A write that failed in the background ends the attempt (libcurl sees nothing taken);
  // writing on would leave a gap. ExecuteDownload then counts what is really there.
  if (!record->writer_->Write(data, bytes)) return 0;
  record->attempt_taken_ += static_cast<int32_t>(bytes);
  return bytes;
}

int KCurlDownloader::ReportProgress(void* self, curl_off_t total, curl_off_t now, curl_off_t,
                                    curl_off_t) {
  auto* record = static_cast<KCurlDownloader*>(self);
  if (record->progress_ == nullptr) return 0;
  const bool known = static_cast<double>(total) > 1e-6;
  if (!known && now > 0) {
    const int answer = record->progress_->OnBytesReceived(record->current_size_ + now);
    if (answer != 0) return answer;
  }
  const double fraction = known ? static_cast<double>(now) / static_cast<double>(total) : 0.0;
  return record->progress_->OnProgress(record->file_length_, fraction, 0);
}

int GetDownloadFileLength(KCurlDownloader& record, int* error) {
  ScopedCurl curl = NewCurl();
  ScopedCurlList headers = StandardHeaders();
  const std::string ansi_url = ToAnsi(record.url());
  BlockList blocks;
  CURLcode code = CURLE_FAILED_INIT;
  if (curl) {
    CurlChain chain(curl.get());
    chain.Set(CURLOPT_URL, ansi_url.c_str())
        .Set(CURLOPT_HTTPHEADER, headers.get())
        .Set(CURLOPT_HEADER, 1L)
        .Set(CURLOPT_NOBODY, 1L)
        .Set(CURLOPT_TIMEOUT, 120L)
        .Then([](CURL* handle) { return LimitStalls(handle, kReplyStallSeconds); })
        .Set(CURLOPT_WRITEFUNCTION, &BlockList::Write)
        .Set(CURLOPT_WRITEDATA, &blocks)
        .Perform();
    code = chain.code();
  }
  const std::wstring text = FromAnsi(blocks.Join());
  if (code != CURLE_OK || text.empty()) {
    if (error != nullptr) *error = code;
    return kCurlDownloadProbeFailed;
  }
  int32_t length = 0;
  if (!ParseContentLength(text, &length)) return kCurlDownloadNoContentLength;
  // The counters are 32-bit; a length read as the largest one was clamped there.
  if (length < 0 || length == std::numeric_limits<int32_t>::max()) return kCurlDownloadTooLarge;
  record.set_file_length(length);
  return 0;
}

}  // namespace kbase
