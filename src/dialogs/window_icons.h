#pragma once
// The big and small icons of an installer window: the channel's icon file when asked for
// and loadable, else the program's window icon. The icons live as long as this object,
// which must outlive the window that shows them.
#include <windows.h>

#include <memory>
#include <string>
#include <type_traits>

namespace kbase {

class KWindowIcons {
 public:
  static constexpr int kWindowIconResource = 200;

  // Loads from `file` when it is not empty and names an icon; else the resource.
  void Load(const std::wstring& file);
  // Sets both icons of the window.
  void Apply(HWND window) const;

  // Whether the icons came from the file.
  bool from_file() const { return from_file_; }
  HICON small_icon() const { return small_.get(); }

 private:
  struct IconDestroyer {
    void operator()(HICON icon) const { ::DestroyIcon(icon); }
  };
  using ScopedIcon = std::unique_ptr<std::remove_pointer_t<HICON>, IconDestroyer>;

  bool from_file_ = false;
  ScopedIcon big_;
  ScopedIcon small_;
};

}  // namespace kbase
