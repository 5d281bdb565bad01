// The help window: the program's instructions as read-only text.
#pragma once

#include <windows.h>

#include "winui/window.h"

namespace vanemark::winui {

class TfrmHelp : public TWindow {
 public:
  // Builds the window, hidden, owned by `owner`.
  explicit TfrmHelp(HWND owner);
  ~TfrmHelp() override;

  HWND Memo1 = nullptr;
  HWND btnClose = nullptr;

  void btnCloseClick();
  // Every way of closing frees the window.
  void FormClose();

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  void Destroyed() override;

 private:
  // The largest font, from the designed one down, in which every line of
  // the help reads as one line and all of them show at once.
  void FitText();

  HWND owner_;
  HFONT font_ = nullptr;
  HFONT buttonFont_ = nullptr;
};

// The window that exists, or null; cleared when it is destroyed.
extern TfrmHelp* frmHelp;

// Shows the help window modally over `owner`, making one if none exists,
// and returns once it is closed.
void ShowHelp(HWND owner);

}  // namespace vanemark::winui
