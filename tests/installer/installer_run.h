#pragma once
// Runs the real installer as a separate process, the way a user's copy runs: a copy of
// kinstaller.exe with a channel's resource block appended, started with a temporary
// folder of its own (its working folder and install log live there) and with a folder for
// the pictures the main window saves at each stage. The test acts on the run only as a
// user could: by window messages to the installer's windows.
#include <windows.h>

#include <string>
#include <vector>

namespace kbase::test {

// kinstaller.exe with packet 0 = the archive `archive_name` (beside the test program)
// appended, written to `path`. False when any step fails.
bool MakeChannelInstaller(const std::wstring& path, const wchar_t* archive_name);

// What the test does while the installer runs.
enum class Interaction {
  kNone,            // the run must end by itself
  kCloseOnFailure,  // close the main window (WM_CLOSE) once it showed a failure page
  kDismissNotice,   // press the single button of the message box the run opens
};

struct InstallerRun {
  bool ended = false;  // within the time limit (else the process was ended by force)
  DWORD exit_code = STILL_ACTIVE;
  // The stage pictures, in the order written: "installing", "loading", "failed_2", ...
  std::vector<std::string> stages;
  // Size of the first stage picture (0 x 0 without one).
  SIZE first_picture = {0, 0};
  // The main window's title, read when the test closed it.
  std::wstring title;
  bool notice_dismissed = false;
};

class InstallerRunner {
 public:
  // `folder` holds the run's temporary folder ("temp\") and pictures ("pictures\").
  explicit InstallerRunner(std::wstring folder);

  InstallerRun Run(const std::wstring& program, const std::wstring& arguments,
                   Interaction interaction, DWORD limit_ms = 60000);

  const std::wstring& temp() const { return temp_; }          // with a trailing backslash
  const std::wstring& pictures() const { return pictures_; }  // with a trailing backslash
  // The run's install log as messages without their time prefix (ANSI code page).
  std::vector<std::string> LogMessages() const;
  // The colour (0xRRGGBB) of one pixel of a stage picture; false when it does not decode.
  bool PicturePixel(const std::string& stage, int x, int y, uint32_t* colour) const;

 private:
  std::wstring temp_;
  std::wstring pictures_;
};

}  // namespace kbase::test
