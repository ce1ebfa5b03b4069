// The message boxes and the recommendation pop-up under Wine: what each set of flags,
// variants and texts shows, which end code each click gives (clicked with real mouse
// messages on the view), the close animation that ends the modal run, the owner rules,
// the header gradient and the shadow picture, the close confirmation's font-dependent
// positions, the pop-up's corner, and a layout that cannot be loaded. Snapshots of each
// window go to snapshots\ beside the program.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "box_driver.h"
#include "dialogs/lite_msgbox.h"
#include "dialogs/new_msgbox.h"
#include "dialogs/recommend_pop_dlg.h"
#include "res/resource_ids.h"
#include "support/log_capture.h"
#include "support/win_test_util.h"
#include "ui/controls/vw_image_wnd.h"
#include "ui/gdi_owner.h"
#include "ui/vw_resource_loader.h"
#include "ui/vw_skin_pool.h"
#include "ui/wnd_animate.h"

namespace kbase {
namespace {

using test::ModalDriver;

constexpr wchar_t kTwoLines[] = L"第一行\n第二行";
constexpr wchar_t kThreeLines[] = L"第一行\n第二行\n第三行\n仍是第三行";

// A plain visible top-level window to own a box.
class OwnerWindow {
 public:
  OwnerWindow()
      : window_(::CreateWindowExW(0, L"STATIC", L"owner", WS_POPUP | WS_VISIBLE, 50, 50, 500, 400, nullptr, nullptr,
                                  nullptr, nullptr)) {}
  ~OwnerWindow() { ::DestroyWindow(window_); }
  HWND get() const { return window_; }

