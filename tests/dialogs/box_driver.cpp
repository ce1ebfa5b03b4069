#include "box_driver.h"

#include <gtest/gtest.h>

#include "dialogs/ui_tables.h"
#include "support/png_writer.h"
#include "support/win_test_util.h"
#include "ui/gdi_owner.h"
#include "ui/vw_modal_host.h"
#include "ui/vw_notify.h"
#include "ui/vw_resource_loader.h"

namespace kbase::test {
namespace {

ModalDriver* g_driver = nullptr;
constexpr wchar_t kOverlayClass[] = L"VwWndAnimateOverlay";

}  // namespace

ModalDriver::ModalDriver(std::vector<Step> steps, DWORD limit_ms)
    : steps_(std::move(steps)), started_(::GetTickCount()), limit_ms_(limit_ms) {
  g_driver = this;
  timer_ = ::SetTimer(nullptr, 0, 20, &ModalDriver::Tick);
}

ModalDriver::~ModalDriver() {
  ::KillTimer(nullptr, timer_);
  g_driver = nullptr;
}

bool ModalDriver::TakeQuit() {
  MSG quit;
  return ::PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != FALSE;
}

void CALLBACK ModalDriver::Tick(HWND, UINT, UINT_PTR, DWORD) {
  ModalDriver* self = g_driver;
  if (self == nullptr || self->finished() || self->timed_out_) return;
  if (::GetTickCount() - self->started_ > self->limit_ms_) {
    self->timed_out_ = true;
    ADD_FAILURE() << "the script stopped at step " << self->next_;
    ::PostQuitMessage(0);
    return;
  }
  // Counted before it runs: a step that opens a modal window lets the later steps run in
  // that window's loop.
  const size_t index = self->next_++;
  if (!self->steps_[index]()) self->next_ = index;
}

HWND SettledModalHost(HWND not_this) {
  HWND host = VwCurrentModalHost();
  if (host == nullptr || host == not_this || !::IsWindowVisible(host)) return nullptr;
  // Only this process's animation counts: another program's windows share the desktop.
  for (HWND overlay = nullptr; (overlay = ::FindWindowExW(nullptr, overlay, kOverlayClass, nullptr)) != nullptr;) {
    DWORD owner = 0;
    ::GetWindowThreadProcessId(overlay, &owner);
    if (owner == ::GetCurrentProcessId()) return nullptr;
  }
  return host;
}

void ClickElement(CVwViewImpl& view, HWND target, int id) {
  CVwWindow* element = view.FindElement(id);
  ASSERT_NE(element, nullptr) << id;
  const VwRect& r = element->rect();
  const LPARAM point = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  ::SendMessageW(target, WM_MOUSEMOVE, 0, point);
  ::SendMessageW(target, WM_LBUTTONDOWN, MK_LBUTTON, point);
  ::SendMessageW(target, WM_LBUTTONUP, 0, point);
}

void NotifyClick(HWND popup, int id) {
  VwNotifyElementTag record{};
  record.header.hwndFrom = ::GetDlgItem(popup, kVwViewControlId);
  record.header.idFrom = kVwViewControlId;
  record.header.code = kVwNotifyClick;
  record.id = id;
  record.tag = "dlgbtn";
  ::SendMessageW(popup, WM_NOTIFY, kVwViewControlId, reinterpret_cast<LPARAM>(&record));
}

void LoadBuiltInTables() {
  VwResourceLoader::Instance().SetResourceFolder(L"");
  VwResourceLoader::Instance().SetPreferFolder(false);
  VwResourceLoader::Instance().ClearImageCache();
  LoadUiTables(L"", false);
}

void PrintWindowInto(HWND window, CVwBitmap* bitmap) {
  RECT client{};
  ::GetClientRect(window, &client);
  bitmap->Create(client.right, client.bottom);
  BitmapDc dc(bitmap->handle());
  ::SendMessageW(window, WM_PRINT, reinterpret_cast<WPARAM>(dc.get()), PRF_CLIENT);
  ::GdiFlush();
}

void SaveSnapshot(const CVwBitmap& bitmap, const wchar_t* name) {
  std::vector<uint32_t> pixels;
  for (int y = 0; y < bitmap.height(); ++y)
    for (int x = 0; x < bitmap.width(); ++x) pixels.push_back(bitmap.at(x, y) | 0xFF000000u);
  const std::wstring folder = BesideThisProgram(L"snapshots");
  ::CreateDirectoryW(folder.c_str(), nullptr);
  WriteWholeFile(folder + L"\\" + name, EncodePng(bitmap.width(), bitmap.height(), pixels));
}

}  // namespace kbase::test
