#pragma once
// Owners of libcurl handles and the pieces every transfer shares.
#include <curl/curl.h>

#include <memory>
#include <string>
#include <vector>

namespace kbase {

struct CurlDeleter {
  void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
using ScopedCurl = std::unique_ptr<CURL, CurlDeleter>;

struct CurlListDeleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using ScopedCurlList = std::unique_ptr<curl_slist, CurlListDeleter>;

// A new easy handle (null on failure); the library is initialised once per process.
// Every handle speaks only http and https, for its requests and for the redirects it
// may follow, and follows at most kMaxRedirects of them.
ScopedCurl NewCurl();
constexpr long kMaxRedirects = 10;

// Replies kept in memory (documents, update information, city and area answers, the
// header probe, telemetry replies) are small; a server sending more than this is refused
// by ending the transfer (CURLE_WRITE_ERROR).
constexpr size_t kMaxReplyBytes = 4 << 20;

// The receive buffer of file downloads: fewer socket reads, each costly under Wine.
// libcurl still hands over 16 KiB at a time; the file sinks gather those into large
// blocks. libcurl 7.88 takes up to 10 MB.
constexpr long kFileReceiveBuffer = 4 << 20;

// A transfer that receives nothing for this long has stalled and ends as a time-out
// (CURLE_OPERATION_TIMEDOUT), whatever its total time-out: replies kept in memory (the
// city lookups among them, which hold the start-up) and header probes...
constexpr long kReplyStallSeconds = 15;
// ...and downloads into a file.
constexpr long kFileStallSeconds = 120;
// The connection itself, for every transfer.
constexpr long kConnectSeconds = 10;

// Sets the connect time-out and the stall limit of `stall_seconds` (less than one byte a
// second over that time). 0 or the libcurl code of the option that failed.
int LimitStalls(CURL* curl, long stall_seconds);

// A header list from lines in order; null when a line cannot be added.
ScopedCurlList MakeHeaderList(const std::vector<std::string>& lines);

// "Content-Type: application/octet-stream", "User-Agent: Mozilla/4.0", "Accept: */*".
ScopedCurlList StandardHeaders();

// Collects a reply as copied blocks, joined once at the end; at most kMaxReplyBytes.
class BlockList {
 public:
  static size_t Write(char* data, size_t size, size_t count, void* self);
  std::string Join() const;
  // The reply went over kMaxReplyBytes and the transfer was ended.
  bool overflowed() const { return overflowed_; }

 private:
  std::vector<std::string> blocks_;
  size_t total_ = 0;
  bool overflowed_ = false;
};

// Appends every block to a caller's byte string, up to kMaxReplyBytes in all.
size_t AppendToString(char* data, size_t size, size_t count, void* target);

// Sets options and runs steps in order; the first failure ends the chain and its code
// is kept.
class CurlChain {
 public:
  explicit CurlChain(CURL* curl) : curl_(curl) {}

  template <typename T>
  CurlChain& Set(CURLoption option, T value) {
    if (code_ == CURLE_OK) code_ = curl_easy_setopt(curl_, option, value);
    return *this;
  }
  // A step that returns 0 or a libcurl code.
  template <typename Step>
  CurlChain& Then(Step step) {
    if (code_ == CURLE_OK) code_ = static_cast<CURLcode>(step(curl_));
    return *this;
  }
  CurlChain& Perform() {
    if (code_ == CURLE_OK) code_ = curl_easy_perform(curl_);
    return *this;
  }
  CurlChain& ResponseCode(long* status) {
    if (code_ == CURLE_OK) code_ = curl_easy_getinfo(curl_, CURLINFO_RESPONSE_CODE, status);
    return *this;
  }
  CURLcode code() const { return code_; }

 private:
  CURL* curl_;
  CURLcode code_ = CURLE_OK;
};

}  // namespace kbase
