#pragma once
// The distribution channel a copy of the installer belongs to: the company id, the
// tryno (channel) id and the third channel number. Read once at start-up; every part
// that needs it keeps a copy of this one record.
#include <cstdint>

namespace kbase {

struct KChannelId {
  int32_t cid = 0;
  int32_t tid = 0;
  int32_t kid = 0;

  bool operator==(const KChannelId& other) const {
    return cid == other.cid && tid == other.tid && kid == other.kid;
  }
  bool operator!=(const KChannelId& other) const { return !(*this == other); }
};

}  // namespace kbase
