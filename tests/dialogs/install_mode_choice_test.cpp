// The install-mode choice under Wine: every path through it (safe install, normal install
// confirmed or turned into safe install, the confirmation closed with its close button,
// closing confirmed or declined) with the end code and the interface events it queued,
// decoded from what the report queue sent to a local endpoint; its icon rule, the
// confirmation's text by pop-up style, its 2-pixel border and a snapshot. Also the
// start-up windows of the installer in a silent run.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "box_driver.h"
#include "dialogs/dialog_windows.h"
#include "dialogs/install_mode_choice.h"
#include "dialogs/recommend_popup.h"
#include "main/run_settings.h"
#include "report/report_endpoint.h"
#include "report/report_helper.h"
#include "report/report_identity.h"
#include "support/win_test_util.h"
#include "ui/vw_modal_host.h"

namespace kbase {
namespace {

using test::ModalDriver;
using Step = ModalDriver::Step;

// Text rows of a box's view with any dark ink between two heights.
int InkRows(HWND popup, int top, int bottom) {
  CVwBitmap printed;
  test::PrintWindowInto(::GetDlgItem(popup, 1000), &printed);
  int rows = 0;
  for (int y = top; y < bottom; ++y) {
    for (int x = 92; x < 400; ++x) {
      const uint32_t pixel = printed.at(x, y) & 0xFFFFFF;
      if (((pixel >> 16) & 0xFF) < 0xA0 && ((pixel >> 8) & 0xFF) < 0xA0 && (pixel & 0xFF) < 0xA0) {
        ++rows;
        break;
      }
    }
  }
  return rows;
}

class InstallModeChoiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::LoadBuiltInTables();
    ASSERT_TRUE(endpoint_.Start());
    KInstallTool::ReportIdentity identity;
    identity.channel = {186, 336, 2};
    identity.install_id = L"00112233445566778899AABBCCDDEEFF";
    identity.device_id = L"device";
    identity.survey_text = L"{\"tovel\":0}";
    KInstallTool::SetReportIdentity(identity);
    KSemReport::GetReportHelper()->StartReporting();
  }
  void TearDown() override {
    KSemReport::GetReportHelper()->StopReporting();
    EXPECT_FALSE(ModalDriver::TakeQuit()) << "a script timed out";
  }

  // The events the endpoint received, once `count` of them are in.
  std::vector<uint32_t> Events(size_t count) {
    EXPECT_TRUE(endpoint_.WaitFor(count, 15000));
    ::Sleep(100);  // nothing more should follow
    std::vector<uint32_t> events;
    for (const auto& message : endpoint_.Messages()) {
      const auto& block = test::TableBlock(message);
      EXPECT_EQ(block.table_id, 5010);
      EXPECT_EQ(block.Number("value"), 2u);
      EXPECT_EQ(block.Number("kind"), 3u);
      EXPECT_EQ(message.blocks.at(0).Number("company_id"), 186u);
      events.push_back(block.Number("event"));
    }
    return events;
  }

  test::TelemetryEndpoint endpoint_;
};

// The choice is up and settled.
Step ChoiceUp(KDetectorMainDlgShell& choice) {
  return [&choice] { return test::SettledModalHost() == choice.hwnd() && choice.hwnd() != nullptr; };
}
Step ClickChoice(KDetectorMainDlgShell& choice, int id) {
  return [&choice, id] {
    test::ClickElement(choice, choice.hwnd(), id);
    return true;
  };
}
// A box over the choice is up and settled; the click goes through its view's notification.
Step ClickBox(KDetectorMainDlgShell& choice, int id) {
  return [&choice, id] {
    HWND box = test::SettledModalHost(choice.hwnd());
    if (box == nullptr) return false;
    test::NotifyClick(box, id);
    return true;
  };
}

struct PathCase {
  const char* name;
  std::vector<Step> (*script)(KDetectorMainDlgShell&);
  int end_code;
  std::vector<uint32_t> events;
};

