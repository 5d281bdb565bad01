// A small plain Win32 window for checking the Wine window harness: an edit
// box and a "&Save" button (Alt+S) that writes the box's text to the file
// named on the command line and says in a message box whether it could.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// The controls carry these numbers as their menu handles, and WM_COMMAND hands the sender's number
// back in the low word of wParam.
constexpr int kEditId = 101;
constexpr int kSaveId = 102;
constexpr const char* kTitle = "Wine window probe";

// Set in WinMain before the window exists, so SaveText can read it from any message.
std::wstring gPath;
HWND gEdit = nullptr;

// Writes the bytes up to the terminator, without the terminator, replacing what the file held.
// Binary mode keeps the bytes as they are, with no line-end translation.
bool SaveText(const char* text) {
  std::FILE* file = _wfopen(gPath.c_str(), L"wb");
  if (file == nullptr) return false;
  const size_t size = std::strlen(text);
  const bool written = std::fwrite(text, 1, size, file) == size;
  // fclose comes first so that the file is closed even after a short write. Its result counts too,
  // because buffered bytes may reach the disk, or fail to, only at the close.
  return std::fclose(file) == 0 && written;
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: {
      const HINSTANCE instance = reinterpret_cast<CREATESTRUCTA*>(lParam)->hInstance;
      gEdit =
          CreateWindowExA(WS_EX_CLIENTEDGE, "EDIT", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL,
                          10, 10, 260, 24, window, reinterpret_cast<HMENU>(kEditId), instance, nullptr);
      CreateWindowExA(0, "BUTTON", "&Save", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 280, 10, 80,
                      24, window, reinterpret_cast<HMENU>(kSaveId), instance, nullptr);
      return 0;
    }
    // The frame itself has no use for the keyboard, so it passes the focus on to the edit box.
    case WM_SETFOCUS:
      SetFocus(gEdit);
      return 0;
    case WM_COMMAND:
      // The edit box sends WM_COMMAND as well, for instance on each change of its text, so both
      // the number and the notification code are checked.
      if (LOWORD(wParam) == kSaveId && HIWORD(wParam) == BN_CLICKED) {
        char text[256];
        GetWindowTextA(gEdit, text, sizeof text);
        if (SaveText(text)) {
          MessageBoxA(window, "The text is saved.", "Saved", MB_OK | MB_ICONINFORMATION);
        } else {
          MessageBoxA(window, "The text could not be saved.", "Not saved", MB_OK | MB_ICONERROR);
        }
      }
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show) {
  int argc = 0;
  // The wide command line keeps a path that the ANSI code page can't spell. The program's own name
  // is counted, so one FILE makes argc 2.
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  if (argv == nullptr || argc != 2) {
    MessageBoxA(nullptr, "usage: probe_window FILE", kTitle, MB_OK | MB_ICONERROR);
    return 2;
  }
  gPath = argv[1];
  LocalFree(argv);

  WNDCLASSA windowClass = {};
  windowClass.lpfnWndProc = WindowProc;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
  // A window class takes a system colour as its index plus one, so that index 0 differs from a
  // null brush.
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = "VanemarkProbeWindow";
  if (RegisterClassA(&windowClass) == 0) return 1;
  HWND window = CreateWindowExA(WS_EX_CONTROLPARENT, windowClass.lpszClassName, kTitle, WS_OVERLAPPEDWINDOW,
                                CW_USEDEFAULT, CW_USEDEFAULT, 390, 90, nullptr, nullptr, instance, nullptr);
  if (window == nullptr) return 1;
  ShowWindow(window, show);
  UpdateWindow(window);

  MSG message;
  // GetMessage gives 0 for WM_QUIT and -1 for an error, and the comparison with 0 ends the loop on
  // both.
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    // Tab between the controls and Alt+S on the button, as in a dialog box.
    if (IsDialogMessageA(window, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  return static_cast<int>(message.wParam);
}
