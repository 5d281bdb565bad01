/*
 * Reduces a path or an open stream to a pair of numbers that can be compared for equality. Both
 * FileIdentity overloads obtain the system's record of the file and pass it to the platform's
 * IdentityOf, which turns away what it does not count as a file.
 */
#include "common/file_identity.h"

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <sys/stat.h>

#include <cerrno>
#endif

namespace vanemark {

namespace {

#ifdef _WIN32
std::optional<tFileIdentity> IdentityOf(HANDLE handle, int* error) {
  BY_HANDLE_FILE_INFORMATION info;
  if (!GetFileInformationByHandle(handle, &info)) {
    if (error != nullptr) *error = static_cast<int>(GetLastError());
    return std::nullopt;
  }
  if (error != nullptr) *error = 0;
  // Comes after the error is set to 0: a folder has no identity, yet the system call did not fail.
  if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return std::nullopt;
  // The two 32-bit halves make one index: high 1 and low 2 give 0x100000002.
  return tFileIdentity{info.dwVolumeSerialNumber,
                       (static_cast<uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}
#else
std::optional<tFileIdentity> IdentityOf(const struct stat& status) {
  if (!S_ISREG(status.st_mode)) return std::nullopt;
  // Inode numbers repeat from one device to another, so both are needed.
  return tFileIdentity{static_cast<uint64_t>(status.st_dev), static_cast<uint64_t>(status.st_ino)};
}
#endif

}  // namespace

std::optional<tFileIdentity> FileIdentity(const std::filesystem::path& path, int* error) {
#ifdef _WIN32
  // No access asked for: the attributes can be read from a file that others
  // hold open, and backup semantics open a folder too (to be told apart).
  HANDLE handle = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    if (error != nullptr) *error = static_cast<int>(GetLastError());
    return std::nullopt;
  }
  // The record is read through the handle, so this must come before CloseHandle.
  const std::optional<tFileIdentity> identity = IdentityOf(handle, error);
  CloseHandle(handle);
  return identity;
#else
  struct stat status;
  if (::stat(path.c_str(), &status) != 0) {
    if (error != nullptr) *error = errno;
    return std::nullopt;
  }
  if (error != nullptr) *error = 0;
  return IdentityOf(status);
#endif
}

std::optional<tFileIdentity> FileIdentity(std::FILE* file) {
#ifdef _WIN32
  const intptr_t handle = _get_osfhandle(_fileno(file));
  // Pipes and consoles are turned away before IdentityOf. The handle still belongs to `file` and
  // is not closed here.
  if (handle == -1 || GetFileType(reinterpret_cast<HANDLE>(handle)) != FILE_TYPE_DISK) return std::nullopt;
  return IdentityOf(reinterpret_cast<HANDLE>(handle), nullptr);
#else
  struct stat status;
  // Asks about the open descriptor rather than a name, so the answer holds even if the file has
  // been renamed since it was opened.
  if (::fstat(fileno(file), &status) != 0) return std::nullopt;
  return IdentityOf(status);
#endif
}

}  // namespace vanemark
