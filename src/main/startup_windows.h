#pragma once
// The windows the start-up sequence opens, behind one interface: the skinned dialogs
// implement it, the headless run stands in where no dialog is shown, and tests record
// what was asked.
#include <cstdint>
#include <string>

#include "common/channel_id.h"

#include "common/result_codes.h"

namespace kbase {

class IStartupWindows {
 public:
  virtual ~IStartupWindows() = default;
  // Loads the skin, style and string tables the windows will use: the channel's own
  // (unpacked into install_res) when `channel_tables`, else the built-in ones.
  virtual void LoadTables(const std::wstring& install_res, bool channel_tables) = 0;
  // An earlier product installation still waits for a reboot.
  virtual void ShowRebootNotice() = 0;
  // Modal; returns its end code.
  virtual int ShowInstallModeChoice(const std::wstring& install_res, int popup_style) = 0;
  // Modal: the main installer window, which drives the install pipeline. install_res is
  // empty when the window uses its built-in resources.
  virtual void ShowMainWindow(const KChannelId& channel, const std::wstring& install_res) = 0;
};

}  // namespace kbase
