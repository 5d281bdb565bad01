/*
 * Builds the caption's version text: on Windows from the running program file's version resource,
 * giving an empty string when a step of reading it fails, elsewhere from VANEMARK_VERSION at
 * compile time.
 */
#include "common/version.h"

#include <cstdint>

#ifdef _WIN32
#include <windows.h>
#endif

namespace vanemark {

#ifdef _WIN32

std::string GetVersionText() {
  wchar_t file[MAX_PATH * 4];
  const DWORD length = GetModuleFileNameW(nullptr, file, MAX_PATH * 4);
  // A path too long for the buffer is cut and reported as the buffer's full size, so that length
  // counts as failure too.
  if (length == 0 || length >= MAX_PATH * 4) return {};
  DWORD handle = 0;
  const DWORD size = GetFileVersionInfoSizeW(file, &handle);
  if (size == 0) return {};
  std::string block(size, '\0');
  if (!GetFileVersionInfoW(file, 0, size, block.data())) return {};
  // Will point into block, so block must outlive every use of it.
  VS_FIXEDFILEINFO* info = nullptr;
  UINT infoSize = 0;
  if (!VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&info), &infoSize) || info == nullptr ||
      infoSize < sizeof(VS_FIXEDFILEINFO)) {
    return {};
  }
  std::string text = " v" + std::to_string(HIWORD(info->dwFileVersionMS)) + "." +
                     std::to_string(LOWORD(info->dwFileVersionMS)) + "." +
                     std::to_string(HIWORD(info->dwFileVersionLS)) + "." +
                     std::to_string(LOWORD(info->dwFileVersionLS));
  // A flag counts only where the mask marks its bit as valid.
  const DWORD flags = info->dwFileFlagsMask & info->dwFileFlags;
  if (flags & VS_FF_DEBUG) text += ", Debug info included";
  if (flags & VS_FF_PRERELEASE) text += ", Pre-release (beta) version";
  if (flags & VS_FF_PRIVATEBUILD) text += ", Private Build";
  if (flags & VS_FF_SPECIALBUILD) text += ", Special Build";
  return text;
}

#else

std::string GetVersionText() { return " v" VANEMARK_VERSION; }

#endif

}  // namespace vanemark
