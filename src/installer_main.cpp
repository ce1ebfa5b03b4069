// Process entry of the installer.
#include <windows.h>
#include <commctrl.h>

#include <string>

#include "common/log/install_log.h"
#include "common/win/dll_search.h"
#include "dialogs/dialog_windows.h"
#include "main/alt_package_redirect.h"
#include "main/self_update.h"
#include "main/startup_sequence.h"
#include "ui/vw_dpi_settings.h"

namespace {

// A verified newer build takes over this run: 1 when it was started and has ended.
int UpdateFirst(const std::wstring& command_line) {
  kbase::KSelfUpdater& updater = kbase::KSelfUpdater::Instance();
  return updater.CheckUpdate() == 1 ? updater.StartUpdate(command_line) : 0;
}

// The process's exit code when it refuses to start; every run that starts ends with 0.
constexpr int kStartRefusedExitCode = 1;

// The search for libraries loaded by name (delay-loaded imports among them) could not be
// limited to the system folder: one planted beside the program, in a downloads folder,
// would load into the elevated process. Nothing else runs; the log says why.
int RefuseToStart() {
  const DWORD error = GetLastError();
  wchar_t temp[MAX_PATH + 1] = {};
  GetTempPathW(MAX_PATH + 1, temp);
  kbase::KInstallLog& log = kbase::KInstallLog::Instance();
  log.Open(std::wstring(temp) + L"kinst.log");
  kbase::KLog("start-up refused: the library search could not be limited to the system folder (%lu)",
              static_cast<unsigned long>(error));
  log.Close();
  return kStartRefusedExitCode;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR command_line, int) {
  // Before any library is loaded by name.
  if (!kbase::RestrictDllSearchToSystemFolder()) return RefuseToStart();
  // Before any window exists: the process's DPI awareness and the skins' scale.
  kbase::InitializeUiDpiSettings();
  // The windows' tool tips and bars come from the common controls.
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_BAR_CLASSES};
  InitCommonControlsEx(&controls);

  wchar_t program[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameW(nullptr, program, MAX_PATH);
  kbase::KDialogWindows windows;
  kbase::KStartupContext context;
  context.program_path.assign(program, length < MAX_PATH ? length : 0);
  context.windows = &windows;
  context.check_update = &UpdateFirst;
  context.alternative_package = &kbase::RunAltPackageRedirect;
  return kbase::RunInstallerProcess(command_line != nullptr ? command_line : L"", context);
}
