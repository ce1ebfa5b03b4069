#include "dialogs/main_window.h"

#include <shlobj.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "build_settings.h"
#include "common/log/install_log.h"
#include "common/result_codes.h"
#include "dialogs/download_progress.h"
#include "dialogs/lite_msgbox.h"
#include "dialogs/reboot_notice.h"
#include "dialogs/recommend_popup.h"
#include "dialogs/stage_pictures.h"
#include "dialogs/support_link.h"
#include "dialogs/web_address.h"
#include "dialogs/window_border.h"
#include "config/product_registry.h"
#include "main/install_config_ini.h"
#include "main/install_path_rule.h"
#include "main/kmain.h"
#include "main/run_settings.h"
#include "report/report_identity.h"
#include "report/ui_info_report.h"
#include "res/resource_ids.h"
#include "ui/vw_font_pool.h"
#include "ui/vw_notify.h"

namespace kbase {
namespace {

// Element ids of layout 11001.
enum : int {
  kClose = 1,
  kMinimize = 2,
  kBanner = 3,
  kInitialPage = 100,
  kInstallPage = 200,
  kProgressText = 201,
  kProgressBar = 206,
  kFinishedPage = 400,
  kFinishedButton = 401,
  kFailurePage = 500,
  kFailureButton = 501,
  kFailureText = 507,
  kFailureLabel = 508,
  kDownloaderCaption = 509,
  kPanel = 1001,
  kHeadLogo = 1002,
  kHeadTitle = 1003,
};

constexpr wchar_t kProgressFormat[] = L"正在安装，已完成 %d%%";
// A download whose length the server did not say: the amount and the speed, no percentage.
constexpr wchar_t kReceivedFormat[] = L"正在下载，已下载 %ls，%ls/s";
// The bar creeps towards the end of the download's share as bytes arrive (half of it at
// this many bytes) and never reaches it before the download ends.
constexpr double kReceivedHalfShareBytes = 8.0 * 1024 * 1024;
constexpr wchar_t kTitleDefaultSuffix[] = L"下载-极速安装包";
constexpr wchar_t kTitleSuffix[] = L"-极速安装包";
constexpr wchar_t kBalloonSuffix[] = L"正在安装请勿中断";
constexpr wchar_t kDownloaderCaptionText[] = L"软件正在下载安装....";
constexpr wchar_t kDefaultInstallFolder[] = L"\\vesmark\\vesmark antivirus\\";

constexpr wchar_t kLabelQuit[] = L"退出安装";
constexpr wchar_t kLabelSupport[] = L"联系客服";
constexpr wchar_t kLabelHelp[] = L"查看教程";

struct FailureText {
  const wchar_t* text;
  const wchar_t* label;
};
// By failure index.
constexpr FailureText kFailureTexts[] = {
    {L"当前网络断开，请稍后重试", kLabelQuit},
    {L"卸载Tovel后尚未重启电脑，请重启后再安装", kLabelQuit},
    {L"安装过程出现异常，请联系客服处理", kLabelSupport},
    {L"硬盘空间不足，请先清理硬盘空间", kLabelHelp},
};
constexpr wchar_t kDownloaderFailureText[] = L"安装遇到问题，请重新到网站下载";

// The message the worker's progress receiver posts.
constexpr UINT kProgressMessage = KDetectorMainDlg::kMsgProgress;
// Private: the window has been set up and laid out for its first showing.
constexpr UINT kMsgFirstShown = WM_APP + 1;

// Sane bounds for the channel's switches.
constexpr int kMaxDelaySeconds = 24 * 60 * 60;

std::wstring Format(const wchar_t* format, int value) {
  wchar_t text[64];
  std::swprintf(text, sizeof text / sizeof text[0], format, value);
  return text;
}

// "512 KB", "3.4 MB": amounts for people.
std::wstring Amount(double bytes) {
  wchar_t text[32];
  if (bytes < 1024.0 * 1024.0) {
    std::swprintf(text, sizeof text / sizeof text[0], L"%.0f KB", bytes / 1024.0);
  } else {
    std::swprintf(text, sizeof text / sizeof text[0], L"%.1f MB", bytes / (1024.0 * 1024.0));
  }
  return text;
}

std::wstring ProgramFolder() {
  wchar_t path[MAX_PATH] = {};
  const DWORD length = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder(path, length < MAX_PATH ? length : 0);
  const size_t slash = folder.find_last_of(L'\\');
  return slash == std::wstring::npos ? std::wstring() : folder.substr(0, slash);
}

// The default install folder: Program Files, or "c:\program files" when it cannot be read.
std::wstring DefaultInstallPath() {
  wchar_t folder[MAX_PATH] = {};
  const std::wstring base =
      ::SHGetSpecialFolderPathW(nullptr, folder, CSIDL_PROGRAM_FILES, FALSE) ? folder : L"c:\\program files";
  return base + kDefaultInstallFolder;
}

}  // namespace

KDetectorMainDlg::KDetectorMainDlg(int32_t company_id, int32_t tryno_id, int32_t kid, std::wstring install_res)
    : CVwDialogViewEx(IDR_LAYOUT_MAIN_WINDOW),
      company_id_(company_id),
      tryno_id_(tryno_id),
      kid_(kid),
      install_res_(std::move(install_res)),
      start_event_(::CreateEventW(nullptr, FALSE, FALSE, nullptr)),
      init_done_event_(::CreateEventW(nullptr, FALSE, FALSE, nullptr)),
      open_address_([](const std::wstring& address) { OpenWebAddress(address); }) {}

KDetectorMainDlg::~KDetectorMainDlg() {
  // A worker still waiting for a start that will not come ends by itself; one inside the
  // pipeline gets its time, longer once the product's setup is being loaded.
  worker_.RequestStop();
  const DWORD wait = loading_started_ ? kWorkerWaitLoadingMs : kWorkerWaitMs;
  if (!worker_.Wait(wait)) {
    KLog("main window: the worker did not end within %lu ms and is ended", static_cast<unsigned long>(wait));
    worker_.Terminate(1);
  }
  if (created_) SendInterfaceReport();
  tray_.Remove();
  if (hwnd_ != nullptr && ::IsWindow(hwnd_)) ::DestroyWindow(hwnd_);
}

int KDetectorMainDlg::Show() {
  if (!loaded() && Load(IDR_LAYOUT_MAIN_WINDOW) == 0) {
    KLog("KDetectorMainDlg: layout %d is missing or not a layer document", IDR_LAYOUT_MAIN_WINDOW);
    return kEndClosed;
  }
  if (!start_event_.valid() || !init_done_event_.valid()) {
    KLog("KDetectorMainDlg: events not created (%lu)", ::GetLastError());
    return kEndClosed;
  }
  const int code = DoModal();
  if (!created_) KLog("KDetectorMainDlg: the window of layout %d could not be created", IDR_LAYOUT_MAIN_WINDOW);
  return code;
}

void KDetectorMainDlg::Post(UINT message, WPARAM wparam) const { ::PostMessageW(hwnd_, message, wparam, 0); }

// ---------------------------------------------------------------- initialisation

void KDetectorMainDlg::OnInit() {
  created_ = true;
  source_ = RunSettings().source;
  silent_ = RunSettings().silent;
  icons_.Load(source_ == 1 && !install_res_.empty() ? install_res_ + L"\\soft.ico" : std::wstring());
  icons_.Apply(hwnd_);
  ReadInstallConfig();

  bool ended = false;
  if (RebootValuePresent()) {
    KLog("main window: an uninstall waits for a reboot");
    if (silent_) {
      EndDialog(kEndClosed);
      ended = true;
    } else {
      ShowFailure(kFailReboot);
      no_start_ = true;
    }
  }
  // Queued ahead of anything the worker posts: the window takes its layout and is seen on
  // its first page before an outcome of the pipeline can replace that page.
  if (source_ != 0) Post(kMsgLayout);
  if (!ended) Post(kMsgFirstShown);
  if (!ended) {
    StartWorker();
    WaitForInitDone();
    SetTitle();
    AddTrayIcon();
    if (silent_) Post(kMsgStartInstall);
    if (!no_start_) {
      if (banner_count_ > 1) SetTimer(kTimerBanner, kBannerMs);
      default_path_ = DefaultInstallPath();
      CreatePathEdit();
      StartInstall();
    }
    tray_.ShowBalloon(software_name_ + kBalloonSuffix);
  }
}

void KDetectorMainDlg::ReadInstallConfig() {
  if (install_res_.empty()) return;
  const InstallConfigIni ini = ReadInstallConfigIni(install_res_ + L"\\" + kInstallConfigIni);
  // A count below 1 would leave the rotation nothing to turn over.
  banner_count_ = std::max(ini.imagecounts, 1);
  autoclose_ = ini.autoclose;
  delay_seconds_ = std::clamp(ini.delaytime, 0, kMaxDelaySeconds);
}

bool KDetectorMainDlg::RebootValuePresent() {
  HKEY key = nullptr;
  if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, kRebootValueKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return false;
  const bool present = ::RegQueryValueExW(key, kRebootValueName, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
  ::RegCloseKey(key);
  return present;
}

void KDetectorMainDlg::StartWorker() {
  if (!worker_.Start([this] { return WorkerMain(); })) {
    KLog("main window: the worker thread could not be started");
    ::SetEvent(init_done_event_.get());
  }
}

// Without limit, as the pipeline's own time-outs bound its start; messages sent to this
// thread's windows (the shell, the tray, input methods) are still answered meanwhile.
void KDetectorMainDlg::WaitForInitDone() {
  HANDLE event = init_done_event_.get();
  while (::MsgWaitForMultipleObjects(1, &event, FALSE, INFINITE, QS_SENDMESSAGE) == WAIT_OBJECT_0 + 1) {
    MSG message;
    ::PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
  }
}

void KDetectorMainDlg::SetTitle() {
  const bool default_name = software_name_ == kDefaultSoftwareName;
  ::SetWindowTextW(hwnd_, (software_name_ + (default_name ? kTitleDefaultSuffix : kTitleSuffix)).c_str());
}

void KDetectorMainDlg::AddTrayIcon() {
  HICON icon = icons_.from_file() ? icons_.small_icon() : nullptr;
  if (icon == nullptr) {
    icon = static_cast<HICON>(::LoadImageW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_TRAY), IMAGE_ICON,
                                           ::GetSystemMetrics(SM_CXSMICON), ::GetSystemMetrics(SM_CYSMICON),
                                           LR_SHARED));
  }
  if (!tray_.Add(hwnd_, icon, software_name_ + kTitleSuffix)) KLog("main window: no tray icon");
}

