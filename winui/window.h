// What the program's three windows share: a window class of their own
// name, one handler routine per window, controls placed in pixels, the
// focus kept across activation as a dialog keeps it, and the modal run of
// an auxiliary window.
#pragma once

#include <windows.h>

#include <string>

#include "forms/dialog_design.h"

namespace vanemark::winui {

// A top-level window whose messages go to HandleMessage. The window class
// is registered under the C++ class's name ("TfrmMainMenu").
class TWindow {
 public:
  TWindow() = default;
  TWindow(const TWindow&) = delete;
  TWindow& operator=(const TWindow&) = delete;
  virtual ~TWindow();

  HWND Handle() const { return hwnd_; }

 protected:
  // Creates the window, hidden, at `left`, `top` with the outer size that
  // gives a client area of `clientWidth` × `clientHeight` (a menu bar, if
  // any, inside that height).
  void CreateForm(const wchar_t* className, const std::wstring& caption, DWORD style, DWORD exStyle, int left,
                  int top, int clientWidth, int clientHeight, HWND owner, HMENU menu);

  // A child control at client pixels, with the window's font.
  HWND AddControl(const wchar_t* className, const std::wstring& text, DWORD style, int left, int top,
                  int width, int height, int id, HFONT font, DWORD exStyle = 0);
  // The same at the place and size of its design.
  HWND AddControl(const wchar_t* className, const std::wstring& text, DWORD style, const tBounds& bounds,
                  int id, HFONT font, DWORD exStyle = 0);

  virtual LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  // The window is gone; `this` may be deleted here.
  virtual void Destroyed() {}

  // The control that had the focus when the window was last deactivated,
  // given the focus back when it is activated again; first the first
  // control in the tab order.
  HWND savedFocus_ = nullptr;

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  HWND hwnd_ = nullptr;
};

// True when `other`, the window that the focus comes from or goes to,
// is another control of the same top-level window as `control`. False for
// the window itself, message boxes and other windows: then the focus is
// not moving between controls but the window is losing or regaining it.
bool IsFocusMoveWithinWindow(HWND control, HWND other);

// Shows `dialog` modal to `owner` and runs messages until the dialog is
// destroyed. The dialog enables its owner again before it destroys itself,
// so that the owner, not some other program, is activated.
void RunModal(HWND dialog, HWND owner);

// Centres `window` on the work area of the screen that shows `anchor`.
void CentreOnScreen(HWND window, HWND anchor);

}  // namespace vanemark::winui
