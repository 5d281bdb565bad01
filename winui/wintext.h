// Texts between the library's bytes and the windows' UTF-16, and the
// windows' font.
//
// Folder and file names are bytes in the system's ANSI code page, as the
// settings record and the file system's narrow calls take them. A character
// typed into a window that the code page cannot hold becomes "?", never a
// look-alike: "?" is not allowed in Windows file names, so a Create with
// such a name fails with the system's reason instead of writing a file
// under another name. Coordinate texts and the windows' fixed texts are
// Windows-1252 (the degree sign is 0xB0) whatever the code page.
#pragma once

#include <windows.h>

#include <string>

namespace vanemark::winui {

// The changes below are common/pathtext.h's, each in the code page its
// texts are in.

// ANSI code page bytes to UTF-16 and back. `lossy`, when given, is set to
// whether a character had no place in the code page and became "?".
std::wstring FromAnsi(const std::string& bytes);
std::string ToAnsi(const std::wstring& text, bool* lossy = nullptr);

// Windows-1252 bytes to UTF-16 and back; a character outside it becomes
// "?", and `lossy`, when given, is set to whether one did.
std::wstring FromCoordinateText(const std::string& bytes);
std::string ToCoordinateText(const std::wstring& text, bool* lossy = nullptr);

// UTF-16 to UTF-8, for test output.
std::string ToUtf8(const std::wstring& text);

// The text a window holds, read with WM_GETTEXT.
std::wstring WindowText(HWND window);

// The windows' font, "MS Sans Serif" with a character height of `pixels`
// (the cell less its internal leading). The caller owns it.
HFONT DesignedFont(int pixels);

// The extent of `text` in `font`, in pixels.
SIZE TextExtent(HFONT font, const std::wstring& text);

}  // namespace vanemark::winui
