#pragma once
// The general message box (layout 11003): up to three lines of text beside an icon, a
// title bar painted as a blue gradient, and the buttons, links and check box its flags
// ask for. It opens and closes with CWndAnimate and ends with the code of what was
// clicked.
#include <windows.h>

#include <array>
#include <string>

#include "dialogs/animated_box.h"
#include "ui/vw_window.h"

namespace kbase {

// The text of a box cut at its line breaks: the first line, the second, and the rest
// after the second break (which may hold more breaks). `breaks` counts the cuts (0 to 2).
struct BoxTextLines {
  std::array<std::wstring, 3> lines;
  int breaks = 0;
};
BoxTextLines SplitBoxText(const std::wstring& text);

class KNewMsgbox : public KAnimatedBox, public IVwWindowPaintHook {
 public:
  // Button flags.
  enum : int {
    kFlagOk = 1,        // button 1008, labelled by the first button text when given
    kFlagCancel = 2,    // button 1010, labelled by the second button text when given
    kFlagFirstLink = 4,   // without kFlagOk: link 1006 with the first button text
    kFlagSecondLink = 8,  // without kFlagCancel: link 1007 with the second button text
    kFlagCheck = 16,    // check box 1005
  };
  // Icon kinds: 0 question (the layout's own), 1 tick, 2 information, 3 exclamation.
  static constexpr const char* kIconSkins[] = {"circle_blue_question", "circle_blue_tick", "circle_blue_i",
                                               "circle_red_exclamation"};
  static constexpr char kInstallLogoSkin[] = "messagebox_install_logo";
  // Where button 1010 goes when it is the only button.
  static constexpr char kLoneButtonPos[] = "-110,-35,-31,-9";
  // The title bar's gradient (ARGB), its length and height.
  static constexpr uint32_t kHeaderFrom = 0xFF2F91D7;
  static constexpr uint32_t kHeaderTo = 0xFF226AC0;
  static constexpr int kHeaderGradientLength = 665;
  static constexpr int kHeaderHeight = 30;

  KNewMsgbox(std::wstring text, std::wstring title, std::wstring first_button, std::wstring second_button,
             int flags, int icon, int variant, int install_logo);

  // Makes, runs and destroys a box; its end code.
  static int Run(HWND owner, const std::wstring& text, const std::wstring& title, const std::wstring& first_button,
                 const std::wstring& second_button, int flags, int icon, int variant, int install_logo);

  // The header's gradient, painted before the element's own drawing.
  int OnPaint(CVwWindow* element, IVwCanvas& canvas, const VwRect& rect, int before) override;

 protected:
  void OnInitBox() override;
  int CheckBoxId() const override { return 1005; }

 private:
  void FillText();
  void PlaceButtons();

  std::wstring text_;
  std::wstring title_;
  std::wstring first_button_;
  std::wstring second_button_;
  int flags_;
  int icon_;
  int variant_;
  int install_logo_;
};

}  // namespace kbase
