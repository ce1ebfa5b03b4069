#include "dialogs/lite_msgbox.h"

#include "dialogs/new_msgbox.h"
#include "res/resource_ids.h"
#include "ui/vw_font_pool.h"

namespace kbase {
namespace {

// Element ids of layout 11004.
enum : int {
  kLogo = 99,
  kClose = 100,
  kLine1 = 103,
  kLine2 = 104,
  kFirstLink = 106,
  kSecondLink = 107,
  kOk = 108,
  kCancel = 110,
};

}  // namespace

KLiteMsgbox::KLiteMsgbox(int install_logo)
    : KAnimatedBox(IDR_LAYOUT_LITE_MSGBOX, "KLiteMsgbox", {kOk, kCancel, kFirstLink, kSecondLink, kClose},
                   std::make_unique<CLiteWndAnimate>(0, 0)),
      install_logo_(install_logo) {}

int KLiteMsgbox::Run(HWND owner, int install_logo) {
  KLiteMsgbox box(install_logo);
  return box.Show(owner);
}

bool KLiteMsgbox::IsYaheiFace(const std::wstring& face) {
  return face == L"微软雅黑" || face == L"Microsoft YaHei";
}

void KLiteMsgbox::OnInitBox() {
  ::SetWindowTextW(hwnd(), kDefaultCaption);
  CVwDialogView& box = view();
  const BoxTextLines text = SplitBoxText(kText);
  box.SetElementText(kLine1, text.lines[0]);
  box.SetElementText(kLine2, text.lines[1]);
  box.ShowElement(kLine2, true);
  const std::wstring face = font_face_.empty() ? VwFontPool::Instance().base_face() : font_face_;
  if (IsYaheiFace(face)) {
    box.SetElementAttribute(kLine1, "pos", "100,25,-20,50");
  } else {
    box.SetElementAttribute(kLine1, "pos", "100,19,-20,44");
    box.SetElementAttribute(kLine2, "pos", "100,45,-20,71");
  }
  if (install_logo_ != 0) box.SetElementAttribute(kLogo, "skin", KNewMsgbox::kInstallLogoSkin);
  box.ShowElement(kOk, true);
  box.ShowElement(kCancel, true);
}

}  // namespace kbase