void KDetectorMainDlg::CreatePathEdit() {
  path_edit_ = ::CreateWindowExW(0, L"EDIT", default_path_.c_str(), WS_CHILD | ES_MULTILINE | ES_AUTOHSCROLL, 0, 0, 0,
                                 0, hwnd_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kPathEditId)),
                                 ::GetModuleHandleW(nullptr), nullptr);
  if (path_edit_ == nullptr) return;
  ::SendMessageW(path_edit_, WM_SETFONT, reinterpret_cast<WPARAM>(VwFontPool::Instance().Font(0, true)), FALSE);
  ::SendMessageW(path_edit_, EM_LIMITTEXT, kPathEditLimit, 0);
  Layout();
}

void KDetectorMainDlg::StartInstall() {
  if (install_begun_) return;  // the silent start and the window's own start are one start
  install_begun_ = true;
  if (!silent_) flags_.install_started = true;
  wchar_t path[MAX_PATH + 1] = {};
  if (path_edit_ != nullptr) ::GetWindowTextW(path_edit_, path, MAX_PATH + 1);
  chosen_path_ = path;
  if (!IsUsableInstallPath(chosen_path_)) {
    // The setup could neither take nor create it; the default folder is where it goes.
    if (!chosen_path_.empty()) KLog("main window: install path \"%ws\" is not usable", chosen_path_.c_str());
    chosen_path_ = default_path_.empty() ? DefaultInstallPath() : default_path_;
  }
  ::SetEvent(start_event_.get());
  ShowElement(kInitialPage, false);
  ShowElement(kInstallPage, true);
  if (autoclose_ != 0) SetTimer(kTimerAutoHide, static_cast<UINT>(delay_seconds_) * 1000u);
}