 private:
  HWND window_;
};

std::string SkinOf(CVwViewImpl& view, int id) {
  auto* image = dynamic_cast<CVwImageWnd*>(view.FindElement(id));
  return image != nullptr ? image->skin() : "<none>";
}

bool Shown(CVwViewImpl& view, int id) {
  CVwWindow* element = view.FindElement(id);
  return element != nullptr && element->IsVisibleInTree();
}

class MessageBoxesTest : public ::testing::Test {
 protected:
  void SetUp() override { test::LoadBuiltInTables(); }
  void TearDown() override { EXPECT_FALSE(ModalDriver::TakeQuit()) << "a script timed out"; }
};

// ---------------------------------------------------------------- KNewMsgbox

struct NewBoxCase {
  const char* name;
  const wchar_t* text;
  const wchar_t* first;
  const wchar_t* second;
  int flags;
  int icon;
  int variant;
  int logo;
  int click;
  int end_code;
  std::vector<int> shown;
  std::vector<int> hidden;
  std::map<int, std::wstring> texts;
  std::map<int, VwRect> rects;
  const char* icon_skin;
  const wchar_t* snapshot;  // null: none
};

const NewBoxCase kNewBoxCases[] = {
    {"reboot notice: flags 2 alone", L"您安装Tovel后尚未重新启动系统，重启后即可\n享受Tovel的全面保护！", L"", L"我知道了", 2, 2,
     0, 0, 1010, 2,
     {1003, 1004, 1010},
     {1008, 1006, 1007, 1012},
     {{1003, L"您安装Tovel后尚未重新启动系统，重启后即可"}, {1004, L"享受Tovel的全面保护！"}, {1011, L"我知道了"}},
     {{1010, {330, 155, 409, 181}}},
     "circle_blue_i",
     L"new_msgbox_reboot_notice.png"},
    {"variant 1: both buttons, the second line as explanation", kTwoLines, L"确认", L"安全安装", 3, 3, 1, 0, 1008, 1,
     {1003, 1004, 1008, 1010},
     {1006, 1007, 1012},
     {{1003, L"第一行"}, {1004, L"第二行"}, {1009, L"确认"}, {1011, L"安全安装"}},
     {{1004, {92, 88, 419, 103}}, {1008, {244, 155, 323, 181}}, {1010, {340, 155, 419, 181}}},
     "circle_red_exclamation",
     L"new_msgbox_variant1.png"},
    {"variant 2: three lines, closed with the close button", kThreeLines, L"确认", L"安全安装", 3, 3, 2, 1, 1000, 32,
     {1003, 1004, 1012, 1008, 1010},
     {1006, 1007},
     {{1003, L"第一行"}, {1004, L"第二行"}, {1012, L"第三行\n仍是第三行"}},
     {{1003, {92, 58, 419, 73}}, {1004, {92, 78, 419, 93}}, {1012, {92, 98, 419, 113}}},
     "circle_red_exclamation",
     L"new_msgbox_variant2.png"},
    {"links instead of buttons, the first clicked", L"没有换行的一句话", L"链接一", L"链接二", 4 | 8, 1, 0, 0, 1006, 4,
     {1003, 1006, 1007},
     {1004, 1008, 1010, 1012},
     {{1003, L"没有换行的一句话"}, {1006, L"链接一"}, {1007, L"链接二"}},
     {},
     "circle_blue_tick",
     L"new_msgbox_links.png"},
    {"links, the second clicked", L"一句话", L"链接一", L"链接二", 4 | 8, 0, 0, 0, 1007, 8,
     {1006, 1007},
     {1008, 1010},
     {},
     {},
     "circle_blue_question",
     nullptr},
    {"flag 1 hides the first link; default label; no check box in this layout", L"一句话", L"", L"", 1 | 4 | 16, 0, 0,
     0, 1008, 1,
     {1008},
     {1006, 1007, 1010},
     {{1009, L"确定"}},
     {{1008, {244, 155, 323, 181}}},
     "circle_blue_question",
     nullptr},
    {"a variant without a line break changes nothing", L"一句话", L"", L"", 0, 9, 1, 0, 1000, 32,
     {1003},
     {1004, 1008, 1010, 1006, 1007, 1012},
     {},
     {{1003, {92, 63, 419, 81}}},
     "circle_blue_question",
     nullptr},
};

TEST_F(MessageBoxesTest, NewBoxShowsWhatItsArgumentsAskAndEndsWithTheClickedCode) {
  for (const NewBoxCase& c : kNewBoxCases) {
    SCOPED_TRACE(c.name);
    OwnerWindow owner;
    KNewMsgbox box(c.text, L"标题", c.first, c.second, c.flags, c.icon, c.variant, c.logo);
    bool checked = false;
    ModalDriver driver({[&] {
      if (test::SettledModalHost() != box.hwnd()) return false;
      checked = true;
      CVwDialogView& view = box.view();
      EXPECT_FALSE(::IsWindowEnabled(owner.get())) << "the owner is disabled while the box is up";
      EXPECT_EQ(::GetWindow(box.hwnd(), GW_OWNER), owner.get());
      for (int id : c.shown) EXPECT_TRUE(Shown(view, id)) << id;
      for (int id : c.hidden) EXPECT_FALSE(Shown(view, id)) << id;
      for (const auto& [id, text] : c.texts) EXPECT_EQ(view.FindElement(id)->text(), text) << id;
      for (const auto& [id, rect] : c.rects) EXPECT_EQ(view.FindElement(id)->rect(), rect) << id;
      EXPECT_EQ(SkinOf(view, 1002), c.icon_skin);
      EXPECT_EQ(SkinOf(view, 900), c.logo != 0 ? "messagebox_install_logo" : "");
      EXPECT_EQ(view.FindElement(1001), nullptr) << "the title has no element to show in";
      if (c.snapshot != nullptr) {
        CVwBitmap printed;
        test::PrintWindowInto(box.view_window(), &printed);
        test::SaveSnapshot(printed, c.snapshot);
      }
      test::ClickElement(view, box.view_window(), c.click);
      return true;
    }});
    EXPECT_EQ(box.Show(owner.get()), c.end_code);
    EXPECT_TRUE(checked);
    EXPECT_TRUE(::IsWindowEnabled(owner.get()));
    EXPECT_EQ(box.hwnd(), nullptr) << "the window is gone";
  }
}

TEST_F(MessageBoxesTest, TheSecondLineGoesGreyInVariantOne) {
  KNewMsgbox box(kTwoLines, L"", L"", L"", 3, 0, 1, 0);
  ASSERT_NE(box.Create(nullptr), nullptr);
  EXPECT_EQ(box.view().FindElement(1004)->style_name(), "lite_msg_boxtext_explain");
  EXPECT_EQ(box.view().FindElement(1003)->style_name(), "new_msg_text");
}

TEST_F(MessageBoxesTest, SplittingKeepsEverythingAfterTheSecondBreakInTheThirdLine) {
  struct Case {
    const wchar_t* text;
    int breaks;
    const wchar_t* lines[3];
  } const cases[] = {
      {L"", 0, {L"", L"", L""}},
      {L"a", 0, {L"a", L"", L""}},
      {L"a\nb", 1, {L"a", L"b", L""}},
      {L"\n", 1, {L"", L"", L""}},
      {L"a\nb\nc\nd", 2, {L"a", L"b", L"c\nd"}},
  };
  for (const Case& c : cases) {
    const BoxTextLines split = SplitBoxText(c.text);
    EXPECT_EQ(split.breaks, c.breaks) << c.text;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(split.lines[i], c.lines[i]) << c.text << " line " << i;
  }
}

TEST_F(MessageBoxesTest, ClosingRunsTheCloseAnimationBeforeTheLoopEnds) {
  KNewMsgbox box(L"一句话", L"", L"", L"", 1, 0, 0, 0);
  bool hidden_before_end = false;
  ModalDriver driver({[&] {
                        if (test::SettledModalHost() != box.hwnd()) return false;
                        EXPECT_EQ(CWndAnimate::FrameCounter(kAnimateOpen), 12) << "the open run reached its last frame";
                        test::ClickElement(box.view(), box.view_window(), 1008);
                        // The close run hides the box at once; the loop goes on until 1027.
                        hidden_before_end = !::IsWindowVisible(box.hwnd()) && ::IsWindow(box.hwnd());
                        EXPECT_EQ(box.stored_code(), 1);
                        // A second click while closing changes nothing.
                        test::ClickElement(box.view(), box.view_window(), 1000);
                        return true;
                      }});
  EXPECT_EQ(box.Show(nullptr), 1);
  EXPECT_TRUE(hidden_before_end);
  EXPECT_EQ(CWndAnimate::FrameCounter(kAnimateClose), 12);
}

TEST_F(MessageBoxesTest, WithoutAnimationTheClickEndsAtOnce) {
  KNewMsgbox box(L"一句话", L"", L"", L"", 2, 0, 0, 0);
  box.set_animate(false);
  ModalDriver driver({[&] {
    if (test::SettledModalHost() != box.hwnd()) return false;
    test::ClickElement(box.view(), box.view_window(), 1010);
    return true;
  }});
  EXPECT_EQ(box.Show(nullptr), 2);
}

TEST_F(MessageBoxesTest, HeaderIsAHorizontalGradientAndTheShadowTheNinePartPicture) {
  KNewMsgbox box(kTwoLines, L"", L"", L"", 3, 0, 0, 0);
  ASSERT_NE(box.Create(nullptr), nullptr);
  CVwBitmap printed;
  test::PrintWindowInto(box.view_window(), &printed);
  // Along the header: 0x2F91D7 at x 0, moving towards 0x226AC0 over 665 pixels.
  auto channel = [](uint32_t pixel, int shift) { return static_cast<int>((pixel >> shift) & 0xFF); };
  struct Probe {
    int x;
    double t;
  } const probes[] = {{2, 2.5 / 665}, {200, 200.5 / 665}, {400, 400.5 / 665}};
  for (const Probe& p : probes) {
    const uint32_t pixel = printed.at(p.x, 15);
    EXPECT_NEAR(channel(pixel, 16), 0x2F + (0x22 - 0x2F) * p.t, 3) << p.x;
    EXPECT_NEAR(channel(pixel, 8), 0x91 + (0x6A - 0x91) * p.t, 3) << p.x;
    EXPECT_NEAR(channel(pixel, 0), 0xD7 + (0xC0 - 0xD7) * p.t, 3) << p.x;
  }
  // 30 pixels high: the body below is the white ground.
  EXPECT_EQ(printed.at(200, 29) & 0xFFFFFF, printed.at(200, 15) & 0xFFFFFF);
  EXPECT_EQ(printed.at(200, 31) & 0xFFFFFF, 0xFFFFFFu);

  // The hook paints "cnm_showdow" over the whole shadow as nine parts: its darkest band
  // lies 28 pixels in from every edge whatever the size, the corners and the middle
  // stay clear.
  CVwBitmap shadow;
  ASSERT_TRUE(shadow.Create(120, 100));
  {
    BitmapDc dc(shadow.handle());
    ASSERT_TRUE(box.PaintShadow(dc.get(), 120, 100));
  }
  ::GdiFlush();
  auto alpha = [&shadow](int x, int y) { return static_cast<int>(shadow.at(x, y) >> 24); };
  EXPECT_EQ(alpha(0, 0), 0);
  EXPECT_EQ(alpha(119, 99), 0);
  EXPECT_EQ(alpha(60, 50), 0) << "the middle is the dialog's";
  for (const POINT& band : {POINT{27, 50}, POINT{92, 50}, POINT{60, 27}, POINT{60, 72}}) {
    EXPECT_GT(alpha(band.x, band.y), 50) << band.x << "," << band.y;
    EXPECT_LT(alpha(band.x, band.y), 100) << band.x << "," << band.y;
  }
  EXPECT_LT(alpha(10, 50), 20) << "fading out towards the edge";
}

TEST_F(MessageBoxesTest, AMissingLayoutGivesZeroLeavesTheOwnerEnabledAndSaysWhy) {
  test::TempFolder folder;
  ASSERT_TRUE(test::WriteWholeFile(folder.File(L"11003.xml"), "<dlg/>"));
  ASSERT_TRUE(test::WriteWholeFile(folder.File(L"11004.xml"), "not xml"));
  ASSERT_TRUE(test::WriteWholeFile(folder.File(L"11005.xml"), "<layer"));
  VwResourceLoader::Instance().SetResourceFolder(folder.path());
  VwResourceLoader::Instance().SetPreferFolder(true);
  OwnerWindow owner;
  test::LogCapture log;
  KNewMsgbox box(L"x", L"", L"", L"", 1, 0, 0, 0);
  EXPECT_EQ(box.Show(owner.get()), 0);
  KLiteMsgbox lite(0);
  EXPECT_EQ(lite.Show(owner.get()), 0);
  KRecommendPopDlg popup;
  EXPECT_EQ(popup.Show(), 0);
  EXPECT_TRUE(::IsWindowEnabled(owner.get()));
  VwResourceLoader::Instance().SetPreferFolder(false);
  VwResourceLoader::Instance().SetResourceFolder(L"");
  const std::vector<std::string> lines = log.Messages();
  for (const char* expected : {"KNewMsgbox: layout 11003 is missing or not a layer document",
                               "KLiteMsgbox: layout 11004 is missing or not a layer document",
                               "KRecommendPopDlg: layout 11005 is missing or not a layer document"}) {
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [&](const std::string& line) { return line.find(expected) != std::string::npos; }),
              1)
        << expected;
  }
}

