#include "winui/wintext.h"

#include <vector>

namespace vanemark::winui {

namespace {

std::wstring Widen(UINT codePage, DWORD flags, const std::string& bytes) {
  if (bytes.empty()) return {};
  const int size = static_cast<int>(bytes.size());
  const int wide = MultiByteToWideChar(codePage, flags, bytes.data(), size, nullptr, 0);
  std::wstring text(static_cast<size_t>(wide), L'\0');
  MultiByteToWideChar(codePage, flags, bytes.data(), size, text.data(), wide);
  return text;
}

std::string Narrow(UINT codePage, const std::wstring& text, bool* lossy) {
  if (lossy != nullptr) *lossy = false;
  if (text.empty()) return {};
  // UTF-8 takes no default character and no best-fit flag; every other code
  // page gets "?" for what it lacks, not a similar-looking character.
  const bool utf8 = codePage == CP_UTF8;
  const DWORD flags = utf8 ? 0 : WC_NO_BEST_FIT_CHARS;
  BOOL usedDefault = FALSE;
  BOOL* used = utf8 ? nullptr : &usedDefault;
  const int size = static_cast<int>(text.size());
  const int bytes = WideCharToMultiByte(codePage, flags, text.data(), size, nullptr, 0, nullptr, used);
  std::string result(static_cast<size_t>(bytes), '\0');
  WideCharToMultiByte(codePage, flags, text.data(), size, result.data(), bytes, nullptr, used);
  if (lossy != nullptr) *lossy = usedDefault != FALSE;
  return result;
}

constexpr UINT kWindows1252 = 1252;

}  // namespace

std::wstring FromAnsi(const std::string& bytes) { return Widen(CP_ACP, 0, bytes); }

std::string ToAnsi(const std::wstring& text, bool* lossy) { return Narrow(GetACP(), text, lossy); }

std::wstring FromCoordinateText(const std::string& bytes) { return Widen(kWindows1252, 0, bytes); }

std::string ToCoordinateText(const std::wstring& text) { return Narrow(kWindows1252, text, nullptr); }

std::string ToUtf8(const std::wstring& text) { return Narrow(CP_UTF8, text, nullptr); }

std::wstring WindowText(HWND window) {
  const LRESULT length = SendMessageW(window, WM_GETTEXTLENGTH, 0, 0);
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
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  return size;
}

}  // namespace vanemark::winui