// ---------------------------------------------------------------- worker

DWORD KDetectorMainDlg::WorkerMain() {
  KMain pipeline(kid_);
  KDowloadCallback progress(hwnd_, kProgressMessage, &cancel_, &pipeline.progress_muted(), source_, kMsgReceived);
  KRecommendPopup popup(silent_);
  pipeline.set_progress(&progress);
  pipeline.set_window(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(hwnd_)));
  pipeline.set_popup(&popup);
  if (pipeline_setup_) pipeline_setup_(pipeline);

  const int init = pipeline._Init(company_id_, tryno_id_);
  if (init != 0) {
    ::SetEvent(init_done_event_.get());
    Post(kMsgInitFailed, static_cast<WPARAM>(init));
  } else {
    const size_t name_length = pipeline.software_name().size();
    if (name_length >= 1 && name_length <= 6) software_name_ = pipeline.software_name();
    ::SetEvent(init_done_event_.get());
    HANDLE waits[] = {start_event_.get(), worker_.stop_event()};
    if (::WaitForMultipleObjects(2, waits, FALSE, INFINITE) == WAIT_OBJECT_0) {
      pipeline.set_install_path(chosen_path_);
      const int checked = pipeline._RunDetector(kActionCheckAndDownload | kActionVerify);
      KLog("main window: check and download ended with %d", checked);
      if (checked == kConditionFails) {
        pipeline._RunDetector(kActionRunList);
        Post(kMsgFinished);
        Post(kMsgEnd);
      } else if (checked != 0) {
        pipeline._RunDetector(kActionRunList);
        Post(kMsgFailed);
      } else {
        Post(kMsgLoading);
        loading_started_ = true;
        pipeline._RunDetector(kActionLoad | kActionRunList);
        Post(kMsgEnd);
      }
    }
  }
  pipeline.Uninit();
  if (silent_) Post(kMsgEnd);
  return 0;
}