// ---------------------------------------------------------------- KLiteMsgbox

TEST_F(MessageBoxesTest, LiteBoxPlacesItsTwoLinesByTheDefaultFace) {
  struct Case {
    const wchar_t* face;
    VwRect first;
    VwRect second;
  } const cases[] = {
      {L"微软雅黑", {100, 55, 380, 80}, {100, 81, 380, 106}},
      {L"Microsoft YaHei", {100, 55, 380, 80}, {100, 81, 380, 106}},
      {L"宋体", {100, 49, 380, 74}, {100, 75, 380, 101}},
      {L"Tahoma", {100, 49, 380, 74}, {100, 75, 380, 101}},
  };
  for (const Case& c : cases) {
    KLiteMsgbox box(c.face == std::wstring(L"宋体") ? 1 : 0);
    box.set_font_face(c.face);
    ASSERT_NE(box.Create(nullptr), nullptr);
    CVwDialogView& view = box.view();
    EXPECT_EQ(view.FindElement(103)->rect(), c.first) << c.face;
    EXPECT_EQ(view.FindElement(104)->rect(), c.second) << c.face;
    EXPECT_EQ(view.FindElement(103)->text(), L"关闭后会中断软件安装流程，");
    EXPECT_EQ(view.FindElement(104)->text(), L"是否关闭？");
    EXPECT_TRUE(Shown(view, 104) && Shown(view, 108) && Shown(view, 110));
    EXPECT_FALSE(Shown(view, 106) || Shown(view, 107));
    EXPECT_EQ(SkinOf(view, 99), c.face == std::wstring(L"宋体") ? "messagebox_install_logo" : "");
    wchar_t caption[32] = {};
    ::GetWindowTextW(box.hwnd(), caption, 32);
    EXPECT_STREQ(caption, L"Tovel");
  }
}

