// Whether two names are one file: the identity a file keeps under every
// name, folder path, hard link and symbolic link that leads to it, so
// that a program can refuse to write over the file it reads.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>

namespace vanemark {

// A file's identity. On POSIX its device and inode, as cp tells a file
// from itself; on Windows, where the C library's stat gives no inode, the
// serial number of its volume and its file index, from
// GetFileInformationByHandle.
struct tFileIdentity {
  uint64_t Volume = 0;
  uint64_t File = 0;
  bool operator==(const tFileIdentity&) const = default;
};

// The identity of the regular file that `path` names, symbolic links
// followed; none when there is no such file, when it is no regular file
// (a folder, a pipe, a device), or when the system cannot tell. `error`,
// when given, is set to the system's reason where there is none (errno,
// or GetLastError() on Windows), and to 0 otherwise: ENOENT for a file
// that is not there, ENAMETOOLONG for a name too long for the file system.
// Never throws.
std::optional<tFileIdentity> FileIdentity(const std::filesystem::path& path, int* error = nullptr);

// The identity of the regular file open as `file`; none for a pipe, a
// terminal or a device. Never throws.
std::optional<tFileIdentity> FileIdentity(std::FILE* file);

}  // namespace vanemark