// ---------------------------------------------------------------- messages

BOOL KDetectorMainDlg::ProcessWindowMessage(HWND, UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result) {
  result = 0;
  switch (message) {
    case WM_INITDIALOG:
      OnInit();
      return TRUE;
    case kMsgProgress:
      OnProgress(static_cast<int>(wparam));
      return TRUE;
    case kMsgReceived:
      OnBytesReceived(static_cast<uint64_t>(wparam), lparam);
      return TRUE;
    case kMsgTray:
      OnTrayEvent(wparam, lparam);
      return TRUE;
    case kMsgEnd:
      EndDialog(kEndByWorker);
      return TRUE;
    case kMsgInitFailed:
      OnInitFailed(static_cast<int>(wparam));
      return TRUE;
    case kMsgLoading:
      StartAnimation();
      return TRUE;
    case kMsgFinished:
      tray_.SetStatus(KMainTray::kInstalled, 0, source_ == 2);
      ShowFinished();
      return TRUE;
    case kMsgFailed:
      install_failed_ = true;
      tray_.SetStatus(KMainTray::kInstallFailed, 0, source_ == 2);
      ShowFailure(kFailPipeline);
      return TRUE;
    case kMsgStartInstall:
      StartInstall();
      return TRUE;
    case kMsgLayout:
      ApplyLargeLayout();
      return TRUE;
    case kMsgFirstShown:
      // A window kept from starting (a reboot is pending) shows its failure page instead.
      if (PageVisible(kInstallPage)) NoteStage("installing");
      return TRUE;
    case WM_CLOSE:
      OnClose();
      return TRUE;
    case WM_SYSCOMMAND:
      if ((wparam & 0xFFF0) != SC_CLOSE) return FALSE;
      OnClose();
      return TRUE;
    case WM_DESTROY:
      tray_.Remove();
      return FALSE;
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lparam);
      if (header == nullptr || header->code != kVwNotifyClick) return FALSE;
      switch (reinterpret_cast<const VwNotifyElementTag*>(lparam)->id) {
        case kClose:
          OnClose();
          break;
        case kMinimize:
          HideToTray();
          break;
        case kFinishedButton:
          OnFinishedButton();
          break;
        case kFailureButton:
          OnFailureButton();
          break;
        default:
          break;
      }
      return TRUE;
    }
    default:
      return FALSE;
  }
}

void KDetectorMainDlg::OnTimer(UINT_PTR id) {
  switch (id) {
    case kTimerAnimation:
      StepAnimation();
      break;
    case kTimerBanner: {
      banner_index_ = (banner_index_ + 1) % banner_count_;
      char skin[32];
      std::snprintf(skin, sizeof skin, "mainbg_banner%u", static_cast<unsigned>(banner_index_));
      SetElementAttribute(kBanner, "skin", skin);
      break;
    }
    case kTimerAutoHide:
      KillTimer(kTimerAutoHide);
      ::ShowWindow(hwnd_, SW_HIDE);
      NoteStage("hidden");
      break;
    default:
      break;
  }
}

void KDetectorMainDlg::OnProgress(int percent) {
  ShowProgress(std::clamp(percent, 0, 100), KMainTray::kDownloading);
}

