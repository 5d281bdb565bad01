// Vanemark for Windows: puts a vector arrow on an OziExplorer map as a
// track file.
#include <windows.h>
// The common controls need the types of windows.h.
#include <commctrl.h>
#include <objbase.h>

#include "mapapi/ozi_api.h"
#include "settings/settings.h"
#include "winui/folder_dialog.h"
#include "winui/help_window.h"
#include "winui/main_window.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int show) {
  using namespace vanemark;
  using namespace vanemark::winui;

  // A drive without a disk is an error for the caller, not a system box.
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  // The shell's icons and the printer dialog want COM on this thread.
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_UPDOWN_CLASS | ICC_WIN95_CLASSES};
  InitCommonControlsEx(&controls);

  const std::unique_ptr<OziApi> ozi = OpenOziApi();
  TfrmMainMenu window(*ozi, ProgramFolder());
  window.FormCreate();
  ShowWindow(window.Handle(), show);
  UpdateWindow(window.Handle());
  if (GetEnvironmentVariableW(L"VANEMARK_EXIT_WHEN_SHOWN", nullptr, 0) > 0) {
    // For timing the start (bench/win32_start.sh) as a whole process: the
    // window and its controls drawn once, the program ends as if never
    // used. No close, so no settings are written.
    RedrawWindow(window.Handle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    return 0;
  }
  // The folder chooser and the help window exist from the start, hidden,
  // made once the main window is on the screen (the chooser reads the
  // drives and the current folder); each frees itself when closed and is
  // made anew when next asked for.
  frmDirectoryDlg = new TfrmDirectoryDlg(window.Handle());
  frmHelp = new TfrmHelp(window.Handle());

  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (TranslateAcceleratorW(window.Handle(), window.Accelerators(), &message)) continue;
    if (IsDialogMessageW(window.Handle(), &message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return static_cast<int>(message.wParam);
}
