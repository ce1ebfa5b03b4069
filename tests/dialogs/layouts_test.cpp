// The layouts of the installer's windows, compiled in as module resources: each loads
// through the framework into a window of its size and form, with every element the
// dialogs address, and the skins and styles they name exist in the built-in tables.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "box_driver.h"
#include "res/resource_ids.h"
#include "ui/vw_dialog_impl.h"
#include "ui/vw_dialog_view_ex.h"
#include "ui/vw_skin_pool.h"
#include "ui/vw_style_table.h"

namespace kbase {
namespace {

struct LayoutCase {
  int number;
  bool single_window;  // CVwDialogViewEx, else the popup form
  int width;
  int height;
  std::vector<int> present;
  std::vector<int> absent;
  std::vector<int> hidden;  // present but hidden until the dialog shows them
  std::vector<const char*> skins;
};

const LayoutCase kLayouts[] = {
    {IDR_LAYOUT_MAIN_WINDOW, true, 458, 314,
     {1, 2, 3, 100, 106, 200, 201, 205, 206, 400, 401, 500, 501, 507, 508, 509, 1001, 1002, 1003},
     {},
     {200, 400, 500, 509},
     {"mainbg_banner0", "mainbg_banner1", "mainbg_banner2", "mainbg_banner3", "mainbg_new", "mainbg_error",
      "mainbg_error_new", "downloader_error", "downloader_progressbar", "close", "minimize", "close_new",
      "minimize_new", "headlogo", "progressbg", "progresspos"}},
    {IDR_LAYOUT_NEW_MSGBOX, false, 440, 190,
     {1000, 1002, 1003, 1004, 1006, 1007, 1008, 1009, 1010, 1011, 1012, 115, 900},
     {1001, 1005},
     {1004, 1006, 1007, 1008, 1010, 1012},
     {"circle_blue_question", "circle_blue_tick", "circle_blue_i", "circle_red_exclamation",
      "messagebox_install_logo", "cnm_showdow", "msgbox_close", "msgbox_btn_ok", "msgbox_btn_cancel"}},
    {IDR_LAYOUT_LITE_MSGBOX, false, 400, 170,
     {99, 100, 103, 104, 106, 107, 108, 110},
     {},
     {104, 106, 107, 108, 110},
     {"messagebox_install_logo", "cnm_showdow"}},
    {IDR_LAYOUT_RECOMMEND_POP, false, 300, 200,
     {2001, 2002, 2003},
     {},
     {},
     {"dlg_recommend_bg_png", "dlg_recommend_btnok_png", "dlg_recommend_btncancel_png", "cnm_showdow"}},
    {IDR_LAYOUT_INSTALL_MODE_CHOICE, true, 602, 402,
     {100, 101, 102, 103, 104, 105},
     {},
     {},
     {"mainbg_new", "close_new", "minimize_new", "fast_install_btn"}},
};

class LayoutsTest : public ::testing::Test {
 protected:
  void SetUp() override { test::LoadBuiltInTables(); }
};

void CheckElements(CVwViewImpl& view, const LayoutCase& c) {
  for (int id : c.present) EXPECT_NE(view.FindElement(id), nullptr) << c.number << ": " << id;
  for (int id : c.absent) EXPECT_EQ(view.FindElement(id), nullptr) << c.number << ": " << id;
  for (int id : c.hidden) {
    CVwWindow* element = view.FindElement(id);
    if (element != nullptr) {
      EXPECT_TRUE(element->hidden()) << c.number << ": " << id;
    }
  }
}

TEST_F(LayoutsTest, EachLoadsIntoAWindowWithItsElements) {
  for (const LayoutCase& c : kLayouts) {
    RECT window{};
    if (c.single_window) {
      CVwDialogViewEx dialog(c.number);
      ASSERT_NE(dialog.Create(nullptr), nullptr) << c.number;
      ::GetWindowRect(dialog.hwnd(), &window);
      CheckElements(dialog, c);
      EXPECT_TRUE(dialog.layer().header_fills);
      const LONG_PTR ex_style = ::GetWindowLongPtrW(dialog.hwnd(), GWL_EXSTYLE);
      EXPECT_NE(ex_style & WS_EX_APPWINDOW, 0) << "a taskbar button";
      EXPECT_EQ(ex_style & WS_EX_CLIENTEDGE, 0) << "no border";
      // The choice's background covers the whole window; the main window's banner its top.
      if (c.number == IDR_LAYOUT_INSTALL_MODE_CHOICE) {
        EXPECT_EQ(dialog.FindElement(103)->rect(), (VwRect{0, 0, 602, 402}));
      } else {
        EXPECT_EQ(dialog.FindElement(3)->rect(), (VwRect{0, 0, 458, 224}));
      }
    } else {
      CVwDialogImpl dialog(c.number);
      ASSERT_NE(dialog.Create(nullptr), nullptr) << c.number;
      ::GetWindowRect(dialog.hwnd(), &window);
      CheckElements(dialog.view(), c);
    }
    EXPECT_EQ(window.right - window.left, c.width) << c.number;
    EXPECT_EQ(window.bottom - window.top, c.height) << c.number;
    for (const char* skin : c.skins) EXPECT_NE(VwSkinPool::Instance().Find(skin), nullptr) << skin;
  }
}

TEST_F(LayoutsTest, StylesTheBoxesSwitchToExist) {
  for (const char* style : {"lite_msg_boxtext_explain", "new_msg_text", "new_msg_text_end", "msg_link",
                            "msgbox_btn_ok", "msgbox_btn_cancel", "recommend_btn_ok", "fast_install_btn",
                            "error_page_text_foot_new", "downloader_text"}) {
    EXPECT_TRUE(VwStyleTable::Instance().Contains(style)) << style;
  }
}

}  // namespace
}  // namespace kbase
