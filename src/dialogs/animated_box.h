#pragma once
// What the two message boxes share: a popup dialog with the boxes' shadow that opens and
// closes with a zoom-and-fade. The open run starts from message 1125 posted at
// initialisation and shows the box at its last frame (1026); a click that ends the box
// stores its code, runs the close animation and ends the modal loop when that is over
// (1027), or at once when the box does not animate or the animation cannot start.
#include <windows.h>

#include <memory>

#include "dialogs/box_shadow_hook.h"
#include "ui/lite_wnd_animate.h"
#include "ui/vw_dialog_impl.h"

namespace kbase {

class KAnimatedBox : public KBoxShadowHook, public CVwDialogImpl {
 public:
  static constexpr UINT kStartOpenMessage = 1125;
  // Added to the end code when the box's check box is ticked.
  static constexpr int kCheckedBit = 16;
  // End codes of both boxes: the two buttons, the two links, the close button.
  enum : int { kEndOk = 1, kEndCancel = 2, kEndFirstLink = 4, kEndSecondLink = 8, kEndClose = 32 };
  // The element ids a box's layout gives those five.
  struct EndElements {
    int ok, cancel, first_link, second_link, close;
  };

  ~KAnimatedBox() override;

  // Runs the box modally over the owner (none: the current modal host, else the active
  // window) and returns its end code; 0, with one log line, when the layout is missing
  // or the window cannot be made.
  int Show(HWND owner);

  // On by default.
  void set_animate(bool animate) { animate_ = animate; }
  bool animate() const { return animate_; }
  CLiteWndAnimate& animator() { return *animator_; }
  // The code stored by the click that ended (or is ending) the box.
  int stored_code() const { return stored_code_; }

  BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result) override;

 protected:
  KAnimatedBox(int layout_number, const char* name, EndElements ends,
               std::unique_ptr<CLiteWndAnimate> animator);

  // Fills texts and states at WM_INITDIALOG.
  virtual void OnInitBox() = 0;
  // The check box whose tick adds kCheckedBit; 0 for none.
  virtual int CheckBoxId() const { return 0; }

  // Ends the box with the code, through the close animation when it animates.
  void Finish(int code);

 private:
  // The end code of a click on an element; 0 when the element does not end the box.
  int EndCodeOf(int element_id) const;

  int layout_number_;
  const char* name_;
  EndElements ends_;
  bool animate_ = true;
  bool closing_ = false;
  bool created_ = false;
  int stored_code_ = 0;
  // Last, so a running animation stops before the state it reports to.
  std::unique_ptr<CLiteWndAnimate> animator_;
};

}  // namespace kbase
