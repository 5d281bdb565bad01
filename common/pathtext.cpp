/*
 * Converts between byte texts and filesystem paths. On Windows both directions go through UTF-16,
 * with one system call to measure the result and a second to fill it, and the path functions rely
 * on the default code page of the two wide-text functions. Elsewhere the bytes pass into and out
 * of the path unchanged.
 */
#include "common/pathtext.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace vanemark {

#ifdef _WIN32

// The header writes the number out and does not include windows.h, so the build stops here if the
// two differ.
static_assert(kAnsiCodePage == CP_ACP);

std::wstring WideFromText(const std::string& text, unsigned codePage) {
  // MultiByteToWideChar treats a length of 0 as an error, so empty text never reaches it.
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  const int wide = MultiByteToWideChar(codePage, 0, text.data(), size, nullptr, 0);
  std::wstring result(static_cast<size_t>(wide), L'\0');
  MultiByteToWideChar(codePage, 0, text.data(), size, result.data(), wide);
  return result;
}

std::string TextFromWide(const std::wstring& wide, unsigned codePage, bool* lossy) {
  if (lossy != nullptr) *lossy = false;
  if (wide.empty()) return {};
  // UTF-8 takes no default character and no best-fit flag; every other code
  // page gets "?" for what it lacks, not a similar-looking character.
  const bool utf8 = (codePage == CP_ACP ? GetACP() : codePage) == CP_UTF8;
  const DWORD flags = utf8 ? 0 : WC_NO_BEST_FIT_CHARS;
  BOOL usedDefault = FALSE;
  BOOL* used = utf8 ? nullptr : &usedDefault;
  const int size = static_cast<int>(wide.size());
  const int bytes = WideCharToMultiByte(codePage, flags, wide.data(), size, nullptr, 0, nullptr, used);
  std::string text(static_cast<size_t>(bytes), '\0');
  WideCharToMultiByte(codePage, flags, wide.data(), size, text.data(), bytes, nullptr, used);
  // With a UTF-8 code page nothing sets usedDefault, so `lossy` stays false.
  if (lossy != nullptr) *lossy = usedDefault != FALSE;
  return text;
}

std::filesystem::path PathFromText(const std::string& text) {
  return std::filesystem::path(WideFromText(text));
}

std::string TextOfPath(const std::filesystem::path& path) { return TextFromWide(path.native()); }

#else

std::filesystem::path PathFromText(const std::string& text) { return std::filesystem::path(text); }

std::string TextOfPath(const std::filesystem::path& path) { return path.native(); }

#endif

}  // namespace vanemark
