/*
 * Converts text between bytes and UTF-16 by passing each call on with the code page its kind of
 * text uses, and reads window text and measures fonts through the Windows API.
 */
#include "winui/wintext.h"

#include "common/pathtext.h"

namespace vanemark::winui {

namespace {

constexpr UINT kWindows1252 = 1252;

}  // namespace

std::wstring FromAnsi(const std::string& bytes) { return WideFromText(bytes); }

std::string ToAnsi(const std::wstring& text, bool* lossy) { return TextFromWide(text, kAnsiCodePage, lossy); }

std::wstring FromCoordinateText(const std::string& bytes) { return WideFromText(bytes, kWindows1252); }

std::string ToCoordinateText(const std::wstring& text, bool* lossy) {
  return TextFromWide(text, kWindows1252, lossy);
}

std::string ToUtf8(const std::wstring& text) { return TextFromWide(text, CP_UTF8); }

std::wstring WindowText(HWND window) {
  const LRESULT length = SendMessageW(window, WM_GETTEXTLENGTH, 0, 0);
  // The reported length leaves out the terminating null, so one more character is allocated, and
  // the count WM_GETTEXT returns trims it: "abc" needs 4 and ends as 3.
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  const LRESULT got = SendMessageW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<size_t>(got));
  return text;
}

HFONT DesignedFont(int pixels) {
  return CreateFontW(-pixels, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                     CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, L"MS Sans Serif");
}

SIZE TextExtent(HFONT font, const std::wstring& text) {
  SIZE size{0, 0};
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, font);
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  // The caller's font is deselected before the context is released, so the caller can delete it
  // afterwards.
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  return size;
}

}  // namespace vanemark::winui
