#pragma once
// The main window's progress receiver: turns the download engine's progress into posted
// window messages, at most one every 80 ms. The download fills the first 20 percent of
// the bar (all of it in the downloader layout), and a close the user confirmed aborts the
// transfer through the window's cancel counter. A reply of unknown length posts the bytes
// received instead (wParam bytes, lParam speed in bytes per millisecond), as often.
#include <windows.h>

#include <cstdint>

#include "download/download_callback.h"

namespace kbase {

class KDowloadCallback : public IDownloadCallback {
 public:
  static constexpr DWORD kMinIntervalMs = 80;
  // The share of the bar a download fills, in percent, by the window's source.
  static constexpr int kDownloadShare = 20;
  static constexpr int kDownloaderShare = 100;
  static constexpr int ShareOf(int32_t source) { return source == 2 ? kDownloaderShare : kDownloadShare; }

  // `cancel` is the window's cancel counter (read only here); `muted`, when given, says
  // whether the run controller has muted progress; `source` is the window's copy.
  // `received_message` carries the bytes of a reply of unknown length (0: none posted).
  KDowloadCallback(HWND window, UINT message, const volatile LONG* cancel, const bool* muted, int32_t source,
                   UINT received_message = 0);

  // E_FAIL once the cancel counter is non-zero; else 0.
  int OnProgress(int total_length, double fraction, int reserved) override;
  int OnBytesReceived(int64_t received) override;

  // Tests run the clock themselves.
  void set_clock(DWORD (*clock)()) { clock_ = clock; }

 private:
  void Post(WPARAM percent, LPARAM speed) const;

  HWND window_;
  UINT message_;
  UINT received_message_;
  DWORD last_time_ = 0;
  int64_t last_received_ = 0;
  double last_fraction_ = 0.0;
  LPARAM last_speed_ = 0;
  const volatile LONG* cancel_;
  const bool* muted_;
  int32_t source_;
  DWORD (*clock_)() = &::GetTickCount;
};

}  // namespace kbase
