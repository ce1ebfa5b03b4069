#pragma once
// The installer's main window (layout 11001): a banner, the download-and-install page, a
// finished page and a failure page, and an icon in the notification area. A worker
// thread drives the install pipeline; it talks to the window only through posted
// messages and two events, and the download's progress arrives as posted messages too.
// The install starts by itself; the user may hide the window to the tray, close it
// (after a confirmation while the install runs) or act on the failure page.
//
// End codes: 0 closed by the user or finished, 2 ended by the worker.
#include <windows.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "common/win/scoped_handle.h"
#include "common/win/scoped_thread.h"
#include "dialogs/main_window_tray.h"
#include "dialogs/window_icons.h"
#include "ui/vw_dialog_view_ex.h"

namespace kbase {

class KMain;

class KDetectorMainDlg : public CVwDialogViewEx {
 public:
  // Posted messages.
  enum : UINT {
    kMsgProgress = 1127,      // wParam percent, lParam speed
    kMsgTray = 1128,          // wParam icon id, lParam mouse message
    kMsgEnd = 1130,           // end with kEndByWorker
    kMsgInitFailed = 1131,    // wParam the _Init result
    kMsgLoading = 1134,       // start the install animation
    kMsgFinished = 1136,      // the finished page
    kMsgFailed = 1137,        // the failure page of a failed pipeline
    kMsgStartInstall = 1138,  // silent start
    kMsgLayout = 1140,        // the large or downloader layout
    kMsgReceived = 1141,      // wParam bytes received of a download of unknown length, lParam speed
  };
  enum : UINT_PTR { kTimerAnimation = 1, kTimerBanner = 2, kTimerAutoHide = 3 };
  static constexpr UINT kAnimationMs = 150;
  static constexpr UINT kBannerMs = 5000;
  enum : int { kEndClosed = 0, kEndByWorker = 2 };
  // How long destruction waits for the worker before ending it by force.
  static constexpr DWORD kWorkerWaitLoadingMs = 600000;
  static constexpr DWORD kWorkerWaitMs = 1000;
  // Failure pages.
  enum : int { kFailNetwork = 0, kFailReboot = 1, kFailPipeline = 2, kFailNoRoom = 3 };

  static constexpr wchar_t kDefaultSoftwareName[] = L"软件";
  static constexpr wchar_t kRebootValueKey[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\RunOnce";
  static constexpr wchar_t kRebootValueName[] = L"ZPR7NEEDREBOOT";
  static constexpr int kPathEditId = 106;
  static constexpr int kPathEditLimit = 150;
  static constexpr int kWindowGrowth[2] = {144, 88};

  KDetectorMainDlg(int32_t company_id, int32_t tryno_id, int32_t kid, std::wstring install_res);
  // Waits for the worker (ending it by force after the wait) and sends the window's
  // interface report.
  ~KDetectorMainDlg() override;

  // Runs modally; the end code, or 0 (with one log line) when the layout is missing.
  int Show();

  // Tests: adjusts the pipeline on the worker thread before it starts (hosts, launches).
  void set_pipeline_setup(std::function<void(KMain&)> setup) { pipeline_setup_ = std::move(setup); }
  // Tests: receives the web addresses the failure page would open.
  void set_address_opener(std::function<void(const std::wstring&)> opener) { open_address_ = std::move(opener); }

  // ---- state, for the report and for tests
  const std::wstring& software_name() const { return software_name_; }
  const std::wstring& chosen_path() const { return chosen_path_; }
  int progress() const { return progress_; }
  int banner_index() const { return banner_index_; }
  bool banner_shown() const { return banner_shown_; }
  bool install_failed() const { return install_failed_; }
  bool loading_started() const { return loading_started_; }
  LONG cancel_count() const { return cancel_; }
  const KMainTray& tray() const { return tray_; }
  bool icon_from_file() const { return icons_.from_file(); }
  // The stages the window went through, in order: "installing", "loading", "finished",
  // "failed <index>", "hidden", "restored".
  const std::vector<std::string>& stages() const { return stages_; }
  struct ReportFlags {
    bool restored = false;
    bool close_confirmed = false;
    bool hidden_to_tray = false;
    bool install_started = false;
    bool close_declined = false;
  };
  const ReportFlags& report_flags() const { return flags_; }

  BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result) override;
  void OnTimer(UINT_PTR id) override;

 protected:
  void OnPaintOver(HDC dc) override;

 private:
  // Initialisation, in order.
  void OnInit();
  void ReadInstallConfig();
  static bool RebootValuePresent();
  void StartWorker();
  void WaitForInitDone();
  void SetTitle();
  void AddTrayIcon();
  void CreatePathEdit();

  void StartInstall();
  DWORD WorkerMain();
  void Post(UINT message, WPARAM wparam = 0) const;

  void OnProgress(int percent);
  void OnBytesReceived(uint64_t received, LPARAM speed);
  void OnTrayEvent(WPARAM icon, LPARAM mouse);
  void OnInitFailed(int result);
  void StartAnimation();
  void StepAnimation();
  void ShowProgress(int percent, int tray_status);
  void SetBarValue(int percent);
  void ShowFinished();
  void ShowFailure(int index);
  void ApplyLargeLayout();
  void OnFailureButton();
  void OnFinishedButton();
  void OnClose();
  void HideToTray();
  void SendInterfaceReport() const;
  void NoteStage(const std::string& stage);
  bool PageVisible(int id);

  const int32_t company_id_;
  const int32_t tryno_id_;
  const int32_t kid_;
  const std::wstring install_res_;
  ScopedThread worker_;
  ScopedHandle start_event_;
  ScopedHandle init_done_event_;
  volatile LONG cancel_ = 0;

  std::wstring default_path_;
  std::wstring chosen_path_;
  HWND path_edit_ = nullptr;
  std::wstring software_name_ = kDefaultSoftwareName;
  int banner_count_ = 1;
  int autoclose_ = 0;
  int delay_seconds_ = 2;
  int banner_index_ = 0;
  int32_t source_ = 0;
  bool silent_ = false;
  bool banner_shown_ = true;
  int progress_ = 0;
  bool install_failed_ = false;
  std::atomic<bool> loading_started_{false};
  bool install_begun_ = false;
  bool no_start_ = false;
  bool created_ = false;
  ReportFlags flags_;
  std::wstring failure_label_;

  KWindowIcons icons_;
  KMainTray tray_;
  std::function<void(KMain&)> pipeline_setup_;
  std::function<void(const std::wstring&)> open_address_;
  std::vector<std::string> stages_;
};

}  // namespace kbase