TEST_F(MessageBoxesTest, LiteBoxEndCodesAndConfirmation) {
  struct Case {
    int click;
    int end_code;
    bool confirmed;
  } const cases[] = {{108, 1, true}, {110, 2, false}, {100, 32, false}};
  for (const Case& c : cases) {
    KLiteMsgbox box(0);
    ModalDriver driver({[&] {
      if (test::SettledModalHost() != box.hwnd()) return false;
      if (c.click == 108) {
        CVwBitmap printed;
        test::PrintWindowInto(box.view_window(), &printed);
        test::SaveSnapshot(printed, L"lite_msgbox.png");
      }
      test::ClickElement(box.view(), box.view_window(), c.click);
      return true;
    }});
    const int code = box.Show(nullptr);
    EXPECT_EQ(code, c.end_code) << c.click;
    EXPECT_EQ(KLiteMsgbox::Confirmed(code), c.confirmed) << c.click;
  }
  EXPECT_EQ(CLiteWndAnimate::FrameCounter(kAnimateClose), 12);
}

// ---------------------------------------------------------------- KRecommendPopDlg

TEST_F(MessageBoxesTest, PopupSitsInTheBottomRightCornerWithoutActivationAndEndsByItsButtons) {
  RECT work{};
  ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  struct Case {
    int click;
    int end_code;
  } const cases[] = {{2002, 1}, {2003, 2}};
  for (const Case& c : cases) {
    KRecommendPopDlg popup;
    RECT placed{};
    bool took_activation = true;
    ModalDriver driver({[&] {
      HWND host = test::SettledModalHost();
      if (host != popup.hwnd()) return false;
      ::GetWindowRect(host, &placed);
      if (placed.right != work.right) return false;  // not placed yet
      // It appears beside whatever the user is doing, never in its way.
      took_activation = ::GetForegroundWindow() == host || ::GetActiveWindow() == host;
      if (c.click == 2002) {
        CVwBitmap printed;
        test::PrintWindowInto(popup.view_window(), &printed);
        test::SaveSnapshot(printed, L"recommend_pop.png");
      }
      test::ClickElement(popup.view(), popup.view_window(), c.click);
      return true;
    }});
    EXPECT_EQ(popup.Show(), c.end_code);
    EXPECT_FALSE(took_activation);
    EXPECT_EQ(placed.right, work.right);
    EXPECT_EQ(placed.bottom, work.bottom);
    EXPECT_EQ(placed.right - placed.left, 300);
    EXPECT_EQ(placed.bottom - placed.top, 200);
  }
}

}  // namespace
}  // namespace kbase
