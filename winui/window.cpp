/*
 * Ties a window handle to a C++ object and gives windows their shared focus and modal behaviour.
 * CreateForm passes the object's address through window creation; Procedure stores it in the
 * window at WM_NCCREATE and from then on routes messages to the virtual HandleMessage. At
 * WM_NCDESTROY that link is cut before Destroyed runs. CreateForm has to come before AddControl,
 * which uses the stored handle as the parent.
 */
#include "winui/window.h"

namespace vanemark::winui {

TWindow::~TWindow() {
  // The derived part of the object is already gone here, so the link is cleared first: Procedure
  // then gives the destruction messages to DefWindowProcW, and Destroyed is not called.
  if (hwnd_ != nullptr) {
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
    DestroyWindow(hwnd_);
  }
}

void TWindow::CreateForm(const wchar_t* className, const std::wstring& caption, DWORD style, DWORD exStyle,
                         int left, int top, int clientWidth, int clientHeight, HWND owner, HMENU menu) {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW known{};
  known.cbSize = sizeof known;
  // A class name can be registered only once per module, so a later window of the same name reuses
  // the first registration.
  if (!GetClassInfoExW(instance, className, &known)) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = Procedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = className;
    windowClass.hIcon = LoadIconW(instance, L"MAINICON");
    RegisterClassExW(&windowClass);
  }
  // The rectangle grows outwards from the client area, so its left and top turn negative. With a 3
  // pixel frame, a client width of 300 becomes -3 to 303, and the difference gives 306.
  RECT outer{0, 0, clientWidth, clientHeight};
  AdjustWindowRectEx(&outer, style, FALSE, exStyle);
  hwnd_ = CreateWindowExW(exStyle, className, caption.c_str(), style, left, top, outer.right - outer.left,
                          outer.bottom - outer.top, owner, menu, instance, this);
}

HWND TWindow::AddControl(const wchar_t* className, const std::wstring& text, DWORD style, int left, int top,
                         int width, int height, int id, HFONT font, DWORD exStyle) {
  HWND control = CreateWindowExW(exStyle, className, text.c_str(), WS_CHILD | WS_VISIBLE | style, left, top,
                                 width, height, hwnd_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                 GetModuleHandleW(nullptr), nullptr);
  SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  return control;
}

HWND TWindow::AddControl(const wchar_t* className, const std::wstring& text, DWORD style,
                         const tBounds& bounds, int id, HFONT font, DWORD exStyle) {
  return AddControl(className, text, style, bounds.Left, bounds.Top, bounds.Width, bounds.Height, id, font,
                    exStyle);
}

LRESULT TWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ACTIVATE:
      if (LOWORD(wParam) == WA_INACTIVE) {
        HWND focus = GetFocus();
        if (focus != nullptr && IsChild(hwnd_, focus)) savedFocus_ = focus;
        return 0;
      }
      if (HIWORD(wParam) == 0) {  // not minimised
        // A control destroyed while the window was inactive fails IsWindow, and the first tab stop
        // takes its place.
        if (savedFocus_ == nullptr || !IsWindow(savedFocus_)) {
          savedFocus_ = GetNextDlgTabItem(hwnd_, nullptr, FALSE);
        }
        if (savedFocus_ != nullptr) SetFocus(savedFocus_);
      }
      return 0;
    // A nonzero low word of lParam means wParam is the control's handle; otherwise a nonzero
    // wParam asks for the previous control and zero for the next.
    case WM_NEXTDLGCTL: {
      // The keyboard's way round the controls, as a dialog answers it.
      HWND target = LOWORD(lParam) != 0 ? reinterpret_cast<HWND>(wParam)
                                        : GetNextDlgTabItem(hwnd_, GetFocus(), wParam != 0);
      if (target != nullptr) SetFocus(target);
      return 0;
    }
    case WM_SETFOCUS:
      // The window itself never keeps the focus: its control does.
      if (savedFocus_ != nullptr && IsWindow(savedFocus_)) SetFocus(savedFocus_);
      return 0;
    default:
      break;
  }
  return DefWindowProcW(hwnd_, message, wParam, lParam);
}

LRESULT CALLBACK TWindow::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // The handle is stored now because HandleMessage needs it before CreateWindowExW returns.
  // Messages that arrive earlier find no object and get default handling.
  if (message == WM_NCCREATE) {
    auto* self = static_cast<TWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    self->hwnd_ = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<TWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (self == nullptr) return DefWindowProcW(window, message, wParam, lParam);
  // The result is taken and hwnd_ cleared before Destroyed, which may delete the object: the
  // destructor then finds no window to destroy, and nothing touches self afterwards.
  if (message == WM_NCDESTROY) {
    const LRESULT result = self->HandleMessage(message, wParam, lParam);
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    self->hwnd_ = nullptr;
    self->Destroyed();
    return result;
  }
  return self->HandleMessage(message, wParam, lParam);
}

bool IsFocusMoveWithinWindow(HWND control, HWND other) {
  if (other == nullptr) return false;
  // GA_ROOT follows parents, not owners, so a message box owned by this window still counts as a
  // different root.
  HWND root = GetAncestor(control, GA_ROOT);
  return other != root && GetAncestor(other, GA_ROOT) == root;
}

void RunModal(HWND dialog, HWND owner) {
  if (owner != nullptr) EnableWindow(owner, FALSE);
  ShowWindow(dialog, SW_SHOW);
  SetForegroundWindow(dialog);
  MSG message;
  while (IsWindow(dialog)) {
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    if (got <= 0) {
      // The program is ending: leave the request for the main loop.
      PostQuitMessage(static_cast<int>(message.wParam));
      break;
    }
    // The dialog is checked again because GetMessageW also delivers sent messages, which may have
    // destroyed it. A message that IsDialogMessageW has processed must not be dispatched a second
    // time.
    if (IsWindow(dialog) && IsDialogMessageW(dialog, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  if (owner != nullptr) EnableWindow(owner, TRUE);
}

void CentreOnScreen(HWND window, HWND anchor) {
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromWindow(anchor != nullptr ? anchor : window, MONITOR_DEFAULTTOPRIMARY), &monitor);
  const RECT& area = monitor.rcWork;
  RECT rect;
  GetWindowRect(window, &rect);
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  // Half the spare space is added to the work area's own origin, which may be nonzero or negative
  // on a second screen. A 400 pixel window in an area from 0 to 1920 lands at 760.
  SetWindowPos(window, nullptr, area.left + (area.right - area.left - width) / 2,
               area.top + (area.bottom - area.top - height) / 2, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace vanemark::winui
