#include "dialogs/new_msgbox.h"

#include <iterator>
#include <utility>

#include "res/resource_ids.h"
#include "ui/vw_canvas.h"
#include "ui/wnd_animate.h"

namespace kbase {
namespace {

// Element ids of layout 11003.
enum : int {
  kClose = 1000,
  kTitle = 1001,
  kIcon = 1002,
  kLine1 = 1003,
  kLine2 = 1004,
  kCheck = 1005,
  kFirstLink = 1006,
  kSecondLink = 1007,
  kOk = 1008,
  kOkLabel = 1009,
  kCancel = 1010,
  kCancelLabel = 1011,
  kLine3 = 1012,
  kHeader = 115,
  kLogo = 900,
};

}  // namespace

BoxTextLines SplitBoxText(const std::wstring& text) {
  BoxTextLines result;
  const size_t first = text.find(L'\n');
  if (first == std::wstring::npos) {
    result.lines[0] = text;
    return result;
  }
  result.lines[0] = text.substr(0, first);
  result.breaks = 1;
  const std::wstring rest = text.substr(first + 1);
  const size_t second = rest.find(L'\n');
  if (second == std::wstring::npos) {
    result.lines[1] = rest;
    return result;
  }
  result.lines[1] = rest.substr(0, second);
  result.lines[2] = rest.substr(second + 1);
  result.breaks = 2;
  return result;
}

KNewMsgbox::KNewMsgbox(std::wstring text, std::wstring title, std::wstring first_button, std::wstring second_button,
                       int flags, int icon, int variant, int install_logo)
    : KAnimatedBox(IDR_LAYOUT_NEW_MSGBOX, "KNewMsgbox", {kOk, kCancel, kFirstLink, kSecondLink, kClose},
                   std::make_unique<CWndAnimate>(0, 0)),
      text_(std::move(text)),
      title_(std::move(title)),
      first_button_(std::move(first_button)),
      second_button_(std::move(second_button)),
      flags_(flags),
      icon_(icon),
      variant_(variant),
      install_logo_(install_logo) {}

int KNewMsgbox::Run(HWND owner, const std::wstring& text, const std::wstring& title, const std::wstring& first_button,
                    const std::wstring& second_button, int flags, int icon, int variant, int install_logo) {
  KNewMsgbox box(text, title, first_button, second_button, flags, icon, variant, install_logo);
  return box.Show(owner);
}

void KNewMsgbox::OnInitBox() {
  CVwDialogView& box = view();
  FillText();
  if (icon_ > 0 && icon_ < static_cast<int>(std::size(kIconSkins)))
    box.SetElementAttribute(kIcon, "skin", kIconSkins[icon_]);
  PlaceButtons();
  // Layout 11003 has no title element, so the title stays unseen there.
  box.SetElementText(kTitle, title_);
  if (install_logo_ != 0) box.SetElementAttribute(kLogo, "skin", kInstallLogoSkin);
  if (CVwWindow* header = box.FindElement(kHeader)) header->set_paint_hook(this);
}

void KNewMsgbox::FillText() {
  CVwDialogView& box = view();
  const BoxTextLines text = SplitBoxText(text_);
  box.SetElementText(kLine1, text.lines[0]);
  if (text.breaks == 0) return;
  box.SetElementText(kLine2, text.lines[1]);
  box.ShowElement(kLine2, true);
  if (text.breaks == 2) box.SetElementText(kLine3, text.lines[2]);
  if (variant_ == 1) {
    box.ShowElement(kOk, true);
    box.ShowElement(kCancel, true);
    box.SetElementAttribute(kLine2, "pos", "92,58,-21,73");
    box.SetElementAttribute(kLine2, "class", "lite_msg_boxtext_explain");
  } else if (variant_ == 2) {
    box.ShowElement(kLine3, true);
    box.SetElementAttribute(kLine1, "pos", "92,28,-21,43");
    box.SetElementAttribute(kLine2, "pos", "92,48,-21,63");
    box.SetElementAttribute(kLine3, "pos", "92,68,-21,83");
  }
}

void KNewMsgbox::PlaceButtons() {
  CVwDialogView& box = view();
  if (flags_ & kFlagOk) {
    box.ShowElement(kOk, true);
    if (!first_button_.empty()) box.SetElementText(kOkLabel, first_button_);
  } else if (flags_ & kFlagFirstLink) {
    box.SetElementText(kFirstLink, first_button_);
    box.ShowElement(kFirstLink, true);
  }
  if (flags_ & kFlagCancel) {
    box.ShowElement(kCancel, true);
    if (!second_button_.empty()) box.SetElementText(kCancelLabel, second_button_);
    if (!(flags_ & kFlagOk)) box.SetElementAttribute(kCancel, "pos", kLoneButtonPos);
  } else if (flags_ & kFlagSecondLink) {
    box.SetElementText(kSecondLink, second_button_);
    box.ShowElement(kSecondLink, true);
  }
  if (flags_ & kFlagCheck) box.ShowElement(kCheck, true);
}

int KNewMsgbox::OnPaint(CVwWindow* element, IVwCanvas& canvas, const VwRect& rect, int before) {
  if (before != 0) {
    const VwRect band{rect.left, rect.top, rect.right, rect.top + kHeaderHeight};
    canvas.FillLinearGradient(band, kHeaderFrom, kHeaderTo, kHeaderGradientLength, true);
  }
  return 1;
}

}  // namespace kbase
