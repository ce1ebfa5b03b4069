#include "dialogs/download_progress.h"

namespace kbase {

KDowloadCallback::KDowloadCallback(HWND window, UINT message, const volatile LONG* cancel, const bool* muted,
                                   int32_t source, UINT received_message)
    : window_(window),
      message_(message),
      received_message_(received_message),
      cancel_(cancel),
      muted_(muted),
      source_(source) {}

void KDowloadCallback::Post(WPARAM percent, LPARAM speed) const {
  ::PostMessageW(window_, message_, percent, speed);
}

int KDowloadCallback::OnProgress(int total_length, double fraction, int) {
  if (cancel_ != nullptr && *cancel_ != 0) return E_FAIL;
  if (muted_ != nullptr && *muted_) return 0;
  // The engine's figure is trusted no further than the bar's range.
  if (!(fraction >= 0.0)) fraction = 0.0;
  if (fraction > 1.0) fraction = 1.0;
  const DWORD now = clock_();
  const DWORD elapsed = now - last_time_;
  if (elapsed > kMinIntervalMs && fraction > last_fraction_) {
    const double bytes = (fraction - last_fraction_) * total_length;
    last_speed_ = static_cast<LPARAM>(bytes / elapsed);
    Post(static_cast<WPARAM>(fraction * ShareOf(source_)), last_speed_);
    last_fraction_ = fraction;
    last_time_ = now;
  }
  if (1.0 - fraction < 0.0001 && source_ != 2) Post(kDownloadShare, last_speed_);
  return 0;
}

int KDowloadCallback::OnBytesReceived(int64_t received) {
  if (cancel_ != nullptr && *cancel_ != 0) return E_FAIL;
  if ((muted_ != nullptr && *muted_) || received_message_ == 0) return 0;
  const DWORD now = clock_();
  const DWORD elapsed = now - last_time_;
  if (elapsed > kMinIntervalMs && received > last_received_) {
    last_speed_ = static_cast<LPARAM>((received - last_received_) / elapsed);
    ::PostMessageW(window_, received_message_, static_cast<WPARAM>(received), last_speed_);
    last_received_ = received;
    last_time_ = now;
  }
  return 0;
}

}  // namespace kbase
