// Two threads that each run skinned windows at once: a message box runs modally on a
// second thread while a window lives and paints on the first, both laying out, measuring
// text, hit testing and loading the same skins, images and new fonts. Each round starts
// from emptied pools so that the lazy loads race; both windows must end as asked and
// show their skins.
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <cstdio>
#include <string>

#include "common/win/scoped_thread.h"
#include "support/png_writer.h"
#include "support/win_test_util.h"
#include "ui/vw_bitmap.h"
#include "ui/vw_dialog_impl.h"
#include "ui/vw_dialog_view_ex.h"
#include "ui/vw_font_pool.h"
#include "ui/vw_resource_loader.h"
#include "ui/vw_skin_pool.h"
#include "ui/vw_style_table.h"

namespace kbase {
namespace {

constexpr UINT kStep = WM_APP + 7;
constexpr int kRounds = 6;
constexpr int kBoxSteps = 40;

// A layer with skinned buttons and texts in a font of its own; `font` is 4 hex digits.
std::string Layer(const char* font) {
  char text[1024];
  std::snprintf(text, sizeof(text), R"(<layer width="240" height="120" noborder="1" frame="back">
      <body>
        <text id="1" pos="10,10,w32,h32" class="red"/>
        <text id="2" pos="60,10,w32,h32" class="green"/>
        <text id="3" pos="10,60" font="%s" crtext="000000">Threads and fonts</text>
      </body></layer>)", font);
  return text;
}

// The frame colour shows through the body's empty middle; button pixels show the skins.
void ExpectSkins(const CVwBitmap& buffer, const char* who) {
  EXPECT_EQ(buffer.at(200, 100) & 0xFFFFFF, 0x404040u) << who;
  EXPECT_EQ(buffer.at(26, 26) & 0xFFFFFF, 0xFF0000u) << who;
  EXPECT_EQ(buffer.at(76, 26) & 0xFFFFFF, 0x00FF00u) << who;
}

class Box : public CVwDialogImpl {
 public:
  Box() : CVwDialogImpl(0) {}
  BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM, LPARAM, LRESULT& result) override {
    if (message == WM_INITDIALOG) {
      ::PostMessageW(window, kStep, 0, 0);
      result = TRUE;
      return TRUE;
    }
    if (message != kStep) return FALSE;
    // Hit tests, text with a natural size, repaints: the pools are read on this thread.
    ::SendMessageW(view_window(), WM_MOUSEMOVE, 0, MAKELPARAM(20 + step_ % 60, 20));
    view().SetElementText(3, step_ % 2 == 0 ? L"Threads and fonts" : L"A longer line of text");
    view().RepaintAll();
    if (++step_ < kBoxSteps) {
      ::PostMessageW(window, kStep, 0, 0);
    } else {
      view().SetElementText(3, L"Threads and fonts");
      view().RepaintAll();
      painted_ok = view().back_buffer().valid();
      if (painted_ok) ExpectSkins(view().back_buffer(), "box");
      EndDialog(42);
    }
    return TRUE;
  }
  bool painted_ok = false;

 private:
  int step_ = 0;
};

TEST(UiThreads, ModalBoxOnASecondThreadWhileTheFirstPaints) {
  test::TempFolder folder;
  ASSERT_TRUE(test::WriteWholeFile(folder.File(L"400.png"), test::FramesPng(32, 32, {0xFFFF0000})));
  ASSERT_TRUE(test::WriteWholeFile(folder.File(L"401.png"), test::FramesPng(32, 32, {0xFF00FF00})));
  ASSERT_TRUE(test::WriteWholeFile(folder.File(L"402.png"), test::FramesPng(8, 8, {0xFF404040})));
  VwResourceLoader::Instance().SetResourceFolder(folder.path());
  VwStyleTable::Instance().Clear();
  VwStyleTable::Instance().LoadFromText(R"(<style><class name="red" skin="red"/><class name="green" skin="green"/></style>)");

  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE(round);
    // Emptied while no window runs: both threads make skins, images and fonts anew.
    VwSkinPool::Instance().Clear();
    VwResourceLoader::Instance().ClearImageCache();
    VwSkinPool::Instance().LoadFromText(
        R"(<skins><png name="red" src="400"/><png name="green" src="401"/><png name="back" src="402"/></skins>)");
    char main_font[8], box_font[8];
    std::snprintf(main_font, sizeof(main_font), "%02X01", 0x0C + 2 * round);
    std::snprintf(box_font, sizeof(box_font), "%02X01", 0x0D + 2 * round);

    CVwDialogViewEx window(0);
    ASSERT_EQ(window.LoadFromText(Layer(main_font)), 1);
    ASSERT_NE(window.Create(nullptr), nullptr);
    ::ShowWindow(window.hwnd(), SW_SHOWNOACTIVATE);

    std::atomic<int> box_result{-1};
    std::atomic<bool> box_painted{false};
    ScopedThread second;
    ASSERT_TRUE(second.Start([&] {
      Box box;
      if (box.LoadFromText(Layer(box_font)) == 1) {
        box.set_show_without_activation(true);
        box_result = box.DoModal();
        box_painted = box.painted_ok;
      }
      return DWORD{0};
    }));

    // The first thread keeps laying out, measuring, hit testing and painting until the
    // box has ended.
    int steps = 0;
    while (!second.Wait(0) && steps < 20000) {
      ::SendMessageW(window.hwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(20 + steps % 60, 20));
      window.SetElementText(3, steps % 2 == 0 ? L"Threads and fonts" : L"Another line, longer");
      ::SetWindowPos(window.hwnd(), nullptr, 0, 0, 240 + steps % 3, 120, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
      window.RepaintAll();
      MSG message;
      while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
      }
      ++steps;
    }
    ASSERT_TRUE(second.Wait(20000));
    EXPECT_EQ(box_result.load(), 42);
    EXPECT_TRUE(box_painted.load());
    ::SetWindowPos(window.hwnd(), nullptr, 0, 0, 240, 120, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    window.RepaintAll();
    ExpectSkins(window.back_buffer(), "window");
    EXPECT_NE(VwFontPool::Instance().Font(static_cast<uint16_t>(0x0D01 + 0x200 * round), false), nullptr);
  }
  VwSkinPool::Instance().Clear();
  VwResourceLoader::Instance().ClearImageCache();
  VwStyleTable::Instance().Clear();
  VwResourceLoader::Instance().SetResourceFolder(L"");
}

}  // namespace
}  // namespace kbase