const PathCase kPaths[] = {
    {"safe install", [](KDetectorMainDlgShell& c) { return std::vector<Step>{ChoiceUp(c), ClickChoice(c, 104)}; }, 6,
     {4, 6}},
    {"normal install confirmed",
     [](KDetectorMainDlgShell& c) { return std::vector<Step>{ChoiceUp(c), ClickChoice(c, 105), ClickBox(c, 1008)}; },
     9, {4, 7, 9}},
    {"normal install, then safe install",
     [](KDetectorMainDlgShell& c) { return std::vector<Step>{ChoiceUp(c), ClickChoice(c, 105), ClickBox(c, 1010)}; },
     8, {4, 7, 8}},
    {"the confirmation closed with its close button leaves the choice open",
     [](KDetectorMainDlgShell& c) {
       return std::vector<Step>{ChoiceUp(c), ClickChoice(c, 105), ClickBox(c, 1000), ChoiceUp(c), ClickChoice(c, 104)};
     },
     6, {4, 7, 6}},
    {"close confirmed",
     [](KDetectorMainDlgShell& c) { return std::vector<Step>{ChoiceUp(c), ClickChoice(c, 101), ClickBox(c, 108)}; },
     5, {4, 5}},
    {"close declined, then the system close confirmed",
     [](KDetectorMainDlgShell& c) {
       return std::vector<Step>{ChoiceUp(c), ClickChoice(c, 101), ClickBox(c, 110), ChoiceUp(c),
                                [&c] {
                                  ::PostMessageW(c.hwnd(), WM_SYSCOMMAND, SC_CLOSE, 0);
                                  return true;
                                },
                                ClickBox(c, 108)};
     },
     5, {4, 5}},
};

TEST_F(InstallModeChoiceTest, EveryPathEndsWithItsCodeAndQueuesItsEvents) {
  size_t seen = 0;
  for (const PathCase& path : kPaths) {
    SCOPED_TRACE(path.name);
    KDetectorMainDlgShell choice(L"C:\\nowhere\\install_res", 1);
    ModalDriver driver(path.script(choice));
    EXPECT_EQ(choice.Show(), path.end_code);
    EXPECT_TRUE(driver.finished());
    const std::vector<uint32_t> all = Events(seen + path.events.size());
    ASSERT_EQ(all.size(), seen + path.events.size());
    EXPECT_EQ(std::vector<uint32_t>(all.begin() + seen, all.end()), path.events);
    seen = all.size();
  }
}

TEST_F(InstallModeChoiceTest, MinimizeButtonMinimizesAndTheConfirmationTextFollowsThePopupStyle) {
  // Style 2 asks with three lines (variant 2 shows the third); style 1 with two.
  struct Case {
    int style;
    int third_line_rows_min;
    int third_line_rows_max;
  } const cases[] = {{2, 3, 20}, {1, 0, 0}};
  for (const Case& c : cases) {
    KDetectorMainDlgShell choice(L"", c.style);
    int third_line_rows = -1;
    bool minimized = false;
    ModalDriver driver({ChoiceUp(choice),
                        [&] {
                          test::ClickElement(choice, choice.hwnd(), 102);
                          minimized = ::IsIconic(choice.hwnd()) != FALSE;
                          ::ShowWindow(choice.hwnd(), SW_RESTORE);
                          return true;
                        },
                        ChoiceUp(choice), ClickChoice(choice, 105),
                        [&] {
                          HWND box = test::SettledModalHost(choice.hwnd());
                          if (box == nullptr) return false;
                          // 1012 lies 98 to 113 pixels down the box; below the second
                          // line of either variant from 104 on.
                          third_line_rows = InkRows(box, 104, 113);
                          if (c.style == 2) {
                            CVwBitmap printed;
                            test::PrintWindowInto(::GetDlgItem(box, 1000), &printed);
                            test::SaveSnapshot(printed, L"normal_install_confirmation.png");
                          }
                          test::NotifyClick(box, 1008);
                          return true;
                        }});
    EXPECT_EQ(choice.Show(), 9);
    EXPECT_TRUE(minimized) << c.style;
    EXPECT_GE(third_line_rows, c.third_line_rows_min) << c.style;
    EXPECT_LE(third_line_rows, c.third_line_rows_max) << c.style;
  }
  Events(6);
}

// A 32 x 32 icon file of one colour.
std::string IconFile(uint32_t argb) {
  std::string bytes;
  auto put16 = [&](uint16_t v) { bytes.append(reinterpret_cast<const char*>(&v), 2); };
  auto put32 = [&](uint32_t v) { bytes.append(reinterpret_cast<const char*>(&v), 4); };
  const uint32_t image_size = 40 + 32 * 32 * 4 + 32 * 4;
  put16(0), put16(1), put16(1);                                      // icon directory, one image
  bytes += std::string{32, 32, 0, 0};                                 // 32 x 32, no palette
  put16(1), put16(32), put32(image_size), put32(6 + 16);              // planes, bits, size, offset
  put32(40), put32(32), put32(64), put16(1), put16(32), put32(0);     // header: height doubled
  put32(32 * 32 * 4), put32(0), put32(0), put32(0), put32(0);
  for (int i = 0; i < 32 * 32; ++i) put32(argb);
  bytes += std::string(32 * 4, '\0');  // the AND mask: all shown
  return bytes;
}

