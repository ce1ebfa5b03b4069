#include "download/curl_handle.h"

namespace kbase {

ScopedCurl NewCurl() {
  static const CURLcode global = curl_global_init(CURL_GLOBAL_ALL);
  if (global != CURLE_OK) return nullptr;
  ScopedCurl curl(curl_easy_init());
  if (!curl) return nullptr;
  // A redirect may come from any server on the way; file:, smb: and the rest must never
  // be reachable from a served address.
  CurlChain chain(curl.get());
  chain.Set(CURLOPT_PROTOCOLS_STR, "http,https")
      .Set(CURLOPT_REDIR_PROTOCOLS_STR, "http,https")
      .Set(CURLOPT_MAXREDIRS, kMaxRedirects);
  if (chain.code() != CURLE_OK) return nullptr;
  return curl;
}

int LimitStalls(CURL* curl, long stall_seconds) {
  CurlChain chain(curl);
  chain.Set(CURLOPT_CONNECTTIMEOUT, kConnectSeconds)
      .Set(CURLOPT_LOW_SPEED_LIMIT, 1L)
      .Set(CURLOPT_LOW_SPEED_TIME, stall_seconds);
  return chain.code();
}

ScopedCurlList MakeHeaderList(const std::vector<std::string>& lines) {
  ScopedCurlList list;
  for (const std::string& line : lines) {
    curl_slist* longer = curl_slist_append(list.get(), line.c_str());
    if (longer == nullptr) return nullptr;
    list.release();
    list.reset(longer);
  }
  return list;
}

ScopedCurlList StandardHeaders() {
  return MakeHeaderList(
      {"Content-Type: application/octet-stream", "User-Agent: Mozilla/4.0", "Accept: */*"});
}

size_t BlockList::Write(char* data, size_t size, size_t count, void* self) {
  auto* list = static_cast<BlockList*>(self);
  const size_t bytes = size * count;
  if (bytes > kMaxReplyBytes - list->total_) {
    list->overflowed_ = true;
    return 0;
  }
  list->blocks_.emplace_back(data, bytes);
  list->total_ += bytes;
  return bytes;
}

std::string BlockList::Join() const {
  size_t total = 0;
  for (const std::string& block : blocks_) total += block.size();
  std::string joined;
  joined.reserve(total);
  for (const std::string& block : blocks_) joined += block;
  return joined;
}

size_t AppendToString(char* data, size_t size, size_t count, void* target) {
  auto* text = static_cast<std::string*>(target);
  const size_t bytes = size * count;
  if (text->size() > kMaxReplyBytes || bytes > kMaxReplyBytes - text->size()) return 0;
  text->append(data, bytes);
  return bytes;
}

}  // namespace kbase
