// The one way the Windows program shows a message: the system's modal
// message box with the library's text, caption and icon.
#pragma once

#include <windows.h>

#include <string>

#include "forms/main_menu_logic.h"

namespace vanemark::winui {

// Shows `text` (ANSI code page bytes, as every text of the library: paths
// in its messages among them) in a box of `kind` over `owner`: an
// error, warning or information icon with OK, or a warning with Yes and No
// where No is the default. True only when Yes was pressed.
bool ShowMessageBox(HWND owner, tBox kind, const std::string& text);

}  // namespace vanemark::winui
