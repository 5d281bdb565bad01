/*
 * Turns a message kind into a system box style and shows the box modally, reporting whether the
 * answer was Yes.
 */
#include "winui/messages.h"

#include "forms/main_menu_logic.h"
#include "winui/wintext.h"

namespace vanemark::winui {

bool ShowMessageBox(HWND owner, tBox kind, const std::string& text) {
  UINT style = MB_OK;
  switch (kind) {
    case tBox::Error:
      style = MB_OK | MB_ICONERROR;
      break;
    case tBox::Warning:
      style = MB_OK | MB_ICONWARNING;
      break;
    case tBox::Information:
      style = MB_OK | MB_ICONINFORMATION;
      break;
    case tBox::YesNo:
      style = MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2;
      break;
  }
  // The caption is converted as Windows-1252 but the message as ANSI code page text, so the two
  // calls are not interchangeable.
  const std::wstring caption = FromCoordinateText(BoxCaption(kind));
  return MessageBoxW(owner, FromAnsi(text).c_str(), caption.c_str(), style) == IDYES;
}

}  // namespace vanemark::winui
