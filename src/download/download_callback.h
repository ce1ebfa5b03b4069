#pragma once
#include <cstdint>

namespace kbase {

// Progress receiver of a download. Returns 0 to go on; anything else aborts the
// running transfer.
class IDownloadCallback {
 public:
  virtual ~IDownloadCallback() = default;
  virtual int OnProgress(int total_length, double fraction, int reserved) = 0;
  // For a reply whose length the server did not say (a chunked reply, or one that ends
  // with its connection), where the fraction stays 0: the bytes received so far, before
  // each OnProgress. Same answer as OnProgress.
  virtual int OnBytesReceived(int64_t /*received*/) { return 0; }
};

}  // namespace kbase
