#include "installer/installer_run.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "common/win/scoped_handle.h"
#include "main/resource_block_layout.h"
#include "support/win_test_util.h"
#include "ui/gdiplus_image.h"
#include "ui/vw_dialog_impl.h"
#include "ui/vw_dialog_view_ex.h"
#include "ui/vw_notify.h"

namespace kbase::test {
namespace {

constexpr wchar_t kStagePicturesVariable[] = L"KINST_STAGE_PICTURES";
// Every title the main window sets ends so.
constexpr wchar_t kMainTitleSuffix[] = L"-极速安装包";
// The box animations put a window of this class over the box while they run.
constexpr wchar_t kAnimationOverlayClass[] = L"VwWndAnimateOverlay";
constexpr DWORD kPollMs = 50;
// A box is clicked only after it stood still this long (its open animation is over).
constexpr DWORD kSettleMs = 400;

std::wstring ClassOf(HWND window) {
  wchar_t name[64] = {};
  ::GetClassNameW(window, name, 64);
  return name;
}

std::wstring TitleOf(HWND window) {
  wchar_t title[256] = {};
  ::GetWindowTextW(window, title, 256);
  return title;
}

// Top-level windows of one process, of one class.
std::vector<HWND> WindowsOf(DWORD process_id, const wchar_t* class_name) {
  struct Search {
    DWORD process_id;
    const wchar_t* class_name;
    std::vector<HWND> found;
  } search{process_id, class_name, {}};
  ::EnumWindows(
      [](HWND window, LPARAM context) -> BOOL {
        auto* s = reinterpret_cast<Search*>(context);
        DWORD owner = 0;
        ::GetWindowThreadProcessId(window, &owner);
        if (owner == s->process_id && ClassOf(window) == s->class_name) s->found.push_back(window);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// The main window once it has its title (set right after the pipeline's start).
HWND MainWindowOf(DWORD process_id) {
  for (HWND window : WindowsOf(process_id, CVwDialogViewEx::kClassName)) {
    if (TitleOf(window).find(kMainTitleSuffix) != std::wstring::npos) return window;
  }
  return nullptr;
}

HWND VisibleBoxOf(DWORD process_id) {
  if (!WindowsOf(process_id, kAnimationOverlayClass).empty()) return nullptr;
  for (HWND window : WindowsOf(process_id, CVwDialogImpl::kClassName)) {
    if (::IsWindowVisible(window)) return window;
  }
  return nullptr;
}

// A click in the middle of the box's lone button (right-aligned, 79 x 26, 31 pixels
// from the right edge and 9 from the bottom), given to the view window that hosts the
// box's elements.
void PressLoneButton(HWND box) {
  HWND view = ::GetDlgItem(box, kVwViewControlId);
  if (view == nullptr) view = box;
  RECT client{};
  ::GetClientRect(view, &client);
  const LPARAM point = MAKELPARAM(client.right - 70, client.bottom - 22);
  ::PostMessageW(view, WM_MOUSEMOVE, 0, point);
  ::PostMessageW(view, WM_LBUTTONDOWN, MK_LBUTTON, point);
  ::PostMessageW(view, WM_LBUTTONUP, 0, point);
}

// Picture files in name order; the number prefix keeps the order of writing.
std::vector<std::wstring> PictureFiles(const std::wstring& folder) {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW found{};
  HANDLE search = ::FindFirstFileW((folder + L"*.png").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    names.push_back(found.cFileName);
  } while (::FindNextFileW(search, &found));
  ::FindClose(search);
  std::sort(names.begin(), names.end());
  return names;
}

// "03_failed_2.png" -> "failed_2".
std::string StageOf(const std::wstring& file) {
  const size_t start = file.find(L'_') + 1;
  const size_t end = file.rfind(L".png");
  std::string stage;
  for (size_t i = start; i < end; ++i) stage += static_cast<char>(file[i]);
  return stage;
}

SIZE PictureSize(const std::wstring& path) {
  std::string png;
  if (!ReadWholeFile(path, &png) || png.size() < 24) return {0, 0};
  auto big_endian = [&png](size_t at) {
    return static_cast<LONG>(static_cast<uint8_t>(png[at]) << 24 | static_cast<uint8_t>(png[at + 1]) << 16 |
                             static_cast<uint8_t>(png[at + 2]) << 8 | static_cast<uint8_t>(png[at + 3]));
  };
  return {big_endian(16), big_endian(20)};
}

}  // namespace

bool MakeChannelInstaller(const std::wstring& path, const wchar_t* archive_name) {
  static std::string installer;
  if (installer.empty() && !ReadWholeFile(KINST_INSTALLER_EXE, &installer)) {
    ADD_FAILURE() << "kinstaller.exe is not built";
    return false;
  }
  std::string archive, block;
  if (!ReadWholeFile(BesideThisProgram(archive_name), &archive) || !MakeBlock({archive}, &block)) {
    ADD_FAILURE() << "no archive " << archive_name;
    return false;
  }
  std::string image = installer;
  return AttachBlock(block, &image) == AttachResult::kOk && WriteWholeFile(path, image);
}

InstallerRunner::InstallerRunner(std::wstring folder)
    : temp_(folder + L"temp\\"), pictures_(folder + L"pictures\\") {
  ::CreateDirectoryW(temp_.c_str(), nullptr);
}

InstallerRun InstallerRunner::Run(const std::wstring& program, const std::wstring& arguments,
                                  Interaction interaction, DWORD limit_ms) {
  InstallerRun run;
  std::wstring command_line = L"\"" + program + L"\"" + (arguments.empty() ? L"" : L" " + arguments);
  STARTUPINFOW startup = {sizeof startup};
  PROCESS_INFORMATION info = {};
  {
    // The child takes its environment at creation.
    const std::wstring temp_variable = temp_.substr(0, temp_.size() - 1);
    const std::wstring pictures_variable = pictures_.substr(0, pictures_.size() - 1);
    EnvironmentValue tmp(L"TMP", temp_variable.c_str());
    EnvironmentValue temp(L"TEMP", temp_variable.c_str());
    EnvironmentValue pictures(kStagePicturesVariable, pictures_variable.c_str());
    if (!::CreateProcessW(program.c_str(), &command_line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                          &startup, &info)) {
      ADD_FAILURE() << "the installer did not start: " << ::GetLastError();
      return run;
    }
  }
  ScopedHandle process(info.hProcess), thread(info.hThread);

  const DWORD started = ::GetTickCount();
  bool acted = false;
  DWORD box_seen = 0;
  while (::WaitForSingleObject(process.get(), kPollMs) == WAIT_TIMEOUT) {
    if (::GetTickCount() - started > limit_ms) {
      ::TerminateProcess(process.get(), 1);
      ::WaitForSingleObject(process.get(), 5000);
      ADD_FAILURE() << "the installer did not end within " << limit_ms << " ms";
      break;
    }
    if (acted) continue;
    if (interaction == Interaction::kCloseOnFailure) {
      bool failed = false;
      for (const std::wstring& file : PictureFiles(pictures_)) failed |= StageOf(file).rfind("failed", 0) == 0;
      HWND window = failed ? MainWindowOf(info.dwProcessId) : nullptr;
      if (window != nullptr) {
        run.title = TitleOf(window);
        ::PostMessageW(window, WM_CLOSE, 0, 0);
        acted = true;
      }
    } else if (interaction == Interaction::kDismissNotice) {
      HWND box = VisibleBoxOf(info.dwProcessId);
      if (box == nullptr) {
        box_seen = 0;
      } else if (box_seen == 0) {
        box_seen = ::GetTickCount();
      } else if (::GetTickCount() - box_seen >= kSettleMs) {
        PressLoneButton(box);
        run.notice_dismissed = true;
        acted = true;
      }
    }
  }
  run.ended = ::WaitForSingleObject(process.get(), 0) == WAIT_OBJECT_0 && ::GetTickCount() - started <= limit_ms;
  ::GetExitCodeProcess(process.get(), &run.exit_code);

  const std::vector<std::wstring> files = PictureFiles(pictures_);
  for (const std::wstring& file : files) run.stages.push_back(StageOf(file));
  if (!files.empty()) run.first_picture = PictureSize(pictures_ + files.front());
  return run;
}

std::vector<std::string> InstallerRunner::LogMessages() const {
  std::string text;
  std::vector<std::string> messages;
  if (!ReadWholeFile(temp_ + L"kinst.log", &text)) return messages;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find("\r\n", start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    // "<date> <time> <ms>  message"
    const size_t separator = line.find("  ");
    if (separator != std::string::npos) messages.push_back(line.substr(separator + 2));
    start = end + 2;
  }
  return messages;
}

bool InstallerRunner::PicturePixel(const std::string& stage, int x, int y, uint32_t* colour) const {
  for (const std::wstring& file : PictureFiles(pictures_)) {
    if (StageOf(file) != stage) continue;
    ScopedGpImage image = DecodeImageFile(pictures_ + file);
    if (image == nullptr) return false;
    Gdiplus::ARGB argb = 0;
    if (gp::GdipBitmapGetPixel(static_cast<Gdiplus::GpBitmap*>(image.get()), x, y, &argb) != Gdiplus::Ok) return false;
    *colour = argb & 0xFFFFFF;
    return true;
  }
  return false;
}

}  // namespace kbase::test
