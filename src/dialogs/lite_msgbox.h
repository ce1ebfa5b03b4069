#pragma once
// The close confirmation (layout 11004): the fixed question whether closing, which stops
// the installation, is wanted, with both buttons. It opens and closes with
// CLiteWndAnimate; bit 1 of its end code means the user confirmed.
#include <windows.h>

#include <string>

#include "dialogs/animated_box.h"

namespace kbase {

class KLiteMsgbox : public KAnimatedBox {
 public:
  static constexpr wchar_t kText[] = L"关闭后会中断软件安装流程，\n是否关闭？";
  static constexpr wchar_t kDefaultCaption[] = L"Tovel";

  explicit KLiteMsgbox(int install_logo);

  // Makes, runs and destroys a box; its end code.
  static int Run(HWND owner, int install_logo);
  // Whether an end code confirms the close.
  static bool Confirmed(int end_code) { return (end_code & kEndOk) != 0; }

  // The face the text positions follow; the UI's default face unless set.
  void set_font_face(const std::wstring& face) { font_face_ = face; }
  // The two faces for which the first line keeps its own slot and the second line the
  // layout's.
  static bool IsYaheiFace(const std::wstring& face);

 protected:
  void OnInitBox() override;

 private:
  int install_logo_;
  std::wstring font_face_;
};

}  // namespace kbase