TEST_F(InstallModeChoiceTest, IconFromSoftIcoElseTheProgramsOwnAndTheBorderAlongTheEdges) {
  test::TempFolder folder;
  const std::wstring install_res = folder.path() + L"install_res";
  ::CreateDirectoryW(install_res.c_str(), nullptr);
  ASSERT_TRUE(test::WriteWholeFile(install_res + L"\\soft.ico", IconFile(0xFFFF0000)));

  KDetectorMainDlgShell with_icon(install_res, 1);
  ASSERT_NE(with_icon.Create(nullptr), nullptr);
  EXPECT_TRUE(with_icon.icon_from_file());
  EXPECT_EQ(with_icon.icon_path(), install_res + L"\\soft.ico");
  EXPECT_NE(::SendMessageW(with_icon.hwnd(), WM_GETICON, ICON_BIG, 0), 0);
  EXPECT_NE(::SendMessageW(with_icon.hwnd(), WM_GETICON, ICON_SMALL, 0), 0);

  KDetectorMainDlgShell without(folder.path() + L"elsewhere", 1);
  ASSERT_NE(without.Create(nullptr), nullptr);
  EXPECT_FALSE(without.icon_from_file());

  // The border: two pixels of 0x8A8A8A at alpha 0x64 over the background, inside the edges.
  without.RepaintAll();
  const CVwBitmap& buffer = without.back_buffer();
  test::SaveSnapshot(buffer, L"install_mode_choice.png");
  auto blend = [](uint32_t under, int shift) {
    const int below = static_cast<int>((under >> shift) & 0xFF);
    return (0x8A * 0x64 + below * (255 - 0x64)) / 255.0;
  };
  struct Probe {
    int x, y, inside_x, inside_y;
  } const probes[] = {{0, 150, 3, 150}, {1, 150, 3, 150}, {601, 150, 598, 150}, {600, 150, 598, 150},
                      {300, 0, 300, 3}, {300, 1, 300, 3},   {300, 401, 300, 398}, {300, 400, 300, 398}};
  for (const Probe& p : probes) {
    const uint32_t edge = buffer.at(p.x, p.y);
    const uint32_t inside = buffer.at(p.inside_x, p.inside_y);
    for (int shift : {0, 8, 16}) {
      EXPECT_NEAR(static_cast<int>((edge >> shift) & 0xFF), blend(inside, shift), 3)
          << p.x << "," << p.y << " channel " << shift;
    }
  }
  // The third pixel in is untouched.
  EXPECT_EQ(buffer.at(2, 150), buffer.at(3, 150));
  Events(2);
}

// The reboot notice is the one-button box: its only button at the lone place (the
// first button's place stays white), the text in two lines, ended by that button.
TEST_F(InstallModeChoiceTest, RebootNoticeIsAOneButtonBoxWithTheNoticeText) {
  RunSettings().silent = false;
  bool seen = false;
  ModalDriver driver({[&] {
    HWND box = test::SettledModalHost();
    if (box == nullptr) return false;
    seen = true;
    CVwBitmap printed;
    test::PrintWindowInto(::GetDlgItem(box, 1000), &printed);
    EXPECT_EQ(printed.at(250, 168) & 0xFFFFFF, 0xFFFFFFu) << "no first button";
    EXPECT_NE(printed.at(334, 158) & 0xFFFFFF, 0xFFFFFFu) << "the button at -110,-35,-31,-9";
    EXPECT_EQ(printed.at(412, 158) & 0xFFFFFF, 0xFFFFFFu) << "not at its place beside the first";
    EXPECT_GE(InkRows(box, 63, 81), 5) << "first line";
    EXPECT_GE(InkRows(box, 85, 103), 5) << "second line";
    test::NotifyClick(box, 1010);
    return true;
  }});
  KDialogWindows windows;
  windows.ShowRebootNotice();
  EXPECT_TRUE(seen);
  EXPECT_TRUE(driver.finished());
}

TEST_F(InstallModeChoiceTest, SilentRunOpensNoWindow) {
  RunSettings().silent = true;
  bool window_seen = false;
  ModalDriver watch({[&] {
    if (VwCurrentModalHost() != nullptr) {
      window_seen = true;
      ::PostQuitMessage(0);
    }
    return false;  // keeps watching
  }});
  KDialogWindows windows;
  EXPECT_EQ(windows.ShowInstallModeChoice(L"", 1), 7);
  windows.ShowRebootNotice();
  KRecommendPopup popup(true);
  EXPECT_EQ(popup.Show(), 2);
  RunSettings().silent = false;
  EXPECT_FALSE(window_seen);
  ModalDriver::TakeQuit();
  ::Sleep(300);
  EXPECT_EQ(endpoint_.Count(), 0u) << "no choice, no events";
}

}  // namespace
}  // namespace kbase
