#include "download/download_file.h"

#include "common/log/install_log.h"
#include "common/win/ansi_text.h"
#include "common/win/link_check.h"
#include "download/curl_downloader.h"
#include "download/curl_handle.h"
#include "download/proxy_settings.h"

namespace kbase {

namespace {

constexpr long kDefaultTimeout = 300;

// The file and the limit of one transfer. A server may send no length, or a wrong one,
// so the limit is held to here as well as announced to libcurl.
struct CappedFile {
  CDownloadFile* file;
  int64_t limit;
  int64_t taken = 0;
  bool over = false;
};

size_t WriteToFile(char* data, size_t size, size_t count, void* sink) {
  auto* target = static_cast<CappedFile*>(sink);
  const size_t bytes = size * count;
  if (static_cast<uint64_t>(bytes) > static_cast<uint64_t>(target->limit - target->taken)) {
    target->over = true;
    return 0;  // aborts the transfer
  }
  if (FAILED(target->file->Write(data, static_cast<DWORD>(bytes)))) return 0;
  target->taken += static_cast<int64_t>(bytes);
  return bytes;
}

int ReportProgress(void* file, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
  auto* target = static_cast<CDownloadFile*>(file);
  const bool known = static_cast<double>(total) > 1e-6;
  if (!known && now > 0) {
    const int answer = target->OnBytesReceived(now);
    if (answer != 0) return answer;
  }
  return target->OnProgress(known ? static_cast<double>(now) / static_cast<double>(total) : 0.0);
}

}  // namespace

HRESULT CDownloadFile::Open() {
  writer_.reset();
  file_.Reset();
  file_ = CreateFileWithoutLinks(path_, GENERIC_ALL, FILE_SHARE_READ, &refusal_);
  if (!file_.valid()) return HRESULT_FROM_WIN32(GetLastError());
  writer_ = std::make_unique<BlockFileWriter>(file_.get());
  return S_OK;
}

HRESULT CDownloadFile::Seek(LONG offset) {
  if (!file_.valid() || !writer_->Finish()) return E_FAIL;
  if (SetFilePointer(file_.get(), offset, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER) {
    return HRESULT_FROM_WIN32(GetLastError());
  }
  // A fresh writer learns the new position.
  writer_ = std::make_unique<BlockFileWriter>(file_.get());
  return S_OK;
}

HRESULT CDownloadFile::Write(const void* data, DWORD size) {
  if (!file_.valid()) return E_FAIL;
  return writer_->Write(data, size) ? S_OK : E_FAIL;
}

bool CDownloadFile::Finish() {
  // The last block goes to disk before the end of file is set behind it.
  const bool complete = writer_ == nullptr || writer_->Finish();
  writer_.reset();
  if (file_.valid()) SetEndOfFile(file_.get());
  return complete;
}

int CDownloadFile::Close() {
  const bool complete = Finish();
  file_.Reset();
  return complete ? 0 : 1;
}

void CDownloadFile::Discard() {
  writer_.reset();
  if (file_.valid()) DeleteThroughHandle(file_.get());
  file_.Reset();
}

int CDownloadFile::OnProgress(double fraction) {
  return progress_ != nullptr ? progress_->OnProgress(total_length_, fraction, 0) : 0;
}

int CDownloadFile::OnBytesReceived(int64_t received) {
  return progress_ != nullptr ? progress_->OnBytesReceived(received) : 0;
}

int DownloadToFile(const std::wstring& url, const std::wstring& path, int* error,
                   IDownloadCallback* progress, int timeout_seconds, int64_t max_bytes) {
  if (url.empty() || path.empty() || max_bytes < 0) return kDownloadBadArguments;

  CDownloadFile file(path, progress, 0);
  CappedFile sink{&file, max_bytes};
  {
    // The length only feeds progress; a failed probe is no reason to stop.
    KCurlDownloader probe(url, path, nullptr);
    if (GetDownloadFileLength(probe, nullptr) == 0) file.set_total_length(probe.file_length());
  }
  // Refused before a byte is fetched: nothing goes into a folder that is a link, and no
  // file with other names is written. Other failures to open end the transfer at its
  // first write, as a refused write.
  if (FAILED(file.Open()) &&
      (file.refusal() == HeldRefusal::kLink || file.refusal() == HeldRefusal::kHardLink)) {
    KLog("download refused: %ws %s", path.c_str(), HeldRefusalText(file.refusal()));
    if (error != nullptr) *error = CURLE_WRITE_ERROR;
    return kDownloadFailed;
  }

  ScopedCurl curl = NewCurl();
  ScopedCurlList headers = StandardHeaders();
  const std::string ansi_url = ToAnsi(url);
  const long timeout = timeout_seconds != 0 ? timeout_seconds : kDefaultTimeout;
  long status = 0;
  CURLcode code = CURLE_FAILED_INIT;
  if (curl) {
    CurlChain chain(curl.get());
    chain.Set(CURLOPT_URL, ansi_url.c_str())
        .Set(CURLOPT_HTTPGET, 1L)
        .Set(CURLOPT_HTTPHEADER, headers.get())
        .Set(CURLOPT_TIMEOUT, timeout)
        // The total time-out may be half an hour; a server that sends nothing for two
        // minutes is not coming back (libcurl ends it as a time-out, code 28).
        .Then([](CURL* handle) { return LimitStalls(handle, kFileStallSeconds); })
        // An announced length above the limit is refused before any byte is written.
        .Set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(max_bytes))
        .Set(CURLOPT_BUFFERSIZE, kFileReceiveBuffer)
        .Set(CURLOPT_WRITEFUNCTION, &WriteToFile)
        .Set(CURLOPT_WRITEDATA, &sink)
        .Set(CURLOPT_NOPROGRESS, 0L)
        .Set(CURLOPT_XFERINFOFUNCTION, &ReportProgress)
        .Set(CURLOPT_XFERINFODATA, static_cast<CDownloadFile*>(&file))
        .Set(CURLOPT_FOLLOWLOCATION, 1L)
        .Then([&ansi_url](CURL* handle) { return SetupProxy(handle, ansi_url); });
    chain.Perform().ResponseCode(&status);
    code = chain.code();
    // Bytes that never reached the disk fail the download as a refused write would.
    if (!file.Finish() && code == CURLE_OK) code = CURLE_WRITE_ERROR;
    if (sink.over) code = CURLE_FILESIZE_EXCEEDED;
    if (code == CURLE_FILESIZE_EXCEEDED) {
      KLog("DownloadToFile -- refused: %ws sends more than %lld bytes", url.c_str(),
           static_cast<long long>(max_bytes));
    }
  }
  if (code != CURLE_OK || status != 200) {
    file.Discard();
    if (error != nullptr) *error = code != CURLE_OK ? static_cast<int>(code) : static_cast<int>(status);
    return kDownloadFailed;
  }
  file.Close();
  return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES ? kDownloadOk
                                                                      : kDownloadFileMissing;
}

}  // namespace kbase
