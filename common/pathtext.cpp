#include "common/pathtext.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace vanemark {

#ifdef _WIN32

std::filesystem::path PathFromText(const std::string& text) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  const int wide = MultiByteToWideChar(CP_ACP, 0, text.data(), size, nullptr, 0);
  std::wstring path(static_cast<size_t>(wide), L'\0');
  MultiByteToWideChar(CP_ACP, 0, text.data(), size, path.data(), wide);
  return std::filesystem::path(path);
}

std::string TextOfPath(const std::filesystem::path& path) {
  const std::wstring& wide = path.native();
  if (wide.empty()) return {};
  // A system whose code page is UTF-8 holds every character, and takes no
  // best-fit flag.
  const DWORD flags = GetACP() == CP_UTF8 ? 0 : WC_NO_BEST_FIT_CHARS;
  const int size = static_cast<int>(wide.size());
  const int bytes = WideCharToMultiByte(CP_ACP, flags, wide.data(), size, nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<size_t>(bytes), '\0');
  WideCharToMultiByte(CP_ACP, flags, wide.data(), size, text.data(), bytes, nullptr, nullptr);
  return text;
}

#else

std::filesystem::path PathFromText(const std::string& text) { return std::filesystem::path(text); }

std::string TextOfPath(const std::filesystem::path& path) { return path.native(); }

#endif

}  // namespace vanemark
