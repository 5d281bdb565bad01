// Reads the windows of another program from outside, as a test needs to:
// the texts of a top-level window's controls, their ticks, list items,
// sizes, and which control has the focus. Run under the same Wine prefix
// as the program it reads.
//
//   peek_window CAPTION   prints, for the first visible top-level window
//                         whose caption is CAPTION (UTF-8), lines of
//                         name=value, UTF-8, and exits 0; exits 1 when no
//                         such window exists.
//
// Controls are named by the numbers the program gives them (winui/
// control_ids.h); others as class#number ("Static#65535" is a message
// box's text). Lines:
//   caption=...  class=...  size=WIDTHxHEIGHT  client=WIDTHxHEIGHT
//   NAME=text    NAME.checked=0|1    NAME.items=a|b|c    NAME.selected=i
//                (a line break in a text shows as "¶")
//   NAME.rect=LEFT,TOP,WIDTHxHEIGHT (client coordinates of the window)
//   focus=NAME
//
//   peek_window --clipboard TEXT   puts TEXT (UTF-8) on the clipboard, for
//                                  pasting what a keyboard can't type.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "winui/control_ids.h"

namespace {

std::string ToUtf8(const std::wstring& text) {
  if (text.empty()) return {};
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                       nullptr, nullptr);
  std::string bytes(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size, nullptr,
                      nullptr);
  return bytes;
}

// Messages to another process's window, never waiting for ever.
LRESULT Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  DWORD_PTR result = 0;
  if (!SendMessageTimeoutW(window, message, wParam, lParam, SMTO_ABORTIFHUNG, 5000, &result)) return -1;
  return static_cast<LRESULT>(result);
}

std::wstring Text(HWND window) {
  const LRESULT length = Send(window, WM_GETTEXTLENGTH, 0, 0);
  if (length <= 0) return {};
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  const LRESULT got = Send(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
  text.resize(got > 0 ? static_cast<size_t>(got) : 0);
  return text;
}

std::wstring ClassOf(HWND window) {
  wchar_t name[256] = {};
  GetClassNameW(window, name, 256);
  return name;
}

std::wstring Items(HWND control, bool list) {
  const UINT count = list ? LB_GETCOUNT : CB_GETCOUNT;
  const UINT length = list ? LB_GETTEXTLEN : CB_GETLBTEXTLEN;
  const UINT get = list ? LB_GETTEXT : CB_GETLBTEXT;
  std::wstring joined;
  const LRESULT items = Send(control, count, 0, 0);
  for (LRESULT i = 0; i < items; ++i) {
    std::wstring item(static_cast<size_t>(std::max<LRESULT>(Send(control, length, i, 0), 0)) + 1, L'\0');
    const LRESULT got = Send(control, get, i, reinterpret_cast<LPARAM>(item.data()));
    item.resize(got > 0 ? static_cast<size_t>(got) : 0);
    if (i > 0) joined += L"|";
    joined += item;
  }
  return joined;
}

struct Search {
  std::wstring caption;
  HWND found = nullptr;
};

BOOL CALLBACK FindTopLevel(HWND window, LPARAM parameter) {
  auto* search = reinterpret_cast<Search*>(parameter);
  if (IsWindowVisible(window) && Text(window) == search->caption) {
    search->found = window;
    return FALSE;
  }
  return TRUE;
}

std::string NameOf(HWND control) {
  const int id = GetDlgCtrlID(control);
  if (const char* name = vanemark::winui::ControlName(id)) return name;
  return ToUtf8(ClassOf(control)) + "#" + std::to_string(id);
}

// One value a line: a line break inside it (the help text) shows as "¶".
void Line(const std::string& name, std::wstring value) {
  for (size_t at = value.find(L"\r\n"); at != std::wstring::npos; at = value.find(L"\r\n", at)) {
    value.replace(at, 2, L"\u00B6");
  }
  std::printf("%s=%s\n", name.c_str(), ToUtf8(value).c_str());
}

}  // namespace

bool SetClipboard(const std::wstring& text) {
  if (!OpenClipboard(nullptr)) return false;
  EmptyClipboard();
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
  bool done = false;
  if (memory != nullptr) {
    std::memcpy(GlobalLock(memory), text.c_str(), (text.size() + 1) * sizeof(wchar_t));
    GlobalUnlock(memory);
    done = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
  }
  CloseClipboard();
  return done;
}

// The arguments as the caller gave them (the narrow ones would hold only
// what the ANSI code page can).
int wmain(int argc, wchar_t** argv) {
  if (argc == 3 && std::wstring(argv[1]) == L"--clipboard") return SetClipboard(argv[2]) ? 0 : 1;
  if (argc != 2) {
    std::fprintf(stderr, "usage: peek_window CAPTION | --clipboard TEXT\n");
    return 2;
  }
  Search search{argv[1]};
  EnumWindows(FindTopLevel, reinterpret_cast<LPARAM>(&search));
  HWND window = search.found;
  if (window == nullptr) return 1;

  RECT outer;
  RECT client;
  GetWindowRect(window, &outer);
  GetClientRect(window, &client);
  Line("caption", Text(window));
  Line("class", ClassOf(window));
  std::printf("size=%ldx%ld\nclient=%ldx%ld\n", outer.right - outer.left, outer.bottom - outer.top,
              client.right, client.bottom);

  for (HWND child = GetWindow(window, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    const std::string name = NameOf(child);
    const std::wstring className = ClassOf(child);
    const std::wstring text = Text(child);
    Line(name, text);
    RECT rect;
    GetWindowRect(child, &rect);
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&rect), 2);
    std::printf("%s.rect=%ld,%ld,%ldx%ld\n", name.c_str(), rect.left, rect.top, rect.right - rect.left,
                rect.bottom - rect.top);
    if (lstrcmpiW(className.c_str(), L"Button") == 0) {
      const LONG type = GetWindowLongW(child, GWL_STYLE) & BS_TYPEMASK;
      if (type == BS_AUTOCHECKBOX || type == BS_CHECKBOX || type == BS_AUTORADIOBUTTON ||
          type == BS_RADIOBUTTON) {
        std::printf("%s.checked=%d\n", name.c_str(), Send(child, BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0);
      }
    } else if (lstrcmpiW(className.c_str(), L"ListBox") == 0) {
      Line(name + ".items", Items(child, true));
      std::printf("%s.selected=%ld\n", name.c_str(), static_cast<long>(Send(child, LB_GETCURSEL, 0, 0)));
    } else if (lstrcmpiW(className.c_str(), L"ComboBox") == 0) {
      Line(name + ".items", Items(child, false));
      std::printf("%s.selected=%ld\n", name.c_str(), static_cast<long>(Send(child, CB_GETCURSEL, 0, 0)));
    }
  }

  GUITHREADINFO thread{};
  thread.cbSize = sizeof thread;
  if (GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &thread) && thread.hwndFocus != nullptr &&
      IsChild(window, thread.hwndFocus)) {
    std::printf("focus=%s\n", NameOf(thread.hwndFocus).c_str());
  }
  return 0;
}