void KDetectorMainDlg::OnBytesReceived(uint64_t received, LPARAM speed) {
  const double bytes = static_cast<double>(received);
  // Bytes per millisecond are (nearly) kilobytes per second.
  wchar_t line[96];
  std::swprintf(line, sizeof line / sizeof line[0], kReceivedFormat, Amount(bytes).c_str(),
                Amount(static_cast<double>(speed) * 1000.0).c_str());
  SetElementText(kProgressText, line);
  SetBarValue(static_cast<int>(KDowloadCallback::ShareOf(source_) * bytes / (bytes + kReceivedHalfShareBytes)));
}

void KDetectorMainDlg::SetBarValue(int percent) {
  char value[16];
  std::snprintf(value, sizeof value, "%d", percent);
  SetElementAttribute(kProgressBar, "value", value);
}

void KDetectorMainDlg::ShowProgress(int percent, int tray_status) {
  SetElementText(kProgressText, Format(kProgressFormat, percent));
  SetBarValue(percent);
  tray_.SetStatus(tray_status, percent, source_ == 2);
}

void KDetectorMainDlg::OnTrayEvent(WPARAM icon, LPARAM mouse) {
  if (icon != KMainTray::kIconId || (mouse != WM_LBUTTONDOWN && mouse != WM_RBUTTONDOWN)) return;
  flags_.restored = true;
  ::ShowWindow(hwnd_, SW_RESTORE);
  ::ShowWindow(hwnd_, SW_SHOW);
  ::SetForegroundWindow(hwnd_);
  NoteStage("restored");
}

void KDetectorMainDlg::OnInitFailed(int result) {
  KLog("main window: the pipeline did not start: %s", ResultText(ResultDomain::kMain, result).c_str());
  if (result == kMainNoRoomForPackage) {
    ShowFailure(kFailNoRoom);
    tray_.SetStatus(KMainTray::kNoRoom, 0, source_ == 2);
  } else {
    ShowFailure(kFailNetwork);
    tray_.SetStatus(KMainTray::kDownloadFailed, 0, source_ == 2);
  }
}

void KDetectorMainDlg::StartAnimation() {
  progress_ = 20;
  std::srand(::GetTickCount());
  SetTimer(kTimerAnimation, kAnimationMs);
  NoteStage("loading");
}

void KDetectorMainDlg::StepAnimation() {
  progress_ += std::rand() % 5 + 1;
  // The bar stops short of full: only the setup knows when it is done.
  if (progress_ >= 100) {
    progress_ = 99;
    KillTimer(kTimerAnimation);
  }
  ShowProgress(progress_, KMainTray::kInstalling);
}

// ---------------------------------------------------------------- pages

bool KDetectorMainDlg::PageVisible(int id) {
  CVwWindow* page = FindElement(id);
  return page != nullptr && page->IsVisibleInTree();
}

void KDetectorMainDlg::ShowFinished() {
  KillTimer(kTimerBanner);
  SetElementAttribute(kBanner, "skin", source_ != 0 ? "mainbg_new" : "mainbg_banner0");
  ShowElement(kInitialPage, false);
  ShowElement(kInstallPage, false);
  ShowElement(kFinishedPage, true);
  NoteStage("finished");
}

void KDetectorMainDlg::ShowFailure(int index) {
  KillTimer(kTimerBanner);
  ShowElement(kInitialPage, false);
  ShowElement(kInstallPage, false);
  ShowElement(kFailurePage, true);
  banner_shown_ = false;
  const FailureText& failure = kFailureTexts[std::clamp(index, 0, 3)];
  const wchar_t* text = failure.text;
  const wchar_t* label = failure.label;
  const char* skin = source_ == 1 ? "mainbg_error_new" : "mainbg_error";
  if (source_ == 2) {
    skin = "downloader_error";
    text = kDownloaderFailureText;
    label = kLabelQuit;
    ShowElement(kDownloaderCaption, false);
  }
  SetElementAttribute(kBanner, "skin", skin);
  SetElementText(kFailureText, text);
  SetElementText(kFailureLabel, label);
  failure_label_ = label;
  NoteStage("failed " + std::to_string(index));
}

void KDetectorMainDlg::ApplyLargeLayout() {
  if (source_ != 1 && source_ != 2) return;
  const bool downloader = source_ == 2;
  if (banner_shown_) {
    SetElementAttribute(kBanner, "skin", downloader ? "downloader_progressbar" : "mainbg_new");
    if (downloader) ShowElement(kDownloaderCaption, true);
  }
  SetElementAttribute(kClose, "skin", "close_new");
  SetElementAttribute(kMinimize, "skin", "minimize_new");
  SetElementAttribute(kClose, "pos", "-24,15,-12,27");
  SetElementAttribute(kMinimize, "pos", "-45,15,-32,27");
  SetElementAttribute(kBanner, "pos", "0,0,-0,-0");
  SetElementAttribute(kFailureButton, "pos", "-371,-110,-231,-74");
  SetElementAttribute(kFailureText, "class", "error_page_text_foot_new");
  SetElementAttribute(kFailureText, "pos", "0,203,-0 ,235");
  ShowElement(kPanel, false);
  ShowElement(kHeadLogo, false);
  ShowElement(kHeadTitle, false);
  if (downloader) {
    SetElementText(kDownloaderCaption, kDownloaderCaptionText);
    SetElementAttribute(kProgressText, "pos", "20,51,-20,63");
    SetElementAttribute(kProgressBar, "pos", "20,73,-20,76");
  } else {
    SetElementAttribute(kInstallPage, "pos", "0,-105,-0,-15");
  }
  RECT window{};
  ::GetWindowRect(hwnd_, &window);
  ::SetWindowPos(hwnd_, nullptr, 0, 0, window.right - window.left + kWindowGrowth[0],
                 window.bottom - window.top + kWindowGrowth[1], SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  Layout();
  ::InvalidateRect(hwnd_, nullptr, FALSE);
}

// ---------------------------------------------------------------- buttons and closing

void KDetectorMainDlg::OnFinishedButton() {
  if (IsRebootPending()) ShowRebootNotice(hwnd_, RunSettings().scene == 2 ? 1 : 0);
  EndDialog(kEndClosed);
}

void KDetectorMainDlg::OnFailureButton() {
  if (failure_label_ == kLabelHelp) {
    open_address_(kDiskSpaceHelpUrl);
  } else if (failure_label_ == kLabelSupport && install_failed_) {
    open_address_(SupportLink(ProgramFolder()));
  }
  EndDialog(kEndClosed);
}

void KDetectorMainDlg::OnClose() {
  const int install_logo = RunSettings().scene == 2 ? 1 : 0;
  if (IsRebootPending()) {
    ShowRebootNotice(hwnd_, install_logo);
    EndDialog(kEndClosed);
    return;
  }
  if (PageVisible(kFinishedPage) || PageVisible(kFailurePage)) {
    EndDialog(kEndClosed);
    return;
  }
  if (KLiteMsgbox::Confirmed(KLiteMsgbox::Run(hwnd_, install_logo))) {
    flags_.close_confirmed = true;
    ::InterlockedIncrement(&cancel_);
    EndDialog(kEndClosed);
  } else {
    flags_.close_declined = true;
  }
}

void KDetectorMainDlg::HideToTray() {
  flags_.hidden_to_tray = true;
  ::ShowWindow(hwnd_, SW_HIDE);
  NoteStage("hidden");
}

void KDetectorMainDlg::OnPaintOver(HDC dc) { DrawWindowBorder(hwnd_, dc); }

// ---------------------------------------------------------------- report and stages

void KDetectorMainDlg::SendInterfaceReport() const {
  KInstallTool::KUIInfoReport report;
  report.SetIdentity(KInstallTool::GetReportIdentity());
  report.company_id = std::to_wstring(company_id_);
  report.tryno_id = std::to_wstring(tryno_id_);
  report.third_number = std::to_wstring(kid_);
  report.flag1 = flags_.close_confirmed ? 1 : 0;
  report.flag2 = flags_.hidden_to_tray ? 1 : 0;
  report.flag3 = flags_.install_started && !silent_ ? 1 : 0;
  report.flag4 = flags_.restored ? 1 : 0;
  report.detail = flags_.close_declined ? 1 : 0;
  report.event = 0;
  report.value = RunSettings().scene;
  report.kind = 3;
  report.Send();
}

void KDetectorMainDlg::NoteStage(const std::string& stage) {
  stages_.push_back(stage);
  KLog("main window: %s", stage.c_str());
  if (kStagePictures) SaveStagePicture(*this, stage);
}

}  // namespace kbase
